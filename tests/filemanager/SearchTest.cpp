// The container's search and marks: stepping through hits both ways and past the end, the search-folder list, the
// file-only marking, marking without stopping, the carry-over of a folder's mark, the menu's counters and
// "Marcar/Desmarcar esta".

#include "filemanager/uContainerModel.h"
#include "filemanager/uContainerSearch.h"
#include "filemanager/ufrmFileManager.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Builds a small folder tree on disk, drops it into a real TfrmFileManager and fixes the eleven
// rows that the cases then address by literal index. The cases drive the form through its named
// widgets or its handlers, with Tick for options, Search for a query and Menu for actions. They
// read results back from three places that must agree: the marks in the model, the counter labels
// and the form's search position. A new file or folder in the tree shifts the rows and so the
// expected numbers.
class SearchTest : public TestSupport::QuorvelTest {
protected:
  // The form goes first: it writes its settings file as it closes, into the case's folder while that is there.
  void TearDown() override {
    Form.reset();
    QuorvelTest::TearDown();
  }
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    Base = TempPath("base");
    WriteFile(Base + "/Arq/foto1.jpg", "1");
    WriteFile(Base + "/Arq/nota.txt", "n");
    WriteFile(Base + "/Arq/Sub/foto2.JPG", "2");
    WriteFile(Base + "/Z/Arq/Sub/foto3.jpg", "3");
    WriteFile(Base + "/leia.txt", "l");
    Form = std::make_unique<TfrmFileManager>();
    ASSERT_TRUE(Form->DropItem(Base));
    // Comparing the whole list stops a case before its body if the listing order changes, instead
    // of letting it fail later on a wrong row. Z/ and Z/Arq/ hold nothing but folders, which is
    // why their text carries the "(Vazio)" suffix.
    QStringList texts;
    for (int i = 0; i < C()->Count(); ++i)
      texts << C()->Text(i);
    // 0 Arq/, 1 foto1.jpg, 2 nota.txt, 3 Arq/Sub/, 4 foto2.JPG, 5 Z/, 6 Z/Arq/, 7 Z/Arq/Sub/, 8 foto3.jpg,
    // 9 base/, 10 leia.txt
    ASSERT_EQ(texts, QStringList({"Arq/", "foto1.jpg", "nota.txt", "Arq/Sub/", "foto2.JPG", "Z/; (Vazio) ",
                                  "Z/Arq/; (Vazio) ", "Z/Arq/Sub/", "foto3.jpg", "base/", "leia.txt"}));
  }

  TContainerModel* C() const { return Form->Container(); }
  // The lookup goes by object name and widget type together, so renaming a widget in the form
  // breaks the cases at run time, not at compile time.
  template <typename T> T* Child(const char* name) const { return Form->findChild<T*>(QString::fromLatin1(name)); }
  void Tick(const char* box, bool on) const { Child<QCheckBox>(box)->setChecked(on); }
  // The word and the place must be set before the handler runs, since it receives nothing but the
  // caption. Place 0 finds words in file names; with place 1 "Sub" also finds foto2.JPG through
  // its folder.
  void Search(const QString& caption, const QString& word, int where = 0) const {
    Child<QLineEdit>("cxTextEditSearchWord")->setText(word);
    Child<QComboBox>("cxComboBoxOnde")->setCurrentIndex(where);
    // The caption selects the action: "Buscar" starts from the top, "Próxima" and "Anterior"
    // continue. Calling the handler directly allows a step while its button is disabled, which the
    // past-the-end checks need.
    Form->cxBtnContainerSearchClick(caption);
  }
  bool NextOn() const { return Child<QPushButton>("cxBtnProxima")->isEnabled(); }
  bool PriorOn() const { return Child<QPushButton>("cxBtnAnterior")->isEnabled(); }
  // Rows come out in ascending order, so expected lists must be written that way. The marks are
  // read from the model, independently of the counters.
  QList<int> Marked() const {
    QList<int> rows;
    for (int i = 0; i < C()->Count(); ++i)
      if (C()->Checked(i))
        rows << i;
    return rows;
  }
  // Counters as shown: files, folders, all marked.
  QStringList Shown() const {
    return {Child<QLabel>("lblFileMarked")->text(), Child<QLabel>("lblFolderMarked")->text(),
            Child<QLabel>("lblMarcados")->text()};
  }
  void Menu(const char* name) const { Child<QAction>(name)->trigger(); }

  QString Base;
  std::unique_ptr<TfrmFileManager> Form;
};

