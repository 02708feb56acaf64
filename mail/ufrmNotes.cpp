#include "mail/ufrmNotes.h"

#include "mail/uMailForms.h"
#include "mail/uTodoModel.h"
#include "mail/ufrmSMTPConfig.h"
#include "storage/uManager.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Section of the .Notes document that holds the notes; each note is a header in it, named by the
// note's title.
const QString kSection = QStringLiteral("Notas");
const QString kDesc = QStringLiteral("Anotações de projeto");
const QString kNotYet = QStringLiteral("Ainda não inserido");
const QString kAdded = QStringLiteral("Inserido.");
const QString kTodoFilter = QStringLiteral("Todo files (*.TodoList);;All files (*.*)");

// Returns the pointer it was given, with its own type, so that creating a widget, naming it and
// storing it in a field fit in one expression.
template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// Rebuilding the time from hour, minute and second drops the milliseconds: 14:05:09.873 becomes
// 14:05:09.000.
QDateTime NowToTheSecond() {
  QDateTime now = QDateTime::currentDateTime();
  now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  return now;
}

} // namespace

// Widgets get their starting values before the signals are connected near the end, so filling them
// here runs none of the handlers. Layouts and tab widgets take ownership of what is added to them,
// which is why nothing is deleted by hand.
TfrmNotes::TfrmNotes(QWidget* parent) : TformBasic(parent) {
  setObjectName(QStringLiteral("frmNotes"));
  setWindowTitle(QStringLiteral("Anotações"));
  QWidget* content = NewClientContent();
  auto* root = new QVBoxLayout(content);
  cxpgcntrlNotes = Named(new QTabWidget, "cxpgcntrlNotes");
  root->addWidget(cxpgcntrlNotes, 1);

  // Notes.
  cxpgcntrlAnotacoes = Named(new QTabWidget, "cxpgcntrlAnotacoes");
  cxpgcntrlNotes->addTab(cxpgcntrlAnotacoes, QStringLiteral("Anotações"));
  auto* create = new QWidget;
  auto* createForm = new QFormLayout(create);
  cxTextEditNoteTitle = Named(new QLineEdit, "cxTextEditNoteTitle");
  cxTextEditNoteTitle->setAccessibleName(QStringLiteral("Titulo"));
  jvImgOK = Named(new QLabel(QStringLiteral("✔")), "jvImgOK");
  // The tick stays hidden until cxTextEditNoteTitleExit finds that the title is not in the list
  // yet.
  jvImgOK->hide();
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(cxTextEditNoteTitle);
  titleRow->addWidget(jvImgOK);
  cxTextEditNoteProject = Named(new QLineEdit, "cxTextEditNoteProject");
  cxTextEditNoteUser = Named(new QLineEdit, "cxTextEditNoteUser");
  cxMemoNote = Named(new QPlainTextEdit, "cxMemoNote");
  cxMemoNote->setTabChangesFocus(true); // Tab moves on, as in every field of the form
  lblNoteAdded = Named(new QLabel(kNotYet), "lblNoteAdded");
  createForm->addRow(QStringLiteral("Titulo"), titleRow);
  createForm->addRow(QStringLiteral("Projeto"), cxTextEditNoteProject);
  createForm->addRow(QStringLiteral("Usuario"), cxTextEditNoteUser);
  createForm->addRow(QStringLiteral("Nota"), cxMemoNote);
  createForm->addRow(lblNoteAdded);
  auto* noteButtons = new QHBoxLayout;
  cxbtnNoteAdd = Named(new QPushButton(QStringLiteral("Adicionar")), "cxbtnNoteAdd");
  cxbtnNotesClear = Named(new QPushButton(QStringLiteral("Limpar")), "cxbtnNotesClear");
  cxbtnLimparTudo = Named(new QPushButton(QStringLiteral("Atualizar usuário")), "cxbtnLimparTudo");
  for (QPushButton* b : {cxbtnNoteAdd, cxbtnNotesClear, cxbtnLimparTudo})
    noteButtons->addWidget(b);
  noteButtons->addStretch();
  createForm->addRow(noteButtons);
  cxpgcntrlAnotacoes->addTab(create, QStringLiteral("Criar anotação"));
  auto* list = new QWidget;
  auto* listLayout = new QHBoxLayout(list);
  cxListBoxNotesList = Named(new QListWidget, "cxListBoxNotesList");
  cxListBoxNotesList->setAccessibleName(QStringLiteral("Lista de anotações"));
  cxListBoxNotesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With this policy the list emits customContextMenuRequested instead of handling the menu
  // itself; without it the popup connected below would not open.
  cxListBoxNotesList->setContextMenuPolicy(Qt::CustomContextMenu);
  advMemoScriptHistory = Named(new QPlainTextEdit, "advMemoScriptHistory");
  advMemoScriptHistory->setAccessibleName(QStringLiteral("Anotação selecionada"));
  advMemoScriptHistory->setReadOnly(true);
  listLayout->addWidget(cxListBoxNotesList, 1);
  listLayout->addWidget(advMemoScriptHistory, 2);
  cxpgcntrlAnotacoes->addTab(list, QStringLiteral("Lista de anotações"));
  auto* notesPopup = new QMenu(cxListBoxNotesList);
  notesPopup->addAction(QStringLiteral("Apagar anotação selecionada"), this, &TfrmNotes::ApagarAnotacaoClick);
  notesPopup->addAction(QStringLiteral("Editar anotação selecionada"), this, &TfrmNotes::EditarAnotacaoClick);
  // For a scrolling view the signal gives the point in viewport coordinates, so it is mapped
  // through viewport() and not through the list itself. popup() returns at once, without waiting
  // for a choice.
  connect(cxListBoxNotesList, &QWidget::customContextMenuRequested, notesPopup,
          [this, notesPopup](const QPoint& at) { notesPopup->popup(cxListBoxNotesList->viewport()->mapToGlobal(at)); });

  // To-do list.
  cxpgcntrlTodo = Named(new QTabWidget, "cxpgcntrlTodo");
  cxpgcntrlNotes->addTab(cxpgcntrlTodo, QStringLiteral("ToDo List"));
  auto* todoCreate = new QWidget;
  auto* todoForm = new QFormLayout(todoCreate);
  cxtextedtTodoTitle = Named(new QLineEdit, "cxtextedtTodoTitle");
  cxtextedtTodoProject = Named(new QLineEdit, "cxtextedtTodoProject");
  cxtextedtTodoUser = Named(new QLineEdit, "cxtextedtTodoUser");
  cxmemoTodoNotas = Named(new QPlainTextEdit, "cxmemoTodoNotas");
  cxmemoTodoNotas->setTabChangesFocus(true);
  cxComboBoxTodoPriority = Named(new QComboBox, "cxComboBoxTodoPriority");
  cxComboBoxTodoPriority->addItems(TodoList::PriorityNames());
  // The enum value serves as the combo index, so PriorityNames() has to list its names in the
  // order of TTodoPriority; cxbtnTodoADDClick converts the index back in the same way.
  cxComboBoxTodoPriority->setCurrentIndex(int(TTodoPriority::Normal));
  jvImageComboBox2 = Named(new QComboBox, "jvImageComboBox2");
  // Each entry is labelled with its own index, because count() is read before the entry is added:
  // the first gets "0", the last "4". That index is what an item stores as ImageIndex, so
  // reordering the icons would change the picture of items already saved. The number still tells
  // entries apart where the theme lacks an icon.
  for (const QString& icon :
       {QStringLiteral("dialog-information"), QStringLiteral("dialog-warning"), QStringLiteral("task-due"),
        QStringLiteral("mail-mark-important"), QStringLiteral("emblem-default")})
    jvImageComboBox2->addItem(QIcon::fromTheme(icon), QString::number(jvImageComboBox2->count()));
  jvImageComboBox2->setCurrentIndex(2);
  cxComboBoxTodoStatus = Named(new QComboBox, "cxComboBoxTodoStatus");
  cxComboBoxTodoStatus->addItems(TodoList::StatusNames());
  lblTodoAdded = Named(new QLabel(kNotYet), "lblTodoAdded");
  cxbtnTodoADD = Named(new QPushButton(QStringLiteral("Adicionar")), "cxbtnTodoADD");
  todoForm->addRow(QStringLiteral("Titulo"), cxtextedtTodoTitle);
  todoForm->addRow(QStringLiteral("Projeto"), cxtextedtTodoProject);
  todoForm->addRow(QStringLiteral("Usuario"), cxtextedtTodoUser);
  todoForm->addRow(QStringLiteral("Nota"), cxmemoTodoNotas);
  todoForm->addRow(QStringLiteral("Prioridade"), cxComboBoxTodoPriority);
  todoForm->addRow(QStringLiteral("Icone"), jvImageComboBox2);
  todoForm->addRow(QStringLiteral("Status"), cxComboBoxTodoStatus);
  todoForm->addRow(lblTodoAdded);
  todoForm->addRow(cxbtnTodoADD);
  cxpgcntrlTodo->addTab(todoCreate, QStringLiteral("Criar um afazer"));
  auto* todoList = new QWidget;
  auto* todoLayout = new QVBoxLayout(todoList);
  FTodoModel = new TTodoModel(this);
  FTodoDelegate = new TTodoDelegate(this);
  TodoList1 = Named(new TTodoView, "TodoList1");
  TodoList1->setAccessibleName(QStringLiteral("Lista de afazeres"));
  TodoList1->setModel(FTodoModel);
  TodoList1->setItemDelegate(FTodoDelegate);
  TodoList1->setRootIsDecorated(false);
  TodoList1->setSelectionBehavior(QAbstractItemView::SelectRows);
  TodoList1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  todoLayout->addWidget(TodoList1, 1);
  auto* todoButtons = new QHBoxLayout;
  cxbtnClearAll = Named(new QPushButton(QStringLiteral("Limpar tudo")), "cxbtnClearAll");
  cxbtnToDoSave = Named(new QPushButton(QStringLiteral("Salvar")), "cxbtnToDoSave");
  cxbtnToDoLoad = Named(new QPushButton(QStringLiteral("Carregar")), "cxbtnToDoLoad");
  cxbtnToDoDelItem = Named(new QPushButton(QStringLiteral("Apagar item selecionado")), "cxbtnToDoDelItem");
  cxcheckboxToDoPreview = Named(new QCheckBox(QStringLiteral("Preview Notas")), "cxcheckboxToDoPreview");
  cxspnedtTodoPreviewHeigth = Named(new QSpinBox, "cxspnedtTodoPreviewHeigth");
  cxspnedtTodoPreviewHeigth->setAccessibleName(QStringLiteral("Altura do Preview Notas"));
  cxspnedtTodoPreviewHeigth->setRange(16, 400);
  cxspnedtTodoPreviewHeigth->setValue(40);
  // The list type is spelled out because the widgets are of different classes, and a plain braced
  // list would have no common type to deduce.
  for (QWidget* w : std::initializer_list<QWidget*>{cxbtnClearAll, cxbtnToDoSave, cxbtnToDoLoad, cxbtnToDoDelItem,
                                                    cxcheckboxToDoPreview, cxspnedtTodoPreviewHeigth})
    todoButtons->addWidget(w);
  todoButtons->addStretch();
  todoLayout->addLayout(todoButtons);
  cxpgcntrlTodo->addTab(todoList, QStringLiteral("Lista de afazeres"));
  // The enabled state of this button doubles as the "something to save" flag: adding an item or
  // clicking the list sets it, and a successful save clears it.
  cxbtnToDoSave->setEnabled(false);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  cxbtnOK = Named(new QPushButton(QStringLiteral("OK")), "cxbtnOK");
  bottom->addWidget(cxbtnOK);
  root->addLayout(bottom);

  connect(cxbtnNoteAdd, &QPushButton::clicked, this, &TfrmNotes::cxbtnNoteAddClick);
  connect(cxbtnNotesClear, &QPushButton::clicked, this, &TfrmNotes::cxbtnNotesClearClick);
  connect(cxbtnLimparTudo, &QPushButton::clicked, this, &TfrmNotes::cxbtnLimparTudoClick);
  // editingFinished comes on Enter or when the field loses focus, so the title is checked once it
  // is complete and not at each keystroke.
  connect(cxTextEditNoteTitle, &QLineEdit::editingFinished, this, &TfrmNotes::cxTextEditNoteTitleExit);
  connect(cxListBoxNotesList, &QListWidget::itemClicked, this, &TfrmNotes::cxListBoxNotesListClick);
  connect(cxbtnTodoADD, &QPushButton::clicked, this, &TfrmNotes::cxbtnTodoADDClick);
  connect(cxbtnToDoSave, &QPushButton::clicked, this, &TfrmNotes::cxbtnToDoSaveClick);
  connect(cxbtnToDoLoad, &QPushButton::clicked, this, &TfrmNotes::cxbtnToDoLoadClick);
  connect(cxbtnToDoDelItem, &QPushButton::clicked, this, &TfrmNotes::cxbtnToDoDelItemClick);
  connect(cxbtnClearAll, &QPushButton::clicked, this, &TfrmNotes::cxbtnClearAllClick);
  connect(TodoList1, &QTreeView::clicked, this, &TfrmNotes::TodoList1Click);
  connect(cxbtnOK, &QPushButton::clicked, this, &TfrmNotes::cxbtnOKClick);
  // Serves both the check box and the height box, reading the two widgets afresh so that it needs
  // no signal arguments. The delegate has to get its new values before the view is laid out again,
  // or the rows would be measured with the old ones.
  auto preview = [this] {
    FTodoDelegate->SetPreview(cxcheckboxToDoPreview->isChecked(), cxspnedtTodoPreviewHeigth->value());
    TodoList1->doItemsLayout();
  };
  connect(cxcheckboxToDoPreview, &QCheckBox::toggled, this, preview);
  connect(cxspnedtTodoPreviewHeigth, &QSpinBox::valueChanged, this, preview);

  p_FrameTopTitle(QStringLiteral("Zenva - Anotações e ToDo List"));
  resize(1024, 594);
  cxpgcntrlNotes->setCurrentIndex(0);
  cxpgcntrlAnotacoes->setCurrentIndex(0);
  cxpgcntrlTodo->setCurrentIndex(0);
  setStyles();
}

