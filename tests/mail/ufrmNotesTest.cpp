// The notes form: the ".Notes" document it keeps, the note view, and the to-do list with its file.

#include "mail/ufrmNotes.h"
#include "mail/uMailForms.h"
#include "mail/uTodoModel.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <memory>

namespace {

// The tests expect this as the first line of a written document and also put it at the head of a
// hand-made one. It is compared exactly, so a change of the form's wording must be made here too.
const QString kNotice = QStringLiteral("Zenva Sistemas (c) 2024 - documento de dados");

// Tests set the form's widgets, call its click handlers directly, then check the widgets, the
// recorded dialogs and the bytes on disk. Files in the folder outlive a form, so a second NewForm
// in the same test reads what the earlier steps left there.
class NotesTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    // A static shared by the whole process: the zero holds until TearDown sets 1000 again.
    MailForms::PauseMs = 0;
    // The closing slash is needed, because file names are appended directly: folder +
    // "Obra.Notes".
    folder = Home() + "/Pessoal/";
    QDir().mkpath(folder);
  }
  void TearDown() override {
    // The form is destroyed here, while the base fixture's state still stands. Left to the
    // member's destructor, it would go only after the base TearDown.
    form.reset();
    MailForms::PauseMs = 1000;
    QuorvelTest::TearDown();
  }

  // Without a project the notes go to ".Notes"; with "Obra" they go to "Obra.Notes". When a form
  // already exists, the assignment destroys it before Inicializar runs on the new one.
  void NewForm(const QString& project = QString()) {
    form = std::make_unique<TfrmNotesA>();
    form->Inicializar(folder, project, "ana");
  }

  void AddNote(const QString& title, const QString& text) {
    form->cxTextEditNoteTitle->setText(title);
    form->cxMemoNote->setPlainText(text);
    form->cxbtnNoteAddClick();
  }

  // Reads the titles in the order of the list widget, so comparisons check the notes' places as
  // well as their presence.
  QStringList Titles() const {
    QStringList titles;
    for (int i = 0; i < form->cxListBoxNotesList->count(); ++i)
      titles << form->cxListBoxNotesList->item(i)->text();
    return titles;
  }

  // Sets both the selection and the current item, whichever of them a handler reads. The assertion
  // leaves only this helper when the title is missing or doubled; the calling test is marked
  // failed but runs on.
  void Select(const QString& title) {
    form->cxListBoxNotesList->clearSelection();
    const auto items = form->cxListBoxNotesList->findItems(title, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    items.first()->setSelected(true);
    form->cxListBoxNotesList->setCurrentItem(items.first());
  }

  // Removes a single closing line break, so "a\r\nb\r\n" gives two lines and a further blank line
  // at the end would show as an empty one. A lone "\n" does not split and so makes a comparison
  // fail.
  static QStringList FileLines(const QString& path) {
    QString text = QString::fromUtf8(ReadFile(path));
    if (text.endsWith("\r\n"))
      text.chop(2);
    return text.split("\r\n");
  }

  // Builds the lines one note takes in the document, values indented by six spaces. An empty
  // project still takes a line, of six spaces alone. A note of two text lines gives 12 lines:
  // eight up to the opening of its text, the two, and two closing ones.
  static QStringList NoteBlock(const QString& title, const QString& project, const QString& user,
                               const QStringList& lines) {
    QStringList block{"  <Header Nome=\"" + title + "\">",
                      "    <Key Nome=\"Project\" Tipo=\"String\">",
                      "      " + project,
                      "    </key>",
                      "    <Key Nome=\"Usuario\" Tipo=\"String\">",
                      "      " + user,
                      "    </key>",
                      "    <Key Nome=\"Nota\" Tipo=\"Mult\">"};
    for (const QString& line : lines)
      block << "      " + line;
    block << "    </key>"
          << "  </Header>";
    return block;
  }

  QString folder;
  std::unique_ptr<TfrmNotesA> form;
};

