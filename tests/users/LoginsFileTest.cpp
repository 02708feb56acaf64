// The logins file: its exact text after registrations, the older enciphered form read and upgraded, refused and
// damaged values, and no typed secret anywhere on disk.

#include "storage/UMyIniExInx.h"
#include "tests/users/UsersTestSupport.h"
#include "users/uLoginsStore.h"
#include "users/ufrmLoginA.h"
#include "users/ufrmRSenha.h"
#include "util/Util.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace UsersTest;

class LoginsFileTest : public TUsersTest {
protected:
  // The bar starts with default arguments, and the tests here rely on its login page being docked,
  // because the helpers look up that page by its title.
  void SetUp() override {
    TUsersTest::SetUp();
    StartLeftBar();
  }
};

// The text is checked by position. Each user takes 20 lines: the header, six keys of three lines
// each (open tag, value, close tag) and the closing header.
TEST_F(LoginsFileTest, TwoRegistrationsWriteTheExactText) {
  Register({QStringLiteral("Ana Maria"), QStringLiteral("Zenva"), QStringLiteral("ana@zenva.com.br")});
  TEntry second{QStringLiteral("bruno")};
  second.Question = qOutro;
  Register(second);

  const QByteArray bytes = LoginsBytes();
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(FileMode(Util::DataFolder + "Logins.inx"), 0600) << "hashes and the question are private";
  // Equal counts mean that no line ends in a bare line feed.
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
  // The text ends in a line break, so the split leaves an empty last piece, which is dropped
  // before counting.
  QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
  lines.removeLast();
  // 12 banner lines, the opening and closing section tags, two users of 20 lines and the notice:
  // 55 in all.
  ASSERT_EQ(lines.size(), 12 + 2 + 2 * 20 + 1);
  EXPECT_EQ(lines.mid(0, 12), UMyIniExInx::AdvertiseLines());
  EXPECT_EQ(lines.last(), UMyIniExInx::NoticeLine());
  // The secret lines follow rules: hashes for password and answer, the question enciphered with the add-key.
  const struct {
    QString Nome, Empresa, Email, Question;
  } users[] = {{"Ana Maria", "Zenva", "ana@zenva.com.br", "Música favorita"},
               {"bruno", "Empresa X", "x@exemplo.com.br", "Outro"}};
  QStringList expected{"<Section=Logins>"};
  for (int u = 0; u < 2; ++u) {
    // The header line of user u: 13 for the first, 33 for the second. The values of Senha,
    // Pergunta and Resposta are 11, 14 and 17 lines further down.
    const int at = 13 + u * 20;
    for (const int secret : {at + 11, at + 17})
      EXPECT_TRUE(lines[secret].startsWith("S|$argon2id$")) << lines[secret].toStdString();
    // mid(2) drops the "S|" prefix before deciphering. The key comes from the user's own name, so
    // each question opens only with its user's first word.
    EXPECT_EQ(Util::CipherText("D", lines[at + 14].mid(2), Util::FirstWord(users[u].Nome)), users[u].Question);
    // The three secret lines are copied from the file itself, since a salted hash can't be
    // predicted. They were checked just above, so this comparison covers their place and tags.
    expected << "<Header=" + users[u].Nome + ">"
             << "<Key=Nome>"
             << "S|" + users[u].Nome << "</Key>"
             << "<Key=Empresa>"
             << "S|" + users[u].Empresa << "</Key>"
             << "<Key=Email>"
             << "S|" + users[u].Email << "</Key>"
             << "<Key=Senha>" << lines[at + 11] << "</Key>"
             << "<Key=Pergunta>" << lines[at + 14] << "</Key>"
             << "<Key=Resposta>" << lines[at + 17] << "</Key>"
             << "</Header>";
  }
  expected << "</Section>";
  // From the section tag at 12, 55 - 13 = 42 lines leave out the banner and the notice.
  EXPECT_EQ(lines.mid(12, lines.size() - 13), expected);

  // A login saves the recent list after the users.
  Press("bruno", "s3nh@ Forte");
  lines = QString::fromUtf8(LoginsBytes()).split(QStringLiteral("\r\n"));
  lines.removeLast();
  EXPECT_EQ(FileMode(Util::DataFolder + "Logins.inx"), 0600) << "kept across an atomic save";
  // The last line is the notice, so the eight before it run from the end of the users' section to
  // the end of the recent list.
  EXPECT_EQ(lines.mid(lines.size() - 9, 8),
            QStringList({"</Section>", "<Section=Ultimos>", "<Header=Lista>", "<Mult=LastFive>", "bruno", "</Mult>",
                         "</Header>", "</Section>"}));
}

