/*
 * Builds the dialogs for a macro's loads, searches and operations on a shared base that supplies
 * the form, the buttons and the modal run. An Edit call copies the record into the fields, calls
 * Run, and copies the fields back if it was accepted, so a cancelled edit leaves the record
 * untouched. The dialogs can be used again for another record, which is why Edit fills the fields
 * anew before showing them. In the operation dialog the boxes influence one another, so the order
 * of filling matters there.
 */
#include "filemanager/ufrmMacroEdit.h"

#include "filemanager/uMacro.h"
#include "filemanager/uOperationOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Creates FForm before the derived constructors run, as their AddField, AddBox and AddCombo calls
// add rows to it.
TfrmMacroEditBase::TfrmMacroEditBase(QWidget* parent, const QString& aCaption) : QDialog(parent) {
  setWindowTitle(aCaption);
  auto* root = new QVBoxLayout(this);
  FForm = new QFormLayout();
  root->addLayout(FForm);
  auto* buttons = new QDialogButtonBox(this);
  // The captions are free text, so it is the role that ties a button to the box's accepted or
  // rejected signal.
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("cxBtnOK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cxBtnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
}

QLineEdit* TfrmMacroEditBase::AddField(const char* aName, const QString& aLabel) {
  auto* field = new QLineEdit(this);
  field->setObjectName(QString::fromLatin1(aName));
  FForm->addRow(aLabel, field);
  return field;
}

QCheckBox* TfrmMacroEditBase::AddBox(const char* aName, const QString& aCaption) {
  auto* box = new QCheckBox(aCaption, this);
  box->setObjectName(QString::fromLatin1(aName));
  // Added without a label, the box spans both columns of the form.
  FForm->addRow(box);
  return box;
}

QComboBox* TfrmMacroEditBase::AddCombo(const char* aName, const QString& aLabel, const QStringList& aItems) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QString::fromLatin1(aName));
  combo->addItems(aItems);
  FForm->addRow(aLabel, combo);
  return combo;
}

// The size is settled first, because the centring below uses the dialog's own rectangle.
bool TfrmMacroEditBase::Run() {
  adjustSize();
  // Centred on the main window, the top of the chain of owners, never on the window that happens to be active (the
  // always-on-top macro window, a window of its own owned by the file manager, is active when a row is opened).
  QWidget* main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  // window() gives the top-level window of a widget, and that window may have an owner of its own;
  // the climb ends at the one without a parent.
  while (main && main->parentWidget())
    main = main->parentWidget()->window();
  const QRect around =
      main ? main->frameGeometry()
           : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect());
  // With neither a window nor a screen the rectangle is invalid and the placing is left to the
  // system. Otherwise the centres are matched: a 1000x800 window at (0, 0) has its centre at (499,
  // 399), a 400x300 dialog at (199, 149), so the dialog moves to (300, 250).
  if (around.isValid())
    move(around.center() - rect().center());
  // Escape and closing the window also reject the dialog, so they count as "Cancelar".
  return exec() == QDialog::Accepted;
}

TfrmDropEdit::TfrmDropEdit(QWidget* parent) : TfrmMacroEditBase(parent, QStringLiteral("Editar Drop Item")) {
  setObjectName(QStringLiteral("frmDropEdit"));
  edtFolder = AddField("edtFolder", QStringLiteral("Pasta dos itens"));
  cxCheckBoxRecursive = AddBox("cxCheckBoxRecursive", QStringLiteral("Carregar arquivos de subpastas"));
}

bool TfrmDropEdit::Edit(TMacroDrop& aDrop) {
  edtFolder->setText(aDrop.p_Folder());
  cxCheckBoxRecursive->setChecked(aDrop.p_Recursive());
  if (!Run())
    return false;
  // Blanks around the folder are dropped, so " /a " is stored as "/a".
  aDrop.p_Folder(edtFolder->text().trimmed());
  aDrop.p_Recursive(cxCheckBoxRecursive->isChecked());
  return true;
}

TfrmSearchEdit::TfrmSearchEdit(QWidget* parent) : TfrmMacroEditBase(parent, QStringLiteral("Editar Busca")) {
  setObjectName(QStringLiteral("frmSearchEdit"));
  edtWhat = AddField("edtWhat", QStringLiteral("O que Buscar:"));
  // These captions are also data: Edit selects an entry by the text stored in the search and
  // stores the chosen text back. Changing one here means that macros holding the old text no
  // longer match an entry.
  cxComboBoxOnde = AddCombo(
      "cxComboBoxOnde", QStringLiteral("Onde buscar"),
      {QStringLiteral("Nome do arquivo"), QStringLiteral("Nome da pasta do arquivo"), QStringLiteral("FullPath")});
  cxCheckBoxMarcar = AddBox("cxCheckBoxSearchMarkFounded", QStringLiteral("Marcar encontradas"));
  cxCheckBoxSoArquivos = AddBox("cxCheckBoxSearchMarkFilesOnly", QStringLiteral("Só marcar arquivos (Pastas não)"));
  cxCheckBoxSemParar = AddBox("cxCheckBoxSearchMarkNoStop", QStringLiteral("Marcar todas sem parar"));
  cxCheckBoxCaseSensitive = AddBox("cxCheckBoxSearchMarkCaseSensitive", QStringLiteral("Case sensitive"));
}

