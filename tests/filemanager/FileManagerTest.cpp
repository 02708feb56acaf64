// The file manager form: loading a small tree with and without sub-folders, stopping, refused drops, the folder
// sort, the settings file, the timers and the viewer pages an entry click chooses.

#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmFileManager.h"
#include "media/uViewerPane.h"
#include "shell/uFrameTop.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <Qsci/qsciscintilla.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// Each test gets its own copy of this tree, and many expectations are exact row lists or counts.
// Adding an entry in SetUp therefore changes the 12 rows of a full load and the row numbers that
// tests use.
class FileManagerTest : public TestSupport::QuorvelTest {
protected:
  // This override replaces the base version, so QuorvelTest::SetUp has to be called by hand,
  // before TempPath is used. WriteFile creates missing parent folders; only the empty folder needs
  // an explicit mkpath.
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    Base = TempPath("base");
    // Files directly in the base (a hidden one and one whose name holds ";"), a folder of pictures with a
    // sub-folder and a link back up (a loop if followed), a folder holding a file named like that folder, an
    // archive-named folder and an empty folder.
    WriteFile(Base + "/leia.txt", "leia");
    WriteFile(Base + "/a;b.txt", "ab");
    WriteFile(Base + "/.oculto", "x");
    // The name earns the picture icon, while the content makes decoding fail; the viewer test
    // relies on both.
    WriteFile(Base + "/Fotos/praia.jpg", "not really a picture");
    // The link has to come after the picture, whose writing creates the Fotos folder that will
    // hold it.
    QFile::link(Base + "/Fotos", Base + "/Fotos/loop");
    WriteFile(Base + "/Fotos/2015/a.txt", "a");
    WriteFile(Base + "/Outra/Fotos", "file named like a folder");
    // Neither this folder nor its file appears in the expected rows of a full load: a folder named
    // like an archive is left out together with its contents.
    WriteFile(Base + "/pacote.zip/dentro.txt", "x");
    QDir().mkpath(Base + "/Vazia");
  }

  QStringList Texts(TfrmFileManager& form) const {
    QStringList texts;
    for (int i = 0; i < form.Container()->Count(); ++i)
      texts << form.Container()->Text(i);
    return texts;
  }
  // The numbers are in row order, so position i here belongs to position i of Texts.
  QList<int> Icons(TfrmFileManager& form) const {
    QList<int> icons;
    for (int i = 0; i < form.Container()->Count(); ++i)
      icons << form.Container()->IconIndex(i);
    return icons;
  }
  static QStringList ComboTexts(QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
      texts << combo->itemText(i);
    return texts;
  }
  // The lookup needs both the object name and the widget type to match and gives null otherwise.
  // Callers use the result at once, so renaming a widget or changing its class breaks the tests
  // that name it.
  template <typename T> static T* Child(TfrmFileManager& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
  }
  // Clicks a row of the shown container as a user does (with Ctrl, it is added to the selection).
  void ClickRow(TfrmFileManager& form, int row, Qt::KeyboardModifiers keys = {}) {
    auto* list = Child<QListView>(form, "cxCheckListBoxContainer");
    if (!form.isVisible())
      form.show();
    // The row must be scrolled into view first, because visualRect is relative to the viewport and
    // a row outside it would put the click beyond the visible area. The viewport, not the list, is
    // what receives mouse events in an item view.
    list->scrollTo(form.Container()->index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualRect(form.Container()->index(row)).center());
  }
  // This changes the selection without a mouse click, replacing the earlier one. Tests that use it
  // call cxCheckListBoxContainerClick themselves to get the effect of a click.
  void Select(TfrmFileManager& form, int row) {
    auto* list = Child<QListView>(form, "cxCheckListBoxContainer");
    list->selectionModel()->select(form.Container()->index(row), QItemSelectionModel::ClearAndSelect);
  }

  // Removes a tree too deep for a path, level by level.
  static void RemoveDeep(const QString& aFolder) {
    // The lambda calls itself through the std::function it captures by reference. It takes over
    // the descriptor it is given: fdopendir adopts it and closedir closes it, so callers must not
    // close it again.
    std::function<void(int)> clear = [&clear](int aDir) {
      DIR* dir = fdopendir(aDir);
      // Names are copied before anything is removed: readdir may reuse its entry on the next call,
      // and deleting during the listing could disturb what it returns.
      std::vector<std::string> names;
      while (const dirent* entry = readdir(dir))
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
          names.emplace_back(entry->d_name);
      for (const std::string& name : names) {
        // O_DIRECTORY makes the open fail for a plain file, so a negative result also tells that
        // the entry needs an ordinary unlink.
        const int sub = openat(dirfd(dir), name.c_str(), O_DIRECTORY | O_RDONLY);
        if (sub >= 0)
          clear(sub);
        // By now clear has closed sub; only its sign is still used, to choose between removing a
        // folder and removing a file. The folder is empty at this point, as AT_REMOVEDIR requires.
        unlinkat(dirfd(dir), name.c_str(), sub >= 0 ? AT_REMOVEDIR : 0);
      }
      closedir(dir);
    };
    const int top = open(QFile::encodeName(aFolder).constData(), O_DIRECTORY | O_RDONLY);
    if (top >= 0)
      clear(top);
    QDir().rmdir(aFolder);
  }

  // Set in SetUp and kept without a trailing slash; tests append "/name" to it and compare whole
  // paths against it.
  QString Base;
};