// The two secrets are upgraded at different moments, each when the user proves it: the password at
// a login, the answer at a recovery.
TEST_F(LoginsFileTest, OlderEncipheredSecretsStillWorkAndAreReplacedByHashes) {
  const QString key = QStringLiteral("Ana ");
  StoreEntry("Ana Paula", Util::CipherText("C", "antiga", key), Util::CipherText("C", "Frase favorita", key),
             Util::CipherText("C", "Ser ou não ser", key));
  // StoreEntry writes straight to the file, so the page has to read it again to know the name.
  Login()->ReloadLogins();

  Press("Ana Paula", "errada");
  EXPECT_FALSE(Util::Logged);
  Press("Ana Paula", "antiga");
  EXPECT_TRUE(Util::Logged);
  auto doc = Logins::Read();
  EXPECT_TRUE(doc->ReadStr("Logins", "Senha", "", "Ana Paula").startsWith("$argon2id$"));
  // The login proved only the password, so the answer is still in its older form.
  EXPECT_FALSE(doc->ReadStr("Logins", "Resposta", "", "Ana Paula").startsWith("$argon2"));
  Press("", ""); // logs out
  Press("Ana Paula", "antiga");
  EXPECT_TRUE(Util::Logged);

  EXPECT_EQ(Recover("Ana Paula", qFrase, "Ser ou não ser", "nova", "nova"),
            QStringList{"Senha redefinida com sucesso."});
  doc = Logins::Read();
  EXPECT_TRUE(doc->ReadStr("Logins", "Resposta", "", "Ana Paula").startsWith("$argon2id$"));
  EXPECT_FALSE(LoginsBytes().contains("Ser ou"));
}

TEST_F(LoginsFileTest, EmptyDamagedAndRefusedStoredValuesNeverLogIn) {
  // A valid hash of "x" makes the password right for "../fora" and "None", so only the name can be
  // the reason for refusal.
  const QString hash = Logins::HashSecret("x");
  StoreEntry("vazia", "", "", "");
  StoreEntry("estragada", "zz-não-cifrado", "", "");
  StoreEntry("../fora", hash, "", "");
  StoreEntry("None", hash, "", "");
  Login()->ReloadLogins();
  const QString personal = Util::PersonalFolder;
  // The first two pairs type exactly what is stored: an empty value must not match an empty
  // password, and a value that can't be deciphered must not be compared as plain text.
  for (const auto& [name, senha] : {std::pair{QStringLiteral("vazia"), QString()},
                                    {QStringLiteral("estragada"), QStringLiteral("zz-não-cifrado")},
                                    {QStringLiteral("../fora"), QStringLiteral("x")},
                                    {QStringLiteral("None"), QStringLiteral("x")}}) {
    Press(name, senha);
    EXPECT_FALSE(Util::Logged) << name.toStdString();
    EXPECT_TRUE(Util::UserFolder.isEmpty());
  }
  // A login creates the user's folder under the personal one, so this name would have made a
  // folder outside it.
  EXPECT_FALSE(QFileInfo::exists(personal + "/../fora"));
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

// One user goes through registration, login, logout and recovery, so all three secrets have passed
// through the pages before the disk is searched.
TEST_F(LoginsFileTest, NoTypedSecretIsWrittenAnywhere) {
  Register({QStringLiteral("carla"), QStringLiteral("Zenva"), QStringLiteral("c@z"), QStringLiteral("SegredoUm1"),
            QStringLiteral("SegredoUm1"), qCarro, QStringLiteral("RespostaDois2")});
  Press("carla", "SegredoUm1");
  Press("", "");
  ASSERT_EQ(Recover("carla", qCarro, "RespostaDois2", "SegredoTres3", "SegredoTres3"),
            QStringList{"Senha redefinida com sucesso."});
  bar.reset(); // forms and the basic configuration write what they keep

  int files = 0;
  for (QDirIterator it(Home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    QFile file(it.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ++files;
    for (const char* secret : {"SegredoUm1", "RespostaDois2", "SegredoTres3"})
      EXPECT_FALSE(bytes.contains(secret)) << secret << " in " << file.fileName().toStdString();
  }
  // Without a minimum, a scan that found no files would pass.
  EXPECT_GE(files, 2);
}

} // namespace
