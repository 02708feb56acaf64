// The maker's signing script: the key it makes and the signature it writes beside the package check out with
// libsodium, as the update check reads them.

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// Code stays -1, and both outputs empty, when the script did not start, ran past its time limit or
// crashed.
struct TRun {
  int Code = -1;
  QByteArray Out, Err;
};

TRun SignUpdate(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(QUORVEL_SIGN_UPDATE), args);
  TRun run;
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
    return run;
  run.Code = process.exitCode();
  run.Out = process.readAllStandardOutput();
  run.Err = process.readAllStandardError();
  return run;
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool Verify(const QByteArray& signature, const QByteArray& message, const QByteArray& key) {
  // The sizes are checked first because libsodium gets bare pointers and reads a fixed 64-byte
  // signature and 32-byte key; a shorter array would be read past its end. It returns 0 for a
  // match.
  return signature.size() == crypto_sign_BYTES && key.size() == crypto_sign_PUBLICKEYBYTES &&
         crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                     reinterpret_cast<const unsigned char*>(message.constData()),
                                     size_t(message.size()),
                                     reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

TEST(SignUpdateTest, KeygenAndSignMakeAnInfThatLibsodiumVerifies) {
  if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
    GTEST_SKIP() << "openssl is not installed";
  // sodium_init gives 1 when the library was already set up, so only a negative result is a
  // failure.
  ASSERT_GE(sodium_init(), 0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString secret = dir.filePath("update.pem");

  const TRun keygen = SignUpdate({"keygen", secret});
  ASSERT_EQ(keygen.Code, 0) << keygen.Err.constData();
  ASSERT_TRUE(keygen.Out.startsWith("UpdatePublicKey=")) << keygen.Out.constData();
  // "UpdatePublicKey=" has 16 characters; the rest of the line is the key in base64.
  const QByteArray key = QByteArray::fromBase64(keygen.Out.mid(16).trimmed());
  ASSERT_EQ(key.size(), crypto_sign_PUBLICKEYBYTES);
  EXPECT_EQ(QFile::permissions(secret) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
      << "the secret key is its owner's only";
  // The public key read above has to stay the partner of this file, which signs the package below.
  EXPECT_NE(SignUpdate({"keygen", secret}).Code, 0) << "an existing key is not overwritten";

  // 8 bytes of archive mark, 16 of member name and 3000 of filler make the 3024 expected as Size
  // below.
  const QByteArray package = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(3000, 'q');
  ASSERT_TRUE(Write(dir.filePath("quorvel_2.1.0_amd64.deb"), package));
  // The notes go in with LF and are expected in the INF with CR LF.
  ASSERT_TRUE(Write(dir.filePath("novo.txt"), "Cores novas.\n"));
  const TRun sign =
      SignUpdate({"sign", secret, dir.filePath("quorvel_2.1.0_amd64.deb"), "2.1.0", dir.filePath("novo.txt")});
  ASSERT_EQ(sign.Code, 0) << sign.Err.constData();
  // Read byte for byte, since the signature covers the exact bytes, line ends included.
  const QByteArray inf = Read(dir.filePath("quorvel32.INF"));
  const QByteArray signature = QByteArray::fromBase64(Read(dir.filePath("quorvel32.INF.sig")));
  ASSERT_TRUE(inf.startsWith("[Update]\r\nVersion=2.1.0\r\n")) << inf.constData();
  EXPECT_TRUE(inf.contains("File=quorvel_2.1.0_amd64.deb\r\nSize=3024\r\nSHA256=" +
                           QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex() + "\r\n"));
  EXPECT_TRUE(inf.endsWith("[WhatsNew]\r\nCores novas.\r\n"));
  EXPECT_TRUE(Verify(signature, inf, key));

  // One changed byte of the INF, or another key, no longer verifies.
  QByteArray changed = inf;
  changed.replace("Version=2.1.0", "Version=2.1.1");
  EXPECT_FALSE(Verify(signature, changed, key));
  QByteArray other = key;
  // Flipping one bit keeps the length at 32, so it is the signature check in Verify that refuses
  // and not the size check.
  other[0] = char(other[0] ^ 1);
  EXPECT_FALSE(Verify(signature, inf, other));

  EXPECT_NE(SignUpdate({"sign", secret, dir.filePath("quorvel_2.1.0_amd64.deb"), "2.1;rm"}).Code, 0)
      << "a version other than numbers and dots is refused";
}

} // namespace