TEST(ContainerSearchMatch, CaseFoldsOnlyTheLettersAToZ) {
  using ContainerSearch::Contains;
  using ContainerSearch::UpperAZ;
  // For a search that ignores case the word is raised with UpperAZ beforehand; the last argument
  // true compares the text as it stands.
  EXPECT_TRUE(Contains(u"foto.JPG", UpperAZ("jpg"), false));
  EXPECT_FALSE(Contains(u"foto.JPG", u"jpg", true));
  // UpperAZ turns "ação" into "AçãO", which still differs from "AÇÃO" in the two accented letters.
  EXPECT_FALSE(Contains(u"ação", UpperAZ("AÇÃO"), false)) << "accented letters keep their case";
  EXPECT_TRUE(Contains(u"AçãO", UpperAZ("açãO"), false));
  EXPECT_FALSE(Contains(u"anything", u"", false)) << "an empty word matches nothing";
  // The folder ends at the first semicolon, and a leading "PASTA" label with its tab and space is
  // dropped. Text without the label, as in the next check, is cut at the semicolon alone.
  EXPECT_EQ(ContainerSearch::FolderPart(u"PASTA\t Fotos/2015/; ARQUIVO \t a.txt; FULLPATH \t /b/"), u"Fotos/2015/");
  EXPECT_EQ(ContainerSearch::FolderPart(u"Vazia/; (Vazio) "), u"Vazia/");
}

// Hits lists the expected rows in ascending order and must not be empty, because the first one is
// checked right after "Buscar".
struct TStepCase {
  bool CaseSensitive;
  QList<int> Hits;
};

class SearchSteps : public SearchTest, public ::testing::WithParamInterface<TStepCase> {};

TEST_P(SearchSteps, ForwardBackwardAndPastTheEnd) {
  const TStepCase& param = GetParam();
  Tick("cxCheckBoxSearchMarkCaseSensitive", param.CaseSensitive);
  auto* list = Child<QListView>("cxCheckListBoxContainer");
  // The page holding the list must be the current tab, or the list has no real layout and indexAt
  // could not tell which row is on top.
  Child<QTabWidget>("cxpgcntrlFolders")->setCurrentWidget(list->parentWidget()->parentWidget());
  Form->resize(900, 700);
  Form->show();
  // Three visible rows plus the frame above and below: eleven rows cannot fit, so showing row 4 at
  // the top requires scrolling.
  list->setFixedHeight(list->sizeHintForRow(0) * 3 + 2 * list->frameWidth());
  QApplication::processEvents();

  Search("Buscar", "jpg");
  // The first hit becomes the backward limit, while the forward limit stays at -1 until a forward
  // search runs out.
  EXPECT_EQ(Form->p_SearchIndex(), param.Hits[0]);
  EXPECT_EQ(Form->p_LastPrior(), param.Hits[0]);
  EXPECT_EQ(Form->p_LastNext(), -1);
  EXPECT_TRUE(NextOn());
  for (int k = 1; k < param.Hits.size(); ++k) {
    Form->cxBtnContainerSearchClick("Próxima");
    EXPECT_EQ(Form->p_SearchIndex(), param.Hits[k]);
    EXPECT_TRUE(NextOn() && PriorOn());
    // Row 4 is a hit in the case-insensitive run alone. Pending events are handled first so that
    // the scroll position is settled when it is read.
    if (param.Hits[k] == 4) {
      QApplication::processEvents();
      EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 4) << "the hit is the top row";
    }
  }
  EXPECT_EQ(Marked(), param.Hits);
  EXPECT_EQ(Form->p_FileChecked(), param.Hits.size());

  // Past the last hit: nothing found and the place is kept; once more: said, and searched one entry further.
  Form->cxBtnContainerSearchClick("Próxima");
  // The last hit is row 8, so the failed step rests on 8 + 1 = 9 and records 9 as the forward
  // limit without a message.
  EXPECT_EQ(Form->p_SearchIndex(), 9);
  EXPECT_EQ(Form->p_LastNext(), 9);
  EXPECT_FALSE(NextOn());
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  Form->cxBtnContainerSearchClick("Próxima");
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não há mais itens para esta pesquisa."}));
  EXPECT_EQ(Form->p_SearchIndex(), 10);
  EXPECT_EQ(Form->p_LastNext(), 10);

  // Backward from the end: each hit in turn, "Próxima" enabled; before the first hit of "Buscar": said.
  for (int k = int(param.Hits.size()) - 1; k >= 0; --k) {
    Form->cxBtnContainerSearchClick("Anterior");
    EXPECT_EQ(Form->p_SearchIndex(), param.Hits[k]);
    EXPECT_TRUE(NextOn());
    // "Anterior" is disabled after every backward hit, even with more hits above in the list, so
    // the loop relies on calling the handler.
    EXPECT_FALSE(PriorOn());
  }
  Form->cxBtnContainerSearchClick("Anterior");
  // One message came from the forward end and one from here. The position moves from hit 1 to 0,
  // and the next step takes it to -1.
  EXPECT_EQ(dialogs.Texts().size(), 2);
  EXPECT_EQ(Form->p_SearchIndex(), 0);
  Form->cxBtnContainerSearchClick("Anterior");
  EXPECT_EQ(Form->p_SearchIndex(), -1);
  EXPECT_FALSE(NextOn() || PriorOn()) << "below 0 nothing is found";
}

