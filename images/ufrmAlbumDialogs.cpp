/*
 * Builds three dialogs in code: a list of albums with a preview, an editor for one album item, and
 * a choice of which files to mark. They share one row of buttons that records the answer in the
 * dialog's FResult and closes it. The list and the item editor are filled through their Set
 * methods, which also reset that answer, so these must run before each showing. The dialogs change
 * no album themselves: the entered values are read back through the p_ methods.
 */
#include "images/ufrmAlbumDialogs.h"

#include "images/uAlbum.h"
#include "images/ufrmImageMan.h"
#include "media/uPictures.h"
#include "util/Dialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* BoldLabel(QWidget* aParent, const char* aName) {
  auto* label = new QLabel(aParent);
  label->setObjectName(QString::fromLatin1(aName));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

QPlainTextEdit* Memo(QWidget* aParent, const char* aName, bool aReadOnly) {
  auto* memo = new QPlainTextEdit(aParent);
  memo->setObjectName(QString::fromLatin1(aName));
  memo->setReadOnly(aReadOnly);
  return memo;
}

// "Cancelar" and "OK" at the right of a row; "OK" runs aOk, "Cancelar" sets the result false and closes.
QHBoxLayout* OkCancel(QDialog* aDialog, bool* aResult, const std::function<void()>& aOk) {
  // aResult is written when a button is clicked, long after this function returns, so it must live
  // as long as the dialog; the callers pass a member of the dialog itself. aOk has to set the
  // result and close the dialog on its own, which lets it refuse and leave the dialog open.
  auto* row = new QHBoxLayout;
  auto* cancel = new QPushButton(QStringLiteral("Cancelar"), aDialog);
  cancel->setObjectName(QStringLiteral("cxBtnCancel"));
  auto* ok = new QPushButton(QStringLiteral("OK"), aDialog);
  ok->setObjectName(QStringLiteral("cxBtnOK"));
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(cancel);
  row->addWidget(ok);
  QObject::connect(cancel, &QPushButton::clicked, aDialog, [aDialog, aResult] {
    *aResult = false;
    aDialog->reject();
  });
  QObject::connect(ok, &QPushButton::clicked, aDialog, aOk);
  return row;
}