// A folder's header comes first, then its own files and links, then its sub-folders; the root
// header and the files directly in the base close the list. "loop" is one link row and is not
// entered, which is what keeps the load finite.
TEST_F(FileManagerTest, LoadWithSubFoldersListsEveryFolderAndFileInOrder) {
  TfrmFileManager form;
  EXPECT_EQ(form.frameTopBasic()->p_FrameTopTitle(), "Zenva - Gerenciador de arquivos");
  ASSERT_TRUE(form.DropItem(Base));

  EXPECT_EQ(Texts(form), QStringList({"Fotos/", "loop", "praia.jpg", "Fotos/2015/", "a.txt", "Outra/", "Fotos",
                                      "Vazia/; (Vazio) ", "base/", ".oculto", "a;b.txt", "leia.txt"}));
  // Row 6 is the file "Fotos" inside Outra: it gets 1, the icon for no known extension, and not
  // the folder's 52, although a folder has the same name.
  EXPECT_EQ(Icons(form), QList<int>({52, 2, 16, 52, 50, 52, 1, 52, 52, 1, 50, 50}));
  TContainerModel* c = form.Container();
  // A top-level folder's short name loses its slash, while a nested one keeps it, and the root
  // header carries the fixed word "Raiz". Files carry the short name of their folder, which is
  // what PlaceFolders matches on.
  EXPECT_EQ(c->Item(0)->p_ShortFolder(), "Fotos");
  EXPECT_EQ(c->Item(1)->p_Type(), citLink);
  EXPECT_EQ(c->Item(1)->p_Text(), "PASTA\t Fotos/; LINK \t loop; FULLPATH \t " + Base + "/Fotos/");
  EXPECT_EQ(c->Item(3)->p_ShortFolder(), "Fotos/2015/");
  EXPECT_EQ(c->Item(4)->p_ShortFolder(), "Fotos/2015/") << "the folder part of the path, separator kept";
  EXPECT_EQ(c->Item(8)->p_ShortFolder(), "Raiz");
  EXPECT_EQ(c->Item(10)->p_FileName(), Base + "/a;b.txt") << "the real name, not a re-parse of the text";
  EXPECT_EQ(c->Item(6)->p_FileName(), Base + "/Outra/Fotos");

  auto* jumps = Child<QComboBox>(form, "cxComboBoxContainerFolders");
  QStringList expectedJumps = {"Fotos/", "Fotos/2015/", "Outra/", "Vazia/; (Vazio) ", "base/", "base/; (Raiz) "};
  QStringList shownJumps = ComboTexts(jumps);
  // Comparing as sets leaves the order of the jump list open. Sets also hide repeats, so the size
  // check that follows is what rules out an extra entry.
  EXPECT_EQ(QSet<QString>(shownJumps.begin(), shownJumps.end()),
            QSet<QString>(expectedJumps.begin(), expectedJumps.end()));
  EXPECT_EQ(shownJumps.size(), 6) << "the root header twice";
  EXPECT_EQ(ComboTexts(Child<QComboBox>(form, "cxComboBoxSearchFolders")),
            QStringList({"Todas", "Fotos/", "Fotos/2015/", "Outra/", "Vazia/; (Vazio) ", "base/"}));
  EXPECT_EQ(Child<QLabel>(form, "lblContainerStatus")->text(), "Finalizado");
  EXPECT_EQ(Child<QLabel>(form, "lblFileName")->text(), "Finalizado.");
  // Headers count as entries too: five folder rows plus seven files and links make 12.
  EXPECT_EQ(Child<QLabel>(form, "lblContainerCount")->text(), "12");
  EXPECT_EQ(Child<QLabel>(form, "lblMarcados")->text(), "0");
  EXPECT_EQ(form.p_PlayStatus(), plStoped);
  EXPECT_TRUE(Child<QListView>(form, "cxCheckListBoxContainer")->isEnabled());
  auto* ctrl = Child<QTabWidget>(form, "cxpgcntrlContainerCtrl");
  for (int i = 0; i < ctrl->count(); ++i)
    EXPECT_TRUE(ctrl->isTabVisible(i)) << "tabs come back after the load";
}