bool TfrmSearchEdit::Edit(TMacroSearch& aSearch) {
  edtWhat->setText(aSearch.p_What());
  cxComboBoxOnde->setCurrentText(aSearch.p_Onde());
  cxCheckBoxMarcar->setChecked(aSearch.p_Marcar());
  cxCheckBoxSoArquivos->setChecked(aSearch.p_SoArquivos());
  cxCheckBoxSemParar->setChecked(aSearch.p_SemParar());
  cxCheckBoxCaseSensitive->setChecked(aSearch.p_CaseSensitive());
  if (!Run())
    return false;
  // Stored untrimmed, unlike the folders in the other dialogs, so leading and trailing blanks are
  // part of the search.
  aSearch.p_What(edtWhat->text());
  aSearch.p_Onde(cxComboBoxOnde->currentText());
  aSearch.p_Marcar(cxCheckBoxMarcar->isChecked());
  aSearch.p_SoArquivos(cxCheckBoxSoArquivos->isChecked());
  aSearch.p_SemParar(cxCheckBoxSemParar->isChecked());
  aSearch.p_CaseSensitive(cxCheckBoxCaseSensitive->isChecked());
  return true;
}

TfrmOperationEdit::TfrmOperationEdit(QWidget* parent) : TfrmMacroEditBase(parent, QStringLiteral("Editar Operação")) {
  setObjectName(QStringLiteral("frmOperationEdit"));
  edtDestino = AddField("edtDestino", QStringLiteral("Pasta destino"));
  cxCheckBoxAutoStart = AddBox("cxCheckBoxAutoStart", QStringLiteral("Iniciar operação automáticamente"));
  cxCheckBoxRepetidas = AddBox("cxCheckBoxRepetidas", QStringLiteral("Criar pasta (Repetidos) no destino"));
  cxCheckBoxRenameAuto =
      AddBox("cxCheckBoxContainerRenameAuto", QStringLiteral("Renomear arquivos com mesmo nome automaticamente"));
  cxCheckBoxSemPastas =
      AddBox("cxCheckBoxContainerSemPastas", QStringLiteral("Tudo para a pasta de destino sem estrutura de pastas"));
  cxCheckBoxCriaPastas =
      AddBox("cxCheckBoxContainerCriaPastas", QStringLiteral("Criar estrutura de pastas no destino"));
  // Needs all four boxes to exist, and comes before the first setChecked so that the interlocks
  // already apply to it. The auto-start box takes no part.
  LinkOperationOptions(cxCheckBoxCriaPastas, cxCheckBoxSemPastas, cxCheckBoxRenameAuto, cxCheckBoxRepetidas);
  // A starting state only; Edit replaces it with the values of the operation.
  cxCheckBoxCriaPastas->setChecked(true);
}

bool TfrmOperationEdit::Edit(TMacroOperation& aOperation) {
  edtDestino->setText(aOperation.p_Destino());
  // In the replay's order, so the later settings win through the interlocks.
  cxCheckBoxCriaPastas->setChecked(aOperation.p_CriaPasta());
  cxCheckBoxRepetidas->setChecked(aOperation.p_CriaRepetidas());
  cxCheckBoxAutoStart->setChecked(aOperation.p_IniciaAuto());
  cxCheckBoxRenameAuto->setChecked(aOperation.p_Renomear());
  // Set last, so this value has the final say where the interlocks make two options exclude each
  // other.
  cxCheckBoxSemPastas->setChecked(aOperation.p_MesmaPasta());
  if (!Run())
    return false;
  // The boxes are read as the interlocks left them, so the operation receives the combination that
  // was on screen when "OK" was pressed.
  aOperation.p_Destino(edtDestino->text().trimmed());
  aOperation.p_CriaPasta(cxCheckBoxCriaPastas->isChecked());
  aOperation.p_CriaRepetidas(cxCheckBoxRepetidas->isChecked());
  aOperation.p_IniciaAuto(cxCheckBoxAutoStart->isChecked());
  aOperation.p_Renomear(cxCheckBoxRenameAuto->isChecked());
  aOperation.p_MesmaPasta(cxCheckBoxSemPastas->isChecked());
  return true;
}
