#include "users/ufrmBasicConfig.h"

#include "network/ufrmMyIPs.h"
#include "platform/Folders.h"
#include "ui_ufrmBasicConfig.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/InstallSettings.h"
#include "util/Util.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QSaveFile>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString kSection = QStringLiteral("BasicConfig/");

QString Key(const char* name) { return kSection + QLatin1String(name); }

// A line break inside a value would start another parameter line of "bdParam.ini".
QString OneLine(QString value) {
  value.remove(QLatin1Char('\r'));
  value.remove(QLatin1Char('\n'));
  return value;
}

QString JoinPath(const QString& folder, const QString& name) {
  return QDir::toNativeSeparators(Util::SetTrailingChar(QDir::fromNativeSeparators(folder), QLatin1Char('/'), true) +
                                  name);
}

// The sub-folder of aFolder with this name in any letter case, or an empty text.
QString SubFolderNoCase(const QString& aFolder, const QString& aName) {
  const QStringList entries = QDir(aFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& entry : entries)
    if (entry.compare(aName, Qt::CaseInsensitive) == 0)
      return JoinPath(aFolder, entry);
  return QString();
}

} // namespace

TfrmBasicConfig::TfrmBasicConfig(QWidget* parent, QWidget* aFrmPrincipal)
    : TformBasic(parent), FfrmPrincipal(aFrmPrincipal), ui(std::make_unique<Ui::TfrmBasicConfigContent>()) {
  setObjectName(QStringLiteral("frmBasicConfig"));
  setWindowTitle(QStringLiteral("Configuração Básica"));
  p_FrameTopTitle(QStringLiteral("Zenva - Configuração Básica"));
  // The page lives in the narrow left bar: its fields stack under their labels, and the bar's page scrolls when
  // it is shorter than the form.
  QWidget* content = NewClientContent();
  ui->setupUi(content);

  connect(ui->btn1, &QPushButton::clicked, this, &TfrmBasicConfig::btn1Click);
  connect(ui->cxButton6, &QPushButton::clicked, this, &TfrmBasicConfig::cxButton6Click);
  connect(ui->lblbackground, &QLabel::linkActivated, this, &TfrmBasicConfig::lblbackgroundClick);
  connect(ui->lblPersonalFolder, &QLabel::linkActivated, this, &TfrmBasicConfig::lblPersonalFolderClick);
  connect(ui->lblBD, &QLabel::linkActivated, this, &TfrmBasicConfig::lblBDClick);
  connect(ui->lblIP, &QLabel::linkActivated, this, &TfrmBasicConfig::lblIPClick);
  connect(ui->cxGrpSSenhaBasico, &QRadioButton::clicked, this, [this] { FSSenha = ssBasic; });
  connect(ui->cxGrpSSenhaBD, &QRadioButton::clicked, this, [this] { FSSenha = ssBD; });
  connect(ui->cxGrpSSenhaNenhum, &QRadioButton::clicked, this, [this] { FSSenha = ssNone; });

  FormCreate();
}

TfrmBasicConfig::~TfrmBasicConfig() { FormDestroy(); }

void TfrmBasicConfig::iImagem(const QString& aImagem) {
  FImagem = aImagem;
  ui->edtPathBasicBG->setText(aImagem);
}

void TfrmBasicConfig::iFolder(const QString& aFolder) {
  FFolder = aFolder;
  ui->edtDocumentFolder->setText(aFolder);
}

void TfrmBasicConfig::iSSenha(TSSenha aSSenha) {
  FSSenha = aSSenha;
  QRadioButton* items[] = {ui->cxGrpSSenhaBasico, ui->cxGrpSSenhaBD, ui->cxGrpSSenhaNenhum};
  items[aSSenha]->setChecked(true);
}

void TfrmBasicConfig::FormCreate() {
  // 1. The stored settings.
  FIniFileName = Util::DataFolder + QStringLiteral("BasicConfig.ini");
  FIni = std::make_unique<QSettings>(FIniFileName, QSettings::IniFormat);
  ReadIni();

  const QString documents = Platform::DocumentsFolder();
  // 2. A fresh installation keeps its address data under the maker's default folder.
  if (ui->edtDocumentFolder->text().isEmpty())
    iFolder(JoinPath(documents, QStringLiteral("Zenva/Pelmora")));
  // 3. The address-data folder follows the stored document folder.
  Util::CepFolder = JoinPath(ui->edtDocumentFolder->text(), QStringLiteral("cep"));
  Util::ForceFolders(Util::CepFolder);
  // 4. The running program works in the folder named after its title.
  iFolder(JoinPath(documents, QStringLiteral("Zenva/") + Util::AppTitle));
  Util::ForceFolders(FFolder);
  Util::PersonalFolder = FFolder;
  Util::PhotosFolder = JoinPath(FFolder, QStringLiteral("Fotos"));
  Util::ForceFolders(Util::PhotosFolder);
  // 5. Announced once events run, after the main window had the chance to connect.
  FOlderFolder = FFolder;
  QMetaObject::invokeMethod(
      this, [this] { SetBackground(); }, Qt::QueuedConnection);
}