// Sub-folders are neither entered nor listed when the option is off. The trailing slash on the
// dropped path must not change the header, which still reads "base/".
TEST_F(FileManagerTest, LoadWithoutSubFoldersListsTheRootHeaderAndFiles) {
  TfrmFileManager form;
  Child<QCheckBox>(form, "cxCheckBoxRecursive")->setChecked(false);
  ASSERT_TRUE(form.DropItem(Base + "/"));
  EXPECT_EQ(Texts(form), QStringList({"base/", ".oculto", "a;b.txt", "leia.txt"}));

  // Folders only: no root header. An empty folder: an empty container, and the load still succeeds.
  ASSERT_TRUE(form.DropItem(Base + "/Fotos/2015"));
  EXPECT_EQ(Texts(form), QStringList({"2015/", "a.txt"}));
  // The path goes through ".." and still has to be accepted as the empty folder it leads to.
  ASSERT_TRUE(form.DropItem(Base + "/Outra/../Vazia"));
  EXPECT_TRUE(Texts(form).isEmpty());
  Child<QCheckBox>(form, "cxCheckBoxRecursive")->setChecked(true);
  ASSERT_TRUE(form.DropItem(Base + "/Fotos"));
  EXPECT_EQ(Texts(form), QStringList({"2015/", "a.txt", "Fotos/", "loop", "praia.jpg"}));
}

// DropItem returns only when the load is over, but it processes events on the way, so a zero timer
// set beforehand runs inside it. If the load stopped processing events, the lambda would not run
// in time and "second" would still be true.
TEST_F(FileManagerTest, StopMidLoadRefusesASecondDropAndEndsIdle) {
  TfrmFileManager form;
  bool second = true;
  QString tick;
  QTimer::singleShot(0, &form, [&] {
    // Calling the handler directly advances the clock by one step without waiting: from 1 second
    // to "00:00:02".
    form.tmrContainerTimer();
    tick = Child<QLabel>(form, "lblTimeElapsed")->text();
    second = form.DropItem(Base);
    form.cxBtnContainerStopClick();
  });
  EXPECT_FALSE(form.DropItem(Base));
  EXPECT_FALSE(second) << "a drop during a load changes nothing";
  EXPECT_EQ(tick, "00:00:02") << "the clock starts at one second";
  EXPECT_EQ(form.p_PlayStatus(), plStoped);
  // Fewer than the 12 rows of a full load shows that the stop took effect midway; the rows already
  // added may remain.
  EXPECT_LT(form.Container()->Count(), 12);
  EXPECT_EQ(ComboTexts(Child<QComboBox>(form, "cxComboBoxContainerFolders")), QStringList());
  EXPECT_EQ(ComboTexts(Child<QComboBox>(form, "cxComboBoxSearchFolders")), QStringList({"Todas"}));
  EXPECT_EQ(Child<QLabel>(form, "lblFileMarked")->text(), "0");
  EXPECT_EQ(Child<QLabel>(form, "lblFolderMarked")->text(), "0");
  // The base folder is shown even though the load was stopped.
  EXPECT_EQ(Child<QLineEdit>(form, "edtPastaBase")->text(), Base);
}

TEST_F(FileManagerTest, ClosingMidLoadStopsItAndClosesAfterTheLoopReturns) {
  // The form must live on the heap because WA_DeleteOnClose makes it delete itself. The QPointer
  // turns null at that moment, so the test can check for deletion without touching freed memory.
  auto* form = new TfrmFileManager();
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  QPointer<TfrmFileManager> alive(form);
  QTimer::singleShot(0, form, [form] { form->close(); });
  EXPECT_FALSE(form->DropItem(Base));
  // A fatal assertion is needed, since the next check dereferences the form.
  ASSERT_TRUE(alive) << "freed only after the loop has returned";
  EXPECT_TRUE(form->isVisible());
  // The first call lets the postponed close run. Deferred deletes are not handled by processEvents
  // outside a running event loop, so they are sent explicitly in the second.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive) << "the close asked for mid-load happens once the load has returned";
}

TEST_F(FileManagerTest, RefusedDropsShowTheLastPathAndKeepTheBase) {
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base + "/Fotos/2015"));
  // The valid Base comes first and the file last, so the whole drop is refused: no load starts,
  // and the rows of the earlier folder stay.
  form.cxCheckListBoxContainerDrop({Base, Base + "/leia.txt"});
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não é um caminho válido!" + Base + "/leia.txt"}));
  EXPECT_EQ(Child<QLineEdit>(form, "edtPastaBase")->text(), Base + "/Fotos/2015");
  EXPECT_EQ(Texts(form), QStringList({"2015/", "a.txt"}));

  form.cxCheckListBoxContainerDrop({Base + "/leia.txt", Base + "/Outra"});
  EXPECT_EQ(Texts(form), QStringList({"Outra/", "Fotos"})) << "the last dropped path decides";
}