TfrmNotes::~TfrmNotes() = default;

void TfrmNotes::setStyles() {
  for (QWidget* pages : {cxpgcntrlNotes, cxpgcntrlAnotacoes, cxpgcntrlTodo})
    pages->setProperty("skin", Util::SkinName);
}

void TfrmNotes::p_SMTPConfig(TfrmSMTPConfig* aForm) { FSMTPConfig = aForm; }
TfrmSMTPConfig* TfrmNotes::p_SMTPConfig() const { return FSMTPConfig; }
QStringList TfrmNotes::p_NoteViewLines() const { return FViewLines; }
QString TfrmNotes::TodoFileName() const { return FPath + FProject + QStringLiteral(".TodoList"); }

void TfrmNotes::Inicializar(const QString& aPath, const QString& aProject, const QString& aUser) {
  FInitiated = true;
  FPath = Util::SetTrailingChar(aPath, QLatin1Char('/'), true);
  FProject = aProject;
  FUser = aUser;
  cxTextEditNoteProject->setText(aProject);
  cxtextedtTodoProject->setText(aProject);
  cxTextEditNoteUser->setText(aUser);
  cxtextedtTodoUser->setText(aUser);
  FLoadFolder = FPath;

  FTodoModel->Clear();
  const QString todoFile = TodoFileName();
  if (QFile::exists(todoFile)) {
    QString error;
    // A file that exists but cannot be loaded is handed to KeepUnreadable here, before any later
    // save writes to the same name.
    if (!FTodoModel->LoadFromFile(todoFile, error))
      MailForms::KeepUnreadable(todoFile);
  }
  // Releases the old document before the next one is opened; with the assignment alone, both would
  // exist while OpenDocument runs.
  FNotes.reset();
  FNotes = MailForms::OpenDocument(FPath, FProject, QStringLiteral(".Notes"));
  RefreshNotes();
}