// Respecting case drops row 4, whose name ends in "JPG".
INSTANTIATE_TEST_SUITE_P(Cases, SearchSteps, ::testing::Values(TStepCase{false, {1, 4, 8}}, TStepCase{true, {1, 8}}));

TEST_F(SearchTest, SearchFolderListKeepsTodasExclusiveAndRestrictsFileNames) {
  const struct {
    int Click;
    QString Text;
  } clicks[] = {{2, "Arq/Sub/"}, {1, "Arq/;Arq/Sub/"}, {0, "Todas"}, {0, "Arq/"}, {1, ""}, {0, "Todas"}};
  // Each click starts from the state left by the one before. Item 0 is "Todas" and the folders
  // follow in container order, so clicking 2 and then 1 still gives "Arq/;Arq/Sub/". Clicking
  // "Todas" while it is chosen falls back to the first folder, and clicking that one off leaves
  // nothing.
  for (const auto& step : clicks) {
    Form->SearchFoldersItemClick(step.Click);
    EXPECT_EQ(Form->SearchFoldersText(), step.Text) << "after a click on item " << step.Click;
  }
  // Inverting from "Todas" chooses all six folders by name.
  Menu("pmInverterPastas");
  EXPECT_EQ(Form->SearchFoldersText(), "Arq/;Arq/Sub/;Z/; (Vazio) ;Z/Arq/; (Vazio) ;Z/Arq/Sub/;base/");
  Menu("pmMarcarTodas");
  EXPECT_EQ(Form->SearchFoldersText(), "Todas");
  EXPECT_FALSE(Child<QAction>("pmDesmarcarTodas")->isVisible());

  // A chosen folder holds only its own files: not those of its sub-folders, nor of "Z/Arq/Sub/".
  Tick("cxCheckBoxSearchMarkNoStop", true);
  Form->SearchFoldersText("Arq/Sub/");
  EXPECT_EQ(Form->SearchFoldersText(), "Arq/Sub/");
  Search("Buscar", "foto");
  EXPECT_EQ(Marked(), QList<int>({4}));
  EXPECT_EQ(Form->p_SearchIndex(), 4);
  Form->SearchFoldersText("Arq/;Z/Arq/Sub/");
  Search("Buscar", "foto");
  // Row 4 is still marked from the previous search; this one adds 1 and 8. A new search does not
  // clear earlier marks.
  EXPECT_EQ(Marked(), QList<int>({1, 4, 8}));
  EXPECT_FALSE(NextOn() || PriorOn()) << "without stopping both stay disabled";
  EXPECT_EQ(Shown(), QStringList({"3", "0", "3"}));
}

TEST_F(SearchTest, FilesOnlyPassesFoldersForwardButStopsOnThemBackward) {
  // The files-only option is on from the start, and place 1 makes both the folder Arq/Sub/ and the
  // file inside it match.
  Search("Buscar", "Sub", 1);
  EXPECT_EQ(Form->p_SearchIndex(), 4) << "the folder entry Arq/Sub/ is passed over";
  EXPECT_EQ(Marked(), QList<int>({4}));
  Form->cxBtnContainerSearchClick("Anterior");
  EXPECT_EQ(Form->p_SearchIndex(), 3);
  EXPECT_EQ(Marked(), QList<int>({4})) << "found but left unmarked";
  EXPECT_TRUE(NextOn());

  Tick("cxCheckBoxSearchMarkFilesOnly", false);
  Search("Buscar", "Sub", 1);
  // "Buscar" starts from the top again, so row 3 now comes first and gets its mark, while row 4
  // keeps the one it had.
  EXPECT_EQ(Form->p_SearchIndex(), 3);
  EXPECT_EQ(Marked(), QList<int>({3, 4}));
  EXPECT_EQ(Shown(), QStringList({"1", "1", "2"}));
}

TEST_F(SearchTest, SelectAndViewShowsTheHitInTheViewer) {
  Search("Buscar", "nota");
  EXPECT_TRUE(Form->p_FileName().isEmpty()) << "not asked to view";
  Tick("cxCheckBoxSearchSelectAndView", true);
  Search("Buscar", "nota");
  EXPECT_EQ(Form->p_FileName(), Base + "/Arq/nota.txt");
  const QModelIndexList selected = Child<QListView>("cxCheckListBoxContainer")->selectionModel()->selectedIndexes();
  // The hit must be the sole selected row, in step with the file shown.
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.first().row(), 2);
}