// A header moves to just before the first file whose short folder equals its own, ignoring the
// closing slash: "A/" goes before "x", and "A/B/" before "y". Matching is on the whole name, so
// "A" fits neither "A/B/" nor "Arq2/". Headers that no file claims get "; (Vazio) " and keep their
// place among the rest.
TEST_F(FileManagerTest, PlaceFoldersMovesFoldersBeforeTheirFirstFileInOnePass) {
  TfrmFileManager form;
  TContainerModel* c = form.Container();
  // A header starts with its own text as short folder, slash included, and icon 52 marks it as a
  // folder.
  auto folder = [c](const QString& text) {
    auto item = std::make_shared<TContainerItem>(text, 52);
    item->setShortFolder(text);
    c->Add(text, 52, item);
  };
  // The short folder is the key that PlaceFolders matches; the "/b/" path only gives the item a
  // full folder.
  auto file = [c](const QString& name, const QString& shortFolder) {
    auto item = std::make_shared<TContainerItem>(name, 1, "/b/" + shortFolder, name);
    item->setShortFolder(shortFolder);
    c->Add(name, 1, item);
  };
  folder("Arq/");
  // "Raiz" turns this row into the root header, so it pairs with file "r". The last "Arq/" has the
  // same text but keeps its own short folder, finds no file and ends up marked as empty.
  c->Item(0)->setShortFolder("Raiz");
  folder("A/");
  folder("A/B/");
  folder("Arq2/");
  file("r", "Raiz");
  file("x", "A");
  file("x2", "A");
  folder("C/");
  file("y", "A/B");
  // A folder named like the base's own name is not the root header: files of the base stay where they are.
  folder("Arq/");
  form.PlaceFolders();
  EXPECT_EQ(Texts(form), QStringList({"Arq/", "Arq2/; (Vazio) ", "r", "A/", "x", "x2", "C/; (Vazio) ", "A/B/", "y",
                                      "Arq/; (Vazio) "}));
}

