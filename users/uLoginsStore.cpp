/*
 * Reads and changes the logins file and protects the secrets kept in it. Change does a whole load,
 * edit and save in one call, while Read hands out a copy that is not written back. HashSecret
 * makes the stored form of a secret; VerifySecret picks the check by the stored value's prefix and
 * reports when the caller should store a new hash. It does not write that hash itself, so the
 * caller has to do so through Change.
 */
#include "users/uLoginsStore.h"

#include "util/Exceptions.h"
#include "util/Util.h"

#include <QFile>
#include <QFileInfo>
#include <sodium.h>

using UMyIniExInx::TManager;

namespace Logins {

namespace {

constexpr int kMaxNameLength = 100;

void InitSodium() {
  // sodium_init gives 0 the first time, 1 when already initialised and -1 on failure. The static
  // keeps the first answer, so after a failure each later call raises again.
  static const bool ready = sodium_init() >= 0;
  if (!ready)
    throw Util::EInvalidOperation(QStringLiteral("A biblioteca de senhas não pôde ser iniciada."));
}

// UTF-8 bytes of a secret that wipe themselves when they go.
class TSecretBytes {
public:
  explicit TSecretBytes(const QString& aText) : FBytes(aText.toUtf8()) {}
  ~TSecretBytes() {
    if (!FBytes.isEmpty())
      sodium_memzero(FBytes.data(), size_t(FBytes.size()));
  }
  // QByteArray shares its buffer between copies, and data() detaches a shared one; with copies
  // forbidden, the destructor wipes the very buffer that was used.
  TSecretBytes(const TSecretBytes&) = delete;
  TSecretBytes& operator=(const TSecretBytes&) = delete;
  const char* Data() const { return FBytes.constData(); }
  const unsigned char* UData() const { return reinterpret_cast<const unsigned char*>(FBytes.constData()); }
  size_t Size() const { return size_t(FBytes.size()); }

private:
  QByteArray FBytes;
};

bool IsHash(const QString& aStored) { return aStored.startsWith(QLatin1String("$argon2")); }

bool VerifyHash(const QString& aStored, const QString& aTyped, bool& aNeedsRehash) {
  const QByteArray stored = aStored.toLatin1();
  // The limit counts the closing zero, so a hash has at most crypto_pwhash_STRBYTES - 1 characters
  // and longer text cannot be one.
  if (stored.size() >= crypto_pwhash_STRBYTES)
    return false;
  const TSecretBytes typed(aTyped);
  if (crypto_pwhash_str_verify(stored.constData(), typed.Data(), typed.Size()) != 0)
    return false;
  // Non-zero when the hash was made with other limits than today's, so changing the limits renews
  // stored hashes as they are matched.
  aNeedsRehash = crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
  return true;
}

void Digest(const TSecretBytes& aText, unsigned char (&aOut)[crypto_generichash_BYTES]) {
  crypto_generichash(aOut, sizeof aOut, aText.UData(), aText.Size(), nullptr, 0);
}

// The older form: the value enciphered with the add-key. Digests of equal length are compared so that the time
// taken tells nothing about where the texts differ.
bool VerifyEnciphered(const QString& aStored, const QString& aTyped, const QString& aAddKey) {
  QString clear;
  try {
    clear = Util::CipherText(QStringLiteral("D"), aStored, aAddKey);
  } catch (const Util::EQuorvelError&) {
    // A value that cannot be deciphered counts as a mismatch and does not reach the caller as an
    // exception.
    return false;
  }
  // Without this an empty typed text would match a value that deciphers to nothing.
  if (clear.isEmpty())
    return false;
  unsigned char stored[crypto_generichash_BYTES];
  unsigned char typed[crypto_generichash_BYTES];
  {
    // The inner block ends the life of the clear bytes, and so wipes them, as soon as the digest
    // is taken.
    const TSecretBytes bytes(clear);
    Digest(bytes, stored);
  }
  {
    const TSecretBytes bytes(aTyped);
    Digest(bytes, typed);
  }
  const bool same = sodium_memcmp(stored, typed, sizeof stored) == 0;
  sodium_memzero(stored, sizeof stored);
  sodium_memzero(typed, sizeof typed);
  return same;
}

} // namespace

QString FileName() { return Util::DataFolder + QStringLiteral("Logins.inx"); }

std::unique_ptr<TManager> Read() {
  auto doc = std::make_unique<TManager>(FileName(), true);
  doc->iSaveOnFree(false);
  return doc;
}

QStringList Users(TManager& aDoc) { return aDoc.GetHeaders(kSection); }

bool Change(const std::function<void(TManager&)>& aChange) {
  TManager doc(FileName(), true);
  doc.iSaveOnFree(false);
  // A file that exists but could not be read would be replaced by what this change alone writes.
  if (doc.Status().Test(UMyIniExInx::stFileLoadFail) || doc.Status().Test(UMyIniExInx::stCreationFail))
    return false;
  aChange(doc);
  // Password hashes and the enciphered question are for the owner's eyes only.
  const bool existed = QFileInfo::exists(FileName());
  Util::MakePrivateFile(FileName());
  doc.Save();
  const bool saved = !doc.Status().Test(UMyIniExInx::stFileSaveFail);
  if (!saved && !existed)
    QFile::remove(FileName());
  return saved;
}

bool IsValidLoginName(const QString& aName) {
  if (aName.isEmpty() || aName.size() > kMaxNameLength)
    return false;
  if (aName == QLatin1String(".") || aName == QLatin1String("..") || aName == UMyIniExInx::kNoHeader)
    return false;
  for (const QChar c : aName) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('<') || c == QLatin1Char('>'))
      return false;
    if (c.category() == QChar::Other_Control)
      return false;
  }
  return true;
}

bool IsTakenName(const QStringList& aUsers, const QString& aName) {
  return aUsers.contains(aName, Qt::CaseInsensitive);
}

QString OneLine(QString aText) {
  // Breaks are dropped, not replaced by a space: "ab", line break, "cd" becomes "abcd".
  aText.remove(QLatin1Char('\r'));
  aText.remove(QLatin1Char('\n'));
  return aText;
}

QString HashSecret(const QString& aSecret) {
  InitSodium();
  char hash[crypto_pwhash_STRBYTES];
  const TSecretBytes secret(aSecret);
  // The salt is random, so the same secret gives a different text each time; compare through
  // VerifySecret, never by equality.
  if (crypto_pwhash_str(hash, secret.Data(), secret.Size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw Util::EOutOfMemory(QStringLiteral("Não houve memória para proteger a senha."));
  return QString::fromLatin1(hash);
}

bool VerifySecret(const QString& aStored, const QString& aTyped, const QString& aAddKey, bool& aNeedsRehash) {
  aNeedsRehash = false;
  if (aStored.isEmpty())
    return false;
  InitSodium();
  if (IsHash(aStored))
    return VerifyHash(aStored, aTyped, aNeedsRehash);
  // A match in the older form always calls for a new hash, so one value serves as both the result
  // and the flag.
  aNeedsRehash = VerifyEnciphered(aStored, aTyped, aAddKey);
  return aNeedsRehash;
}

} // namespace Logins
