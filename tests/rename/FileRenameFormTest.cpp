// The renamer's form: creation, loading a folder, a checked run with undo, row commands, new folders, search,
// groups and work files, on real files in the test's own folders.

#include "rename/ufrmFileRenameA.h"

#include "media/uMediaPlayer.h"
#include "media/uViewerPane.h"
#include "media/ufrmBarPlay.h"
#include "platform/Mixer.h"

#include "rename/uWorkFile.h"
#include "shell/uFrameTop.h"
#include "shell/uMyException.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <utility>

namespace {

// A mixer that keeps the play bar away from the computer's speakers.
class TFakeMixer final : public Platform::IMixer {
public:
  // Registers itself for as long as it lives, so a test declares it before anything that may ask
  // for the mixer, and its end takes the registration back.
  TFakeMixer() { Platform::SetMixer(this); }
  ~TFakeMixer() override { Platform::SetMixer(nullptr); }
  bool Available() override { return true; }
  // Reports success with both channels at zero, so a caller gets a valid reading without any sound
  // device.
  bool ReadChannels(int& aLeft, int& aRight) override {
    aLeft = aRight = 0;
    return true;
  }
  void WriteChannels(int, int) override {}
  bool ReadMute() override { return false; }
  void WriteMute(bool) override {}
};

// Gives each test a new form and an empty folder of its own. The tests call the form's click
// handlers directly and read the results back from the named widgets, the grid model and the disk;
// dialogs are answered from queues filled beforehand.
class FileRenameFormTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    // Set before the form exists, and cleared in TearDown after the form is gone, so the form's
    // whole life falls under this setting.
    qputenv("QUORVEL_HOME_TRASH_ONLY", "1");
    // Cutting the two characters of "/x" leaves the path of "fotos" without a trailing slash, the
    // form the expected paths below are built on.
    folder = TempPath("fotos/x").chopped(2);
    QDir().mkpath(folder);
    form = std::make_unique<TfrmFileRenameA>();
  }
  void TearDown() override {
    // The form goes before the base class tears down what it was built on.
    form.reset();
    qunsetenv("QUORVEL_HOME_TRASH_ONLY");
    QuorvelTest::TearDown();
  }
  // Finds a widget by its Qt object name. A wrong name or type is reported with the name, and the
  // null pointer still goes back to the caller.
  template <class T> T* Child(const char* name) const {
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QString Label(const char* name) const { return Child<QLabel>(name)->text(); }
  TRenameGridModel& Grid() const { return *form->GridModel(); }
  // Types into a grid cell as a user does.
  void Type(int dataRow, const QString& title, const QString& text) {
    // The data row is turned into a view row first, because group rows shift the view. Going
    // through setData makes the form see an edit, which is what sets the modified state and clears
    // marks.
    Grid().setData(Grid().index(Grid().ViewRowOfData(dataRow), form->ColumnByTitle(title)), text);
  }
  void Load() {
    form->SelectFolder(folder);
    form->cxBtnBeginClick();
  }
  // Walks data rows, so group rows never appear in the result, whatever the grouping.
  QStringList Column(const QString& title) const {
    QStringList cells;
    for (int r = 0; r < Grid().DataRowCount(); ++r)
      cells << Grid().Cell(r, form->ColumnByTitle(title));
    return cells;
  }
  // Hidden files are listed too, so a temporary name left behind by a run would break the
  // comparisons.
  QStringList FilesHere() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

  QString folder;
  std::unique_ptr<TfrmFileRenameA> form;
};