// One form adds, deletes, adds again and edits. The whole document is compared after the deletion
// and after the return, so a change to the neighbouring notes would show too.
TEST_F(NotesTest, NotesAreKeptInTheProjectDocumentAndADeletedOneReturnsInItsPlace) {
  NewForm();
  EXPECT_EQ(form->p_Path(), folder);
  EXPECT_EQ(form->cxTextEditNoteUser->text(), "ana");
  AddNote("Compras", "pão\nleite");
  AddNote("Ideias", "mais cores");
  AddNote("Viagem", "praia");
  EXPECT_EQ(Titles(), QStringList({"Compras", "Ideias", "Viagem"}));
  EXPECT_TRUE(form->cxTextEditNoteTitle->text().isEmpty());
  EXPECT_EQ(form->lblNoteAdded->text(), QStringLiteral("Ainda não inserido"));

  // The middle note is the one deleted, because only then does its return tell the old place from
  // an append, which would give Compras, Viagem, Ideias.
  Select("Ideias");
  form->ApagarAnotacaoClick();
  EXPECT_EQ(Titles(), QStringList({"Compras", "Viagem"}));
  QStringList expected{kNotice, QStringLiteral("<Manager Quorvel Desc=\"Anotações de projeto\">"),
                       "<Section Nome=\"Notas\">"};
  expected << NoteBlock("Compras", "", "ana", {"pão", "leite"}) << NoteBlock("Viagem", "", "ana", {"praia"})
           << "</Section>"
           << "</Manager>";
  // Nothing of the deleted note stays in the document, so the place it returns to is not kept
  // there.
  EXPECT_EQ(FileLines(folder + ".Notes"), expected);

  // Added again in the same run, the note takes its old place with its new text.
  form->cxTextEditNoteUser->setText("bia");
  AddNote("Ideias", "menos cinza");
  EXPECT_EQ(Titles(), QStringList({"Compras", "Ideias", "Viagem"}));
  // Only the returned note carries "bia": adding takes the user box as it stands and leaves the
  // user of the other notes alone.
  expected = QStringList{kNotice, QStringLiteral("<Manager Quorvel Desc=\"Anotações de projeto\">"),
                         "<Section Nome=\"Notas\">"};
  expected << NoteBlock("Compras", "", "ana", {"pão", "leite"}) << NoteBlock("Ideias", "", "bia", {"menos cinza"})
           << NoteBlock("Viagem", "", "ana", {"praia"}) << "</Section>"
           << "</Manager>";
  EXPECT_EQ(FileLines(folder + ".Notes"), expected);

  // A title that is taken is announced when the box is left.
  form->cxTextEditNoteTitle->setText("Compras");
  // Setting the text moves no focus, so the exit handler is called by hand.
  form->cxTextEditNoteTitleExit();
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral(
                                 "Já existe uma anotação com este título.\nSe você continuar ela será sobrescrita.")});
  // The form is never shown in this test, so isVisible would be false in any case. isVisibleTo
  // asks whether the image would appear if the form were shown.
  EXPECT_FALSE(form->jvImgOK->isVisibleTo(form.get()));

  // Editing puts the note back into the editor, its lines trimmed.
  Select("Compras");
  form->EditarAnotacaoClick();
  EXPECT_EQ(form->cxTextEditNoteTitle->text(), "Compras");
  // The six spaces each line has in the document must not reach the editor, or every round of
  // editing would indent the note further.
  EXPECT_EQ(form->cxMemoNote->toPlainText(), QStringLiteral("pão\nleite"));
}