void TfrmBasicConfig::ReadIni() {
  iImagem(FIni->value(Key("BGPath")).toString());
  FStoredDocPath = FIni->value(Key("DocPath")).toString();
  iFolder(FStoredDocPath);
  Util::PersonalFolder = FFolder;
  bool ok = false;
  const int sSenha = FIni->value(Key("SSenha"), int(ssNone)).toInt(&ok);
  // A value that names no choice falls back to the default, "Nenhum".
  iSSenha(ok && sSenha >= ssBasic && sSenha <= ssNone ? TSSenha(sSenha) : ssNone);
  const int tipoConex = FIni->value(Key("TipoConex"), 0).toInt(&ok);
  ui->cxComboBoxTipoConex->setCurrentIndex(
      ok && tipoConex >= 0 && tipoConex < ui->cxComboBoxTipoConex->count() ? tipoConex : 0);
  ui->cxTextEditRole->setText(FIni->value(Key("Role")).toString());
  ui->cxTextEditSqlDial->setText(FIni->value(Key("SqlDialect"), QStringLiteral("3")).toString());
  ui->edtBD->setText(FIni->value(Key("BD")).toString());
  ui->edtIP->setText(FIni->value(Key("IP"), QStringLiteral("localhost")).toString());
  ui->cxTextEdPorta->setText(FIni->value(Key("Porta"), QStringLiteral("3050")).toString());
  ui->cxTextEdUserName->setText(FIni->value(Key("UserName"), QStringLiteral("SYSDBA")).toString());
  QString password;
  try {
    password = Util::CipherText(QStringLiteral("D"), FIni->value(Key("Senha")).toString());
  } catch (const Util::EQuorvelError&) {
    // A damaged value reads as no password, so the default one is offered instead of stopping start-up.
    password.clear();
  }
  if (password.isEmpty())
    password = Util::InstallSetting(QStringLiteral("DatabasePassword"));
  ui->cxTextEdSenha->setText(password);
}

void TfrmBasicConfig::IniWrite() {
  FIni->setValue(Key("BGPath"), ui->edtPathBasicBG->text());
  // Only a folder the user chose in this run replaces the stored choice; the title folder that creation put in the
  // box is not a choice.
  if (ui->edtDocumentFolder->text() != FOlderFolder)
    FStoredDocPath = ui->edtDocumentFolder->text();
  FIni->setValue(Key("DocPath"), FStoredDocPath);
  FIni->setValue(Key("SSenha"), int(FSSenha));
  FIni->setValue(Key("TipoConex"), ui->cxComboBoxTipoConex->currentIndex());
  FIni->setValue(Key("Role"), ui->cxTextEditRole->text());
  FIni->setValue(Key("SqlDialect"), ui->cxTextEditSqlDial->text());
  FIni->setValue(Key("BD"), ui->edtBD->text());
  FIni->setValue(Key("IP"), ui->edtIP->text());
  FIni->setValue(Key("Porta"), ui->cxTextEdPorta->text());
  FIni->setValue(Key("UserName"), ui->cxTextEdUserName->text());
  FIni->setValue(Key("Senha"), Util::CipherText(QStringLiteral("C"), ui->cxTextEdSenha->text()));
  // The enciphered password is for the owner's eyes only.
  Util::MakePrivateFile(FIniFileName);
  FIni->sync();
  FImagem = ui->edtPathBasicBG->text();
  FFolder = ui->edtDocumentFolder->text();
  Util::PersonalFolder = FFolder;
  if (FIni->status() != QSettings::NoError)
    throw Util::EInOutError(QStringLiteral("Não foi possível gravar ") + FIniFileName);
}

void TfrmBasicConfig::SetBackground() {
  const QString path = ui->edtPathBasicBG->text();
  if (!path.isEmpty() && QFileInfo(path).isFile())
    emit BackgroundPicture(path);
}

