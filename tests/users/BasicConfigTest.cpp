// Basic configuration: its settings file, the folders it fixes, "Aceitar", the links and the address picker.

#include "network/ufrmMyIPs.h"
#include "platform/Folders.h"
#include "tests/support/QuorvelTest.h"
#include "users/ufrmBasicConfig.h"
#include "users/ufrmBasicConfigA.h"
#include "util/Util.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <memory>

namespace {

using TKind = Platform::TNetResource::TKind;

// A control of a form by its object name.
template <class T> T* Child(const QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}
QLineEdit* Edit(const QWidget& form, const char* name) { return Child<QLineEdit>(form, name); }
QRadioButton* Radio(const QWidget& form, const char* name) { return Child<QRadioButton>(form, name); }
QComboBox* TipoConex(const QWidget& form) { return Child<QComboBox>(form, "cxComboBoxTipoConex"); }

class BasicConfigTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    UseInstallSettings("[Install]\nCipherKey=JanelaVerdeTorta\nDatabasePassword=chave-de-fabrica\n");
  }
  QString Documents() const { return Platform::DocumentsFolder(); }
  QString IniFile() const { return Util::DataFolder + "BasicConfig.ini"; }
  QVariant Stored(const char* key) const {
    return QSettings(IniFile(), QSettings::IniFormat).value(QStringLiteral("BasicConfig/") + key);
  }
};