TEST_F(FileRenameFormTest, StartsEmptyWithItsDefaults) {
  EXPECT_EQ(form->frameTopBasic()->p_FrameTopTitle(), "Zenva - Renomeador de arquivos");
  EXPECT_EQ(form->p_EditModified(), emNotModified);
  // -1 stands for no search hit yet; hits are counted from 1, as the title is row 0.
  EXPECT_EQ(form->p_TopRowSearch(), -1);
  EXPECT_TRUE(Child<QCheckBox>("cxCheckBoxFolder")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>("cxCheckBoxUsarView")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>("cxCheckBoxRecursive")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>("cxCheckBoxNomeGUsar")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>("cxCheckBoxCopyMove")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>("cxRadioTodos")->isChecked());
  EXPECT_EQ(Child<QLineEdit>("cxTextEditSeparador")->text(), " - ");
  EXPECT_EQ(Child<QLineEdit>("cxTextEditMask")->text(), "*.*");
  EXPECT_EQ(Child<QComboBox>("cxComboBoxSearch")->currentText(), "Nome Velho");
  EXPECT_EQ(Label("lblFolderNewStatus"), "Status...");
  EXPECT_EQ(Label("lblSearchStatus"), "Procurar por texto");
  EXPECT_FALSE(Child<QPushButton>("cxBtnParar")->isEnabled());
  EXPECT_EQ(form->ColumnByTitle("CMD"), 0);
  EXPECT_EQ(form->ColumnByTitle("Sufix individual"), 6);
  // An unknown title gives -1 instead of a column.
  EXPECT_EQ(form->ColumnByTitle("Outra"), -1);
  // The grid keeps one blank data row when nothing is loaded, so an empty grid counts 1 and not 0.
  EXPECT_EQ(Grid().DataRowCount(), 1);
  EXPECT_NE(Child<QTableView>("advStrGrid1"), nullptr);
  EXPECT_EQ(Child<QPushButton>("cxBtnParar")->property("skin").toString(), Util::SkinName);
  EXPECT_TRUE(Child<QTabWidget>("cxpgcntrlMain")->property("skin").isValid());
  for (const char* name : {"pmPegarNomeVelho", "pmMoverApenas", "pmCopiarApenas", "pmApagar", "pmPlay"})
    EXPECT_NE(form->findChild<QAction*>(name), nullptr) << name;
  // Adding to and ignoring the individual prefix exclude each other.
  Child<QCheckBox>("cxCheckBoxAddPrefix")->setChecked(true);
  // The box ticked last wins: this one takes the tick away from the box set just before.
  Child<QCheckBox>("cxCheckBoxIgnorePrefix")->setChecked(true);
  EXPECT_FALSE(Child<QCheckBox>("cxCheckBoxAddPrefix")->isChecked());
}

TEST_F(FileRenameFormTest, LoadsTheFolderAndItsSubFoldersOnRequest) {
  WriteFile(folder + "/a.txt", "A");
  WriteFile(folder + "/b.jpg", "B");
  WriteFile(folder + "/sub/c.txt", "C");
  WriteFile(folder + "/pacote.zip/d.txt", "D");
  Load();
  // Without the recursive option neither "sub" nor "pacote.zip" adds a row, not even for the
  // folder itself.
  EXPECT_EQ(Column("Nome Velho"), QStringList({"a.txt", "b.jpg"}));
  EXPECT_EQ(Column("Pasta Velha"), QStringList({folder, folder}));
  EXPECT_EQ(Label("lblCarregarFinito"), "Finalizado");
  EXPECT_EQ(form->p_EditModified(), emNotModified);

  Child<QCheckBox>("cxCheckBoxRecursive")->setChecked(true);
  Load();
  // The file in "pacote.zip" is absent here as well: a folder with that ending is not entered,
  // while "sub" is.
  EXPECT_EQ(Column("Nome Velho"), QStringList({"c.txt", "a.txt", "b.jpg"})) << "folders come first in the list";
  // A subfolder's path ends in a slash, unlike the chosen folder's own path above.
  EXPECT_EQ(Column("Pasta Velha").first(), folder + "/sub/");

  // "Processar Nomes" right after loading does nothing.
  form->cxBtnProcessarClick();
  // The label still has its starting text; a run would have replaced it.
  EXPECT_EQ(Label("lblSearchStatus"), "Procurar por texto");
}

