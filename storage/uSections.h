#pragma once
// A section of a keyed document: its own typed keys and its named headers, each in creation order, with a
// deletion mark. Its own keys are always written before its headers.
//
// Key lookups take a header argument: the exact text "None" means the section's own keys (the last of a name
// wins), any other text names a header whose keys are searched (the first of a name wins).

#include "storage/uHeaders.h"

class TIniSection {
public:
  // aArena, when given, holds the section's headers and keys and must outlive the section.
  explicit TIniSection(const QString& aNome, TDocumentArena* aArena = nullptr);
  ~TIniSection();
  TIniSection(const TIniSection&) = delete;
  TIniSection& operator=(const TIniSection&) = delete;

  // The header of that name becomes p_Header; on failure p_Header keeps its value.
  bool GetHeader(const QString& aNome);
  // p_HeaderList takes the names of all headers (marked ones too); the last header becomes p_Header.
  void GetHeaderList();
  // Appends an empty header and makes it p_Header, unless one of that name exists. "None" is never a header name.
  void InsertHeader(const QString& aNome);
  void DelHeader(const QString& aHeader, bool aValue);
  void DelKey(const QString& aNome, bool aValue, const QString& aHeader);
  TIniKey* ReadKey(const QString& aNome, const QString& aHeader);
  QStringList* ReadMult(const QString& aNome, const QString& aHeader);
  // A missing key is appended (in the section, or in the header, which is appended when missing). A key of the
  // section itself only takes the value, converted by its own type; a key of a header takes name, value and
  // type and loses its deletion mark. Util::EConvertError, with nothing changed, when the value does not fit.
  void WriteKey(const QString& aNome, const QVariant& aValue, TKeyType aTipo, const QString& aHeader);
  void WriteMult(const QString& aNome, const QStringList& aValue, TKeyType aTipo, const QString& aHeader);
  // Fills p_Body with the section's lines as written in the file.
  void GetBody();
  void AppendText(IniText::TWriter& aText) const;

  const QString& p_Nome() const { return FNome; }
  TIniKey* p_Key() const { return FKey; }
  TIniHeader* p_Header() const { return FHeader; }
  QStringList& p_HeaderList() { return FHeaderList; }
  int p_HeaderCount() const { return FHeaderCount; }
  bool p_Deleted() const { return FDeleted; }
  void p_Deleted(bool aDeleted) { FDeleted = aDeleted; }
  QStringList& p_Body() { return FBody; }
  void p_Body(const QStringList& aBody) { FBody = aBody; }
  const TIniKeys& p_Keys() const { return FKeys; }
  const TIniHeaders& p_Headers() const { return FHeaders; }
  int p_KeyIndex() const { return FKeyIndex; }
  int p_HeaderIndex() const { return FHeaderIndex; }
  const QString& p_KeyHeader() const { return FKeyHeader; }

private:
  // The key lookup; aHeaderOut is the header searched (nullptr for the section's own keys or a missing header).
  TIniKey* FindKey(const QString& aNome, const QString& aHeader, TIniHeader*& aHeaderOut) {
    return FindKey(aNome, TIniKeys::HashOf(aNome), aHeader, aHeaderOut);
  }
  // The same with the key name's TIniKeys::HashOf already worked out.
  TIniKey* FindKey(const QString& aNome, size_t aHash, const QString& aHeader, TIniHeader*& aHeaderOut);
  TIniHeader* AddHeader(const QString& aNome);

  QString FNome;
  TIniKey* FKey = nullptr;
  TIniKeys FKeys;
  int FKeyIndex = -1;
  int FKeyCount = 0;
  QString FKeyHeader = QStringLiteral("None");
  TIniHeader* FHeader = nullptr;
  TIniHeaders FHeaders;
  int FHeaderIndex = -1;
  int FHeaderCount = 0;
  bool FDeleted = false;
  QStringList FBody;
  QStringList FHeaderList;
  TDocumentArena* FArena = nullptr;
};

using TIniSections = TIniNamedList<TIniSection>;

// The header argument that stands for the section itself.
inline bool IsNoHeader(const QString& aHeader) { return aHeader == QLatin1StringView("None"); }