// The first form starts without a settings file, so its values are the defaults. Five of them are
// checked before four widgets are changed, and the inner scope then ends so that destroying the
// form writes the file.
TEST_F(FileManagerTest, SettingsFileReadsDefaultsAndRoundTrips) {
  const QString ini = Util::DataFolder + "FileMan.ini";
  {
    TfrmFileManager form;
    EXPECT_TRUE(Child<QCheckBox>(form, "cxCheckBoxUsarView")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(form, "cxCheckBoxAutoExpandView")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(form, "cxCheckBoxMacroAsk")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(form, "cxCheckBoxViewMultSelect")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(form, "seContainerColumns")->value(), 0);
    EXPECT_EQ(Child<QComboBox>(form, "cxComboBoxOnde")->currentText(), "Nome do arquivo");
    Child<QCheckBox>(form, "cxCheckBoxRecursive")->setChecked(false);
    Child<QCheckBox>(form, "cxCheckBoxDragNoView")->setChecked(true);
    Child<QSpinBox>(form, "seContainerColumns")->setValue(3);
    Child<QComboBox>(form, "cxComboBoxOnde")->setCurrentText("FullPath");
  }
  const QString text = QString::fromUtf8(ReadFile(ini));
  // The text is matched as one block, which fixes the section name, the order of its keys and the
  // form of the booleans as 0 or 1. CarregarSubPastas is the key behind cxCheckBoxRecursive.
  EXPECT_TRUE(text.contains("[ConfigPrinc]\nAutoExpandView=0\nCarregarSubPastas=0\nUsarView=1\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("DragNoView=1"));
  EXPECT_TRUE(text.contains("Colunas=3"));
  EXPECT_TRUE(text.contains("Onde=FullPath"));
  EXPECT_TRUE(text.contains("[Macro]\nPerguntarAntes=1"));

  // A missing key reads its default; the others come back as written.
  QSettings(ini, QSettings::IniFormat).remove("ConfigOther/SortFolders");
  // The temporary QSettings above is destroyed at the end of its statement, which writes the
  // removal to disk before this form reads the file.
  TfrmFileManager again;
  EXPECT_FALSE(Child<QCheckBox>(again, "cxCheckBoxRecursive")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(again, "cxCheckBoxDragNoView")->isChecked());
  // No stored value is left for this key, so checked is its default.
  EXPECT_TRUE(Child<QCheckBox>(again, "cxCheckBoxSortFolders")->isChecked());
  EXPECT_EQ(Child<QSpinBox>(again, "seContainerColumns")->value(), 3);
  EXPECT_EQ(Child<QComboBox>(again, "cxComboBoxOnde")->currentText(), "FullPath");
}

TEST_F(FileManagerTest, BeeperSoundsElevenTimes) {
  TfrmFileManager form;
  // A finished load starts the beeper, and an empty folder is the quickest way to get there.
  ASSERT_TRUE(form.DropItem(Base + "/Vazia"));
  auto* beeper = form.findChild<QTimer*>("tmrBeep");
  ASSERT_TRUE(beeper->isActive());
  // The handler is called directly, so the test does not wait for real intervals. The eleventh
  // call must both bring the count to 11 and stop the timer.
  for (int i = 0; i < 11; ++i)
    form.tmrBeepTimer();
  EXPECT_EQ(form.p_CountBeeps(), 11);
  EXPECT_FALSE(beeper->isActive());
}

TEST_F(FileManagerTest, EntryClickChoosesTheViewerPage) {
  // The extra files are written before the drop, because the container shows only what was on disk
  // when the load ran.
  WriteFile(Base + "/estilo.css", "body { color: red; }");
  WriteFile(Base + "/conf.INI", "[a]\nb=1\n");
  WriteFile(Base + "/script.pl", "print 1;");
  QImage(4, 2, QImage::Format_RGB32).save(Base + "/foto.png");
  WriteFile(Base + "/desenho.wmf", PictureFixtures::RedRectangleWmf());
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  TViewerPane* viewer = form.Viewer();
  // The row is looked up by its shown text each time, since every added file shifts the others. A
  // text that is not shown gives -1, which selects nothing.
  auto rowOf = [&](const QString& shown) { return int(Texts(form).indexOf(shown)); };

  Select(form, rowOf("estilo.css"));
  form.cxCheckListBoxContainerClick();
  EXPECT_EQ(viewer->CurrentPage(), "Text File");
  EXPECT_EQ(viewer->StylerLanguage(), "CSS");
  EXPECT_EQ(viewer->advmemoTXT()->text(), "body { color: red; }");
  EXPECT_EQ(form.p_FileName(), Base + "/estilo.css");
  EXPECT_EQ(form.windowTitle(), Base + "/estilo.css");

  // The upper-case extension checks that the language choice ignores case.
  Select(form, rowOf("conf.INI"));
  form.cxCheckListBoxContainerClick();
  EXPECT_EQ(viewer->StylerLanguage(), "Properties");
  // A plain text file after a coloured one must clear the language, not keep "Properties".
  Select(form, rowOf("leia.txt"));
  form.cxCheckListBoxContainerClick();
  EXPECT_EQ(viewer->StylerLanguage(), "");

  Select(form, rowOf("foto.png"));
  form.cxCheckListBoxContainerClick();
  EXPECT_EQ(viewer->CurrentPage(), "Image File");
  // Kinds Qt cannot read show as well.
  Select(form, rowOf("desenho.wmf"));
  form.cxCheckListBoxContainerClick();
  EXPECT_EQ(viewer->CurrentPage(), "Image File");
  EXPECT_FALSE(viewer->imgView()->pixmap().isNull());
  // A picture that cannot be read raises the input/output kind; the page keeps its picture.
  Select(form, rowOf("praia.jpg"));
  EXPECT_THROW(form.cxCheckListBoxContainerClick(), Util::EInOutError);
  EXPECT_EQ(viewer->CurrentPage(), "Image File");
  EXPECT_FALSE(viewer->imgView()->pixmap().isNull());

  // The length is given explicitly because the first byte is zero, and a plain C string would end
  // there.
  WriteFile(Base + "/dados.bin", QByteArray("\x00\x01\x02\xff\xfe", 5));
  // A new load is needed before the file written just now has a row.
  ASSERT_TRUE(form.DropItem(Base));
  Select(form, rowOf("dados.bin"));
  form.cxCheckListBoxContainerClick();
  EXPECT_EQ(viewer->CurrentPage(), "Other Files");
  EXPECT_TRUE(viewer->mmoFileInfo()->toPlainText().startsWith("dados.bin\n"));
  // A file that went after the load (a run deleted it while the viewer followed) shows nothing and raises nothing.
  ASSERT_TRUE(QFile::remove(Base + "/dados.bin"));
  EXPECT_NO_THROW(ClickRow(form, rowOf("dados.bin")));
  EXPECT_EQ(viewer->CurrentPage(), "No select");

  // The root header: its name, the base folder and the files directly in it.
  Select(form, rowOf("base/"));
  form.cxCheckListBoxContainerClick();
  const QStringList facts = viewer->mmoFileInfo()->toPlainText().split('\n');
  EXPECT_EQ(facts.mid(0, 3), QStringList({"Pasta: base/", "Caminho completo: " + Base, "Itens: "}));
  // Four lines are not item names: the three at the top and the total itself. Eight names, for
  // example, make twelve lines and "Total itens: 8".
  EXPECT_EQ(facts.last(), "Total itens: " + QString::number(facts.size() - 4));
  EXPECT_TRUE(facts.contains("a;b.txt"));

  // A folder followed directly by a folder; an empty folder is itself, not the base.
  Select(form, rowOf("Fotos/2015/") - 2);
  Select(form, rowOf("Vazia/; (Vazio) "));
  form.cxCheckListBoxContainerClick();
  // The "; (Vazio) " mark and the closing slash belong to the shown text only; the resulting path
  // has neither.
  EXPECT_EQ(form.p_FileName(), Base + "/Vazia");
  EXPECT_EQ(viewer->mmoFileInfo()->toPlainText().split('\n').mid(2), QStringList({"Itens: ", "Total itens: 0"}));

  // Both buttons act on the current file name, here the empty folder. The fixture's shell object
  // records the calls, so the test can read their kind and target.
  form.cxBtnViewLaunchClick();
  form.cxBtnPropertiesShowClick();
  ASSERT_EQ(shell.Calls.size(), 2);
  EXPECT_EQ(shell.Calls[0].Kind, "Open");
  EXPECT_EQ(shell.Calls[0].Target, Base + "/Vazia");
  EXPECT_EQ(shell.Calls[1].Kind, "ShowProperties");

  // Viewer off: "No use", and the file name stays.
  Child<QCheckBox>(form, "cxCheckBoxUsarView")->setChecked(false);
  // The selection moves to another file, but with the viewer off the click must not replace the
  // name of the last viewed entry.
  Select(form, rowOf("leia.txt"));
  form.cxCheckListBoxContainerClick();
  EXPECT_EQ(viewer->CurrentPage(), "No use");
  EXPECT_EQ(form.p_FileName(), Base + "/Vazia");

  form.pmLimparListaClick();
  EXPECT_EQ(viewer->CurrentPage(), "No select");
  EXPECT_EQ(form.Container()->Count(), 0);
  EXPECT_TRUE(Child<QLineEdit>(form, "edtPastaBase")->text().isEmpty());
}

// The source tree holds folders only and starts at home; the list under it shows what the chosen folder holds, and
// a load chooses the loaded folder.
TEST_F(FileManagerTest, SourceTreeChoosesWhatTheListUnderItShows) {
  TfrmFileManager form;
  auto* tree = Child<QTreeView>(form, "cxShellTreeViewPastaBase");
  auto* list = Child<QListView>(form, "cxShellListViewPastaBase");
  // The cast is unchecked and expects each view to hold the QFileSystemModel itself. Putting a
  // proxy model between them would make these casts invalid.
  auto* treeModel = static_cast<QFileSystemModel*>(tree->model());
  auto* listModel = static_cast<QFileSystemModel*>(list->model());
  EXPECT_EQ(treeModel->filePath(tree->currentIndex()), QDir::homePath());
  EXPECT_FALSE(treeModel->filter() & QDir::Files);
  EXPECT_TRUE(listModel->filter() & QDir::Files);
  // Changing the current index from code is enough to re-root the list; no click is needed.
  tree->setCurrentIndex(treeModel->index(Base + "/Fotos"));
  EXPECT_EQ(listModel->filePath(list->rootIndex()), Base + "/Fotos");
  ASSERT_TRUE(form.DropItem(Base + "/Outra"));
  EXPECT_EQ(treeModel->filePath(tree->currentIndex()), Base + "/Outra");
  EXPECT_EQ(listModel->filePath(list->rootIndex()), Base + "/Outra");
}

TEST_F(FileManagerTest, NextFolderNeedsASelectedEntry) {
  TfrmFileManager form;
  // The container is filled first, so the messages can only come from the missing selection and
  // not from an empty list. Each handler shows one message.
  ASSERT_TRUE(form.DropItem(Base));
  form.pmProximaPastaClick();
  form.pmPastaAnteriorClick();
  EXPECT_EQ(dialogs.Texts(), QStringList({"Por favor! Selecione um item", "Por favor! Selecione um item"}));
}

// Every kind of text file shows as text, coloured where a language fits; pictures and media keep their pages.
TEST_F(FileManagerTest, TextKindsShowAsTextWithTheirColouring) {
  const struct {
    const char* Name;
    const char* Bytes;
    const char* Language;
  } cases[] = {{"main.cpp", "int main() {}\n", "C++"},
               {"uDoc.h", "#pragma once\n", "C++"},
               {"run.py", "print(1)\n", "Python"},
               {"build.sh", "#!/bin/sh\necho 1\n", "Bash"},
               {"LEIA.md", "# Title\n", "Markdown"},
               {"dados.json", "{\"a\": 1}\n", "JSON"},
               {"pom.xml", "<a/>\n", "XML"},
               {"conf.yaml", "a: 1\n", "YAML"},
               {"script.pl", "print 1;\n", "Perl"},
               {"notas.text", "texto\n", ""},
               {"CHANGES", "plain words with no extension\n", ""}};
  for (const auto& c : cases)
    WriteFile(Base + "/Textos/" + c.Name, c.Bytes);
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base + "/Textos"));
  // One form serves all cases, so each click also has to replace what the previous one left:
  // "notas.text" follows a Perl file and must end with no language.
  for (const auto& c : cases) {
    ClickRow(form, int(Texts(form).indexOf(QString::fromLatin1(c.Name))));
    EXPECT_EQ(form.Viewer()->CurrentPage(), "Text File") << c.Name;
    EXPECT_EQ(form.Viewer()->StylerLanguage(), QString::fromLatin1(c.Language)) << c.Name;
    EXPECT_EQ(form.Viewer()->advmemoTXT()->text(), QString::fromLatin1(c.Bytes)) << c.Name;
  }
}