struct TCarryCase {
  bool Subs;
  QList<int> Marked;
  QStringList Counters;
};

class CarryOver : public SearchTest, public ::testing::WithParamInterface<TCarryCase> {};

TEST_P(CarryOver, AFolderClickCountsEachChangedMarkOnce) {
  Tick("cxCheckBoxMarcarSubs", GetParam().Subs);
  // With sub-folders, the later click on row 0 adds 0, 1, 3 and 4: files 1, 2, 4 and folders 0, 3
  // give 3, 2 and 5. Without them it adds 0 and 1, giving 2, 1 and 3. Unmarking row 0 then clears
  // row 2 as well, although it was marked on its own.
  Form->ToggleMark(2); // already marked before the folder's click: not counted again
  Form->ToggleMark(0);
  EXPECT_EQ(Marked(), GetParam().Marked) << "Z/Arq/Sub/ and its file never follow Arq/";
  EXPECT_EQ(Shown(), GetParam().Counters);
  Form->ToggleMark(0);
  EXPECT_EQ(Marked(), QList<int>());
  EXPECT_EQ(Shown(), QStringList({"0", "0", "0"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CarryOver,
                         ::testing::Values(TCarryCase{true, {0, 1, 2, 3, 4}, {"3", "2", "5"}},
                                           TCarryCase{false, {0, 1, 2}, {"2", "1", "3"}}));

TEST_F(SearchTest, AUserClickOnAMarkCarriesOverAndCodeDoesNot) {
  auto* list = Child<QListView>("cxCheckListBoxContainer");
  // The key acts on the current row, so this must come before the event. A key press sent to the
  // view takes the path of a user's click, which setData on the model does not.
  list->setCurrentIndex(C()->index(3));
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(list, &space);
  EXPECT_EQ(Marked(), QList<int>({3, 4}));
  EXPECT_EQ(Shown(), QStringList({"1", "1", "2"}));
  C()->setData(C()->index(0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(Marked(), QList<int>({0, 3, 4})) << "a mark set by code carries nothing over";
  // Two folders are marked by now, but the counter stays at 1: setting the check state through the
  // model leaves the counters alone.
  EXPECT_EQ(Form->p_FolderChecked(), 1);
}

TEST_F(SearchTest, MenuMarksKeepTheCounters) {
  const struct {
    const char* Item;
    QStringList Shown;
  } steps[] = {{"pmMarcarTodos", {"5", "6", "11"}},      {"pmDesmarcarTodos", {"0", "0", "0"}},
               {"pmMarcarArquivos", {"5", "0", "5"}},    {"pmMarcarPastas", {"5", "6", "11"}},
               {"pmDesmarcarArquivos", {"0", "6", "6"}}, {"pmDesmarcarPastas", {"0", "0", "0"}}};
  // The steps build on each other. The tree has five files and six folders, so "pmMarcarPastas"
  // after "pmMarcarArquivos" reaches 11, and removing the files leaves 6.
  for (const auto& step : steps) {
    Menu(step.Item);
    EXPECT_EQ(Shown(), step.Shown) << step.Item;
  }
  // Two marked files and three unmarked ones: 2 - 2 + 3.
  Form->ToggleMark(1);
  Form->ToggleMark(2);
  Menu("pmInverterMarcacao");
  EXPECT_EQ(Marked(), QList<int>({0, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Shown(), QStringList({"3", "6", "9"}));
}

TEST_F(SearchTest, MarkThisTogglesTheFoundEntryOnlyWithAPosition) {
  auto* markThis = Child<QPushButton>("cxBtnSearchMarkThis");
  EXPECT_FALSE(markThis->isEnabled());
  Tick("cxCheckBoxSearchMarkFounded", false);
  EXPECT_TRUE(markThis->isEnabled());
  // The button is enabled as soon as automatic marking is off, even before a search, so the
  // handler itself has to cope with having no position.
  Form->cxBtnSearchMarkThisClick();
  EXPECT_EQ(Marked(), QList<int>()) << "no search has run";
  EXPECT_EQ(Shown(), QStringList({"0", "0", "0"}));

  Search("Buscar", "nota");
  EXPECT_EQ(Marked(), QList<int>());
  // With automatic marking off, the search set the position to row 2 and left it unmarked. A click
  // on a disabled button does nothing, so this also relies on the button being enabled.
  markThis->click();
  EXPECT_EQ(Marked(), QList<int>({2}));
  EXPECT_EQ(Shown(), QStringList({"1", "0", "1"}));
  markThis->click();
  EXPECT_EQ(Shown(), QStringList({"0", "0", "0"}));
  Tick("cxCheckBoxSearchMarkFounded", true);
  EXPECT_FALSE(markThis->isEnabled());
}

} // namespace
