// The file manager's operations: what the buttons hand to the copy/move queue (set and entry lines), their
// refusals, the trash question, the container's immediate deletes, the option interlocks and the new-folder
// dialog of the folder trees.

#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmFileManager.h"
#include "filemanager/ufrmNewFolder.h"
#include "tests/support/ModalWait.h"
#include "tests/support/QuorvelTest.h"
#include "transfer/uRecycleBin.h"
#include "transfer/ufrmCopyMove.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace {

// What the queue was given, seen while it is shown.
struct THandOver {
  // Stays false when the button opens no queue, which is how the tests recognise a refusal.
  bool Shown = false;
  QString Destino;
  // A copy of the queue's set, because the queue is already destroyed when the tests look at it.
  TSetCopyOperation Operation;
  // Per row: source path | short folder | root name.
  QStringList Rows;
};

// Gives each test a file manager whose container already holds a small tree: three files (a.txt,
// b.txt, c.txt) and three folder entries (Sub/, Sub/Deep/, base/), six rows in all. Messages and
// questions are checked through the recorded dialogs, and their answers are queued before the
// click that asks.
class OperationsTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    // Set before the form exists and removed again in TearDown, so the setting does not reach
    // other tests of the same process.
    qputenv("QUORVEL_HOME_TRASH_ONLY", "1");
    Base = TempPath("base");
    Dest = TempPath("dest");
    QDir().mkpath(Dest);
    WriteFile(Base + "/a.txt", "a");
    WriteFile(Base + "/Sub/b.txt", "b");
    WriteFile(Base + "/Sub/Deep/c.txt", "c");
    form = std::make_unique<TfrmFileManager>();
    // Marks in these tests are single: no carry-over to sub-folders.
    Box("cxCheckBoxMarcarSubs")->setChecked(false);
    // A fatal failure here makes the framework skip the test body, so no test works on an empty
    // container; TearDown still runs.
    ASSERT_TRUE(form->DropItem(Base));
  }
  void TearDown() override {
    // The form goes first, while the environment variable and whatever the base fixture set up are
    // still in place.
    form.reset();
    qunsetenv("QUORVEL_HOME_TRASH_ONLY");
    QuorvelTest::TearDown();
  }

  // Searches the current form on each call, so it also works after a test has replaced the form. A
  // wrong name gives null, which the callers do not check.
  QCheckBox* Box(const char* name) const { return form->findChild<QCheckBox*>(QString::fromLatin1(name)); }
  // Finds the first row with exactly this text; folder entries end in a slash. Rows shift when
  // entries leave the container, so look a row up again after each delete instead of keeping it.
  int Row(const QString& shown) const {
    for (int i = 0; i < form->Container()->Count(); ++i)
      if (form->Container()->Text(i) == shown)
        return i;
    ADD_FAILURE() << "no entry " << shown.toStdString();
    return -1;
  }
  // Marks entries as a click on their marks does.
  bool Mark(const QStringList& shown) {
    for (const QString& text : shown) {
      const int row = Row(text);
      // This toggles, so naming an entry that is already marked would clear its mark and be
      // reported as a failure below.
      form->ToggleMark(row);
      if (!form->Container()->Checked(row)) {
        ADD_FAILURE() << "a click did not mark " << text.toStdString();
        return false;
      }
    }
    return true;
  }
  // Runs a button handler; while the queue is shown its contents are taken (and aWhileShown runs), then it is
  // closed.
  THandOver Run(const std::function<void()>& aClick, const std::function<void()>& aWhileShown = {}) {
    // The click blocks in the queue's modal loop, so its contents are read by a callback from
    // inside that loop. If no queue opens, the callback does not run and the result keeps its
    // defaults.
    THandOver seen;
    const auto whileShown = [&](QWidget* aQueue) {
      auto* queue = static_cast<TfrmCopyMove*>(aQueue);
      seen.Shown = true;
      seen.Destino = queue->p_Destino();
      seen.Operation = queue->p_Operation();
      for (int i = 0; i < queue->Rows()->Count(); ++i) {
        const auto* item = static_cast<const TListItem*>(queue->Rows()->Item(i));
        // A file of the base folder gives "<Base>/a.txt|Raiz|base", one in a sub-folder
        // "<Base>/Sub/b.txt|Sub|": in these rows the root name is filled only for files lying
        // directly in the dropped folder.
        seen.Rows << item->p_FileName() + "|" + item->p_ShortFolder() + "|" + item->p_Raiz();
      }
      if (aWhileShown)
        aWhileShown();
      // Closes the queue, so that the blocked click can return; it comes last because the contents
      // must be read first.
      queue->cxBtnCancelarClick();
    };
    TestSupport::WhileModal([this]() -> QWidget* { return form->p_CopyMove(); }, whileShown, aClick, 5);
    EXPECT_EQ(form->p_CopyMove(), nullptr) << "the queue is destroyed when it closes";
    return seen;
  }
  void SetDestino(const QString& folder) {
    form->findChild<QLineEdit*>(QStringLiteral("cxTextEditPastaDestino"))->setText(folder);
  }

  std::unique_ptr<TfrmFileManager> form;
  QString Base;
  QString Dest;
};