// A folder named like a file kind is a folder: its facts, never a preview, never an error. With several entries
// selected the first one shows, row 0 included.
TEST_F(FileManagerTest, FoldersNamedLikeFilesShowTheirFactsAndTheFirstSelectedEntryShows) {
  for (const char* name : {"chart.js", "fotos.jpg", "som.mp3"})
    WriteFile(Base + "/Kinds/" + name + "/dentro.txt", "x");
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base + "/Kinds"));
  // The closing slash picks the header row; the name without it would not match any row.
  for (const char* name : {"chart.js/", "fotos.jpg/", "som.mp3/"}) {
    const int row = int(Texts(form).indexOf(QString::fromLatin1(name)));
    ASSERT_GE(row, 0) << name;
    EXPECT_NO_THROW(ClickRow(form, row)) << name;
    EXPECT_EQ(form.Viewer()->CurrentPage(), "Other Files") << name;
    EXPECT_EQ(form.Viewer()->mmoFileInfo()->toPlainText().split('\n').first(), QString("Pasta: ") + name);
  }
  // The rows alternate between header and file, so row 3 is the "dentro.txt" of "fotos.jpg/". The
  // Ctrl click makes it the current row, yet the first selected row must decide what is shown.
  ClickRow(form, 0);
  ClickRow(form, 3, Qt::ControlModifier);
  EXPECT_EQ(form.p_FileName(), Base + "/Kinds/chart.js") << "row 0 is the first selected";
}

