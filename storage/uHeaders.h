#pragma once
// A named header (sub-section) of a keyed document section: its typed keys in creation order and a deletion
// mark that keeps it, with its keys, out of the written file.

#include "storage/uKeys.h"

class TIniHeader {
public:
  // aArena, when given, holds the header's keys and must outlive it.
  explicit TIniHeader(const QString& aNome, TDocumentArena* aArena = nullptr);
  ~TIniHeader();
  TIniHeader(const TIniHeader&) = delete;
  TIniHeader& operator=(const TIniHeader&) = delete;

  // First key of that name (letter case ignored) becomes p_Key / p_KeyIndex; none / -1 when there is none.
  bool GetKey(const QString& aNome);
  // GetKey with the name's TIniKeys::HashOf already worked out.
  bool GetKey(const QString& aNome, size_t aHash);
  bool GetKey(int aIndex);
  TIniKey* ReadKey(const QString& aNome);
  // An existing key takes the name as given (letter case included), the value and the type, and loses its
  // deletion mark; a missing one is appended. Util::EConvertError, with nothing changed, when the value does
  // not fit the type.
  void WriteKey(const QString& aNome, const QVariant& aValue, TKeyType aTipo);
  // As WriteKey; the lines of an existing key are replaced only when aTipo is ktMult.
  void WriteMult(const QString& aNome, const QStringList& aValue, TKeyType aTipo);
  // WriteKey / WriteMult of a name the caller has just looked up (aHash = TIniKeys::HashOf) and not found: the
  // key is appended without a second search. AddKey takes a value that already fits aTipo.
  void AddKey(size_t aHash, const QString& aNome, QVariant aValue, TKeyType aTipo);
  void AddMult(size_t aHash, const QString& aNome, const QStringList& aValue, TKeyType aTipo);
  void DelKey(const QString& aNome, bool aValue);
  // Fills p_Body with the header's lines as written in the file (header tags and the blocks of unmarked keys).
  void GetBody();
  void AppendText(IniText::TWriter& aText) const;

  TIniKey* p_Key() const { return FKey; }
  const QString& p_Nome() const { return FNome; }
  int p_KeyIndex() const { return FIndex; }
  void p_KeyIndex(int aIndex) { FIndex = aIndex; }
  int p_keyCount() const { return FCount; }
  bool p_deleted() const { return FDeleted; }
  void p_deleted(bool aDeleted) { FDeleted = aDeleted; }
  QStringList& p_Body() { return FBody; }
  void p_Body(const QStringList& aBody) { FBody = aBody; }
  const TIniKeys& p_Keys() const { return FKeys; }

private:
  QString FNome;
  TIniKey* FKey = nullptr;
  TIniKeys FKeys;
  int FCount = 0;
  int FIndex = -1;
  QStringList FBody;
  bool FDeleted = false;
};

using TIniHeaders = TIniNamedList<TIniHeader>;
