// The signed update against a real FTP server on 127.0.0.1 offering TLS with a certificate made here and trusted
// through the installation's "TlsCaFile", with signing keys made here.

#include "mail/uWebUpdate.h"
#include "mail/uTlsTrust.h"
#include "mail/ufrmUpdateWizard.h"
#include "tests/mail/LocalFtpServer.h"
#include "tests/mail/LocalSmtpServer.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sodium.h>

namespace {

using namespace WebUpdate;

// Each instance is a new random pair, so what one signs does not verify with another's key.
// sodium_init has to run first; SetUpTestSuite does that before a fixture, and with it the keys
// member, is built.
struct TKeyPair {
  QByteArray Public, Secret;
  TKeyPair() {
    Public.resize(crypto_sign_PUBLICKEYBYTES);
    Secret.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(Public.data()),
                        reinterpret_cast<unsigned char*>(Secret.data()));
  }
  QByteArray Sign(const QByteArray& text) const {
    // The signature has a fixed length, so libsodium is not asked for it (nullptr). Base64 is the
    // form put in the .sig file.
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()),
                         reinterpret_cast<const unsigned char*>(Secret.constData()));
    return signature.toBase64();
  }
};

// 8 + 16 + 5000 bytes, so its size is 5024. The opening bytes are those of a .deb, which is an ar
// archive.
const QByteArray kPackage = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(5000, 'q');
const QString kPackageName = QStringLiteral("quorvel_2.1.0_amd64.deb");

// Size and hash come from the arguments and not from an uploaded file, so a test can sign a
// description that does not fit the package on the server.
QByteArray Inf(const QString& file, qint64 size, const QByteArray& content, const QString& version = "2.1.0") {
  return QStringLiteral("[Update]\r\nVersion=%1\r\nDate=14/12/2026\r\nFile=%2\r\nSize=%3\r\nSHA256=%4\r\n"
                        "[WhatsNew]\r\nCores novas.\r\nMenos falhas.\r\n[License]\r\nUso livre.\r\n")
      .arg(version, file)
      .arg(size)
      .arg(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()))
      .toUtf8();
}

// The server, its certificate and the root folder live for the suite; the keys, the settings and
// the contents of the server folder are new for each test, so a test can change them without
// affecting the next.
class WebUpdateTest : public TestSupport::QuorvelTest {
protected:
  static void SetUpTestSuite() {
    ASSERT_GE(sodium_init(), 0);
    FRoot = std::make_unique<QTemporaryDir>();
    FServer = std::make_unique<TestSupport::TLocalFtpServer>();
    FCertificate = FRoot->path() + "/tls/servidor.pem";
    // openssl does not create folders, so the one for the certificate and key has to exist first.
    QDir().mkpath(FRoot->path() + "/tls");
    // The && starts the server only once the certificate is made; SetUp reports a failure of
    // either.
    FServerUp = TestSupport::MakeSelfSignedCertificate(FCertificate, FRoot->path() + "/tls/servidor.key") &&
                FServer->Start(FRoot->path() + "/ftp", FCertificate, FRoot->path() + "/tls/servidor.key");
  }
  static void TearDownTestSuite() {
    FServer.reset();
    FRoot.reset();
  }

  void SetUp() override {
    QuorvelTest::SetUp();
    ASSERT_TRUE(FServerUp) << "the local FTP server (pyftpdlib with TLS) did not start";
    InitSharedState();
    UseInstallSettings("[Install]\nTlsCaFile=" + FCertificate.toUtf8() + "\n");
    Util::AppFileVersion = "2.0.9";
    // Files published by an earlier test would otherwise still be offered.
    QDir(ServerFolder()).removeRecursively();
    QDir().mkpath(ServerFolder());
    settings.Host = "127.0.0.1";
    settings.Port = FServer->Port();
    settings.User = TestSupport::TLocalFtpServer::User;
    settings.Password = TestSupport::TLocalFtpServer::Password;
    // The public half of this test's own keys: a description signed by keys verifies, one signed
    // by another pair does not.
    settings.PublicKey = QString::fromLatin1(keys.Public.toBase64());
    settings.DownloadFolder = Util::DataFolder + QStringLiteral("Atualizações/");
    settings.LogFile = Util::DataFolder + "WUPDATE.LOG";
    settings.ConnectTimeoutSeconds = 5;
    // What an earlier update left stays untouched whatever happens.
    WriteFile(settings.DownloadFolder + "antigo.deb", "antigo");
  }