TEST_F(FileManagerTest, TheRootFolderLoads) {
  TfrmFileManager form;
  // Without this the load would walk the whole file system.
  Child<QCheckBox>(form, "cxCheckBoxRecursive")->setChecked(false);
  form.cxCheckListBoxContainerDrop({"/"});
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
  // The lone slash has to survive the removal of a trailing slash that other paths go through;
  // otherwise the base would be empty.
  EXPECT_EQ(Child<QLineEdit>(form, "edtPastaBase")->text(), "/");
  EXPECT_EQ(Child<QLabel>(form, "lblContainerStatus")->text(), "Finalizado");
}

// A stale display is cleared, finished or disabled: the viewer after a new load, the progress bar after a finished
// one, "Parar carregamento" while nothing runs.
TEST_F(FileManagerTest, DisplaysOfAFinishedLoadAreNotStale) {
  TfrmFileManager form;
  auto* stop = Child<QPushButton>(form, "cxBtnContainerStop");
  EXPECT_FALSE(stop->isEnabled());
  ASSERT_TRUE(form.DropItem(Base));
  // The viewer has to show something first, or the later "No select" would not prove that a new
  // load clears it.
  ClickRow(form, int(Texts(form).indexOf("leia.txt")));
  ASSERT_EQ(form.Viewer()->CurrentPage(), "Text File");
  bool stopEnabledDuringLoad = false;
  // This runs inside the next DropItem, the only time at which the button can be seen enabled.
  QTimer::singleShot(0, &form, [&] { stopEnabledDuringLoad = stop->isEnabled(); });
  ASSERT_TRUE(form.DropItem(Base + "/Fotos"));
  EXPECT_TRUE(stopEnabledDuringLoad);
  EXPECT_EQ(form.Viewer()->CurrentPage(), "No select");
  auto* bar = Child<QProgressBar>(form, "cxPBarContainer");
  EXPECT_EQ(bar->value(), bar->maximum()) << "a finished load reads full";
  // Without this check, a bar that was never set up would pass the comparison above with 0 equal
  // to 0.
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_FALSE(stop->isEnabled());
  // The click lands on a disabled button and must change nothing, so the status still reads
  // "Finalizado".
  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(form, "lblContainerStatus")->text(), "Finalizado");
}