TEST_F(OperationsTest, CopyWithStructureHandsOverMarkedFilesOnly) {
  if (!Mark({"a.txt", "b.txt", "Sub/"}))
    return;
  SetDestino(Dest);
  const THandOver seen = Run([&] { form->cxBtnCopyClick(); });
  ASSERT_TRUE(seen.Shown);
  EXPECT_EQ(seen.Destino, Dest);
  // coTree comes from the structure option, which is on by default; the conflict options are off
  // then and add nothing. Sub/ is marked too but gets no row of its own.
  EXPECT_EQ(seen.Operation, TSetCopyOperation({coCopy, coTree}));
  // Container order: the sub-folder's file comes before the base folder's own files.
  EXPECT_EQ(seen.Rows, QStringList({Base + "/Sub/b.txt|Sub|", Base + "/a.txt|Raiz|base"}));
  EXPECT_TRUE(form->Container()->Checked(Row("a.txt"))) << "marks are left as they are";
}

TEST_F(OperationsTest, AllToOneFolderSetsFollowTheConflictOptions) {
  if (!Mark({"c.txt"}))
    return;
  SetDestino(Dest);
  // Ticking this unticks the structure option, so coTree disappears from the sets below.
  Box("cxCheckBoxContainerSemPastas")->setChecked(true);
  Box("cxCheckBoxContainerRenameAuto")->setChecked(true);
  EXPECT_EQ(Run([&] { form->cxBtnCopyClick(); }).Operation, TSetCopyOperation({coCopy, coRepeatedRename}));
  // Ticking this unticks the automatic rename, so the second set holds coFolderRepeatedCreate in
  // place of coRepeatedRename, not both.
  Box("cxCheckBoxRepetidas")->setChecked(true);
  const THandOver moved = Run([&] { form->cxBtnMoveClick(); });
  EXPECT_EQ(moved.Operation, TSetCopyOperation({coMove, coFolderRepeatedCreate}));
  EXPECT_EQ(moved.Rows, QStringList({Base + "/Sub/Deep/c.txt|Sub/Deep|"}));
  EXPECT_TRUE(QFile::exists(Base + "/Sub/Deep/c.txt")) << "nothing runs before the user starts";
}

TEST_F(OperationsTest, TreeHandsOverOnlyMarkedFolders) {
  if (!Mark({"a.txt"}))
    return;
  SetDestino(Dest);
  // A marked file alone does not count here, so the click ends with a message and no queue.
  EXPECT_FALSE(Run([&] { form->cxBtnTreeCreateClick(); }).Shown);
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não há pastas selecionadas"}));
  if (!Mark({"Sub/Deep/"}))
    return;
  const THandOver seen = Run([&] { form->cxBtnTreeCreateClick(); });
  EXPECT_EQ(seen.Operation, TSetCopyOperation({coTree}));
  // a.txt is still marked but is left out. A folder's row carries the container text in both
  // fields, not a full path as for files.
  EXPECT_EQ(seen.Rows, QStringList({"Sub/Deep/|Sub/Deep/|"}));
}