  static QString ServerFolder() { return FRoot->path() + "/ftp/public_ftp/apps/quorvel/32"; }
  static void Put(const QString& name, const QByteArray& bytes) {
    // An existing file is replaced, which lets a case swap the INF under a signature already
    // published. A failed assertion leaves only this helper, not the test that called it.
    QFile file(ServerFolder() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A description of the package, signed by aSigner, and the package itself.
  void Publish(const QByteArray& inf, const TKeyPair& signer) {
    // Uploads the description and its signature only; the package goes up separately with Put, so
    // a case can leave it out or send another one.
    Put("quorvel32.INF", inf);
    Put("quorvel32.INF.sig", signer.Sign(inf));
  }
  QStringList DownloadFolderFiles() const { return QDir(settings.DownloadFolder).entryList(QDir::Files, QDir::Name); }

  TKeyPair keys;
  TUpdateSettings settings;
  static inline std::unique_ptr<QTemporaryDir> FRoot;
  static inline std::unique_ptr<TestSupport::TLocalFtpServer> FServer;
  static inline QString FCertificate;
  static inline bool FServerUp = false;
};

TEST_F(WebUpdateTest, ASignedNewVersionIsCheckedDownloadedAndLogged) {
  Publish(Inf(kPackageName, kPackage.size(), kPackage), keys);
  Put(kPackageName, kPackage);
  TWebUpdate update(settings);
  // Starts at a value no download reports, and has to end at the full 5024 bytes.
  qint64 lastDone = -1;
  QObject::connect(&update, &TWebUpdate::Progress, [&](qint64 done, qint64) { lastDone = done; });

  const TUpdateResult check = update.Check("2.0.9");
  ASSERT_EQ(check.Status, TUpdateStatus::usNewVersion) << check.Message.toStdString();
  EXPECT_EQ(check.Message, QStringLiteral("Nova versão disponível."));
  EXPECT_EQ(check.Info.Version, "2.1.0");
  EXPECT_EQ(check.Info.Date, "14/12/2026");
  EXPECT_EQ(check.Info.File, kPackageName);
  EXPECT_EQ(check.Info.Size, kPackage.size());
  EXPECT_EQ(check.Info.WhatsNew, QStringList({"Cores novas.", "Menos falhas."}));
  EXPECT_EQ(check.Info.License, QStringList{"Uso livre."});

  const TUpdateResult download = update.Download(check.Info);
  ASSERT_EQ(download.Status, TUpdateStatus::usDownloaded) << download.Message.toStdString();
  EXPECT_EQ(download.Message, QStringLiteral("Atualização concluída..."));
  EXPECT_EQ(download.SavedFile, settings.DownloadFolder + kPackageName);
  EXPECT_EQ(ReadFile(download.SavedFile), kPackage);
  // The list is exact, so a leftover partial file would fail here.
  EXPECT_EQ(DownloadFolderFiles(), QStringList({"antigo.deb", kPackageName}));
  EXPECT_EQ(lastDone, kPackage.size());

  // 2.1 equals the offered 2.1.0, since missing parts count as 0. 10.0 is newer by number, though
  // as text it would sort before 2.1.0.
  EXPECT_EQ(update.Check("2.1").Status, TUpdateStatus::usNoNewVersion);
  EXPECT_EQ(update.Check("10.0").Message, QStringLiteral("Não há novas versões disponíveis."));

  const QString log = QString::fromUtf8(ReadFile(settings.LogFile));
  EXPECT_FALSE(log.contains(settings.Password));
  for (const QString& line : log.split('\n', Qt::SkipEmptyParts))
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d ").match(line).hasMatch())
        << line.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Atualização concluída...")));
}

// Each case prepares one fault, runs Check and, if that offers a version, Download, then compares
// the status and makes sure that the download folder is as before.
TEST_F(WebUpdateTest, RefusedOrFailedUpdatesChangeNothing) {
  const TKeyPair other;
  QByteArray big = Inf(kPackageName, kPackage.size(), kPackage);
  // The padding alone is as long as the limit, so the whole is over it; big is later signed with
  // the right key, so the signature is not what refuses it.
  big.append(QByteArray(TWebUpdate::kMaxInfSize, 'x'));
  QByteArray alteredPackage = kPackage;
  // One 'q' becomes 'Z' and the length stays 5024, so the size cannot give the change away, only
  // the hash.
  alteredPackage[100] = 'Z';
  struct TCase {
    const char* Name;
    std::function<void()> Prepare;
    TUpdateStatus Expected;
  };
  // The lambdas hold references, so they act on the settings as they are when the loop calls them.
  const TCase cases[] = {
      {"tampered package",
       [&] {
         Publish(Inf(kPackageName, kPackage.size(), kPackage), keys);
         Put(kPackageName, alteredPackage);
       },
       TUpdateStatus::usTampered},
      {"package longer than its size",
       [&] {
         Publish(Inf(kPackageName, kPackage.size(), kPackage), keys);
         Put(kPackageName, kPackage + "mais");
       },
       TUpdateStatus::usTampered},
      {"package missing", [&] { Publish(Inf(kPackageName, kPackage.size(), kPackage), keys); },
       TUpdateStatus::usNoFiles},
      {"tampered description",
       [&] {
         Publish(Inf(kPackageName, kPackage.size(), kPackage), keys);
         // Replaces the INF with one that fits the altered package but keeps the first signature,
         // so only the signature gives the change away.
         Put("quorvel32.INF", Inf(kPackageName, alteredPackage.size(), alteredPackage));
         Put(kPackageName, alteredPackage);
       },
       TUpdateStatus::usBadSignature},
      {"other key",
       [&] {
         // A well-formed signature, but by a pair whose public key is not in the settings.
         Publish(Inf(kPackageName, kPackage.size(), kPackage), other);
         Put(kPackageName, kPackage);
       },
       TUpdateStatus::usBadSignature},
      {"unsigned",
       [&] {
         Put("quorvel32.INF", Inf(kPackageName, kPackage.size(), kPackage));
         Put(kPackageName, kPackage);
       },
       TUpdateStatus::usNotSigned},
      {"escaping name", [&] { Publish(Inf("../../../.bashrc", kPackage.size(), kPackage), keys); },
       TUpdateStatus::usBadDescription},
      {"oversized description", [&] { Publish(big, keys); }, TUpdateStatus::usBadDescription},
      {"no key",
       [&] {
         Publish(Inf(kPackageName, kPackage.size(), kPackage), keys);
         settings.PublicKey.clear();
       },
       TUpdateStatus::usNoPublicKey},
      {"empty server", [] {}, TUpdateStatus::usNothingOnServer},
      {"absent server", [&] { settings.Port = TestSupport::ClosedLocalPort(); }, TUpdateStatus::usCannotConnect},
  };
  const TUpdateSettings original = settings;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    settings = original;
    QDir(ServerFolder()).removeRecursively();
    QDir().mkpath(ServerFolder());
    c.Prepare();
    // Built after Prepare, because it takes the settings that Prepare may have changed.
    TWebUpdate update(settings);
    TUpdateResult result = update.Check("1.0");
    // A fault in the package shows only in Download; one that Check already finds keeps the status
    // from there.
    if (result.Status == TUpdateStatus::usNewVersion)
      result = update.Download(result.Info);
    EXPECT_EQ(result.Status, c.Expected) << result.Message.toStdString();
    // A message may carry a varying cause after its first line; section takes everything from the
    // second line on, so "a\nb" gives "b".
    EXPECT_EQ(result.Message, StatusMessage(c.Expected, result.Message.section('\n', 1)));
    EXPECT_TRUE(result.SavedFile.isEmpty());
    EXPECT_EQ(DownloadFolderFiles(), QStringList{"antigo.deb"});
    // For the escaping name "../../../.bashrc", which climbs out of the download folder.
    EXPECT_FALSE(QFile::exists(Home() + "/.bashrc"));
  }
  EXPECT_EQ(StatusMessage(TUpdateStatus::usTampered),
            QStringLiteral("Atualização recusada: o arquivo baixado não confere com a descrição assinada. Nada foi "
                           "alterado."));
  EXPECT_TRUE(StatusMessage(TUpdateStatus::usCannotConnect, "causa")
                  .startsWith(QStringLiteral("Não foi possível conectar ao servidor de atualização ou\ncausa")));
}

TEST_F(WebUpdateTest, CancellingTheDownloadLeavesNoPartAndAnonymousLoginWorks) {
  Publish(Inf(kPackageName, kPackage.size(), kPackage), keys);
  Put(kPackageName, kPackage);
  settings.User.clear();
  settings.Password.clear();
  TWebUpdate update(settings);
  const TUpdateResult check = update.Check("2.0");
  ASSERT_EQ(check.Status, TUpdateStatus::usNewVersion) << check.Message.toStdString();
  // Connected after Check, so that it is the download that gets cancelled, from inside its own
  // progress signal.
  QObject::connect(&update, &TWebUpdate::Progress, [&](qint64, qint64) { update.Cancel(); });
  const TUpdateResult download = update.Download(check.Info);
  EXPECT_EQ(download.Status, TUpdateStatus::usCancelled);
  EXPECT_EQ(download.Message, QStringLiteral("Atualização cancelada. Nada foi alterado."));
  EXPECT_EQ(DownloadFolderFiles(), QStringList{"antigo.deb"});
}

// Tries the same account on a server without TLS, then on one whose certificate is not trusted,
// then on that one trusted again. Both refusals have to come before the user name is sent, which
// UserNames shows.
TEST_F(WebUpdateTest, ANamedAccountTravelsOnlyInsideTrustedTls) {
  Publish(Inf(kPackageName, kPackage.size(), kPackage), keys);
  const QString cannotConnect = StatusMessage(TUpdateStatus::usCannotConnect, QString());

  // A server without TLS never sees the account; anonymous access goes on in the clear.
  const QString plainRoot = TempPath("plano/ftp");
  QDir().mkpath(plainRoot + "/public_ftp/apps/quorvel/32");
  for (const char* name : {"quorvel32.INF", "quorvel32.INF.sig"})
    ASSERT_TRUE(QFile::copy(ServerFolder() + "/" + name, plainRoot + "/public_ftp/apps/quorvel/32/" + name));
  TestSupport::TLocalFtpServer plain;
  ASSERT_TRUE(plain.Start(plainRoot));
  // A copy that differs only in the port, so the refusal comes from what the server offers.
  TUpdateSettings plainSettings = settings;
  plainSettings.Port = plain.Port();
  TUpdateResult result = TWebUpdate(plainSettings).Check("2.0");
  EXPECT_EQ(result.Status, TUpdateStatus::usCannotConnect);
  // StatusMessage without a cause gives the fixed opening; the cause follows it and has to mention
  // TLS.
  EXPECT_TRUE(result.Message.startsWith(cannotConnect)) << result.Message.toStdString();
  EXPECT_TRUE(result.Message.contains("TLS")) << result.Message.toStdString();
  EXPECT_TRUE(plain.UserNames().isEmpty()) << plain.UserNames().join(',').toStdString();
  plainSettings.User.clear();
  plainSettings.Password.clear();
  EXPECT_EQ(TWebUpdate(plainSettings).Check("2.0").Status, TUpdateStatus::usNewVersion);

  // A certificate the installation does not trust: nothing is sent either.
  const int before = int(FServer->UserNames().size());
  UseInstallSettings("[Install]\nTlsCaFile=\n");
  result = TWebUpdate(settings).Check("2.0");
  EXPECT_EQ(result.Status, TUpdateStatus::usCannotConnect) << result.Message.toStdString();
  // The suite's server may have seen logins from earlier tests, so the count is compared with the
  // one before and not with zero.
  EXPECT_EQ(FServer->UserNames().size(), before);

  // A machine without a system store still trusts the installation's own file.
  struct TStoreBack {
    // The store is set for the whole program and outlives the test, so the destructor puts it back
    // on every way out.
    ~TStoreBack() { Mail::SetSystemCertificateStore(QString()); }
  } storeBack;
  Mail::SetSystemCertificateStore(TempPath("sem-certificados/ca-certificates.crt"));
  UseInstallSettings("[Install]\nTlsCaFile=" + FCertificate.toUtf8() + "\n");
  result = TWebUpdate(settings).Check("2.0");
  EXPECT_EQ(result.Status, TUpdateStatus::usNewVersion) << result.Message.toStdString();
  // One login for the description, one for its signature, both after AUTH TLS.
  EXPECT_EQ(FServer->UserNames().mid(before),
            QStringList({TestSupport::TLocalFtpServer::User, TestSupport::TLocalFtpServer::User}));
}

TEST_F(WebUpdateTest, VersionsCompareByNumericParts) {
  // Compared as text, "1.10" would come before "1.9"; by parts, 10 is above 9. Missing parts count
  // as 0, so "1.0" equals "1", and an empty version equals "0.0".
  const std::tuple<const char*, const char*, int> cases[] = {
      {"1.10", "1.9", 1}, {"1.0", "1", 0}, {"1.0.0.1", "1", 1}, {"2", "10", -1}, {"", "0.0", 0}};
  for (const auto& [a, b, expected] : cases)
    EXPECT_EQ(CompareVersions(a, b), expected) << a << " vs " << b;
}

// Walks the pages twice, once accepting the installation and once declining it, then a third time
// with the package swapped on disk.
TEST_F(WebUpdateTest, WizardWalksThroughLicenseDownloadAndHandsThePackageToTheInstaller) {
  Publish(Inf(kPackageName, kPackage.size(), kPackage), keys);
  Put(kPackageName, kPackage);
  for (const bool install : {true, false}) {
    SCOPED_TRACE(install);
    dialogs.Shown.clear();
    shell.Calls.clear();
    TfrmUpdateWizard wizard(settings);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Atualização"));
    EXPECT_EQ(wizard.lblWelcome->text(), QStringLiteral("Clique iniciar para verificar se há novas atualizações..."));
    wizard.btnIniciar->click();
    ASSERT_EQ(wizard.CurrentPage(), TfrmUpdateWizard::pgNewVersion) << wizard.lblMessage->text().toStdString();
    EXPECT_EQ(wizard.lblNewVersionTitle->text(), QStringLiteral("Nova versão disponível.")) << "told, not only logged";
    wizard.btnProximoClick();
    ASSERT_EQ(wizard.CurrentPage(), TfrmUpdateWizard::pgLicense);
    EXPECT_FALSE(wizard.btnProximo->isEnabled()) << "only after Aceito";
    // Calls the handler directly, because click() does nothing on a disabled button; the handler
    // itself has to stay on the license page.
    wizard.btnProximoClick();
    EXPECT_EQ(wizard.CurrentPage(), TfrmUpdateWizard::pgLicense);
    wizard.rbAceito->setChecked(true);
    EXPECT_TRUE(wizard.btnProximo->isEnabled());
    wizard.btnProximoClick();
    ASSERT_EQ(wizard.CurrentPage(), TfrmUpdateWizard::pgComponents);
    wizard.btnObterClick();
    ASSERT_EQ(wizard.CurrentPage(), TfrmUpdateWizard::pgDone) << wizard.lblMessage->text().toStdString();
    // Queued beforehand, since the question is asked and answered inside btnReiniciarClick.
    dialogs.Answers.enqueue(install);
    wizard.btnReiniciarClick();
    const QString saved = settings.DownloadFolder + kPackageName;
    EXPECT_EQ(dialogs.Texts("Question"),
              QStringList{QStringLiteral("Instalar a atualização agora? O Quorvel será fechado e o instalador de "
                                         "pacotes do sistema receberá o pacote verificado.")});
    if (install) {
      ASSERT_EQ(shell.Calls.size(), 1);
      EXPECT_EQ(shell.Calls[0].Kind, "Open");
      EXPECT_EQ(shell.Calls[0].Target, saved);
    } else {
      EXPECT_TRUE(shell.Calls.isEmpty());
      EXPECT_EQ(dialogs.Texts("Information"),
                QStringList{QStringLiteral("O pacote verificado foi guardado em: ") + saved});
    }
  }

  // A package changed on disk after the download is not handed over.
  TfrmUpdateWizard wizard(settings);
  wizard.btnIniciarClick();
  wizard.btnProximoClick();
  wizard.rbAceito->setChecked(true);
  wizard.btnProximoClick();
  wizard.btnObterClick();
  // 7 bytes in place of the 5024 checked at download, so the package has to be checked again at
  // the hand-over.
  WriteFile(settings.DownloadFolder + kPackageName, "trocado");
  shell.Calls.clear();
  wizard.btnReiniciarClick();
  EXPECT_TRUE(shell.Calls.isEmpty());
  EXPECT_EQ(wizard.lblMessage->text(), StatusMessage(TUpdateStatus::usTampered));
  // The changed package is deleted, not left for a later try.
  EXPECT_FALSE(QFile::exists(settings.DownloadFolder + kPackageName));
}

} // namespace