// A load from the "Catálogo" tab shows that tab's "Iniciar", closes the search while it runs and leaves "Busca"
// shown afterwards; a load stopped while its folders are sorted or listed reports false.
TEST_F(FileManagerTest, LoadFromTheCatalogueTab) {
  TfrmFileManager form;
  auto* folders = Child<QTabWidget>(form, "cxpgcntrlFolders");
  Util::SelectPageByCaption(folders, "Catálogo");
  auto* catalogue = Child<QTabWidget>(form, "cxpgcntrlCatalogue");
  ASSERT_NE(catalogue, nullptr);
  // Starting on another page makes the switch to "Iniciar" visible; had that page already been
  // shown, the check would prove nothing.
  Util::SelectPageByCaption(catalogue, "Opções");
  QString shownPage;
  bool searchEnabled = true;
  // Both values are sampled while the load runs, because the search field is enabled again by the
  // time DropItem returns.
  QTimer::singleShot(0, &form, [&] {
    shownPage = catalogue->tabText(catalogue->currentIndex());
    searchEnabled = Child<QLineEdit>(form, "cxTextEditSearchWord")->isEnabled();
  });
  ASSERT_TRUE(form.DropItem(Base));
  EXPECT_EQ(shownPage, "Iniciar");
  EXPECT_FALSE(searchEnabled);
  EXPECT_TRUE(Child<QLineEdit>(form, "cxTextEditSearchWord")->isEnabled());
  bool buscaShown = false;
  // "Busca" is looked for in both tab widgets, so the check does not depend on which of them holds
  // it after the load.
  for (QTabWidget* pages : {catalogue, Child<QTabWidget>(form, "cxpgcntrlContainerCtrl")})
    for (int i = 0; i < pages->count(); ++i)
      if (pages->tabText(i) == "Busca")
        buscaShown = pages->isTabVisible(i);
  EXPECT_TRUE(buscaShown);

  // Stopped once every entry is in, while the folder lists are filled.
  auto* jumps = Child<QComboBox>(form, "cxComboBoxContainerFolders");
  // A zero-interval timer fires each time the load processes events, and the status text tells
  // when the listing phase has begun. The stop therefore hits that phase whatever the speed of the
  // machine.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (Child<QLabel>(form, "lblContainerStatus")->text() == "Outros componentes. Aguarde por favor!")
      Child<QPushButton>(form, "cxBtnContainerStop")->click();
  });
  poll.start(0);
  Util::SelectPageByCaption(folders, "Container");
  const bool result = form.DropItem(Base);
  poll.stop();
  EXPECT_FALSE(result) << "stopped while the lists were filled";
  // Entries already put in the jump list are taken out again when the load is stopped at this
  // stage.
  EXPECT_EQ(jumps->count(), 0);
}

// A folder that cannot be read is not an empty one: its entry says so, the load ends, and the status line counts it.
TEST_F(FileManagerTest, UnreadableFoldersAreMarkedAndCounted) {
  // Nested deeper than a path can name: the deepest levels cannot be opened, whoever runs the test.
  const QString deep = Base + "/Funda";
  QDir().mkpath(deep);
  // Each level adds 201 characters with its slash, so 22 levels make 4422, beyond the usual Linux
  // path limit of 4096. A single name of 200 stays below the usual limit of 255.
  const std::string level(200, 'n');
  int fd = open(QFile::encodeName(deep).constData(), O_DIRECTORY | O_RDONLY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < 22; ++i) {
    ASSERT_EQ(mkdirat(fd, level.c_str(), 0755), 0);
    // The next level is opened relative to the current one before that is closed, so only one
    // descriptor is carried along and no long path is passed.
    const int next = openat(fd, level.c_str(), O_DIRECTORY | O_RDONLY);
    close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
  }
  close(fd);
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  // Several levels lie beyond the limit, but the load counts one: what is inside a folder it
  // cannot open stays unseen.
  EXPECT_EQ(Child<QLabel>(form, "lblContainerStatus")->text(), "Finalizado — 1 pasta sem acesso");
  QStringList marked;
  for (const QString& text : Texts(form))
    if (text.endsWith("; (Sem acesso) "))
      marked << text;
  ASSERT_EQ(marked.size(), 1);
  EXPECT_FALSE(marked.first().contains("(Vazio)"));
  EXPECT_TRUE(ComboTexts(Child<QComboBox>(form, "cxComboBoxContainerFolders")).contains(marked.first()));
  EXPECT_TRUE(Texts(form).contains("Vazia/; (Vazio) ")) << "an empty folder stays an empty one";
  // The tree is taken down here by descriptor, since removal by full path would meet the same
  // length limit.
  RemoveDeep(deep);
}

TEST_F(FileManagerTest, TextPageDecodesUtf8OrWindows1252) {
  TViewerPane viewer;
  viewer.ShowTextFile(WriteFile(TempPath("utf8.txt"), "ação"));
  EXPECT_EQ(viewer.advmemoTXT()->text(), "ação");
  // These bytes are not valid UTF-8: E7 announces continuation bytes and E3 is not one. Read as
  // Windows-1252 they are "ç" and "ã", giving the same text as the first file.
  viewer.ShowTextFile(WriteFile(TempPath("ansi.txt"), "a\xe7\xe3o"));
  EXPECT_EQ(viewer.advmemoTXT()->text(), "ação");
  // The read has to fail before the page is touched, so that the text of the previous file is
  // still there afterwards.
  EXPECT_THROW(viewer.ShowTextFile(TempPath("missing.txt")), Util::EInOutError);
  EXPECT_EQ(viewer.advmemoTXT()->text(), "ação") << "the page keeps its contents";
}

} // namespace