TEST_F(BasicConfigTest, FreshInstallationShowsTheDefaultsAndCreatesTheFolders) {
  TfrmBasicConfig form;
  EXPECT_TRUE(Radio(form, "cxGrpSSenhaNenhum")->isChecked());
  EXPECT_EQ(form.iSSenha(), ssNone);
  EXPECT_EQ(TipoConex(form)->currentText(), "Local");
  EXPECT_EQ(Edit(form, "cxTextEdPorta")->text(), "3050");
  EXPECT_EQ(Edit(form, "cxTextEdUserName")->text(), "SYSDBA");
  EXPECT_EQ(Edit(form, "edtIP")->text(), "localhost");
  EXPECT_EQ(Edit(form, "cxTextEditSqlDial")->text(), "3");
  EXPECT_EQ(Edit(form, "cxTextEdSenha")->text(), "chave-de-fabrica");
  EXPECT_EQ(Edit(form, "cxTextEdSenha")->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(Edit(form, "edtPathBasicBG")->text().isEmpty());
  EXPECT_TRUE(Edit(form, "edtBD")->text().isEmpty());
  EXPECT_TRUE(Edit(form, "cxTextEditRole")->text().isEmpty());

  // The address data follows the stored folder (the maker's default here); the program works in its own folder.
  EXPECT_EQ(Util::CepFolder, Documents() + "/Zenva/Pelmora/cep");
  EXPECT_EQ(Util::PersonalFolder, Documents() + "/Zenva/Quorvel");
  EXPECT_EQ(Util::PhotosFolder, Documents() + "/Zenva/Quorvel/Fotos");
  EXPECT_EQ(Edit(form, "edtDocumentFolder")->text(), Util::PersonalFolder);
  for (const QString& folder : {Util::CepFolder, Util::PersonalFolder, Util::PhotosFolder})
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST_F(BasicConfigTest, StoredSettingsAreShownAndThePasswordIsDeciphered) {
  {
    QSettings ini(IniFile(), QSettings::IniFormat);
    ini.setValue("BasicConfig/SSenha", 0);
    ini.setValue("BasicConfig/TipoConex", 1);
    ini.setValue("BasicConfig/Porta", "3051");
    ini.setValue("BasicConfig/IP", "10.0.0.9");
    ini.setValue("BasicConfig/Senha", Util::CipherText("C", "s3nh@ de teste"));
  }
  {
    TfrmBasicConfig form;
    EXPECT_TRUE(Radio(form, "cxGrpSSenhaBasico")->isChecked());
    EXPECT_EQ(TipoConex(form)->currentText(), "TCPIP");
    EXPECT_EQ(Edit(form, "cxTextEdPorta")->text(), "3051");
    EXPECT_EQ(Edit(form, "edtIP")->text(), "10.0.0.9");
    EXPECT_EQ(Edit(form, "cxTextEdSenha")->text(), "s3nh@ de teste");
  }
  // Closing the form wrote the settings back: the password enciphered, never in clear.
  EXPECT_EQ(Stored("SSenha").toInt(), 0);
  const QString stored = Stored("Senha").toString();
  EXPECT_NE(stored, "s3nh@ de teste");
  EXPECT_EQ(Util::CipherText("D", stored), "s3nh@ de teste");
  EXPECT_FALSE(ReadFile(IniFile()).contains("s3nh@"));

  // A damaged password value reads as none, so the installation's default is offered.
  QSettings(IniFile(), QSettings::IniFormat).setValue("BasicConfig/Senha", "zz-not-hex");
  TfrmBasicConfig damaged;
  EXPECT_EQ(Edit(damaged, "cxTextEdSenha")->text(), "chave-de-fabrica");
}

TEST_F(BasicConfigTest, DockedFormForcesNoPasswordSystem) {
  QSettings(IniFile(), QSettings::IniFormat).setValue("BasicConfig/SSenha", 0);
  TfrmBasicConfigA form;
  EXPECT_TRUE(Radio(form, "cxGrpSSenhaNenhum")->isChecked());
  EXPECT_FALSE(Child<QGroupBox>(form, "cxGrpSSenha")->isEnabled());
  form.btn1Click();
  EXPECT_EQ(Stored("SSenha").toInt(), 2);
}

TEST_F(BasicConfigTest, AceitarWritesSettingsAndDatabaseParameters) {
  // A settings file an older version left readable by everyone.
  WriteFile(Util::DataFolder + "BasicConfig.ini", "[Geral]\r\n");
  QFile::setPermissions(Util::DataFolder + "BasicConfig.ini", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  TfrmBasicConfig form;
  Edit(form, "edtBD")->setText("/dados/empresa.fdb");
  Edit(form, "cxTextEdUserName")->setText("OPERADOR");
  TipoConex(form)->setCurrentIndex(1);
  Edit(form, "cxTextEdPorta")->setText("3052");
  Edit(form, "edtIP")->setText("192.168.0.7");
  Edit(form, "cxTextEditRole")->setText("LEITOR");
  Edit(form, "cxTextEdSenha")->setText("outra");
  form.btn1Click();

  EXPECT_EQ(ReadFile(Util::DataFolder + "bdParam.ini"),
            "Database=/dados/empresa.fdb\r\nUser_Name=OPERADOR\r\nProtocol=TCPIP\r\nPort=3052\r\n"
            "Server=192.168.0.7\r\nDriverID=FB\r\n");
  EXPECT_EQ(Util::ParamIniFile, Util::DataFolder + "bdParam.ini");
  const struct {
    const char* Key;
    QVariant Value;
  } expected[] = {{"BD", "/dados/empresa.fdb"},
                  {"UserName", "OPERADOR"},
                  {"TipoConex", 1},
                  {"Porta", "3052"},
                  {"IP", "192.168.0.7"},
                  {"Role", "LEITOR"},
                  {"SqlDialect", "3"},
                  {"SSenha", 2},
                  // the title folder creation works in is not a choice of the user, so nothing is stored
                  {"DocPath", ""}};
  for (const auto& e : expected)
    EXPECT_EQ(Stored(e.Key).toString(), e.Value.toString()) << e.Key;
  EXPECT_EQ(Util::CipherText("D", Stored("Senha").toString()), "outra");
  EXPECT_EQ(FileMode(Util::DataFolder + "BasicConfig.ini"), 0600) << "the enciphered password is private";
  // The folder was not changed, so no restart is asked for.
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

TEST_F(BasicConfigTest, NewDocumentFolderGetsTheFilesAndAskForARestart) {
  TfrmBasicConfig form;
  const QString old = Util::PersonalFolder;
  WriteFile(old + "/Macros.List", "m");
  WriteFile(old + "/Fotos/foto.jpg", "f");
  WriteFile(old + "/Sub/fica.txt", "s");
  const QString chosen = TempPath("destino");
  QDir().mkpath(chosen);

  dialogs.FileNames.enqueue(chosen);
  form.lblPersonalFolderClick();
  const QString target = chosen + "/Zenva/Pelmora";
  EXPECT_EQ(Util::PersonalFolder, target);
  EXPECT_EQ(Util::PhotosFolder, target + "/Fotos");
  EXPECT_EQ(Util::CepFolder, target + "/cep");
  EXPECT_EQ(Edit(form, "edtDocumentFolder")->text(), target);
  EXPECT_EQ(ReadFile(target + "/Macros.List"), "m");
  EXPECT_EQ(ReadFile(target + "/Fotos/foto.jpg"), "f");
  EXPECT_TRUE(QFileInfo(target + "/cep").isDir());
  EXPECT_FALSE(QFileInfo::exists(target + "/Sub"));
  EXPECT_TRUE(QFileInfo::exists(old + "/Macros.List")); // copied, not moved

  form.btn1Click();
  EXPECT_EQ(dialogs.Texts("Information"),
            QStringList({"É necessário reiniciar a aplicação para as alterações terem efeito."}));
  EXPECT_EQ(Stored("DocPath").toString(), target);

  // A cancelled browse changes nothing.
  dialogs.FileNames.enqueue(QString());
  form.lblPersonalFolderClick();
  EXPECT_EQ(Util::PersonalFolder, target);
}

TEST_F(BasicConfigTest, ChosenDocumentFolderSurvivesRestarts) {
  const QString target = TempPath("destino") + "/Zenva/Pelmora";
  {
    TfrmBasicConfig form;
    dialogs.FileNames.enqueue(TempPath("destino"));
    form.lblPersonalFolderClick();
    form.btn1Click();
  }
  for (int restart = 1; restart <= 2; ++restart) {
    TfrmBasicConfig form; // written again when destroyed
    EXPECT_EQ(Util::PersonalFolder, Documents() + "/Zenva/" + Util::AppTitle) << restart;
    EXPECT_EQ(Util::CepFolder, target + "/cep") << restart;
    EXPECT_EQ(Stored("DocPath").toString(), target) << restart;
  }
}

TEST_F(BasicConfigTest, BackgroundPictureIsAnnouncedOnlyForAnExistingFile) {
  const QString picture = WriteFile(TempPath("fundo.jpg"), "jpg");
  QSettings(IniFile(), QSettings::IniFormat).setValue("BasicConfig/BGPath", picture);
  TfrmBasicConfig form;
  // Connected right after creation, as the main window does, and still told the stored picture.
  QStringList announced;
  QObject::connect(&form, &TfrmBasicConfig::BackgroundPicture,
                   [&announced](const QString& path) { announced << path; });
  QCoreApplication::processEvents();
  EXPECT_EQ(announced, QStringList({picture}));

  // "Imagem de fundo" takes the chosen file; a name typed without extension gets ".jpg".
  dialogs.FileNames.enqueue(TempPath("sumiu"));
  form.lblbackgroundClick();
  EXPECT_EQ(form.iImagem(), TempPath("sumiu") + ".jpg");
  form.btn1Click();
  EXPECT_EQ(announced.size(), 1); // a missing file is ignored
  EXPECT_EQ(dialogs.Shown.first().Caption, "Imagem de fundo");
}

TEST_F(BasicConfigTest, ServerAddressComesFromThePicker) {
  network.Containers[TfrmMyIPs::LocalWorkgroup()] = {{"localhost", QString(), TKind::nrServer, true}};
  TfrmBasicConfig form;

  // A picker action run inside the modal loop once the picker shows, as the user would.
  auto runPicker = [&form](std::function<void(TfrmMyIPs&)> action) {
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&form, &user, action] {
      if (!form.frmMyIPs() || !form.frmMyIPs()->isVisible())
        return;
      user.stop();
      action(*form.frmMyIPs());
      if (form.frmMyIPs()->isVisible()) { // ends the modal loop instead of hanging the suite
        ADD_FAILURE() << "the picker stayed open";
        form.frmMyIPs()->close();
      }
    });
    user.start(5);
    form.lblIPClick();
    EXPECT_FALSE(user.isActive());
  };

  // OK without a choice means this machine.
  Edit(form, "edtIP")->setText("10.1.1.1");
  runPicker([](TfrmMyIPs& picker) { Child<QPushButton>(picker, "cxbtnOK")->click(); });
  EXPECT_EQ(Edit(form, "edtIP")->text(), "localhost");

  runPicker([](TfrmMyIPs& picker) {
    ASSERT_EQ(Child<QListWidget>(picker, "cxCheckListBox1")->count(), 1);
    Child<QListWidget>(picker, "cxCheckListBox1")->item(0)->setCheckState(Qt::Checked);
    Child<QPushButton>(picker, "cxbtnOK")->click();
  });
  EXPECT_EQ(Edit(form, "edtIP")->text(), "127.0.0.1");

  // "Cancelar" and the title frame's "X" keep the address the box holds.
  TfrmMyIPs* picker = form.frmMyIPs();
  for (const char* button : {"cxbtnCancel", "btnCloseForm"}) {
    Edit(form, "edtIP")->setText("10.1.1.1");
    runPicker([button](TfrmMyIPs& p) { Child<QPushButton>(p, button)->click(); });
    EXPECT_EQ(Edit(form, "edtIP")->text(), "10.1.1.1") << button;
    EXPECT_FALSE(picker->p_Result());
  }
  EXPECT_EQ(form.frmMyIPs(), picker); // created once and kept
}

} // namespace