// Only the exact text "Notas" opens the notes page; any other value opens the to-do page.
void TfrmNotes::ShowItem(const QString& aItem) {
  cxpgcntrlNotes->setCurrentIndex(aItem == QStringLiteral("Notas") ? 0 : 1);
}

// Rebuilds the title list from the document. Deleted notes stay in the section as marked headers,
// so they have to be skipped here. GetSection comes first because p_Section() is read right after
// it. Clearing the list also drops the selection.
void TfrmNotes::RefreshNotes() {
  if (!FNotes || !FNotes->GetSection(kSection))
    return;
  QStringList titles;
  for (const TIniHeader* header : FNotes->p_Section()->p_Headers())
    if (!header->p_deleted())
      titles.append(header->p_Nome());
  cxListBoxNotesList->clear();
  cxListBoxNotesList->addItems(titles);
}

// Shows the error itself and returns false, so a caller only has to decide whether to go on;
// cxbtnNoteAddClick uses this to leave the typed text in place when saving fails.
bool TfrmNotes::SaveNotes() {
  try {
    FNotes->Save(kDesc);
    return true;
  } catch (const Util::EQuorvelError& e) {
    Util::Dialogs().Error(e.Message());
    return false;
  }
}

void TfrmNotes::cxbtnNoteAddClick() {
  if (!FInitiated || FBusy)
    return;
  const QString title = cxTextEditNoteTitle->text();
  if (!MailForms::ValidNoteTitle(title)) {
    MailForms::RefuseTitle(title);
    return;
  }
  FBusy = true;
  FNotes->WriteKey(kSection, QStringLiteral("Project"), cxTextEditNoteProject->text(), ktString, title);
  FNotes->WriteKey(kSection, QStringLiteral("Usuario"), cxTextEditNoteUser->text(), ktString, title);
  // Splitting keeps empty parts, so blank lines survive: "a", a blank line and "b" are stored as
  // three entries. An empty memo gives one empty entry.
  FNotes->WriteMult(kSection, QStringLiteral("Nota"), cxMemoNote->toPlainText().split(QLatin1Char('\n')), title);
  FNotes->GetSection(kSection);
  // ApagarAnotacaoClick passes true to mark a header as deleted; false takes the mark off, so a
  // note written under a title deleted earlier is listed again.
  FNotes->p_Section()->DelHeader(title, false);
  if (SaveNotes()) {
    lblNoteAdded->setText(kAdded);
    // The pause has to come before ClearNoteEditor, which sets the label back to "not yet added"
    // and would hide the confirmation at once.
    MailForms::Pause();
    RefreshNotes();
    ClearNoteEditor();
  }
  FBusy = false;
}

