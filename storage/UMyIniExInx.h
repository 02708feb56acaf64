#pragma once
// The tagged document manager: owns one tagged document (file name, line image, section list and the lines of
// the file), reads and writes the file, and answers typed reads and writes of keys, multi-line values and
// comments addressed by section, header and name. Reads create what they miss with the default given. Failures
// are recorded in the status set, never raised - except a key read whose stored value does not convert to the
// kind asked, which raises Util::EConvertError.

#include "storage/UMyIniExInxIndex.h"

namespace UMyIniExInx {

// The header argument that addresses the section itself.
inline const QString kNoHeader = QStringLiteral("None");
// The file name argument of Load that means the current file.
inline const QString kSelfFile = QStringLiteral("Self");
// The section a written document starts with, and its twelve lines when the document lacks it.
inline const QString kAdvertiseSection = QStringLiteral("Zenva.Advertise");
QStringList AdvertiseLines();
// The closing line of every written document; readers skip it.
QString NoticeLine();

class TManager : public TObject {
public:
  TManager(const QString& aFileName, bool aLoad);
  ~TManager() override;

  bool iSaveOnFree() const { return FSaveOnFree; }
  void iSaveOnFree(bool aValue) { FSaveOnFree = aValue; }
  QString FileName() const { return FFileName; }
  void FileName(const QString& aFileName) { FFileName = aFileName; }
  const TLineImage& Lines() const { return FLines; }
  TStatusSet Status() const { return FStatus; }
  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void OnProgress(const TProgressEvent& aHandler) { FOnProgress = aHandler; }
  TMySections* MySections() const { return FMySections.get(); }
  // The lines of the file as last read or as built by the last successful save.
  const QStringList& Script() const;
  QStringList Sections() const { return GetSections(); }

  // Reads aFileName ("Self": the current file), saving the current document first when the name changes. With
  // aLines the list is taken as the file's lines instead of reading the disk.
  void Load(const QString& aFileName, const QStringList* aLines = nullptr);
  // Writes the document to FileName (the argument is not used). A document without sections is not written.
  void Save(const QString& aFileName = QString());
  void Clear();

  QString ReadStr(const QString& aSection, const QString& aKey, const QString& aDefault,
                  const QString& aHeader = kNoHeader, TInsPos aRPos = ipEnd);
  bool ReadBool(const QString& aSection, const QString& aKey, bool aDefault, const QString& aHeader = kNoHeader,
                TInsPos aRPos = ipEnd);
  int ReadInt(const QString& aSection, const QString& aKey, int aDefault, const QString& aHeader = kNoHeader,
              TInsPos aRPos = ipEnd);
  double ReadReal(const QString& aSection, const QString& aKey, double aDefault, const QString& aHeader = kNoHeader,
                  TInsPos aRPos = ipEnd);

  bool WriteStr(const QString& aSection, const QString& aKey, const QString& aValue, TInsPos aRPos = ipEnd,
                const QString& aHeader = kNoHeader);
  // Returns the key's boolean value after the write.
  bool WriteBool(const QString& aSection, const QString& aKey, bool aValue, TInsPos aRPos = ipEnd,
                 const QString& aHeader = kNoHeader);
  bool WriteInt(const QString& aSection, const QString& aKey, int aValue, TInsPos aRPos = ipEnd,
                const QString& aHeader = kNoHeader);
  bool WriteReal(const QString& aSection, const QString& aKey, double aValue, TInsPos aRPos = ipEnd,
                 const QString& aHeader = kNoHeader);

  bool ReadMult(QStringList& aContent, const QString& aMult, const QString& aSection,
                const QString& aHeader = kNoHeader, TInsPos aRPos = ipEnd, bool Encripted = false,
                const QString& aAddKey = QString());
  bool WriteMult(const QStringList& aContent, const QString& aMult, const QString& aSection,
                 const QString& aHeader = kNoHeader, TInsPos aRPos = ipEnd, bool Encripted = false,
                 const QString& aAddKey = QString());
  bool AddInMult(const QStringList& aContent, const QString& aMult, const QString& aSection,
                 const QString& aHeader = kNoHeader, TMultSite aSite = msEnd);

  bool ReadComment(QStringList& aContent, const QString& aMult, const QString& aSection,
                   const QString& aHeader = kNoHeader);
  // Creates a missing comment from aContent; an existing comment is never changed and is copied into aContent.
  bool WriteComment(QStringList& aContent, const QString& aMult, const QString& aSection,
                    const QString& aHeader = kNoHeader);

  QStringList GetSections() const;
  // Header names of the section (matched with exact letters), removed headers included.
  QStringList GetHeaders(const QString& aSection) const;
  bool RemoveHeader(const QString& aSection, const QString& aHeader, TInsPos aRPos = ipEnd);
  // Deletes the section with its elements; false when there is no such section.
  bool RemoveSection(const QString& aSection);

private:
  TSectionIndex* EnsureSection(const QString& aSection);
  THeaderIndex* EnsureHeader(TSectionIndex* aSection, const QString& aHeader, TInsPos aRPos);
  TKeyIndex* KeyFor(const QString& aSection, const QString& aKey, const QString& aHeader, TInsPos aRPos, TKeyType aType,
                    const QVariant& aValue, bool aWrite);
  // A typed write: the key written, or none when the write failed in any way.
  const TKeyIndex* WriteKey(const QString& aSection, const QString& aKey, const QString& aHeader, TInsPos aRPos,
                            TKeyType aType, const QVariant& aValue);
  // The holder addressed by section and header (made sure to exist), where a new value of it goes and the
  // position of its owner's line.
  struct TPlace {
    TCommon* Holder = nullptr;
    bool InHeader = false;
    int NewPos = -1;
    int OwnerPos = -1;
  };
  TPlace Place(const QString& aSection, const QString& aHeader, TInsPos aRPos);
  // Reads the lines into the model; aStrings, when given, holds the same lines as strings that values may share.
  void Parse(const QList<QStringView>& aScript, const QStringList* aStrings);
  void Report(int aProgress, int aMax, const std::function<QString()>& aID) const;

  bool FSaveOnFree = true;
  QString FFileName;
  TLineImage FLines;
  // The lines of the file as last read or saved; a file read from disk keeps its text until they are asked for.
  mutable QStringList FScript;
  mutable QString FScriptText;
  mutable bool FScriptFromText = false;
  QStringList FScripts;
  std::unique_ptr<TMySections> FMySections;
  TProgressEvent FOnProgress;
  TStatusSet FStatus;
};

} // namespace UMyIniExInx