// Each file wants the name the other one holds, so neither can be renamed straight to its target.
// The contents, not the names, show whether the swap took place.
TEST_F(FileRenameFormTest, SwapRunsAndUndoes) {
  WriteFile(folder + "/a.txt", "A");
  WriteFile(folder + "/b.txt", "B");
  Load();
  // Typed without an extension: "b" for a.txt means b.txt, as the extension comes from the old
  // name.
  Type(0, "Nome Novo", "b");
  EXPECT_EQ(form->p_EditModified(), emModified);
  Type(1, "Nome Novo", "a");
  // Taken after the typing and before the run, so undo has to bring back the typed names along
  // with the old ones.
  const QList<TRenameRow> before = Grid().Rows();
  form->cxBtnProcessarClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Terminado");
  EXPECT_EQ(ReadFile(folder + "/a.txt"), "B");
  EXPECT_EQ(FilesHere(), QStringList({"a.txt", "b.txt"}));
  // A completed run clears the grid down to its one blank row.
  EXPECT_EQ(Grid().DataRowCount(), 1);
  EXPECT_EQ(form->p_EditModified(), emNotModified);

  form->cxBtnDesfazerClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Renomeação desfeita");
  EXPECT_EQ(ReadFile(folder + "/a.txt"), "A");
  EXPECT_EQ(Grid().Rows(), before);
  EXPECT_FALSE(Child<QPushButton>("cxBtnDesfazer")->isEnabled()) << "once per run";
}

// Real moves; the first one presses "Parar", as a user would while the run lets events run.
class TStoppingFiles : public TRenameFiles {
public:
  // Called after the first move that goes through Move, then dropped.
  std::function<void()> OnMove;
  QString Move(const QString& aFrom, const QString& aTo) override {
    // The real move comes first, so the file already has its new name when the stop arrives.
    const QString result = TRenameFiles::Move(aFrom, aTo);
    if (OnMove)
      std::exchange(OnMove, nullptr)();
    return result;
  }
};

TEST_F(FileRenameFormTest, StoppedRunKeepsTheGridAndUndoesWhatItDid) {
  WriteFile(folder + "/a.txt", "A");
  WriteFile(folder + "/b.txt", "B");
  TStoppingFiles files;
  // The stop lands between the two rows: row 0 is already moved, row 1 has not begun.
  files.OnMove = [this] { form->cxBtnPararClick(); };
  form->SetFileOperations(&files);
  Load();
  Type(0, "Nome Novo", "x");
  Type(1, "Nome Novo", "y");
  // Gives the row that is not reached an affix as well, so the undo has a row with more than a new
  // name to pass over.
  Type(1, "Prefix individual", "p");
  form->cxBtnProcessarClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Interrompido");
  EXPECT_EQ(FilesHere(), QStringList({"b.txt", "x.txt"}));
  EXPECT_EQ(Grid().State(0), rsDone);
  EXPECT_EQ(Column("Nome Velho"), QStringList({"x.txt", "b.txt"})) << "a done row shows where its file is now";
  // The done row loses its typed name, as x.txt is now its old name; the waiting row keeps "y" and
  // could still be run.
  EXPECT_EQ(Column("Nome Novo"), QStringList({"", "y"}));
  EXPECT_EQ(Grid().State(1), rsNotDone);
  EXPECT_EQ(Grid().Message(1), "Não processado");
  EXPECT_TRUE(Child<QPushButton>("cxBtnDesfazer")->isEnabled());

  form->cxBtnDesfazerClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Renomeação desfeita");
  EXPECT_EQ(FilesHere(), QStringList({"a.txt", "b.txt"}));
  // Undo puts the typed "x" back in row 0, so the grid is again as it was before the run.
  EXPECT_EQ(Column("Nome Novo"), QStringList({"x", "y"}));
  // The form outlives this test body and the operations object does not, so the form must let go
  // of it here.
  form->SetFileOperations(nullptr);
}