TEST_F(OperationsTest, RefusalsHandNothingOver) {
  SetDestino(Dest);
  for (auto click :
       {&TfrmFileManager::cxBtnCopyClick, &TfrmFileManager::cxBtnMoveClick, &TfrmFileManager::cxBtnApagarClick})
    EXPECT_FALSE(Run([&] { (form.get()->*click)(); }).Shown);
  // One message per button: with nothing marked, all three stop for the same reason.
  EXPECT_EQ(dialogs.Texts(), QStringList(3, "Não há arquivos marcados."));
  if (!Mark({"a.txt"}))
    return;
  // A file is marked by now, so the empty destination is the only reason left to refuse.
  SetDestino(QString());
  dialogs.Shown.clear();
  EXPECT_FALSE(Run([&] { form->cxBtnCopyClick(); }).Shown);
  EXPECT_EQ(dialogs.Texts(), QStringList({"Destino não informado."}));
  // A delete needs no destination.
  EXPECT_TRUE(Run([&] { form->cxBtnApagarClick(); }).Shown);

  // A catalogue's entries are not files to work on.
  Util::PersonalFolder = TempPath("docs");
  QDir().mkpath(Util::PersonalFolder);
  form->findChild<QLineEdit*>(QStringLiteral("cxTextEditCatName"))->setText(QStringLiteral("Cat"));
  // Saves the container as a catalogue, so that the list has an entry to choose and load below.
  form->cxBtnSaveWorkClick();
  auto* catalogues = form->findChild<QComboBox*>(QStringLiteral("cxComboBoxCatList"));
  catalogues->setCurrentIndex(catalogues->findText(QStringLiteral("Cat")));
  form->cxBtnLoadWorkClick();
  ASSERT_TRUE(form->p_Catalogo());
  // The mark and the destination are set again so that neither can be the cause of the refusals;
  // only the loaded catalogue remains.
  if (!Mark({"a.txt"}))
    return;
  SetDestino(Dest);
  dialogs.Shown.clear();
  for (auto click :
       {&TfrmFileManager::cxBtnCopyClick, &TfrmFileManager::cxBtnMoveClick, &TfrmFileManager::cxBtnApagarClick})
    EXPECT_FALSE(Run([&] { (form.get()->*click)(); }).Shown);
  EXPECT_EQ(dialogs.Texts(), QStringList(3, "Não disponivel para catálogo"));
}

TEST_F(OperationsTest, DeleteAsksToEmptyOnlyANonEmptyTrash) {
  if (!Mark({"a.txt"}))
    return;
  EXPECT_TRUE(Run([&] { form->cxBtnApagarClick(); }).Shown);
  EXPECT_TRUE(dialogs.Texts("Question").isEmpty()) << "an empty trash asks nothing";

  const QString old = WriteFile(TempPath("old.txt"), "old");
  ASSERT_TRUE(RecycleFile(old));
  // Queued before the click, because the question is asked while the handler runs, before the
  // queue appears.
  dialogs.Answers.enqueue(true);
  const THandOver seen = Run([&] { form->cxBtnApagarClick(); });
  EXPECT_EQ(seen.Operation, TSetCopyOperation({coDelete}));
  EXPECT_EQ(dialogs.Texts("Question"),
            QStringList({"A Lixeira do windows não está vazia. Limpar agora?\n (Isto facilita a recuperação de "
                         "arquivos.)"}));
  // Starting at -1 keeps a query that fills in nothing from passing for an empty trash.
  qint64 size = -1, count = -1;
  ASSERT_TRUE(QueryRecycleBin(QString(), size, count));
  EXPECT_EQ(count, 0) << "Yes empties the trash";
}