// Project and user are left as they are, so that several notes for the same project can be entered
// in a row.
void TfrmNotes::ClearNoteEditor() {
  cxTextEditNoteTitle->clear();
  cxMemoNote->clear();
  cxTextEditNoteTitle->setFocus();
  lblNoteAdded->setText(kNotYet);
  jvImgOK->hide();
}

void TfrmNotes::cxbtnNotesClearClick() { ClearNoteEditor(); }

// Takes the user name from the mail settings form when one has been set. The to-do field is then
// copied from the note field in either case, so the two end up equal.
void TfrmNotes::cxbtnLimparTudoClick() {
  if (FSMTPConfig)
    cxTextEditNoteUser->setText(FSMTPConfig->edtNome->text());
  cxtextedtTodoUser->setText(cxTextEditNoteUser->text());
}

// Only informs: an existing title can still be added, and its note is then overwritten. The match
// is exact and case-sensitive, so "Plan" and "plan" are two notes.
void TfrmNotes::cxTextEditNoteTitleExit() {
  const QString title = cxTextEditNoteTitle->text();
  if (!cxListBoxNotesList->findItems(title, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
    jvImgOK->hide();
    Util::Dialogs().Information(
        QStringLiteral("Já existe uma anotação com este título.\nSe você continuar ela será sobrescrita."));
  } else {
    jvImgOK->show();
  }
}

// Titles come in list order, not in the order they were clicked. With nothing selected, the
// current row stands in, and an empty result means there is neither. The texts are returned as
// copies, so they outlast a rebuild of the list.
QStringList TfrmNotes::SelectedTitles() const {
  QStringList titles;
  for (int i = 0; i < cxListBoxNotesList->count(); ++i)
    if (cxListBoxNotesList->item(i)->isSelected())
      titles.append(cxListBoxNotesList->item(i)->text());
  if (titles.isEmpty() && cxListBoxNotesList->currentItem())
    titles.append(cxListBoxNotesList->currentItem()->text());
  return titles;
}

void TfrmNotes::ShowNote(const QString& aTitle) {
  FViewLines.clear();
  if (const TIniKey* project = FNotes->ReadKey(kSection, QStringLiteral("Project"), aTitle))
    FViewLines.append(QStringLiteral("Projeto: ") + project->AsString().trimmed());
  if (const TIniKey* user = FNotes->ReadKey(kSection, QStringLiteral("Usuario"), aTitle))
    FViewLines.append(QStringLiteral("Usuário: ") + user->AsString().trimmed());
  FViewLines.append(QStringLiteral("/*"));
  if (const QStringList* note = FNotes->ReadMult(kSection, QStringLiteral("Nota"), aTitle))
    FViewLines.append(*note);
  FViewLines.append(QStringLiteral("*/"));
  advMemoScriptHistory->setPlainText(FViewLines.join(QLatin1Char('\n')));
}

void TfrmNotes::cxListBoxNotesListClick() {
  if (!FInitiated)
    return;
  const QStringList titles = SelectedTitles();
  if (!titles.isEmpty())
    ShowNote(titles.first());
}

// There is no separate edit mode: the first selected note is copied into the creation page, and
// adding it under the same title overwrites the stored one. Setting the title from code does not
// emit editingFinished, so the notice about an existing title waits until the user leaves that
// field.
void TfrmNotes::EditarAnotacaoClick() {
  if (!FInitiated || !FNotes->GetSection(kSection))
    return;
  const QStringList titles = SelectedTitles();
  if (titles.isEmpty())
    return;
  ShowNote(titles.first());
  cxTextEditNoteTitle->setText(titles.first());
  QStringList lines;
  if (const QStringList* note = FNotes->ReadMult(kSection, QStringLiteral("Nota"), titles.first()))
    for (const QString& line : *note)
      lines.append(line.trimmed());
  cxMemoNote->setPlainText(lines.join(QLatin1Char('\n')));
  cxpgcntrlNotes->setCurrentIndex(0);
  cxpgcntrlAnotacoes->setCurrentIndex(0);
}

void TfrmNotes::ApagarAnotacaoClick() {
  if (!FInitiated || !FNotes->GetSection(kSection))
    return;
  // RefreshNotes clears the list widget on every pass, so the loop has to run over the copied
  // titles and not over the list's items.
  for (const QString& title : SelectedTitles()) {
    FNotes->p_Section()->DelHeader(title, true);
    SaveNotes();
    RefreshNotes();
  }
}

void TfrmNotes::ClearTodoEditor() {
  cxtextedtTodoTitle->clear();
  cxmemoTodoNotas->clear();
  cxComboBoxTodoStatus->setCurrentIndex(0);
  cxComboBoxTodoPriority->setCurrentIndex(2);
  jvImageComboBox2->setCurrentIndex(2);
  cxtextedtTodoTitle->setFocus();
  lblTodoAdded->setText(kNotYet);
}

// Inserts the new item at row 0, above the older ones, with a due date 60 days after its creation.
void TfrmNotes::cxbtnTodoADDClick() {
  if (!FInitiated || FBusy)
    return;
  FBusy = true;
  TTodoItem item;
  item.Subject = cxtextedtTodoTitle->text();
  item.Notes = cxmemoTodoNotas->toPlainText().split(QLatin1Char('\n'));
  item.Completion = 0;
  item.CreationDate = NowToTheSecond();
  item.DueDate = item.CreationDate.addDays(60);
  // An empty combo selection has index -1, which qBound raises to 0, so the cast stays within the
  // enum's range; the status below is treated alike.
  item.Priority = TTodoPriority(qBound(0, cxComboBoxTodoPriority->currentIndex(), int(TTodoPriority::Lowest)));
  item.Resource = FUser;
  item.Project = cxtextedtTodoProject->text();
  item.Status = TTodoStatus(qBound(0, cxComboBoxTodoStatus->currentIndex(), int(TTodoStatus::Completed)));
  item.ImageIndex = jvImageComboBox2->currentIndex();
  FTodoModel->Insert(0, item);
  lblTodoAdded->setText(kAdded);
  MailForms::Pause();
  ClearTodoEditor();
  // cxbtnToDoSaveClick returns early while its button is disabled or FBusy is set, so both have to
  // be changed before the direct call below, or the new item would not be written.
  cxbtnToDoSave->setEnabled(true);
  FBusy = false;
  cxbtnToDoSaveClick();
}

// The button is disabled only after SaveToFile has returned; when it throws, the button stays
// enabled and the user can try again.
void TfrmNotes::cxbtnToDoSaveClick() {
  if (!FInitiated || !cxbtnToDoSave->isEnabled() || FBusy)
    return;
  try {
    FTodoModel->SaveToFile(TodoFileName());
    cxbtnToDoSave->setEnabled(false);
  } catch (const Util::EQuorvelError& e) {
    Util::Dialogs().Error(e.Message());
  }
}

void TfrmNotes::cxbtnToDoLoadClick() {
  if (!FInitiated)
    return;
  const QString file = Util::Dialogs().OpenFile(QStringLiteral("Carregar"), FLoadFolder, kTodoFilter);
  if (file.isEmpty())
    return;
  QString error;
  if (!FTodoModel->LoadFromFile(file, error))
    Util::Dialogs().Warning(QStringLiteral("Não foi possível carregar %1: %2").arg(file, error));
}

// Works on the current row, which is invalid when the list has none, for example when it is empty.
void TfrmNotes::cxbtnToDoDelItemClick() {
  const QModelIndex current = TodoList1->currentIndex();
  if (current.isValid())
    FTodoModel->Remove(current.row());
}

void TfrmNotes::cxbtnClearAllClick() { FTodoModel->Clear(); }

// A click counts as a possible change: editing by double click begins with one, so Save is already
// enabled when a cell is altered.
void TfrmNotes::TodoList1Click() { cxbtnToDoSave->setEnabled(true); }

void TfrmNotes::cxbtnOKClick() { close(); }

TfrmNotesA::TfrmNotesA(QWidget* parent) : TfrmNotes(parent) {
  setObjectName(QStringLiteral("frmNotesA"));
  SetTodoColumns();
}

void TfrmNotesA::SetTodoColumns() {
  QHeaderView* header = TodoList1->header();
  for (int column = 0; column < TTodoModel::ColumnCount; ++column)
    TodoList1->setColumnHidden(column, false);
  header->resizeSection(TTodoModel::colHandle, 40);
  header->resizeSection(TTodoModel::colComplete, 30);
  header->resizeSection(TTodoModel::colImage, 30);
  header->resizeSection(TTodoModel::colSubject, 160);
  header->resizeSection(TTodoModel::colNotes, 200);
}