// Empty lines are dropped, so "a", an empty line and "b" give two entries.
QStringList MemoLines(const QPlainTextEdit* aMemo) {
  return aMemo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// An empty path and a picture that cannot be read both clear the label, so no earlier picture
// stays behind.
void ShowScaled(QLabel* aLabel, const QString& aPath) {
  const QImage image = aPath.isEmpty() ? QImage() : Pictures::ReadPicture(aPath);
  if (image.isNull()) {
    aLabel->clear();
    return;
  }
  // The picture is fitted into the label with its proportions kept: 400 x 200 in a 128 x 128 label
  // becomes 128 x 64. The lower bound of 64 x 64 keeps the result visible when the label is still
  // very small.
  aLabel->setPixmap(QPixmap::fromImage(
      image.scaled(aLabel->size().expandedTo(QSize(64, 64)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// ---- TfrmAlbumList ----

TfrmAlbumList::TfrmAlbumList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAlbumList"));
  setWindowTitle(QStringLiteral("Lista de albuns registrados"));
  resize(818, 475);
  auto* column = new QVBoxLayout(this);
  auto* grid = new QHBoxLayout;
  ListBoxAlbuns = new QListWidget(this);
  ListBoxAlbuns->setObjectName(QStringLiteral("ListBoxAlbuns"));
  grid->addWidget(ListBoxAlbuns, 1);
  auto* side = new QVBoxLayout;
  lblAlbumName = BoldLabel(this, "lblAlbumName");
  cxmemoDesc = Memo(this, "cxmemoDesc", true);
  cxmemoCategs = Memo(this, "cxmemoCategs", true);
  jvImgCapa = new QLabel(this);
  jvImgCapa->setObjectName(QStringLiteral("jvImgCapa"));
  jvImgCapa->setFixedSize(128, 128);
  side->addWidget(lblAlbumName);
  side->addWidget(new QLabel(QStringLiteral("Descrição"), this));
  side->addWidget(cxmemoDesc);
  side->addWidget(new QLabel(QStringLiteral("Categorias"), this));
  side->addWidget(cxmemoCategs);
  side->addWidget(jvImgCapa);
  grid->addLayout(side, 1);
  column->addLayout(grid, 1);
  column->addLayout(OkCancel(this, &FResult, [this] {
    FResult = true;
    accept();
  }));
  connect(ListBoxAlbuns, &QListWidget::currentTextChanged, this, [this](const QString& path) {
    // The text is empty when no row is current; FName then keeps the last path chosen.
    if (path.isEmpty())
      return;
    FName = path;
    emit AlbumClicked(path);
  });
}

// Prepares the dialog for a new showing: the earlier choice, answer and preview are dropped before
// the new paths can be chosen.
void TfrmAlbumList::SetAlbums(const QStringList& aDocPaths) {
  FName.clear();
  FResult = false;
  {
    // Holds back the list's signals while it is refilled, so no AlbumClicked goes out for a row
    // the user did not choose. The inner braces end the block before the preview is cleared.
    const QSignalBlocker block(ListBoxAlbuns);
    ListBoxAlbuns->clear();
    ListBoxAlbuns->addItems(aDocPaths);
    // With no current row, choosing any entry counts as a change, the first one included, and so
    // reaches the handler that emits AlbumClicked.
    ListBoxAlbuns->setCurrentRow(-1);
  }
  lblAlbumName->clear();
  cxmemoDesc->clear();
  cxmemoCategs->clear();
  jvImgCapa->clear();
}

// Fills the preview from an album whose header values are already loaded; nothing is read here
// except the cover picture. The lines are trimmed because loaded values carry indentation.
void TfrmAlbumList::ShowHeader(const TAlbum& aAlbum) {
  lblAlbumName->setText(aAlbum.p_Name());
  cxmemoDesc->setPlainText(Album::Trimmed(aAlbum.p_Desc()).join(QLatin1Char('\n')));
  cxmemoCategs->setPlainText(Album::Trimmed(aAlbum.p_Categ()).join(QLatin1Char('\n')));
  // A cover that is not an existing file is passed on as an empty path, which clears the picture
  // of the album shown before.
  ShowScaled(jvImgCapa, QFileInfo(aAlbum.p_Image()).isFile() ? aAlbum.p_Image() : QString());
}

// ---- TfrmAlbumItemEdit ----

TfrmAlbumItemEdit::TfrmAlbumItemEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAlbumItemEdit"));
  setWindowTitle(QStringLiteral("Edição de item do album"));
  resize(610, 377);
  auto* grid = new QVBoxLayout(this);
  // Adds a row with a caption and a value label and returns the label, so that SetItem can fill it
  // later. The value cannot be edited, but its text can be selected with the mouse.
  const auto field = [this, grid](const QString& aCaption, const char* aName) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(aCaption, this));
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(aName));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(value, 1);
    grid->addLayout(row);
    return value;
  };
  lblFolderOrigem = field(QStringLiteral("Pasta Origem"), "lblFolderOrigem");
  lblFileNameOrigem = field(QStringLiteral("Nome original"), "lblFileNameOrigem");
  lblFolder = field(QStringLiteral("Pasta Destino"), "lblFolder");
  lblAlbum = field(QStringLiteral("Album"), "lblAlbum");
  lblOperacao = BoldLabel(this, "lblOperacao");
  grid->addWidget(lblOperacao);
  grid->addWidget(new QLabel(QStringLiteral("Novo Nome"), this));
  cxTextEditNovoNome = new QLineEdit(this);
  cxTextEditNovoNome->setObjectName(QStringLiteral("cxTextEditNovoNome"));
  cxTextEditNovoNome->setMaxLength(255);
  grid->addWidget(cxTextEditNovoNome);
  auto* memos = new QHBoxLayout;
  auto* categs = new QVBoxLayout;
  categs->addWidget(new QLabel(QStringLiteral("Categorias"), this));
  cxmemoCategs = Memo(this, "cxmemoCategs", false);
  categs->addWidget(cxmemoCategs);
  auto* desc = new QVBoxLayout;
  desc->addWidget(new QLabel(QStringLiteral("Descrição do arquivo"), this));
  cxmemoDesc = Memo(this, "cxmemoDesc", false);
  desc->addWidget(cxmemoDesc);
  memos->addLayout(categs, 1);
  memos->addLayout(desc, 2);
  grid->addLayout(memos, 1);
  grid->addLayout(OkCancel(this, &FResult, [this] {
    // The check is looked up at the click, so it may be set after construction; without one every
    // name is accepted. It returns the text of the refusal, or an empty string to accept. After a
    // refusal the dialog stays open with the entries intact and FResult still false.
    const QString refusal = FNameCheck ? FNameCheck(p_NewName()) : QString();
    if (!refusal.isEmpty()) {
      Util::Dialogs().Warning(refusal);
      return;
    }
    FResult = true;
    accept();
  }));
}

// Copies the item's values into the fields and keeps no reference to the item, so edits do not
// reach it until the caller reads them back.
void TfrmAlbumItemEdit::SetItem(const TAlbumItem& aItem) {
  FResult = false;
  lblFolderOrigem->setText(aItem.p_FolderOrigem());
  lblFileNameOrigem->setText(aItem.p_FileNameOrigem());
  lblFolder->setText(aItem.p_Folder());
  lblAlbum->setText(aItem.p_Album());
  const QString oper = aItem.p_Operacao();
  // An operation other than these three leaves the label empty.
  lblOperacao->setText(oper == QLatin1String("Nada")   ? QStringLiteral("O arquivo ficará na pasta original")
                       : oper == QLatin1String("Copy") ? QStringLiteral("O arquivo será copiado para a pasta destino")
                       : oper == QLatin1String("Move") ? QStringLiteral("O arquivo será movido para a pasta destino")
                                                       : QString());
  cxTextEditNovoNome->setText(aItem.p_FileName());
  cxmemoCategs->setPlainText(Album::Trimmed(aItem.p_Categ()).join(QLatin1Char('\n')));
  cxmemoDesc->setPlainText(Album::Trimmed(aItem.p_Desc()).join(QLatin1Char('\n')));
  cxTextEditNovoNome->setFocus();
}

// The name check gets this same trimmed text, so the name that was accepted is the one the caller
// receives.
QString TfrmAlbumItemEdit::p_NewName() const { return cxTextEditNovoNome->text().trimmed(); }
QStringList TfrmAlbumItemEdit::p_Categs() const { return Album::Trimmed(MemoLines(cxmemoCategs)); }
// Unlike the categories, the description keeps its empty lines and its spaces, since they can be
// part of the text; an empty memo gives a list with one empty line.
QStringList TfrmAlbumItemEdit::p_Desc() const { return cxmemoDesc->toPlainText().split(QLatin1Char('\n')); }

// ---- TfrmAlbumFileListMark ----

TfrmAlbumFileListMark::TfrmAlbumFileListMark(const QString& aFirst, const QStringList& aCategs, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmAlbumFileListMark"));
  setWindowTitle(QStringLiteral("Marcação escolha do tipo"));
  resize(456, 165);
  auto* grid = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Categoria"), this));
  cxCheckComboBoxCateg = new TCheckComboBox(this);
  cxCheckComboBoxCateg->setObjectName(QStringLiteral("cxCheckComboBoxCateg"));
  cxCheckComboBoxCateg->SetEntries(aFirst, aCategs);
  row->addWidget(cxCheckComboBoxCateg, 1);
  grid->addLayout(row);
  cxCheckBoxMarkCateg = new QCheckBox(QStringLiteral("Marcar somente a categoria"), this);
  cxCheckBoxMarkCateg->setObjectName(QStringLiteral("cxCheckBoxMarkCateg"));
  cxCheckBoxMarkAll = new QCheckBox(QStringLiteral("Marcar todos"), this);
  cxCheckBoxMarkAll->setObjectName(QStringLiteral("cxCheckBoxMarkAll"));
  // Set before the handlers are connected, so the dialog starts with everything marked and no
  // handler runs.
  cxCheckBoxMarkAll->setChecked(true);
  // The two boxes exclude each other, but both may be off. Checking one unchecks the other, whose
  // handler then receives false and does nothing, so the pair cannot call each other in a loop.
  connect(cxCheckBoxMarkCateg, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      cxCheckBoxMarkAll->setChecked(false);
  });
  connect(cxCheckBoxMarkAll, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      cxCheckBoxMarkCateg->setChecked(false);
  });
  grid->addWidget(cxCheckBoxMarkCateg);
  grid->addWidget(cxCheckBoxMarkAll);
  grid->addLayout(OkCancel(this, &FResult, [this] {
    FResult = true;
    accept();
  }));
}

// False both when only the category is to be marked and when neither box is checked.
bool TfrmAlbumFileListMark::p_MarkAll() const { return cxCheckBoxMarkAll->isChecked(); }
QStringList TfrmAlbumFileListMark::p_Categs() const { return cxCheckComboBoxCateg->CheckedEntries(); }