TEST_F(NotesTest, AHandMadeNoteIsShownAsWrittenAndBadTitlesAreRefused) {
  // Differs from what the form writes: no Project key, spaces after the user, and one text line
  // indented by ten spaces instead of six. It must exist before NewForm, since Inicializar reads
  // it.
  WriteFile(folder + "Obra.Notes",
            (kNotice + "\r\n<Manager Quorvel Desc=\"Anotações de projeto\">\r\n<Section Nome=\"Notas\">\r\n"
                       "  <Header Nome=\"Solta\">\r\n    <Key Nome=\"Usuario\" Tipo=\"String\">\r\n      ze  \r\n"
                       "    </key>\r\n    <Key Nome=\"Nota\" Tipo=\"Mult\">\r\n      linha um\r\n          recuada\r\n"
                       "    </key>\r\n  </Header>\r\n</Section>\r\n</Manager>\r\n")
                .toUtf8());
  NewForm("Obra");
  ASSERT_EQ(Titles(), QStringList{"Solta"});
  Select("Solta");
  form->cxListBoxNotesListClick();
  // The user is trimmed to "ze", while the text lines keep their six and ten spaces. The absent
  // project gives no line at all.
  EXPECT_EQ(form->p_NoteViewLines(),
            QStringList({QStringLiteral("Usuário: ze"), "/*", "      linha um", "          recuada", "*/"}));

  const QByteArray before = ReadFile(folder + "Obra.Notes");
  // A quote in a title would end the Nome value of the header line early. The dialogs are cleared
  // in each round so that each title is matched with its own message.
  for (const QString& title : {QString(), QStringLiteral("None"), QStringLiteral("a\"b")}) {
    dialogs.Shown.clear();
    AddNote(title, "x");
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Título inválido: ") + title});
  }
  // Equal bytes show that a refused title leaves the document as it was.
  EXPECT_EQ(ReadFile(folder + "Obra.Notes"), before);
  EXPECT_EQ(Titles(), QStringList{"Solta"});

  // An unreadable document is kept aside and the form starts empty.
  const QByteArray damaged = "x\r\n<Manager Q>\r\n<Section Nome=\"Notas\">\r\n  <Header Nome=\"h\">\r\n"
                             "    <Key Nome=\"n\" Tipo=\"Integer\">\r\n      abc\r\n    </key>\r\n  </Header>\r\n"
                             "</Section>\r\n</Manager>\r\n";
  WriteFile(folder + "Obra.Notes", damaged);
  dialogs.Shown.clear();
  NewForm("Obra");
  // arg replaces both places of %1, so the message names the file and its copy from one argument.
  EXPECT_EQ(dialogs.Texts(),
            QStringList{QStringLiteral("Não foi possível ler o arquivo %1. Uma cópia foi guardada em %1.bak.")
                            .arg(folder + "Obra.Notes")});
  EXPECT_EQ(ReadFile(folder + "Obra.Notes.bak"), damaged);
  EXPECT_TRUE(Titles().isEmpty());
}

