// The password cipher: shape, round trips, key suffix, bad input and a missing key setting.

#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QRegularExpression>

class CipherTest : public TestSupport::QuorvelTest {};

TEST_F(CipherTest, EnciphersToFreshHexEveryTimeAndDeciphersBack) {
  const QString texts[] = {"a", "masterkey", "Senha com espaços e acentuação: ÀÉÎõü!", QString(300, 'z')};
  static const QRegularExpression hex("^[0-9A-F]+$");
  for (const QString& text : texts) {
    for (const QString& suffix : {QString(), QString("joao.silva")}) {
      const QString first = Util::CipherText("C", text, suffix);
      const QString second = Util::CipherText("c", text, suffix);
      EXPECT_EQ(first.size(), 2 + 2 * text.size());
      EXPECT_TRUE(hex.match(first).hasMatch()) << first.toStdString();
      EXPECT_EQ(Util::CipherText("D", first, suffix), text);
      EXPECT_EQ(Util::CipherText("d", second, suffix), text);
    }
  }
  // The start value is random: many runs of the same text do not all give the same output.
  QSet<QString> outputs;
  for (int i = 0; i < 20; ++i)
    outputs.insert(Util::CipherText("C", "mesmo texto"));
  EXPECT_GT(outputs.size(), 1);
}

TEST_F(CipherTest, KnownValuesOfTheArithmetic) {
  // With start value 0x10 and the key "JanelaVerdeTorta": ((0x10 + 'A') mod 255) xor 'J' = 0x51 xor 0x4A = 0x1B,
  // then ((0x1B + 'B') mod 255) xor 'a' = 0x5D xor 0x61 = 0x3C.
  EXPECT_EQ(Util::CipherText("D", "101B3C"), "AB");
  // Sums of 255 and more wrap at 255, not 256: ((0xF0 + 'z') mod 255) = 0x6B, xor 'J' = 0x21.
  EXPECT_EQ(Util::CipherText("D", "F021"), "z");
  // An odd trailing character is not read.
  EXPECT_EQ(Util::CipherText("D", "101B3C7"), "AB");
}

TEST_F(CipherTest, AnotherSuffixGivesAnotherTextWithoutFailing) {
  // The suffix comes after the sixteen characters of the fixed key, so only longer texts reach it.
  const QString text = "um segredo bem comprido";
  const QString secret = Util::CipherText("C", text, "maria");
  const QString wrong = Util::CipherText("D", secret, "jose");
  EXPECT_NE(wrong, text);
  EXPECT_EQ(wrong.left(16), text.left(16));
  EXPECT_EQ(wrong.size(), text.size());
}

TEST_F(CipherTest, ModesAndEmptyTexts) {
  EXPECT_EQ(Util::CipherText("X", "abc"), "");
  EXPECT_EQ(Util::CipherText("", "abc"), "");
  EXPECT_EQ(Util::CipherText("C", ""), "");
  EXPECT_EQ(Util::CipherText("D", ""), "");
}

TEST_F(CipherTest, DecipheringWhatIsNotHexPairsRaisesAConversionError) {
  for (const char* bad : {"1", "AB", "ABC", "ZZ1B", "10G13C", "10 1B", "-1-1"})
    EXPECT_THROW(Util::CipherText("D", bad), Util::EConvertError) << bad;
}

TEST_F(CipherTest, AMissingKeySettingIsAnErrorNotAnEmptyKey) {
  const QByteArray saved = qgetenv("QUORVEL_INSTALL_SETTINGS");
  UseInstallSettings("[Install]\nOther=1\n");
  EXPECT_THROW(Util::CipherText("C", "abc"), Util::EInvalidOperation);
  EXPECT_EQ(Util::CipherText("C", ""), "");
  // Another key text in the settings gives texts the default key cannot read back.
  UseInstallSettings("[Install]\nCipherKey=OutraChave\n");
  const QString other = Util::CipherText("C", "abcdef");
  EXPECT_EQ(Util::CipherText("D", other), "abcdef");
  if (saved.isEmpty())
    qunsetenv("QUORVEL_INSTALL_SETTINGS");
  else
    qputenv("QUORVEL_INSTALL_SETTINGS", saved);
  EXPECT_NE(Util::CipherText("D", other), "abcdef");
}