TEST_F(OperationsTest, AutomaticStartRunsBeforeTheWindowIsShown) {
  if (!Mark({"a.txt"}))
    return;
  SetDestino(Dest);
  Box("cxCheckBoxAutoStart")->setChecked(true);
  bool copiedBeforeShown = false;
  // The second callback runs while the queue is shown and before it is cancelled, so a file found
  // at that moment was copied earlier. It lands in Dest/base because files of the dropped folder
  // itself go under its root name.
  Run([&] { form->cxBtnCopyClick(); }, [&] { copiedBeforeShown = QFile::exists(Dest + "/base/a.txt"); });
  EXPECT_TRUE(copiedBeforeShown);
}

TEST_F(OperationsTest, ContainerMenuDeletesSendFilesToTheTrashAfterOneQuestion) {
  if (!Mark({"b.txt", "a.txt", "Sub/"}))
    return;
  auto texts = [this] {
    QStringList shown;
    for (int i = 0; i < form->Container()->Count(); ++i)
      shown << form->Container()->Text(i);
    return shown;
  };
  // "Não": nothing goes.
  dialogs.Answers.enqueue(false);
  form->pmApagarMarcadosClick();
  EXPECT_EQ(dialogs.Texts("Question"), QStringList({"Enviar 2 arquivos para a lixeira?"})) << "folders are not counted";
  EXPECT_TRUE(QFile::exists(Base + "/a.txt"));
  // All six entries are still listed: three files and three folders.
  EXPECT_EQ(form->Container()->Count(), 6);

  // b.txt cannot go: it is no longer there. The last entry, a.txt, goes to the trash, where it can be restored.
  ASSERT_TRUE(QFile::remove(Base + "/Sub/b.txt"));
  // The marks survived the refused question, so the same two files are tried again.
  dialogs.Answers.enqueue(true);
  form->pmApagarMarcadosClick();
  EXPECT_FALSE(QFile::exists(Base + "/a.txt"));
  EXPECT_TRUE(RestoreRecycledFile(Base + "/a.txt"));
  // a.txt is back on disk after the restore but its entry stays gone, while b.txt keeps its entry
  // because its delete failed.
  EXPECT_EQ(texts(), QStringList({"Sub/", "b.txt", "Sub/Deep/", "c.txt", "base/"}));
  ASSERT_EQ(dialogs.Texts("Warning").size(), 1);
  EXPECT_TRUE(
      dialogs.Texts("Warning").first().startsWith("Não foi possível enviar para a lixeira:\n" + Base + "/Sub/b.txt"));
  // Two files were marked and a.txt left, so b.txt remains; the marked Sub/ is not part of this
  // number.
  EXPECT_EQ(form->p_FileChecked(), 1) << "the trashed marked file no longer counts";
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblFileMarked"))->text(), "1");

  // The selected entry: a folder entry asks nothing and stays, a file goes.
  auto* list = form->findChild<QListView*>(QStringLiteral("cxCheckListBoxContainer"));
  // One answer for two clicks: the folder entry must not use it up, or c.txt would have none.
  dialogs.Answers.enqueue(true);
  for (const char* shown : {"Sub/Deep/", "c.txt"}) {
    list->setCurrentIndex(form->Container()->index(Row(QString::fromLatin1(shown))));
    form->pmApagarSelecionadoClick();
  }
  EXPECT_EQ(dialogs.Texts("Question").last(), "Enviar 1 arquivo para a lixeira?");
  // Two questions came from the marked deletes, No and then Yes, and one from c.txt.
  EXPECT_EQ(dialogs.Texts("Question").size(), 3);
  EXPECT_TRUE(QFileInfo(Base + "/Sub/Deep").isDir());
  EXPECT_FALSE(QFile::exists(Base + "/Sub/Deep/c.txt"));
  EXPECT_EQ(form->Container()->Count(), 4);

  // A loaded catalogue's entries are never deleted from here.
  form->cxCheckListBoxContainerDrop({Base});
  Mark({"a.txt"});
  dialogs.Shown.clear();
  form->findChild<QLineEdit*>(QStringLiteral("cxTextEditCatName"))->setText("cat");
  form->cxBtnSaveWorkClick();
  ASSERT_TRUE(form->p_Catalogo());
  // Drops whatever saving the catalogue showed, so the check below sees only the refusal.
  dialogs.Shown.clear();
  form->pmApagarMarcadosClick();
  EXPECT_TRUE(QFile::exists(Base + "/a.txt"));
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não disponivel para catálogo"}));
}