TEST_F(NotesTest, ToDoColumnsAddAndTheSaveRule) {
  NewForm("Obra");
  EXPECT_FALSE(form->cxbtnToDoSave->isEnabled()) << "disabled at creation";
  // This pointer belongs to the present form and must not be used after the NewForm near the end
  // of the test.
  const QAbstractItemModel* model = form->TodoList1->model();
  const char* const headers[] = {"",      "",           "",       "Tidulo", "Projeto", "Usuário",
                                 "Notas", "Prioridade", "Compl.", "Status", "Criação", "Finalização"};
  ASSERT_EQ(model->columnCount(), 12);
  for (int c = 0; c < 12; ++c)
    EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(headers[c])) << c;

  form->cxtextedtTodoTitle->setText("Pintar");
  form->cxmemoTodoNotas->setPlainText("parede\nteto");
  form->cxComboBoxTodoPriority->setCurrentIndex(1);
  form->cxComboBoxTodoStatus->setCurrentIndex(2);
  form->jvImageComboBox2->setCurrentIndex(4);
  form->cxtextedtTodoUser->setText("outra");
  // One second is taken off so that a creation time cut to whole seconds would still not count as
  // earlier.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  form->cxbtnTodoADDClick();
  ASSERT_EQ(model->rowCount(), 1);
  // A copy, so it can still be compared after the form it came from is gone.
  const TTodoItem item = form->TodoModel()->Item(0);
  EXPECT_EQ(item.Resource, "ana") << "the user given to Inicializar, not the box";
  EXPECT_EQ(item.Priority, TTodoPriority::High);
  EXPECT_EQ(item.Status, TTodoStatus::Deferred);
  EXPECT_EQ(item.ImageIndex, 4);
  EXPECT_EQ(item.DueDate, item.CreationDate.addDays(60));
  EXPECT_GE(item.CreationDate, before);
  // Columns 3 to 11 are the ones with a heading, nine cells in all. The chosen indexes 1 and 2
  // appear as "Alta" and "Postergado", and the absent completion date as "None".
  const QStringList shown = [&] {
    QStringList cells;
    for (int c = 3; c < 12; ++c)
      cells << model->index(0, c).data().toString();
    return cells;
  }();
  EXPECT_EQ(shown, QStringList({"Pintar", "Obra", "ana", "parede\nteto", "Alta", "0", "Postergado",
                                item.CreationDate.toString("d/MM/yyyy"), "None"}));
  EXPECT_EQ(model->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  // The editor is cleared; adding saved the list.
  EXPECT_TRUE(form->cxtextedtTodoTitle->text().isEmpty());
  EXPECT_EQ(form->cxComboBoxTodoPriority->currentText(), "Normal");
  EXPECT_EQ(form->cxComboBoxTodoStatus->currentText(), QStringLiteral("Não iniciado"));
  EXPECT_FALSE(form->cxbtnToDoSave->isEnabled());
  const QByteArray saved = ReadFile(folder + "Obra.TodoList");
  ASSERT_FALSE(saved.isEmpty());

  // "Limpar tudo" then "Salvar" saves nothing until the list is clicked.
  form->cxbtnClearAllClick();
  form->cxbtnToDoSaveClick();
  EXPECT_EQ(ReadFile(folder + "Obra.TodoList"), saved);
  form->TodoList1Click();
  form->cxbtnToDoSaveClick();
  // After the click the save goes through and the emptied list replaces the file. The saved bytes
  // are then written back, so that the new form has an item to load.
  EXPECT_NE(ReadFile(folder + "Obra.TodoList"), saved);

  // A new Inicializar loads the file again.
  WriteFile(folder + "Obra.TodoList", saved);
  NewForm("Obra");
  ASSERT_EQ(form->TodoModel()->rowCount(), 1);
  EXPECT_EQ(form->TodoModel()->Item(0), item);
}

TEST_F(NotesTest, ToDoFilesRoundTripEveryFieldAndForeignFilesAreRefused) {
  TTodoItem full;
  full.Subject = QStringLiteral("Revisão \"geral\"");
  // Outer spaces and an empty last line are the parts that trimming or careless joining of the
  // lines would lose.
  full.Notes = QStringList{"um", "  dois  ", ""};
  full.Completion = 35;
  full.Complete = true;
  full.DueDate = QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5));
  full.CreationDate = QDateTime(QDate(2026, 12, 1), QTime(23, 59, 59));
  full.CompletionDate = QDateTime(QDate(2026, 12, 15), QTime(8, 0, 1));
  full.Priority = TTodoPriority::Lowest;
  full.Resource = "ana";
  full.Project = "Obra";
  full.Status = TTodoStatus::Completed;
  full.ImageIndex = 3;
  TTodoItem empty;
  TTodoModel model;
  // The second item keeps its default values, so unset dates make the round trip as well.
  model.SetItems({full, empty});
  const QString file = folder + "a.TodoList";
  model.SaveToFile(file);
  TTodoModel back;
  QString error;
  ASSERT_TRUE(back.LoadFromFile(file, error)) << error.toStdString();
  EXPECT_EQ(back.Items(), model.Items());
  EXPECT_EQ(back.index(1, TTodoModel::colCreation).data().toString(), "None");

  // "Carregar" of something else: one message, the list kept.
  NewForm("Obra");
  form->TodoModel()->SetItems({full});
  // The cases come step by step closer to a real list: no JSON, JSON without the marker, another
  // marker, and the right marker with a text as priority.
  const std::pair<const char*, QByteArray> foreign[] = {
      {"not json", "<Manager>"},
      {"no marker", R"({"items": []})"},
      {"other marker", R"({"format": "Outro", "version": 1, "items": []})"},
      {"bad item",
       R"({"format": "Quorvel.TodoList", "version": 1, "items": [{"priority": "x", "status": "completed"}]})"},
  };
  for (const auto& [name, bytes] : foreign) {
    SCOPED_TRACE(name);
    dialogs.Shown.clear();
    // The queued name answers the handler's file dialog, so it has to be in the queue before the
    // click.
    dialogs.FileNames.enqueue(WriteFile(folder + "f.TodoList", bytes));
    form->cxbtnToDoLoadClick();
    EXPECT_EQ(dialogs.Texts("Warning").size(), 1);
    EXPECT_EQ(form->TodoModel()->Items(), QVector<TTodoItem>{full});
  }
  dialogs.FileNames.enqueue(file);
  form->cxbtnToDoLoadClick();
  // Two rows and not three: loading replaces the list that was there.
  EXPECT_EQ(form->TodoModel()->rowCount(), 2);

  // An unreadable list of the project is kept aside at Inicializar.
  WriteFile(folder + "Obra.TodoList", "lixo");
  dialogs.Shown.clear();
  NewForm("Obra");
  EXPECT_EQ(dialogs.Texts().size(), 1);
  EXPECT_EQ(ReadFile(folder + "Obra.TodoList.bak"), "lixo");
  EXPECT_EQ(form->TodoModel()->rowCount(), 0);
}

