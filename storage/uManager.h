#pragma once
// A keyed document: a text file of named sections holding typed keys and named headers, read whole into memory
// when the manager is created and written whole by Save. Every lookup ignores letter case; sections, headers and
// keys are written in creation order. Deleted items are marks: they stay in memory and are left out on writing.
//
// Conversion errors (a value line that does not fit its type) raise Util::EConvertError, out of the constructor
// too; file errors raise Util::EInOutError. A failed Save or Backup leaves the file and the model as they were.

#include "storage/uSections.h"

class TIniManager {
public:
  // Reads aPath + separator + aFileName + aExt when it exists; a missing or empty file gives an empty document.
  TIniManager(const QString& aPath, const QString& aFileName, const QString& aExt);
  // Builds the document from the given lines without touching the disk.
  TIniManager(const QString& aPath, const QStringList& aStrings, const QString& aFileName, const QString& aExt);
  ~TIniManager();
  TIniManager(const TIniManager&) = delete;
  TIniManager& operator=(const TIniManager&) = delete;

  // Reads the file into p_Body; true when it exists and has a line. A missing file empties p_Body.
  bool Load();
  // Parses p_Body (after Load unless aNoLoad) over the current model: parsed items write over same-named ones.
  void BuildStructure(bool aNoLoad);
  // p_Body becomes the complete text of the file, without writing it.
  void GetBody(const QString& aDesc);
  // Writes the complete text to the file in one atomic step.
  void Save(const QString& aDesc);
  // Writes the text, headed by today's date, to the folder + file name + ".iniBKP".
  void Backup(const QString& aDesc);
  // The section of that name becomes the current one; on false the current one stays.
  bool GetSection(const QString& aName);
  // p_SectionList takes every section's name (marked ones too); the last section becomes current. Without
  // sections the list is left as it was.
  void GetSectionList();
  // The section of that name becomes current, appended first when missing.
  void CreateSection(const QString& aName);
  void WriteKey(const QString& aSection, const QString& aKey, const QVariant& aValue, TKeyType aTipo,
                const QString& aHeader);
  void WriteMult(const QString& aSection, const QString& aKey, const QStringList& aValue, const QString& aHeader);
  // The key, also when it carries a deletion mark; nullptr when the section or the key is missing.
  TIniKey* ReadKey(const QString& aSection, const QString& aKey, const QString& aHeader);
  // The key's lines as read (value lines keep their six spaces of indentation); nullptr as for ReadKey.
  QStringList* ReadMult(const QString& aSection, const QString& aKey, const QString& aHeader);
  void Clear();
  // Marks the section deleted: it stays in memory and is left out of the written file.
  void DelSection(const QString& aName);

  // The file the document is read from and saved to.
  QString FileName() const;

  const QString& p_Path() const { return FPath; }
  const QString& p_FileName() const { return FFileName; }
  const QString& p_Desc() const { return FDesc; }
  TIniSection* p_Section() const { return FSection; }
  const TIniSections& p_Sections() const { return FSections; }
  int p_SecIndex() const { return FSecIndex; }
  int p_SecCount() const { return FSecCount; }
  const QStringList& p_Body() const;
  const QStringList& p_SectionList() const { return FSectionList; }
  TIniKey* p_Key() const { return FKey; }

private:
  // The complete text of the file as it is written (UTF-8, CR LF).
  QByteArray BuildText(const QString& aDesc) const;
  void SetBodyText(QByteArray aText);
  QString Folder() const;

  QString FPath;
  QString FFileName;
  QString FFileExt;
  QString FDesc;
  TIniSection* FSection = nullptr;
  TDocumentArena FArena; // before the sections: it holds them, their headers and keys, and must outlive them
  TIniSections FSections;
  int FSecIndex = -1;
  int FSecCount = 0;
  // The body as lines. After a load it is kept as the file's decoded text, after a save as the written bytes,
  // and split into lines only when asked for, so a document is read and written without a string per line.
  enum class TBodyForm { Lines, Text, Bytes };
  mutable QStringList FBody;
  mutable QString FBodySource;
  mutable QByteArray FBodyText;
  mutable TBodyForm FBodyForm = TBodyForm::Lines;
  QStringList FSectionList;
  TIniKey* FKey = nullptr;
};

// The value of attribute aName in a document line ("Nome", "Tipo", "Desc"): the first "=" whose preceding word
// equals aName (letter case ignored) gives the text from the second character after it to the next quotation
// mark or the line's end; "None" when no "=" matches.
QString IniAttribute(const QString& aLine, const QString& aName);
