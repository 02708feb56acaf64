/*
 * Keeps one section's own keys and its headers in memory, finds and writes keys in either place,
 * and turns the section into text. Reads, writes and key deletions go through FindKey, which picks
 * the list to search from the header argument. Lookups are not neutral: a successful one moves the
 * current key, and naming an existing header moves the current header even if the key is then
 * missing. The key and header counts are raised only where an item is appended, so they also give
 * the new item's index.
 */
#include "storage/uSections.h"

TIniSection::TIniSection(const QString& aNome, TDocumentArena* aArena) : FNome(aNome), FArena(aArena) {
  FKeys.UseArena(aArena);
  FHeaders.UseArena(aArena);
}

TIniSection::~TIniSection() = default;

bool TIniSection::GetHeader(const QString& aNome) {
  const int index = FHeaders.IndexOfFirst(aNome);
  if (index < 0)
    return false;
  FHeader = FHeaders[index];
  FHeaderIndex = index;
  return true;
}

void TIniSection::GetHeaderList() {
  FHeaderList.clear();
  for (const auto& header : FHeaders)
    FHeaderList.append(header->p_Nome());
  // With no headers the last index would be -1, so the current header is left as it was.
  if (FHeaderCount > 0) {
    FHeaderIndex = FHeaderCount - 1;
    FHeader = FHeaders[FHeaderIndex];
  }
}

TIniHeader* TIniSection::AddHeader(const QString& aNome) {
  FHeader = FHeaders.Add(aNome, FArena);
  // The old count is the new header's index: the first header gets 0 and the count becomes 1.
  FHeaderIndex = FHeaderCount++;
  return FHeader;
}

void TIniSection::InsertHeader(const QString& aNome) {
  if (IsNoHeader(aNome) || FHeaders.IndexOfFirst(aNome) >= 0)
    return;
  AddHeader(aNome);
}

void TIniSection::DelHeader(const QString& aHeader, bool aValue) {
  const int index = FHeaders.IndexOfFirst(aHeader);
  if (index >= 0)
    FHeaders[index]->p_deleted(aValue);
}

TIniKey* TIniSection::FindKey(const QString& aNome, size_t aHash, const QString& aHeader, TIniHeader*& aHeaderOut) {
  // Same buffer and same length mean the same text, so the assignment is skipped without comparing
  // characters.
  if (FKeyHeader.constData() != aHeader.constData() || FKeyHeader.size() != aHeader.size())
    FKeyHeader = aHeader;
  aHeaderOut = nullptr;
  if (IsNoHeader(aHeader)) {
    const int index = FKeys.IndexOfLast(aNome, aHash);
    if (index < 0)
      return nullptr;
    FKey = FKeys[index];
    FKeyIndex = index;
    return FKey;
  }
  if (!GetHeader(aHeader))
    return nullptr;
  // Set before the key search, so that on a missing key the writers can append to this header
  // instead of creating a second one.
  aHeaderOut = FHeader;
  if (!FHeader->GetKey(aNome, aHash))
    return nullptr;
  FKey = FHeader->p_Key();
  FKeyIndex = FHeader->p_KeyIndex();
  return FKey;
}

void TIniSection::DelKey(const QString& aNome, bool aValue, const QString& aHeader) {
  TIniHeader* header = nullptr;
  if (TIniKey* key = FindKey(aNome, aHeader, header))
    key->DelKey(aValue);
}

TIniKey* TIniSection::ReadKey(const QString& aNome, const QString& aHeader) {
  TIniHeader* header = nullptr;
  return FindKey(aNome, aHeader, header);
}

QStringList* TIniSection::ReadMult(const QString& aNome, const QString& aHeader) {
  TIniKey* key = ReadKey(aNome, aHeader);
  // Points into the key itself, so changes made through it change the stored list.
  return key ? &key->p_ValueMult() : nullptr;
}

void TIniSection::WriteKey(const QString& aNome, const QVariant& aValue, TKeyType aTipo, const QString& aHeader) {
  // The name's hash serves the lookup and, for a missing key, the append after it.
  const size_t hash = TIniKeys::HashOf(aNome);
  TIniHeader* header = nullptr;
  TIniKey* key = FindKey(aNome, hash, aHeader, header);
  // A key found without a header can only be the section's own.
  if (key && !header) {
    key->p_Value(TIniKey::Normalize(aValue, key->p_Type()));
    return;
  }
  if (key) {
    header->WriteKey(aNome, aValue, aTipo);
  } else {
    // Converted first: a value that does not fit must leave neither a key nor a new empty header behind.
    QVariant value = TIniKey::Normalize(aValue, aTipo);
    if (IsNoHeader(aHeader)) {
      FKey = FKeys.AddHashed(hash, aTipo, aNome);
      FKey->p_Value(std::move(value));
      FKeyIndex = FKeyCount++;
      return;
    }
    if (!header)
      header = AddHeader(aHeader);
    header->AddKey(hash, aNome, std::move(value), aTipo);
  }
  FKey = header->p_Key();
  FKeyIndex = header->p_KeyIndex();
}

void TIniSection::WriteMult(const QString& aNome, const QStringList& aValue, TKeyType aTipo, const QString& aHeader) {
  const size_t hash = TIniKeys::HashOf(aNome);
  TIniHeader* header = nullptr;
  TIniKey* key = FindKey(aNome, hash, aHeader, header);
  // The section's own key takes just the list; aTipo is ignored here.
  if (key && !header) {
    key->p_ValueMult(aValue);
    return;
  }
  if (key) {
    header->WriteMult(aNome, aValue, aTipo);
  } else {
    if (IsNoHeader(aHeader)) {
      FKey = FKeys.AddHashed(hash, aTipo, aNome);
      FKey->p_ValueMult(aValue);
      FKeyIndex = FKeyCount++;
      return;
    }
    if (!header)
      header = AddHeader(aHeader);
    header->AddMult(hash, aNome, aValue, aTipo);
  }
  // Only header writes get here, so the section's current key follows the header's.
  FKey = header->p_Key();
  FKeyIndex = header->p_KeyIndex();
}

void TIniSection::AppendText(IniText::TWriter& aText) const {
  aText.Append(QLatin1StringView("<Section Nome=\""));
  aText.Append(FNome);
  aText.Append(QLatin1StringView("\">\r\n"));
  for (const auto& key : FKeys)
    if (!key->p_Deleted())
      key->AppendText(aText);
  for (const auto& header : FHeaders)
    if (!header->p_deleted())
      header->AppendText(aText);
  aText.Append(QLatin1StringView("</Section>\r\n"));
}

void TIniSection::GetBody() {
  IniText::TWriter text;
  AppendText(text);
  // The lines are a snapshot: later writes show only after another call.
  FBody = IniText::Lines(text.Take());
}