TEST_F(NotesTest, ToDoPreviewDrawsEachItemsNotesInABandUnderItsRow) {
  NewForm("Obra");
  TTodoItem item;
  item.Subject = "Pintar";
  item.Notes = QStringList{"parede", "teto"};
  form->TodoModel()->Insert(0, item);
  item.Subject = "Lixar";
  // The list has one entry but no text, which gives a band with nothing to draw.
  item.Notes = QStringList{QString()};
  form->TodoModel()->Insert(1, item);
  // Row and band rectangles are only meaningful once the page is current, the form shown and its
  // events processed.
  form->ShowItem("ToDo");
  form->cxpgcntrlTodo->setCurrentIndex(1);
  form->show();
  QApplication::processEvents();
  auto* view = qobject_cast<TTodoView*>(form->TodoList1);
  ASSERT_NE(view, nullptr);
  const QModelIndex first = view->model()->index(0, TTodoModel::colSubject);
  const QModelIndex second = view->model()->index(1, TTodoModel::colSubject);
  const int normal = view->visualRect(second).height();
  ASSERT_GT(normal, 0);
  EXPECT_TRUE(view->PreviewBandRect(first).isEmpty()) << "no band while unticked";

  form->cxspnedtTodoPreviewHeigth->setValue(50);
  form->cxcheckboxToDoPreview->setChecked(true);
  QApplication::processEvents();
  const QRect row = view->visualRect(second);
  // The row grows by exactly the height in the spin box: a row of 20 pixels would become 70, with
  // the band in the lower 50.
  EXPECT_EQ(row.height(), normal + 50);
  const QRect band = view->PreviewBandRect(second);
  EXPECT_EQ(band.height(), 50);
  EXPECT_EQ(band.bottom(), row.bottom());
  EXPECT_LE(band.left(), 0);
  EXPECT_GE(band.right(), view->viewport()->width() - 1) << "the band spans every column";
  EXPECT_EQ(TTodoDelegate::PreviewText(first), "parede\nteto");
  // Without a selection or current row, highlighting cannot be what makes the two bands differ.
  view->clearSelection();
  view->setCurrentIndex(QModelIndex());
  // The band under the item with notes shows them; the one under the item without notes is empty.
  const QImage shot = view->viewport()->grab().toImage();
  // Bands are cut to the picture, as they may reach beyond the viewport. Equal sizes are asserted
  // because images of different size would count as different anyway.
  const QRect firstBand = view->PreviewBandRect(first) & shot.rect();
  const QRect secondBand = band & shot.rect();
  ASSERT_EQ(firstBand.size(), secondBand.size());
  EXPECT_NE(shot.copy(firstBand), shot.copy(secondBand));

  form->cxcheckboxToDoPreview->setChecked(false);
  QApplication::processEvents();
  // Unticking must bring back the height measured before the band was switched on.
  EXPECT_EQ(view->visualRect(second).height(), normal);
  EXPECT_TRUE(view->PreviewBandRect(second).isEmpty());
}

} // namespace