TEST_F(OperationsTest, MovedAndDeletedEntriesLeaveTheContainer) {
  if (!Mark({"a.txt", "c.txt"}))
    return;
  SetDestino(Dest);
  Box("cxCheckBoxAutoStart")->setChecked(true);
  Run([&] { form->cxBtnMoveClick(); });
  // Files from sub-folders keep their path below the destination without the root name in front,
  // unlike a.txt, which goes under base.
  ASSERT_TRUE(QFile::exists(Dest + "/Sub/Deep/c.txt"));
  QStringList texts;
  for (int i = 0; i < form->Container()->Count(); ++i)
    texts << form->Container()->Text(i);
  // Only the moved files leave; the folder entries stay, even Sub/Deep/, which has no file entry
  // left.
  EXPECT_EQ(texts, QStringList({"Sub/", "b.txt", "Sub/Deep/", "base/"}));
  EXPECT_EQ(form->p_FileChecked(), 0);
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblMarcados"))->text(), "0");
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblContainerCount"))->text(), "4");
}

TEST_F(OperationsTest, OperationOptionsStayOpposite) {
  QCheckBox* cria = Box("cxCheckBoxContainerCriaPastas");
  QCheckBox* sem = Box("cxCheckBoxContainerSemPastas");
  QCheckBox* rename = Box("cxCheckBoxContainerRenameAuto");
  QCheckBox* repetidas = Box("cxCheckBoxRepetidas");
  // The defaults: a structure, so the conflict options are off.
  EXPECT_TRUE(cria->isChecked());
  EXPECT_FALSE(sem->isChecked());
  EXPECT_FALSE(rename->isEnabled());
  EXPECT_FALSE(repetidas->isEnabled());
  // Unticking one of the pair ticks the other, so exactly one is on at any time, and the conflict
  // options follow the no-folders option.
  cria->setChecked(false);
  EXPECT_TRUE(sem->isChecked());
  EXPECT_TRUE(rename->isEnabled());
  EXPECT_TRUE(repetidas->isEnabled());
  repetidas->setChecked(true);
  EXPECT_FALSE(rename->isChecked());
  sem->setChecked(false);
  EXPECT_TRUE(cria->isChecked());
  EXPECT_FALSE(repetidas->isEnabled());

  // A settings file holding both of each pair is made consistent on load.
  form.reset();
  QSettings ini(Util::DataFolder + "FileMan.ini", QSettings::IniFormat);
  for (const char* key :
       {"ConfigOper/CriaPasta", "ConfigOper/SemPasta", "ConfigOper/AutoRename", "ConfigOper/Repetidas"})
    ini.setValue(QString::fromLatin1(key), 1);
  // Puts the values on disk before the new form reads them.
  ini.sync();
  form = std::make_unique<TfrmFileManager>();
  // Only the difference is checked, so the test leaves open which of the two wins.
  EXPECT_NE(Box("cxCheckBoxContainerCriaPastas")->isChecked(), Box("cxCheckBoxContainerSemPastas")->isChecked());
  EXPECT_NE(Box("cxCheckBoxContainerRenameAuto")->isChecked(), Box("cxCheckBoxRepetidas")->isChecked());
  EXPECT_EQ(Box("cxCheckBoxRepetidas")->isEnabled(), Box("cxCheckBoxContainerSemPastas")->isChecked());
}

