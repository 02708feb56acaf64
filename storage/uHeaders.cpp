/*
 * Finds, adds, rewrites and marks the keys of one header and writes the header out as text. GetKey
 * moves the current key, FKey together with FIndex, and the writing methods work through that
 * pair, leaving the key they wrote as the current one. A marked key stays in the list and is only
 * skipped when text is built.
 */
#include "storage/uHeaders.h"

TIniHeader::TIniHeader(const QString& aNome, TDocumentArena* aArena) : FNome(aNome) { FKeys.UseArena(aArena); }

TIniHeader::~TIniHeader() = default;

bool TIniHeader::GetKey(const QString& aNome) { return GetKey(FKeys.IndexOfFirst(aNome)); }

bool TIniHeader::GetKey(const QString& aNome, size_t aHash) { return GetKey(FKeys.IndexOfFirst(aNome, aHash)); }

// An index outside 0 to Count() - 1 clears the current key, so a failed lookup does not leave the
// previous key selected.
bool TIniHeader::GetKey(int aIndex) {
  if (aIndex < 0 || aIndex >= FKeys.Count()) {
    FKey = nullptr;
    FIndex = -1;
    return false;
  }
  FKey = FKeys[aIndex];
  FIndex = aIndex;
  return true;
}

TIniKey* TIniHeader::ReadKey(const QString& aNome) { return GetKey(aNome) ? FKey : nullptr; }

void TIniHeader::WriteKey(const QString& aNome, const QVariant& aValue, TKeyType aTipo) {
  // Done before the lookup because it may throw; at that point neither the list nor the current
  // key has been touched.
  const QVariant value = TIniKey::Normalize(aValue, aTipo);
  if (!GetKey(aNome)) {
    FKey = FKeys.Add(aTipo, aNome);
    // The new key's index is the old count, so FCount has to move in step with FKeys.
    FIndex = FCount++;
  }
  FKey->p_Nome(aNome);
  FKey->p_Value(value);
  FKey->p_Type(aTipo);
  FKey->p_Deleted(false);
}

void TIniHeader::AddKey(size_t aHash, const QString& aNome, QVariant aValue, TKeyType aTipo) {
  FKey = FKeys.AddHashed(aHash, aTipo, aNome);
  FIndex = FCount++;
  FKey->p_Value(std::move(aValue));
}

void TIniHeader::AddMult(size_t aHash, const QString& aNome, const QStringList& aValue, TKeyType aTipo) {
  FKey = FKeys.AddHashed(aHash, aTipo, aNome);
  FKey->p_ValueMult(aValue);
  FIndex = FCount++;
}

void TIniHeader::WriteMult(const QString& aNome, const QStringList& aValue, TKeyType aTipo) {
  if (!GetKey(aNome)) {
    FKey = FKeys.Add(aTipo, aNome);
    FKey->p_ValueMult(aValue);
    FIndex = FCount++;
    return;
  }
  FKey->p_Nome(aNome);
  FKey->p_Type(aTipo);
  FKey->p_Deleted(false);
  if (aTipo == ktMult)
    FKey->p_ValueMult(aValue);
}

void TIniHeader::DelKey(const QString& aNome, bool aValue) {
  if (GetKey(aNome))
    FKey->DelKey(aValue);
}

void TIniHeader::AppendText(IniText::TWriter& aText) const {
  aText.Append(QLatin1StringView("  <Header Nome=\""));
  aText.Append(FNome);
  aText.Append(QLatin1StringView("\">\r\n"));
  for (const auto& key : FKeys)
    if (!key->p_Deleted())
      key->AppendText(aText);
  aText.Append(QLatin1StringView("  </Header>\r\n"));
}

void TIniHeader::GetBody() {
  IniText::TWriter text;
  AppendText(text);
  FBody = IniText::Lines(text.Take());
}