// Row 1 wants c.txt, which exists and has no new name of its own. Row 0 is in order, yet it is not
// renamed either: the check covers the whole list before the first file is touched.
TEST_F(FileRenameFormTest, MarkedRowsStopTheWholeRun) {
  WriteFile(folder + "/a.txt", "A");
  WriteFile(folder + "/b.txt", "B");
  WriteFile(folder + "/c.txt", "C");
  Load();
  Type(0, "Nome Novo", "x");
  Type(1, "Nome Novo", "c");
  form->cxBtnProcessarClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Nada foi alterado: corrija as linhas marcadas.");
  EXPECT_EQ(FilesHere(), QStringList({"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(Grid().State(1), rsError);
  // The reason is stored for the row, so a cell in another column than the typed one hands it out,
  // both by its own role and as the tooltip.
  EXPECT_EQ(Grid().index(1, 3).data(RowMessageRole).toString(), "Já existe um arquivo com este nome");
  EXPECT_EQ(Grid().index(1, 3).data(Qt::ToolTipRole).toString(), "Já existe um arquivo com este nome");
  Type(1, "Nome Novo", "y");
  EXPECT_EQ(Grid().State(1), rsNone) << "an edit clears the mark";
}

TEST_F(FileRenameFormTest, CommandsAndOldName) {
  WriteFile(folder + "/foto.jpg", "F");
  Load();
  auto* grid = Child<QTableView>("advStrGrid1");
  // The menu commands act on the grid's current row, so one has to be chosen first.
  grid->setCurrentIndex(Grid().index(0, 0));
  form->pmApagarClick();
  EXPECT_EQ(Column("CMD"), QStringList{"Apagar"});
  // The same command a second time takes itself back and leaves the cell empty.
  form->pmApagarClick();
  EXPECT_EQ(Column("CMD"), QStringList{""});
  form->pmMoverApenasClick();
  // A different command replaces the one already there, so a row holds one command at a time.
  form->pmCopiarApenasClick();
  EXPECT_EQ(Column("CMD"), QStringList{"Copiar apenas"});
  form->pmPegarNomeVelhoClick();
  // The old name is taken over without its extension, which the run adds again.
  EXPECT_EQ(Column("Nome Novo"), QStringList{"foto"});
  EXPECT_EQ(form->p_EditModified(), emModified);

  // A click shows the file's path; a picture that cannot be read is raised for the exception handler.
  EXPECT_THROW(form->advStrGrid1ClickCell(1, 3), Util::EInOutError);
  // The path and the text field were set before the exception left the handler. Click rows count
  // the title as 0, so row 1 is the first file.
  EXPECT_EQ(form->p_FileName(), folder + "/foto.jpg");
  EXPECT_EQ(Child<QLineEdit>("cxTextEditNameToCopy")->text(), folder + "/foto.jpg");
}

TEST_F(FileRenameFormTest, NewFolderAssignsAndCopies) {
  WriteFile(folder + "/a.txt", "A");
  WriteFile(folder + "/b.txt", "B");
  Load();
  // With neither a name nor a place given, the label reports what is lacking; assigning without a
  // folder opens a warning instead.
  form->cxBtnCriarPastaClick();
  EXPECT_EQ(Label("lblFolderNewStatus"), "Falta informação para o procedimento.");
  form->cxBtnAtribuirClick();
  EXPECT_EQ(dialogs.Texts("Warning"), QStringList{"Escolha uma pasta válida."});

  Child<QLineEdit>("cxTextEditFolderNewName")->setText("nova");
  // Queued before the click, because the folder dialog takes its answer from this queue as it
  // opens.
  dialogs.FileNames.enqueue(TempPath("destino/x").chopped(2));
  form->lblOndeCriarClick();
  form->cxBtnCriarPastaClick();
  EXPECT_EQ(Label("lblFolderNewStatus"), "Pasta Criada");
  const QString created = TempPath("destino/x").chopped(2) + "/nova";
  EXPECT_EQ(Child<QComboBox>("cxComboBoxNewFolders")->currentText(), created);

  Type(1, "Pasta Nova", "/outra");
  // Limits the assignment to empty cells: row 0 gets the created folder and row 1 keeps "/outra".
  Child<QRadioButton>("cxRadioVazios")->setChecked(true);
  form->cxBtnAtribuirClick();
  EXPECT_EQ(Column("Pasta Nova"), QStringList({created, "/outra"}));

  // Emptied again so that row 1 has nothing to do and b.txt stays where it is.
  Type(1, "Pasta Nova", "");
  Child<QCheckBox>("cxCheckBoxCopyMove")->setChecked(false);
  // The command alone is enough: with no new name typed, a.txt is copied under its old name, and
  // the original stays in the folder.
  Type(0, "CMD", "Copiar apenas");
  form->cxBtnProcessarClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Terminado");
  EXPECT_EQ(ReadFile(created + "/a.txt"), "A");
  EXPECT_EQ(FilesHere(), QStringList({"a.txt", "b.txt"}));
}

// The files load in name order, so a.txt, b.txt and c.doc are at rows 1, 2 and 3 below the title.
TEST_F(FileRenameFormTest, SearchGroupsAndSort) {
  for (const char* name : {"b.txt", "a.txt", "c.doc"})
    WriteFile(folder + "/" + name, "x");
  Load();
  // Typed in capitals on purpose: it matches a.txt and b.txt while case is ignored, and nothing
  // once the case box is ticked.
  Child<QLineEdit>("cxTextEditSearch")->setText("TXT");
  form->cxBtnProcurarClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Encontrado");
  EXPECT_EQ(form->p_TopRowSearch(), 1);
  form->cxBtnProximaClick();
  EXPECT_EQ(form->p_TopRowSearch(), 2);
  form->cxBtnProximaClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Não encontrado");
  // A search without a hit keeps the last position, so stepping back starts from row 2.
  EXPECT_EQ(form->p_TopRowSearch(), 2);
  form->cxBtnAnteriorClick();
  form->cxBtnAnteriorClick();
  // The first step back goes from 2 to 1; the second finds nothing above and stays.
  EXPECT_EQ(form->p_TopRowSearch(), 1) << "never the title row";
  Child<QCheckBox>("cxCheckBoxCaseSensitive")->setChecked(true);
  form->cxBtnProcurarClick();
  EXPECT_EQ(Label("lblSearchStatus"), "Não encontrado");

  Type(0, "Prefix individual", "p");
  Type(1, "Prefix individual", "p");
  // Row 0 is the title row; a right click there groups by that column.
  form->advStrGrid1RightClickCell(0, form->ColumnByTitle("Prefix individual"));
  EXPECT_EQ(form->p_GroupColumn(), "Prefix individual");
  // Three files and two group rows: the empty value at 0 with c.doc at 1, then "p" at 2 with the
  // other two files at 3 and 4.
  ASSERT_EQ(Grid().rowCount(), 5);
  EXPECT_TRUE(Grid().index(0, 0).data(GroupRowRole).toBool());
  EXPECT_EQ(Grid().index(0, 0).data(GroupValueRole).toString(), "");
  EXPECT_EQ(Grid().index(2, 0).data(GroupValueRole).toString(), "p");
  auto* grid = Child<QTableView>("advStrGrid1");
  form->cxBtnContrairClick();
  // Collapsing hides the members and leaves the group rows, so row 1 goes and row 2 stays.
  EXPECT_TRUE(grid->isRowHidden(1));
  EXPECT_FALSE(grid->isRowHidden(2));
  form->cxBtnExpandirClick();
  EXPECT_FALSE(grid->isRowHidden(1));
  // A right click on the first title takes the grouping away, which leaves the three data rows.
  form->advStrGrid1RightClickCell(0, 0);
  EXPECT_EQ(form->p_GroupColumn(), "");
  EXPECT_EQ(Grid().rowCount(), 3);

  form->advStrGrid1ClickCell(0, form->ColumnByTitle("Nome Velho"));
  EXPECT_EQ(Column("Nome Velho"), QStringList({"a.txt", "b.txt", "c.doc"}));
}

TEST_F(FileRenameFormTest, WorkFilesRoundTripAndBadOnesAreRefused) {
  WriteFile(folder + "/a.txt", "A");
  Load();
  // A line break inside a cell has to survive the trip through the file without being read as the
  // end of a row.
  Type(0, "Nome Novo", "linha1\nlinha2");
  const QString saved = TempPath("trabalho");
  dialogs.FileNames.enqueue(saved);
  form->cxBtnSalvarClick();
  // The chosen name had no extension, so saving added this one.
  const QByteArray bytes = ReadFile(saved + ".stgWork");
  // FF FE is the byte order mark of little-endian UTF-16.
  EXPECT_TRUE(bytes.startsWith("\xff\xfe"));

  // Saving did not end the edit, so loading first asks whether to abandon it; the queued yes lets
  // it go on to the file dialog.
  dialogs.Answers.enqueue(true);
  dialogs.FileNames.enqueue(saved + ".stgWork");
  form->ClearGrid();
  form->cxBtnCarregarClick();
  EXPECT_EQ(dialogs.Texts("Question"), QStringList{"Edição em andamento... Abandonar?"});
  EXPECT_EQ(Column("Nome Novo"), QStringList{"linha1\nlinha2"});
  EXPECT_EQ(Column("Nome Velho"), QStringList{"a.txt"});
  // Loaded rows count as unsaved work, so the next load asks again and needs another answer.
  EXPECT_EQ(form->p_EditModified(), emModified);

  dialogs.Answers.enqueue(true);
  dialogs.FileNames.enqueue(WriteFile(TempPath("ruim.stgWork"), "7,2000000000\r\n"));
  form->cxBtnCarregarClick();
  EXPECT_EQ(dialogs.Texts("Warning"), QStringList{"Arquivo de trabalho inválido."});
  // The bad file is refused before its content reaches the grid, so the rows of the previous load
  // are still there.
  EXPECT_EQ(Column("Nome Velho"), QStringList{"a.txt"}) << "grid untouched";

  // The folder part of this path does not exist, so the file cannot be written and the form has to
  // say so.
  dialogs.FileNames.enqueue(TempPath("nao/existe/x") + "/sem.stgWork");
  form->cxBtnSalvarClick();
  EXPECT_EQ(dialogs.Texts("Warning").last(), "Não foi possível salvar o arquivo de trabalho.");
}

TEST_F(FileRenameFormTest, ClickedRowsShowInTheViewer) {
  TFakeMixer mixer;
  // Sound and picture go to VLC's dummy outputs, so the test needs neither a sound device nor a
  // video window.
  Media::SetVlcArguments({"--quiet", "--aout=dummy", "--vout=dummy"});
  WriteFile(folder + "/a.js", "var x = 1;");
  WriteFile(folder + "/b.mp3", "");
  WriteFile(folder + "/c.bin", "12345");
  WriteFile(folder + "/d.pas", "begin end.");
  WriteFile(folder + "/e.php", "<?php ?>");
  // A real picture, so that the image page can read it; a file with mere text in it would raise an
  // error on the click.
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  picture.save(folder + "/f.png");
  Load();
  auto* pages = Child<QTabWidget>("cxpgcntrlViewer");
  auto* play = form->findChild<QAction*>("pmPlay");
  const auto page = [pages] { return pages->tabText(pages->currentIndex()); };
  EXPECT_EQ(page(), "No select");

  // Row numbers follow the name order below the title: a.js 1, b.mp3 2, c.bin 3, d.pas 4, e.php 5,
  // f.png 6. PHP is shown as text without a highlighting language.
  const struct {
    int Row;
    const char* Page;
    const char* Language;
  } cases[] = {{1, "Text File", "JavaScript"}, {4, "Text File", "Pascal"}, {5, "Text File", ""}, {6, "Image File", ""}};
  for (const auto& c : cases) {
    form->advStrGrid1ClickCell(c.Row, form->ColumnByTitle("Nome Velho"));
    EXPECT_EQ(page(), c.Page) << c.Row;
    if (QString(c.Page) == "Text File") {
      EXPECT_EQ(form->StylerLanguage(), c.Language) << c.Row;
    }
  }
  // The image was clicked last, yet the text page still holds what e.php put there.
  EXPECT_EQ(form->Viewer()->advmemoTXT()->text(), "<?php ?>");
  EXPECT_EQ(form->windowTitle(), folder + "/f.png");

  // Media goes to the renamer's own play bar; its menu items work only while a media file is shown.
  EXPECT_FALSE(play->isEnabled());
  form->advStrGrid1ClickCell(2, 0);
  EXPECT_EQ(page(), "Media File");
  // Asserted, since the lines below go through this pointer.
  ASSERT_NE(form->Viewer()->BarPlay(), nullptr);
  EXPECT_EQ(form->Viewer()->BarPlay()->p_FileName(), folder + "/b.mp3");
  EXPECT_EQ(form->Viewer()->BarPlay()->parentWidget(), form->Viewer()->MediaPage());
  for (const char* name : {"pmPlay", "pmStop", "pmPause"})
    EXPECT_TRUE(form->findChild<QAction*>(name)->isEnabled()) << name;
  form->pmStopClick();
  form->pmPauseClick();
  // Pausing after a stop does not bring the player out of the stopped state.
  EXPECT_EQ(form->Viewer()->BarPlay()->p_PlayStatus(), plStoped);

  // Other files list their facts with the size in bytes.
  form->advStrGrid1ClickCell(3, 0);
  EXPECT_FALSE(play->isEnabled());
  EXPECT_EQ(page(), "Other Files");
  const QStringList facts = form->Viewer()->mmoFileInfo()->toPlainText().split('\n');
  ASSERT_EQ(facts.size(), 5);
  // One fact holds the bare number of bytes, 5 for "12345"; the one before it holds the same size
  // formatted for reading.
  EXPECT_EQ(facts[3], "5");
  EXPECT_EQ(facts[2], Util::FormatFileSize(5));

  // Unticking the option shows "No use" and keeps the file last shown.
  Child<QCheckBox>("cxCheckBoxUsarView")->setChecked(false);
  EXPECT_EQ(page(), "No use");
  EXPECT_EQ(Label("lblNoUse"), "Definido para não utilização do visualizador");
  form->advStrGrid1ClickCell(1, 0);
  EXPECT_EQ(page(), "No use");
  // The click on row 1 was ignored while the viewer was off, so the name is still that of c.bin.
  EXPECT_EQ(form->p_FileName(), folder + "/c.bin");
  Child<QCheckBox>("cxCheckBoxUsarView")->setChecked(true);
  EXPECT_EQ(Label("lblNoUse"), "Usando visualizador...");

  // Grouped by "Pasta Velha": a group row shows nothing, a member row its own file.
  form->advStrGrid1RightClickCell(0, form->ColumnByTitle("Pasta Velha"));
  // The group row now takes view row 0, so in click rows, with the title at 0, the group is 1 and
  // a.js has moved from 1 to 2.
  ASSERT_TRUE(Grid().IsGroupRow(0));
  form->advStrGrid1ClickCell(1, 0);
  EXPECT_EQ(form->p_FileName(), folder + "/c.bin");
  form->advStrGrid1ClickCell(2, 0);
  EXPECT_EQ(form->p_FileName(), folder + "/a.js");
  EXPECT_EQ(Child<QLineEdit>("cxTextEditNameToCopy")->text(), folder + "/a.js");
}

TEST_F(FileRenameFormTest, NonNumericThumbnailSizeIsReported) {
  InitSharedState();
  TMyException logger;
  QStringList told;
  // Collects the reported texts in a list that lives as long as the logger, so they can be
  // counted.
  logger.p_OnException([&told](const QString& text) { told.append(text); });
  TMyException::Install(&logger);
  auto* list = Child<QListView>("cxShellListView1");
  Child<QLineEdit>("cxTextEditIconWidth")->setText("64");
  // Width and height are separate fields: the new width applies at once, next to the height of 48
  // already in force.
  EXPECT_EQ(list->iconSize(), QSize(64, 48));
  EXPECT_TRUE(told.isEmpty());
  Child<QLineEdit>("cxTextEditIconHeight")->setText("alto");
  // The failed conversion reaches the installed handler once and does not end the test.
  EXPECT_EQ(told.size(), 1);
  EXPECT_EQ(list->iconSize(), QSize(64, 48)) << "the thumbnails keep their size";
  Child<QComboBox>("cxComboBox2")->setCurrentText("96x96");
  EXPECT_EQ(list->iconSize(), QSize(96, 96));
  // The logger is local to this test, so it must be uninstalled before it goes.
  TMyException::Install(nullptr);
}

} // namespace