TEST_F(OperationsTest, DestinationListKeepsEachFolderOnce) {
  dialogs.FileNames.enqueue(Dest);
  form->cxlbl1Click();
  EXPECT_EQ(form->p_Destino(), Dest);
  // Dest was already added through the folder dialog, so this call adds no second entry; with Base
  // the list has two.
  form->AddDestFolder(Dest);
  form->AddDestFolder(Base);
  auto* combo = form->findChild<QComboBox*>(QStringLiteral("cxComboBoxOperFolders"));
  ASSERT_EQ(combo->count(), 2);
  // The folder added last becomes the current one; choosing index 0 below brings Dest back as the
  // destination.
  EXPECT_EQ(combo->currentText(), Base);
  form->cxComboBoxOperFoldersChange(0);
  EXPECT_EQ(form->p_Destino(), Dest);
}

TEST_F(OperationsTest, NewFolderRefusesNamesLeavingTheFolder) {
  TfrmNewFolder dialog;
  EXPECT_EQ(dialog.windowTitle(), "Defina o nome para a nova pasta");
  const QString root = TempPath("novas");
  QDir().mkpath(root);
  dialog.p_Name(QString());
  // An empty name counts as success, so it gives no warning, unlike the four bad names below.
  EXPECT_TRUE(dialog.CreateIn(root));
  EXPECT_TRUE(QDir(root).isEmpty()) << "an empty name creates nothing";
  // "a/../../b" looks nested but goes one level down and two up, so it would end beside the root
  // folder, just as "../fora" would.
  for (const char* bad : {"../fora", "/abs", "/", "a/../../b"}) {
    dialog.p_Name(QString::fromLatin1(bad));
    EXPECT_FALSE(dialog.CreateIn(root)) << bad;
  }
  EXPECT_EQ(dialogs.Texts("Warning"), QStringList(4, "Nome de pasta inválido."));
  EXPECT_TRUE(QDir(root).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(TempPath("fora")));

  // Through the tree's menu: the tree's current folder, nested names made level by level.
  auto* tree = form->findChild<QTreeView*>(QStringLiteral("cxShellTreeViewReceive"));
  // The menu handler creates below the tree's current folder, so this is set before the click.
  tree->setCurrentIndex(static_cast<QFileSystemModel*>(tree->model())->index(root));
  TestSupport::WhileModal([this]() -> QWidget* { return form->findChild<TfrmNewFolder*>(); },
                          [](QWidget* aShown) {
                            auto* shown = static_cast<TfrmNewFolder*>(aShown);
                            shown->p_Name("x/y");
                            shown->accept();
                          },
                          [&] { form->pmCriarPastaClick(tree); }, 5);
  EXPECT_TRUE(QFileInfo(root + "/x/y").isDir());

  // A file of that name on the way: the reason is told and the dialog comes back with the name as typed.
  WriteFile(root + "/arq", "a file");
  dialogs.Shown.clear();
  QStringList namesShown;
  int round = 0;
  // A timer of its own, because one click now shows the dialog twice and each showing needs a
  // different reaction: the first accepts a bad name, the second gives up.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* shown = form->findChild<TfrmNewFolder*>();
    // Ticks that come while the dialog is not the active modal window are skipped, so no name is
    // recorded between the two showings.
    if (!shown || QApplication::activeModalWidget() != shown)
      return;
    namesShown << shown->p_Name();
    if (round++ == 0) {
      shown->p_Name("arq/sub");
      shown->accept();
    } else {
      // Stopped before closing, so no later tick can record a third name.
      timer.stop();
      shown->reject();
    }
  });
  timer.start(5);
  form->pmCriarPastaClick(tree);
  // Empty on the first showing and the refused name on the second, so the user can correct it
  // without typing it again.
  EXPECT_EQ(namesShown, QStringList({"", "arq/sub"}));
  ASSERT_EQ(dialogs.Texts("Warning").size(), 1);
  EXPECT_EQ(dialogs.Texts("Warning").first(),
            "Não foi possível criar a pasta " + root + "/arq/sub: já existe um arquivo com o nome " + root + "/arq");
  // The failed attempt leaves the file in the way untouched.
  EXPECT_TRUE(QFileInfo(root + "/arq").isFile());
}

} // namespace