void TfrmBasicConfig::IncLog(const QString& aLog) {
  QTextCursor cursor(ui->cxRichInformacoes->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(aLog + QLatin1Char('\n'));
}

QStringList TfrmBasicConfig::ParamBDLines() const {
  return {QStringLiteral("Database=") + OneLine(ui->edtBD->text()),
          QStringLiteral("User_Name=") + OneLine(ui->cxTextEdUserName->text()),
          QStringLiteral("Protocol=") + OneLine(ui->cxComboBoxTipoConex->currentText()),
          QStringLiteral("Port=") + OneLine(ui->cxTextEdPorta->text()),
          QStringLiteral("Server=") + OneLine(ui->edtIP->text()),
          QStringLiteral("DriverID=FB")};
}

void TfrmBasicConfig::WriteParamBD(const QString& aPath, const QStringList& aParams) {
  const QString fileName = JoinPath(aPath, QStringLiteral("bdParam.ini"));
  QSaveFile file(fileName);
  QByteArray bytes;
  for (const QString& line : aParams)
    bytes += line.toUtf8() + "\r\n";
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Util::EInOutError(QStringLiteral("Não foi possível gravar ") + fileName);
  Util::ParamIniFile = fileName;
}

void TfrmBasicConfig::btn1Click() {
  try {
    IniWrite();
    WriteParamBD(Util::DataFolder, ParamBDLines());
  } catch (const Util::EQuorvelError& e) {
    Util::Dialogs().Error(e.Message());
    return;
  }
  SetBackground();
  if (ui->edtDocumentFolder->text() != FOlderFolder)
    Util::Dialogs().Information(QStringLiteral("É necessário reiniciar a aplicação para as alterações terem efeito."));
}

void TfrmBasicConfig::cxButton6Click() {
  if (FAvancado)
    FAvancado(ui->cxButton6);
}

void TfrmBasicConfig::lblbackgroundClick() {
  const QString current = ui->edtPathBasicBG->text();
  QString chosen = Util::Dialogs().OpenFile(QStringLiteral("Imagem de fundo"),
                                            current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                                            QStringLiteral("JPG Images (*.jpg)"));
  if (chosen.isEmpty())
    return;
  if (QFileInfo(chosen).suffix().isEmpty())
    chosen += QStringLiteral(".jpg");
  iImagem(chosen);
}

void TfrmBasicConfig::lblBDClick() {
  const QString current = ui->edtBD->text();
  const QString chosen = Util::Dialogs().OpenFile(
      QStringLiteral("Banco de dados"), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
      QStringLiteral("Banco de dados (*.fdb *.gdb);;Todos os arquivos (*)"));
  if (!chosen.isEmpty())
    ui->edtBD->setText(chosen);
}

void TfrmBasicConfig::lblIPClick() {
  // Filling the picker lets events run, so a second click may arrive before it shows; one picker at a time.
  if (FPicking)
    return;
  FPicking = true;
  if (!FfrmMyIPs)
    FfrmMyIPs = new TfrmMyIPs(this);
  const bool accepted = FfrmMyIPs->ShowModal();
  FPicking = false;
  // Cancelling keeps the address the box already holds.
  if (!accepted)
    return;
  const QString address = FfrmMyIPs->p_IP();
  ui->edtIP->setText(address.isEmpty() ? QStringLiteral("localhost") : address);
}

void TfrmBasicConfig::lblPersonalFolderClick() {
  const QString oldFolder = ui->edtDocumentFolder->text();
  const QString chosen = Util::Dialogs().BrowseFolder(QStringLiteral("Pasta de arquivos"), QStringLiteral("/"));
  if (chosen.isEmpty())
    return;
  iFolder(JoinPath(chosen, QStringLiteral("Zenva/Pelmora")));
  Util::PersonalFolder = FFolder;
  Util::PhotosFolder = JoinPath(FFolder, QStringLiteral("Fotos"));
  Util::CepFolder = JoinPath(FFolder, QStringLiteral("cep"));
  Util::ForceFolders(Util::PersonalFolder);
  Util::ForceFolders(Util::PhotosFolder);
  Util::ForceFolders(Util::CepFolder);
  // Files are copied, not moved, and sub-folders stay behind; failures are listed by the copy and not shown.
  Util::CopyFilesByMask(oldFolder, Util::PersonalFolder, QStringLiteral("*.*"));
  const QString oldPhotos = SubFolderNoCase(oldFolder, QStringLiteral("fotos"));
  if (!oldPhotos.isEmpty())
    Util::CopyFilesByMask(oldPhotos, Util::PhotosFolder, QStringLiteral("*.*"));
  const QString oldCep = SubFolderNoCase(oldFolder, QStringLiteral("cep"));
  if (!oldCep.isEmpty())
    Util::CopyFilesByMask(oldCep, Util::CepFolder, QStringLiteral("*.*"));
}

void TfrmBasicConfig::FormDestroy() {
  if (!FIni)
    return;
  try {
    IniWrite();
  } catch (const std::exception&) {
    // Nothing can be reported while the form goes away; the settings of the last "Aceitar" stay on disk.
  }
  FIni.reset();
}
