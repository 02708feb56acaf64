// Macros: the macro file and the list file, recording on the "Macro" page, the macro window and the replay of
// loads (fresh tree, pause, abort, stop, missing folder), and where the taskbar lies.

#include "filemanager/UTForm.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/uMacro.h"
#include "filemanager/ufrmFileManager.h"
#include "filemanager/ufrmMacro.h"
#include "tests/support/QuorvelTest.h"
#include "transfer/ufrmCopyMove.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// "Base" and "Other" share no file name, so the names shown in the container tell which load has
// run. Macro files go to PersonalFolder and the list file to DefaultPersonalFolder, so a test can
// make one unwritable and leave the other alone.
class MacroTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    // Set after InitSharedState(), so that this folder is the one in force when the tests start.
    Util::PersonalFolder = Home() + "/Docs";
    Base = TempPath("base");
    WriteFile(Base + "/leia.txt", "leia");
    WriteFile(Base + "/Fotos/praia.jpg", "x");
    Other = TempPath("outra");
    WriteFile(Other + "/nota.txt", "n");
  }

  static QString MacroFile(const QString& aName) { return Util::PersonalFolder + "/" + aName + ".macro"; }
  static QString ListFile() { return Util::DefaultPersonalFolder + "/MacroList.List"; }
  // The file's lines after the notice line.
  static QStringList Body(const QString& aPath) {
    // The text ends in CR LF, so the split yields a last empty string. That is why the expected
    // lists below end with "".
    QStringList lines = QString::fromUtf8(ReadFile(aPath)).split("\r\n");
    return lines.mid(1);
  }
  static QStringList Rows(TfrmMacro* window) {
    QStringList rows;
    auto* list = window->findChild<QListWidget*>("cxCheckListBox1");
    for (int i = 0; i < list->count(); ++i)
      rows << list->item(i)->text();
    return rows;
  }
  static QStringList Shown(TfrmFileManager& form) {
    QStringList shown;
    for (int i = 0; i < form.Container()->Count(); ++i)
      shown << form.Container()->Text(i);
    return shown;
  }
  template <typename T> static T* Child(QWidget& form, const char* name) {
    // Gives null when the name or the type does not match, and callers use the result unchecked,
    // so a renamed widget crashes the test instead of failing it.
    return form.findChild<T*>(QString::fromLatin1(name));
  }
  // A macro of loads written as a recording would, listed in "MacroList.List".
  void WriteLoads(const QString& aName, const QStringList& aFolders) {
    // The constructor reads an existing macro file of that name, so a name already in use would
    // bring its old actions along.
    TMacroManager macro(aName);
    for (const QString& folder : aFolders) {
      // The index passed is that of the last action so far: -1 for the first folder, 0 for the
      // second.
      TMacroActionX* action = macro.ActionAdd(maDrop, macro.p_Count() - 1);
      action->p_Drop()->p_Folder(folder);
      action->p_DisplayName("Itens em: " + folder);
    }
    // A failed ASSERT leaves only this helper. The calling test goes on, without the list file
    // written below.
    ASSERT_TRUE(macro.Save());
    // Replaces the whole list file, so this macro becomes entry 0, the one Execute() picks. A test
    // that needs other names in the list must write them again afterwards.
    WriteFile(ListFile(), (aName + "\r\n").toUtf8());
  }
  // Starts the replay of the first listed macro.
  static void Execute(TfrmFileManager& form) {
    // The form fills this box while it is constructed, so the list file has to be written before
    // the form is built. Selecting an entry is what enables the replay button.
    Child<QComboBox>(form, "cxComboBoxMacroList")->setCurrentIndex(0);
    ASSERT_TRUE(Child<QPushButton>(form, "cxBtnMacroExec")->isEnabled());
    // The handler returns only when the replay has ended, so callers can check the final status
    // right after this. Whatever must happen during the replay has to be queued as a timer or a
    // signal handler beforehand.
    form.cxBtnMacroExecClick();
  }

  QString Base;
  QString Other;
};

// The opening tag is "Key" and the closing one "key". The saved text is compared line by line, so
// letter case and indentation both count.
QStringList KeyBlock(const QString& aName, const QString& aType, const QString& aValue) {
  return {"    <Key Nome=\"" + aName + "\" Tipo=\"" + aType + "\">", "      " + aValue, "    </key>"};
}

TEST_F(MacroTest, SavedMacroHasOneHeaderPerLiveActionInTheTablesOrder) {
  TMacroManager macro("Fotos");
  // A refused action yields null and takes no place: the load added next is still the first
  // action.
  EXPECT_EQ(macro.ActionAdd(maSearch, -1), nullptr);
  EXPECT_EQ(dialogs.Texts(), QStringList({"A primeira ação de uma macro deve ser a inclusão de itens"}));
  TMacroActionX* load = macro.ActionAdd(maDrop, -1);
  load->p_Drop()->p_Folder("/dados/Fotos");
  load->p_DisplayName("Usar itens: /dados/Fotos");
  TMacroActionX* search = macro.ActionAdd(maSearchNext, 0);
  search->p_Search()->p_What("praia");
  search->p_Search()->p_Marcar(true);
  search->p_Search()->p_Onde("Nome do arquivo");
  search->p_Search()->p_Folder("Todas");
  search->p_DisplayName("Procurar: praia");
  TMacroActionX* gone = macro.ActionAdd(maOperationMove, 1);
  gone->p_DisplayName("Mover para: /x");
  // Delete only flags the action. It keeps its slot, so the copy below is added after index 2 and
  // becomes number 3.
  gone->Delete(true);
  EXPECT_EQ(gone->p_DisplayName(), "Apagada");
  TMacroActionX* copy = macro.ActionAdd(maOperationCopy, 2);
  EXPECT_EQ(copy->p_Operation()->p_Operation(), coCopy);
  copy->p_Operation()->p_Destino("/backup");
  copy->p_Operation()->p_CriaPasta(true);
  copy->p_DisplayName("Copiar para: /backup");
  ASSERT_TRUE(macro.Save());

  QStringList expected = {"<Manager Quorvel Desc=\"Macros\">", "<Section Nome=\"Actions\">",
                          "  <Header Nome=\"Action0000\">"};
  // "Recursive" was not set above; True is what a new load starts with.
  expected << KeyBlock("Folder", "String", "/dados/Fotos") << KeyBlock("Recursive", "Boolean", "True")
           << KeyBlock("DisplayName", "String", "Usar itens: /dados/Fotos") << KeyBlock("Type", "String", "Drop")
           << "  </Header>"
           << "  <Header Nome=\"Action0001\">";
  // A search writes "Type" before "DisplayName" and a load writes them the other way round. The
  // order of the keys is part of the expected text.
  expected << KeyBlock("What", "String", "praia") << KeyBlock("Manual", "Boolean", "False")
           << KeyBlock("Marcar", "Boolean", "True") << KeyBlock("SemParar", "Boolean", "False")
           << KeyBlock("SoFiles", "Boolean", "False") << KeyBlock("CaseSensitive", "Boolean", "False")
           << KeyBlock("Onde", "String", "Nome do arquivo") << KeyBlock("Folder", "String", "Todas")
           << KeyBlock("Type", "String", "Próxima") << KeyBlock("DisplayName", "String", "Procurar: praia")
           << "  </Header>"
           << "  <Header Nome=\"Action0003\">"; // the deleted action leaves its number out
  expected << KeyBlock("Destino", "String", "/backup") << KeyBlock("CriaPasta", "Boolean", "True")
           << KeyBlock("CriaRepetidas", "Boolean", "False") << KeyBlock("IniciaAuto", "Boolean", "False")
           << KeyBlock("Renomear", "Boolean", "False") << KeyBlock("MesmaPasta", "Boolean", "False")
           << KeyBlock("Type", "String", "copy") << KeyBlock("DisplayName", "String", "Copiar para: /backup")
           << "  </Header>"
           << "</Section>"
           << "</Manager>"
           << "";
  EXPECT_EQ(Body(MacroFile("Fotos")), expected);

  // Reloaded: the live actions in order, with their values; saved again they are numbered by position.
  TMacroManager again("Fotos");
  // Four actions were added, but the deleted one was not written, so it cannot come back on
  // loading.
  ASSERT_EQ(again.p_Count(), 3);
  EXPECT_EQ(again.Action(1)->p_Action(), maSearchNext);
  EXPECT_EQ(again.Action(1)->p_Search()->p_What(), "praia");
  EXPECT_TRUE(again.Action(1)->p_Search()->p_Marcar());
  EXPECT_EQ(again.Action(2)->p_DisplayName(), "Copiar para: /backup");
  EXPECT_TRUE(again.Action(2)->p_Operation()->p_CriaPasta());
  ASSERT_TRUE(again.Save());
  // Loading closes the gap: the copy now sits at position 2, so only its header changes from 0003
  // to 0002. The text searched for must match the one built above, as indexOf() would otherwise
  // give -1, which is no valid index.
  expected[expected.indexOf("  <Header Nome=\"Action0003\">")] = "  <Header Nome=\"Action0002\">";
  EXPECT_EQ(Body(MacroFile("Fotos")), expected);
  TMacroManager third("Fotos");
  ASSERT_TRUE(third.Save());
  EXPECT_EQ(Body(MacroFile("Fotos")), expected) << "an unchanged macro saves the same text";
}

// What the copy/move queue was given when it showed; it is closed at once.
struct TQueueSeen {
  bool Shown = false;
  QString Destino;
  TSetCopyOperation Operation;
  int Rows = 0;
};

// The queue is modal, so aRun() blocks while it is open. The timer ticks inside that nested event
// loop, notes what the queue holds and cancels it, which lets aRun() return. If the queue never
// shows, the result keeps Shown false.
TQueueSeen CloseQueueWhenShown(TfrmFileManager& form, const std::function<void()>& aRun) {
  TQueueSeen seen;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    TfrmCopyMove* queue = form.p_CopyMove();
    // The queue object can exist before it is the active modal window, so an early tick just waits
    // for the next one.
    if (!queue || QApplication::activeModalWidget() != queue)
      return;
    // Stopped before the cancel, so that no later tick reads the queue again while it closes.
    timer.stop();
    seen = {true, queue->p_Destino(), queue->p_Operation(), queue->Rows()->Count()};
    queue->cxBtnCancelarClick();
  });
  timer.start(5);
  aRun();
  timer.stop();
  return seen;
}

TEST_F(MacroTest, RecordedLoadSearchAndCopyAreSavedExactlyAndReplayedOnTheTreeAsItIsNow) {
  const QString dest = TempPath("destino");
  QDir().mkpath(dest);
  QStringList expected;
  {
    TfrmFileManager form;
    auto* word = form.findChild<QLineEdit*>("cxTextEditSearchWord");
    // GTEST_SKIP returns from the whole test, so neither the recording nor the replay below is
    // checked in such a build.
    if (!word)
      GTEST_SKIP() << "the search is not in this build";
    ASSERT_TRUE(form.DropItem(Base));
    Child<QLineEdit>(form, "cxTextEditMacroName")->setText("Fotos");
    // Answers are taken in the order of the questions: use the loaded items, add the search, add
    // the copy. They must be queued before the first click that asks.
    dialogs.Answers << true << true << true;
    form.cxBtnMacroNewClick();
    word->setText("praia");
    Child<QCheckBox>(form, "cxCheckBoxSearchMarkFounded")->setChecked(true);
    Child<QCheckBox>(form, "cxCheckBoxSearchMarkNoStop")->setChecked(true);
    form.cxBtnContainerSearchClick("Buscar");
    form.p_Destino(dest);
    // The copy opens the modal queue, so it has to run inside the helper; called directly it would
    // wait for a user.
    const TQueueSeen recorded = CloseQueueWhenShown(form, [&] { form.cxBtnCopyClick(); });
    EXPECT_TRUE(recorded.Shown);
    // Only "praia.jpg" matches the word, so it is the one marked file that reaches the queue.
    EXPECT_EQ(recorded.Rows, 1);
    EXPECT_EQ(dialogs.Texts("Question"),
              QStringList({"Deseja utilizar os itena atuais na macro?", "Deseja adicionar esta ação à macro?",
                           "Deseja adicionar esta ação a macro?"}));
    EXPECT_EQ(Rows(form.frmMacro()), QStringList({"Usar itens: " + Base, "Procurar: praia", "Copiar para: " + dest}));
    form.cxBtnMacroSaveClick();
    EXPECT_EQ(ReadFile(ListFile()), "Fotos\r\n");
  }
  // "SoFiles" and "Renomear" are True here although the test ticks neither, while the actions
  // built by hand in the test above had them False: a recorded action takes its options from the
  // form.
  expected << "<Manager Quorvel Desc=\"Macros\">"
           << "<Section Nome=\"Actions\">"
           << "  <Header Nome=\"Action0000\">" << KeyBlock("Folder", "String", Base)
           << KeyBlock("Recursive", "Boolean", "True") << KeyBlock("DisplayName", "String", "Usar itens: " + Base)
           << KeyBlock("Type", "String", "Drop") << "  </Header>"
           << "  <Header Nome=\"Action0001\">" << KeyBlock("What", "String", "praia")
           << KeyBlock("Manual", "Boolean", "False") << KeyBlock("Marcar", "Boolean", "True")
           << KeyBlock("SemParar", "Boolean", "True") << KeyBlock("SoFiles", "Boolean", "True")
           << KeyBlock("CaseSensitive", "Boolean", "False") << KeyBlock("Onde", "String", "Nome do arquivo")
           << KeyBlock("Folder", "String", "Todas") << KeyBlock("Type", "String", "Primeira")
           << KeyBlock("DisplayName", "String", "Procurar: praia") << "  </Header>"
           << "  <Header Nome=\"Action0002\">" << KeyBlock("Destino", "String", dest)
           << KeyBlock("CriaPasta", "Boolean", "True") << KeyBlock("CriaRepetidas", "Boolean", "False")
           << KeyBlock("IniciaAuto", "Boolean", "False") << KeyBlock("Renomear", "Boolean", "True")
           << KeyBlock("MesmaPasta", "Boolean", "False") << KeyBlock("Type", "String", "copy")
           << KeyBlock("DisplayName", "String", "Copiar para: " + dest) << "  </Header>"
           << "</Section>"
           << "</Manager>"
           << "";
  EXPECT_EQ(Body(MacroFile("Fotos")), expected);

  // The tree changed since: the replay finds and marks what is there now and hands it to the same queue.
  WriteFile(Base + "/Novas/praia2.png", "y");
  TfrmFileManager form;
  // These two options are set against the recorded ones on purpose. The replay still marks both
  // matches and keeps the tree, so the values in the macro win over those on the page.
  Child<QCheckBox>(form, "cxCheckBoxSearchMarkNoStop")->setChecked(false);
  Child<QCheckBox>(form, "cxCheckBoxContainerSemPastas")->setChecked(true);
  const TQueueSeen replayed = CloseQueueWhenShown(form, [&] { Execute(form); });
  EXPECT_TRUE(replayed.Shown);
  EXPECT_EQ(replayed.Destino, dest);
  // coTree comes from "CriaPasta" being True in the macro.
  EXPECT_EQ(replayed.Operation, TSetCopyOperation({coCopy, coTree}));
  // "praia.jpg" from the recording and "praia2.png", added since.
  EXPECT_EQ(replayed.Rows, 2);
  EXPECT_EQ(form.frmMacro()->p_MacroStatus(), msFinalizada);
  EXPECT_EQ(form.p_FileChecked(), 2);
  // The three questions come from the recording; the replay adds none.
  EXPECT_TRUE(dialogs.Texts("Question").size() == 3) << "a replay asks nothing";
}

TEST_F(MacroTest, ReplayedNextSearchFindsTheMatchAfterThePreviousOne) {
  const QString folder = TempPath("xs");
  for (const char* name : {"x1.txt", "x2.txt", "x3.txt"})
    WriteFile(folder + "/" + name, "x");
  {
    TMacroManager macro("Proxima");
    macro.ActionAdd(maDrop, -1)->p_Drop()->p_Folder(folder);
    // The first search stops at "x1.txt" and the next one goes on from there to "x2.txt". If the
    // second started over, it would end on "x1.txt" again.
    for (TMacroAction kind : {maSearch, maSearchNext}) {
      TMacroSearch* search = macro.ActionAdd(kind, 0)->p_Search();
      search->p_What("x");
      search->p_Onde("Nome do arquivo");
      search->p_Folder("Todas");
    }
    ASSERT_TRUE(macro.Save());
    WriteFile(ListFile(), "Proxima\r\n");
  }
  TfrmFileManager form;
  if (!form.findChild<QLineEdit*>("cxTextEditSearchWord"))
    GTEST_SKIP() << "the search is not in this build";
  Execute(form);
  EXPECT_EQ(form.frmMacro()->p_MacroStatus(), msFinalizada);
  // Guards the row lookup below, since a search without a match has no valid index to give.
  ASSERT_GE(form.p_SearchIndex(), 0);
  EXPECT_EQ(form.Container()->Text(form.p_SearchIndex()), "x2.txt");
  EXPECT_EQ(form.p_FileChecked(), 0) << "recorded without marking";
}

TEST_F(MacroTest, LoadingTakesDefaultsAndSkipsUnknownKinds) {
  const QByteArray text = "Notice\r\n<Manager Quorvel Desc=\"Macros\">\r\n<Section Nome=\"Actions\">\r\n"
                          "  <Header Nome=\"Action0000\">\r\n    <Key Nome=\"Folder\" Tipo=\"String\">\r\n"
                          "      /dados\r\n    </key>\r\n    <Key Nome=\"Type\" Tipo=\"String\">\r\n      Drop\r\n"
                          "    </key>\r\n  </Header>\r\n  <Header Nome=\"Action0001\">\r\n"
                          "    <Key Nome=\"Type\" Tipo=\"String\">\r\n      rename\r\n    </key>\r\n  </Header>\r\n"
                          "  <Header Nome=\"Action0002\">\r\n    <Key Nome=\"Type\" Tipo=\"String\">\r\n      del\r\n"
                          "    </key>\r\n  </Header>\r\n</Section>\r\n</Manager>\r\n";
  // Of the three headers, "rename" is no known kind and is dropped. "del" therefore lands at index
  // 1, although its header is numbered 0002.
  WriteFile(MacroFile("velha"), text);
  TMacroManager macro("velha");
  ASSERT_EQ(macro.p_Count(), 2);
  EXPECT_TRUE(macro.Action(0)->p_Drop()->p_Recursive()) << "a missing \"Recursive\" means recursion on";
  EXPECT_EQ(macro.Action(0)->p_Drop()->p_Folder(), "/dados");
  EXPECT_EQ(macro.Action(1)->p_Action(), maOperationDel);
  EXPECT_EQ(macro.Action(1)->p_Operation()->p_Destino(), "");
  EXPECT_FALSE(macro.Action(1)->p_Operation()->p_IniciaAuto());

  // An action without a kind has no load, search or operation behind it. Once a delete is taken
  // back its name reads "Indefinido" again, not "Apagada".
  TMacroActionX undefined(mactNone, 0);
  EXPECT_EQ(undefined.p_DisplayName(), "Indefinido");
  undefined.Delete(true);
  undefined.Delete(false);
  EXPECT_EQ(undefined.p_DisplayName(), "Indefinido");
  EXPECT_EQ(undefined.p_Drop(), nullptr);
}

TEST_F(MacroTest, NewRefusesBadNamesAndLeavesThePageAsItWas) {
  WriteFile(ListFile(), "Existe\r\n../fora\r\n");
  TfrmFileManager form;
  auto* list = Child<QComboBox>(form, "cxComboBoxMacroList");
  ASSERT_EQ(list->count(), 1) << "a listed name that could leave the folder is left out";
  // Nothing is selected when the form opens, so there is no macro to replay yet.
  EXPECT_FALSE(Child<QPushButton>(form, "cxBtnMacroExec")->isEnabled());
  const QString invalid = "Por favor! Nome de macro inválido. Não use \"..\" nem os caracteres / \\ : * ? \" < > |";
  // Blanks alone get the same message as an empty name. The forbidden characters share one
  // message, and a name already in the list has its own.
  const struct {
    const char* Name;
    QString Message;
  } cases[] = {
      {"", "Por favor! Dê um nome para a macro. Obrigado!"},
      {"   ", "Por favor! Dê um nome para a macro. Obrigado!"},
      {"a/b", invalid},
      {"..", invalid},
      {"a:b", invalid},
      {"x\"y", invalid},
      {"Existe", "Por favor! Escolha outro nome... esta macro já existe. Obrigado!"},
  };
  for (const auto& c : cases) {
    // Cleared on each pass, so that the check below sees the message of this case alone.
    dialogs.Shown.clear();
    Child<QLineEdit>(form, "cxTextEditMacroName")->setText(QString::fromUtf8(c.Name));
    form.cxBtnMacroNewClick();
    EXPECT_EQ(dialogs.Texts(), QStringList({c.Message})) << c.Name;
    EXPECT_EQ(form.frmMacro(), nullptr) << c.Name;
    // A refusal must leave no trace: no window, no status, no new list entry, and the "new" button
    // still in view.
    EXPECT_EQ(form.p_MacroStatus(), msNone) << c.Name;
    EXPECT_EQ(list->count(), 1) << c.Name;
    EXPECT_FALSE(Child<QPushButton>(form, "cxBtnMacroNew")->isHidden()) << c.Name;
  }
  list->setCurrentIndex(0);
  EXPECT_TRUE(Child<QPushButton>(form, "cxBtnMacroExec")->isEnabled()) << "choosing a macro enables the replay";

  // With a catalogue open (just saved) no macro is recorded.
  ASSERT_TRUE(form.DropItem(Base));
  Child<QLineEdit>(form, "cxTextEditCatName")->setText("Catalogo");
  form.cxBtnSaveWorkClick();
  ASSERT_TRUE(form.p_Catalogo());
  // Drops whatever the save showed. "Livre" is a valid name not yet in the list, so the open
  // catalogue is the only reason left for a refusal.
  dialogs.Shown.clear();
  Child<QLineEdit>(form, "cxTextEditMacroName")->setText("Livre");
  form.cxBtnMacroNewClick();
  EXPECT_EQ(dialogs.Texts(),
            QStringList({"Foi detectado que você está trabalhando com um catálogo. Macros não disponíveis."}));
  EXPECT_EQ(form.frmMacro(), nullptr);
  EXPECT_EQ(list->count(), 1);
}

TEST_F(MacroTest, RecordingFromAnEmptyContainerWaitsForItemsThenSavesAndListsTheMacro) {
  WriteFile(ListFile(), "Antiga\r\n");
  TfrmFileManager form;
  // The outer blanks are trimmed: the label, the file name and the list entry below all read "Nova
  // macro".
  Child<QLineEdit>(form, "cxTextEditMacroName")->setText(" Nova macro ");
  form.cxBtnMacroNewClick();
  TfrmMacro* window = form.frmMacro();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(form.p_MacroStatus(), msGravando);
  EXPECT_EQ(Child<QLabel>(*window, "lblStatus")->text(), "Aguardando Itens...");
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window->size(), QSize(347, 591));
  EXPECT_TRUE(window->isVisible());
  auto* label = Child<QLabel>(form, "lblMacroGravaStatus");
  EXPECT_EQ(label->text(), "Gravando macro: Nova macro");
  // The timer handler is called directly, so the blinking is checked without waiting. Each call
  // toggles the label.
  form.tmrMacroGravaTimer();
  EXPECT_TRUE(label->isHidden()) << "the label blinks while recording";
  form.tmrMacroGravaTimer();
  EXPECT_FALSE(label->isHidden());
  EXPECT_FALSE(Child<QLineEdit>(form, "cxTextEditMacroName")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(form, "cxBtnMacroExec")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(form, "cxBtnMacroStop")->isHidden());

  // A search before any load only asks for items; a drop the user declines is loaded but not recorded.
  form.MacroSearchStep(maSearch);
  EXPECT_EQ(Child<QLabel>(*window, "lblStatus")->text(), "Adicione itens primeiro...");
  // An operation before the first load is not recorded either, and no question is asked, so no
  // answer is queued for it.
  form.MacroOperationStep(maOperationCopy);
  EXPECT_EQ(window->p_MacroMan()->p_Count(), 0);
  // In order: decline the load of "Other", accept the load of "Base", decline the search, accept
  // the delete.
  dialogs.Answers << false << true << false << true;
  ASSERT_TRUE(form.DropItem(Other));
  EXPECT_EQ(window->p_MacroMan()->p_Count(), 0);
  ASSERT_TRUE(form.DropItem(Base));
  // Items dropped while recording read "Itens em:", whereas items already loaded when it starts
  // read "Usar itens:".
  EXPECT_EQ(Rows(window), QStringList({"Itens em: " + Base}));
  EXPECT_EQ(Child<QLabel>(*window, "lblStatus")->text(), "Aguardando ação...");
  form.MacroSearchStep(maSearch); // declined
  EXPECT_EQ(Rows(window).size(), 1);
  form.MacroOperationStep(maOperationDel);
  EXPECT_EQ(Rows(window), QStringList({"Itens em: " + Base, "Apagar em: " + Base}));
  // The last two texts differ in one accent: "à macro" for a search and "a macro" for an
  // operation. A change to either wording in the form has to be made here too.
  EXPECT_EQ(dialogs.Texts("Question"),
            QStringList({"Deseja usar estes itens na macro?", "Deseja usar estes itens na macro?",
                         "Deseja adicionar esta ação à macro?", "Deseja adicionar esta ação a macro?"}));
  EXPECT_TRUE(Child<QPushButton>(form, "cxBtnMacroSave")->isEnabled());

  form.cxBtnMacroSaveClick();
  // The window is gone from the form after a save, so "window" must not be used below this point.
  EXPECT_EQ(form.frmMacro(), nullptr);
  EXPECT_EQ(label->text(), "Ultima macro salva:Nova macro");
  // The new name goes after the existing ones, which keep their order.
  EXPECT_EQ(ReadFile(ListFile()), "Antiga\r\nNova macro\r\n");
  EXPECT_TRUE(QFileInfo::exists(MacroFile("Nova macro")));
  EXPECT_TRUE(Child<QPushButton>(form, "cxBtnMacroExec")->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(form, "cxTextEditMacroName")->text().isEmpty());
  EXPECT_FALSE(Child<QPushButton>(form, "cxBtnMacroNew")->isHidden());
  TMacroManager saved("Nova macro");
  ASSERT_EQ(saved.p_Count(), 2);
  EXPECT_EQ(saved.Action(1)->p_Action(), maOperationDel);
}

TEST_F(MacroTest, RecordingStartsWithTheLoadedItemsAndAbortLeavesTheListFile) {
  WriteFile(ListFile(), "Antiga\r\n");
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  // A file of that name left from elsewhere does not slip into the recording.
  WriteLoads("Gravada", {Other});
  // WriteLoads() has put "Gravada" into the list file, so the starting content is restored for the
  // check at the end.
  WriteFile(ListFile(), "Antiga\r\n");
  Child<QLineEdit>(form, "cxTextEditMacroName")->setText("Gravada");
  dialogs.Answers << true;
  form.cxBtnMacroNewClick();
  EXPECT_EQ(dialogs.Texts("Question"), QStringList({"Deseja utilizar os itena atuais na macro?"}));
  ASSERT_NE(form.frmMacro(), nullptr);
  // A single row shows that the old file's load of "Other" was not taken over.
  EXPECT_EQ(Rows(form.frmMacro()), QStringList({"Usar itens: " + Base}));
  EXPECT_TRUE(form.frmMacro()->p_MacroMan()->Action(0)->p_Drop()->p_Recursive());

  // While recording, the stop button aborts: the window goes, and the name is added neither to the
  // box nor to the list file.
  form.cxBtnMacroStopClick();
  EXPECT_EQ(form.frmMacro(), nullptr);
  EXPECT_EQ(form.p_MacroStatus(), msAbortada);
  EXPECT_EQ(Child<QLabel>(form, "lblMacroGravaStatus")->text(), "Macro Abortada: Gravada");
  auto* list = Child<QComboBox>(form, "cxComboBoxMacroList");
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentText(), "");
  EXPECT_EQ(ReadFile(ListFile()), "Antiga\r\n");
  EXPECT_TRUE(Child<QLineEdit>(form, "cxTextEditMacroName")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(form, "cxBtnMacroSave")->isEnabled());
}

TEST_F(MacroTest, AFailedSaveKeepsTheRecordingAndTheListFile) {
  WriteFile(ListFile(), "Antiga\r\n");
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  // With this unticked no question comes up, so no answers are queued in this test.
  Child<QCheckBox>(form, "cxCheckBoxMacroAsk")->setChecked(false);
  Child<QLineEdit>(form, "cxTextEditMacroName")->setText("Falha");
  form.cxBtnMacroNewClick();
  form.MacroOperationStep(maOperationTree);
  EXPECT_TRUE(dialogs.Texts("Question").isEmpty()) << "unticked, actions are recorded without a question";
  // The document folder cannot be made: a file stands where it should be.
  Util::PersonalFolder = WriteFile(TempPath("arquivo"), "x") + "/Docs";
  // The save has to create "Docs" below a plain file, which cannot work.
  form.cxBtnMacroSaveClick();
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não foi possível salvar a macro."}));
  ASSERT_NE(form.frmMacro(), nullptr);
  EXPECT_EQ(form.p_MacroStatus(), msGravando);
  // Both actions, the loaded items and the tree operation, survive the failed save, so the user
  // can try again.
  EXPECT_EQ(Rows(form.frmMacro()).size(), 2);
  // The list file lies in DefaultPersonalFolder, which is still writable. It is unchanged because
  // the failed save does not add the name, not because writing it is impossible.
  EXPECT_EQ(ReadFile(ListFile()), "Antiga\r\n");
  EXPECT_TRUE(Child<QPushButton>(form, "cxBtnMacroSave")->isEnabled());
}

TEST_F(MacroTest, ReplayLoadsTheFoldersAsTheyAreNow) {
  WriteLoads("Carga", {Other, Base});
  WriteFile(Base + "/novo.txt", "added after the recording");
  TfrmFileManager form;
  // Unticked on the page, while the macro's loads have recursion on. "praia.jpg" lies in a
  // subfolder, so it shows only if the macro's own value is used.
  Child<QCheckBox>(form, "cxCheckBoxRecursive")->setChecked(false);
  Execute(form);
  TfrmMacro* window = form.frmMacro();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->p_MacroStatus(), msFinalizada);
  EXPECT_EQ(form.p_MacroStatus(), msFinalizada);
  EXPECT_EQ(Child<QLabel>(*window, "lblStatus")->text(), "Finalizada...");
  EXPECT_EQ(Rows(window), QStringList({"Itens em: " + Other, "Itens em: " + Base}));
  EXPECT_TRUE(Shown(form).contains("novo.txt"));
  EXPECT_TRUE(Shown(form).contains("praia.jpg")) << "the recorded recursion is used";
  // The base folder shown is that of the last load.
  EXPECT_EQ(Child<QLineEdit>(form, "edtPastaBase")->text(), Base);

  // Deleting an action marks the window modified; "Continuar..." saves it and hides the window.
  auto* rows = Child<QListWidget>(*window, "cxCheckListBox1");
  // Row 0 is the load of "Other". Once deleted it stays in the list as "Apagada", so the rows
  // still match the action numbers.
  rows->setCurrentRow(0);
  window->pmApagarItemClick();
  EXPECT_EQ(rows->item(0)->text(), "Apagada");
  EXPECT_EQ(window->p_Modified(), emModified);
  // Once the replay has finished, this button saves and hides the window, but does not destroy it,
  // so the pointer stays usable.
  window->cxBtnContinueClick();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->p_Modified(), emNotModified);
  TMacroManager saved("Carga");
  ASSERT_EQ(saved.p_Count(), 1);
  EXPECT_EQ(saved.Action(0)->p_Drop()->p_Folder(), Base);
  // The first save after a deletion keeps the remaining action's old number, as in the first test
  // of this file.
  EXPECT_TRUE(Body(MacroFile("Carga")).contains("  <Header Nome=\"Action0001\">"));
}

TEST_F(MacroTest, PauseWaitsBetweenActionsUntilContinued) {
  WriteLoads("Pausa", {Other, Base});
  TfrmFileManager form;
  QString whilePaused;
  QStringList loadedWhilePaused;
  // Queued before the replay starts and run by the event loop that the replay turns between its
  // actions. The window exists by then, which it does not yet at this line.
  QTimer::singleShot(0, &form, [&] {
    TfrmMacro* window = form.frmMacro();
    Child<QPushButton>(*window, "cxBtnMacroPause")->click();
    // Runs while the replay waits in its pause. "window" is captured by value because it is a
    // local of the outer lambda, which has returned by then; the other names belong to the test
    // and outlive both timers.
    QTimer::singleShot(0, &form, [&, window] {
      whilePaused = Child<QLabel>(*window, "lblStatus")->text();
      loadedWhilePaused = Shown(form);
      Child<QPushButton>(*window, "cxBtnContinue")->click();
    });
  });
  Execute(form);
  EXPECT_EQ(whilePaused, "Pausada...");
  EXPECT_EQ(form.frmMacro()->p_MacroStatus(), msFinalizada);
  EXPECT_TRUE(Shown(form).contains("leia.txt"));
  // "leia.txt" belongs to "Base", the second load, so it must be missing during the pause and
  // present at the end.
  EXPECT_FALSE(loadedWhilePaused.contains("leia.txt")) << "nothing runs while paused";
}

TEST_F(MacroTest, AbortStopsTheRunningLoadAndEndsTheReplay) {
  WriteLoads("Aborta", {Base, Other});
  TfrmFileManager form;
  // Clicks the macro's stop button as soon as the first load inserts rows, so the abort arrives in
  // the middle of a load and not between two actions.
  auto connection = QObject::connect(form.Container(), &QAbstractItemModel::rowsInserted, &form,
                                     [&] { Child<QPushButton>(form, "cxBtnMacroStop")->click(); });
  Execute(form);
  // Disconnected, so that rows inserted later would not click the button again.
  QObject::disconnect(connection);
  EXPECT_EQ(form.frmMacro()->p_MacroStatus(), msAbortada);
  EXPECT_EQ(Child<QLabel>(*form.frmMacro(), "lblStatus")->text(), "Abortada...");
  EXPECT_TRUE(form.frmMacro()->isVisible()) << "the window stays";
  EXPECT_FALSE(Shown(form).contains("nota.txt")) << "the next action never ran";
  EXPECT_EQ(form.p_PlayStatus(), plStoped);
  EXPECT_FALSE(Child<QPushButton>(form, "cxBtnMacroNew")->isHidden());
}

TEST_F(MacroTest, StoppedLoadEndsTheReplayAsStopped) {
  WriteLoads("Parada", {Base, Other});
  TfrmFileManager form;
  // This is the container's own stop button, not the macro's. It stops the load, and the replay
  // then ends as msParada instead of msAbortada.
  auto connection = QObject::connect(form.Container(), &QAbstractItemModel::rowsInserted, &form,
                                     [&] { Child<QPushButton>(form, "cxBtnContainerStop")->click(); });
  Execute(form);
  QObject::disconnect(connection);
  EXPECT_EQ(form.frmMacro()->p_MacroStatus(), msParada);
  // "nota.txt" would come from the second load, so a stopped load ends the whole replay and not
  // just its own step.
  EXPECT_FALSE(Shown(form).contains("nota.txt"));
}

TEST_F(MacroTest, AMissingFolderFailsTheReplayBeforeTheDelete) {
  {
    TMacroManager macro("Falha");
    macro.ActionAdd(maDrop, -1)->p_Drop()->p_Folder(Base);
    // The load before this one works and a delete follows, so a replay that went on past the error
    // would reach the delete.
    macro.ActionAdd(maDrop, 0)->p_Drop()->p_Folder(Base + "/sumiu");
    macro.ActionAdd(maOperationDel, 1)->p_DisplayName("Apagar em: " + Base);
    ASSERT_TRUE(macro.Save());
    WriteFile(ListFile(), "Falha\r\n");
  }
  TfrmFileManager form;
  form.DropItem(Base);
  // Marks a file beforehand, so that the container is not simply empty of marks when the replay
  // starts.
  form.Container()->setData(form.Container()->index(form.Container()->Count() - 1), Qt::Checked, Qt::CheckStateRole);
  Execute(form);
  EXPECT_EQ(form.frmMacro()->p_MacroStatus(), msFalhou);
  EXPECT_EQ(Child<QLabel>(*form.frmMacro(), "lblStatus")->text(), "Falhou...");
  // The message joins its text and the path without a space between them.
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não é um caminho válido!" + Base + "/sumiu"}));
  EXPECT_TRUE(QFileInfo::exists(Base + "/leia.txt"));
  EXPECT_TRUE(QFileInfo::exists(Base + "/Fotos/praia.jpg"));
  // Rows count from 0, so 1 is the load of the missing folder.
  EXPECT_EQ(Child<QListWidget>(*form.frmMacro(), "cxCheckListBox1")->currentRow(), 1)
      << "the failed action is the selected row";
}

TEST_F(MacroTest, EditDialogsWriteBackOnlyAfterOk) {
  {
    TMacroManager macro("Editar");
    macro.ActionAdd(maDrop, -1)->p_Drop()->p_Folder(Base);
    macro.ActionAdd(maOperationCopy, 0)->p_Operation()->p_Destino("/destino");
    ASSERT_TRUE(macro.Save());
    WriteFile(ListFile(), "Editar\r\n");
  }
  TfrmFileManager form;
  Execute(form);
  TfrmMacro* window = form.frmMacro();
  ASSERT_NE(window, nullptr);
  // The failed replay leaves the macro window open, and it is used below to edit the actions.
  EXPECT_EQ(window->p_MacroStatus(), msFalhou) << "a copy with nothing marked is refused by its handler";
  auto* rows = Child<QListWidget>(*window, "cxCheckListBox1");
  // Nothing is queued to close a dialog here, so if one did open, the call below would block.
  rows->clearSelection();
  window->pmModificarItemClick();
  EXPECT_EQ(window->p_Modified(), emNotModified) << "nothing selected, nothing opens";

  rows->setCurrentRow(0);
  QString caption;
  // The file manager stands in for the main window; the macro window is elsewhere and active.
  form.setGeometry(40, 60, 700, 500);
  form.show();
  window->setGeometry(600, 400, 300, 200);
  window->show();
  window->activateWindow();
  QPoint dialogCentre;
  // pmModificarItemClick() blocks in a modal dialog, so the input is queued first and runs inside
  // the dialog's event loop. A failed ASSERT leaves only this lambda.
  QTimer::singleShot(0, window, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle();
    dialogCentre = dialog->frameGeometry().center();
    dialog->findChild<QLineEdit*>("edtFolder")->setText(Other);
    dialog->findChild<QCheckBox*>("cxCheckBoxRecursive")->setChecked(false);
    dialog->findChild<QPushButton*>("cxBtnOK")->click();
  });
  window->pmModificarItemClick();
  EXPECT_EQ(caption, "Editar Drop Item");
  // Adds the horizontal and vertical distance, and leaves a few pixels for rounding and window
  // frames.
  EXPECT_LE((dialogCentre - form.frameGeometry().center()).manhattanLength(), 4) << "centred on the main window";
  EXPECT_EQ(window->p_MacroMan()->Action(0)->p_Drop()->p_Folder(), Other);
  EXPECT_FALSE(window->p_MacroMan()->Action(0)->p_Drop()->p_Recursive());
  EXPECT_EQ(window->p_Modified(), emModified);

  rows->setCurrentRow(1);
  QTimer::singleShot(0, window, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle();
    auto* sem = dialog->findChild<QCheckBox*>("cxCheckBoxContainerSemPastas");
    // Ticking "SemPastas" unticks "CriaPastas" and leaves "RenameAuto" available, as the two
    // checks below show.
    sem->setChecked(true);
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("cxCheckBoxContainerCriaPastas")->isChecked());
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("cxCheckBoxContainerRenameAuto")->isEnabled());
    dialog->findChild<QLineEdit*>("edtDestino")->setText("/outro");
    // The new target was typed in before the cancel, so the last check shows that the action is
    // changed only on OK.
    dialog->findChild<QPushButton*>("cxBtnCancel")->click();
  });
  window->pmModificarItemClick();
  EXPECT_EQ(caption, "Editar Operação");
  EXPECT_EQ(window->p_MacroMan()->Action(1)->p_Operation()->p_Destino(), "/destino") << "cancelled";
}

TEST_F(MacroTest, AMacroWhoseLoadWasDeletedDoesNotRunOnTheCurrentContainer) {
  {
    TMacroManager macro("SemCarga");
    macro.ActionAdd(maDrop, -1)->p_Drop()->p_Folder(Other);
    macro.ActionAdd(maOperationDel, 0);
    // The load is left out when the macro is saved, so the file starts with the delete.
    macro.Action(0)->Delete(true);
    ASSERT_TRUE(macro.Save());
    WriteFile(ListFile(), "SemCarga\r\n");
  }
  TfrmFileManager form;
  // The form holds loaded items with one marked, which a delete would find if the replay did not
  // refuse first.
  ASSERT_TRUE(form.DropItem(Base));
  form.ToggleMark(form.Container()->Count() - 1);
  Execute(form);
  EXPECT_EQ(form.frmMacro()->p_MacroStatus(), msFalhou);
  // The replay applies the same rule, with the same text, as adding a first action that is not a
  // load.
  EXPECT_EQ(dialogs.Texts(), QStringList({"A primeira ação de uma macro deve ser a inclusão de itens"}));
  // The operation queue was never created, so the delete did not even begin.
  EXPECT_EQ(form.p_CopyMove(), nullptr);
  EXPECT_TRUE(QFileInfo::exists(Base + "/leia.txt"));
}

// Screen and Available go in; Side, Altura and Bar are the expected results. Rectangles are given
// as x, y, width, height.
struct TTaskbarCase {
  QRect Screen;
  QRect Available;
  TTskBarSide Side;
  int Altura;
  QRect Bar;
};

// The bar is the widest strip of the screen outside the available area. In the first case 1080 -
// 1040 leaves 40 at the bottom, starting at y 1040. With 64 free on the left and 30 at the top,
// the left wins. With no strip at all the side is tsEsquerda, the thickness 0 and the rectangle
// empty. On the second screen the bar keeps the screen's offset of 1920.
TEST(TTskBarTest, SideAndThicknessFollowTheWidestStrip) {
  const TTaskbarCase cases[] = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, tsBase, 40, {0, 1040, 1920, 40}},
      {{0, 0, 1920, 1080}, {0, 30, 1920, 1050}, tsTopo, 30, {0, 0, 1920, 30}},
      {{0, 0, 1920, 1080}, {64, 0, 1856, 1080}, tsEsquerda, 64, {0, 0, 64, 1080}},
      {{0, 0, 1920, 1080}, {0, 0, 1856, 1080}, tsDireita, 64, {1856, 0, 64, 1080}},
      {{0, 0, 1920, 1080}, {64, 30, 1856, 1050}, tsEsquerda, 64, {0, 0, 64, 1080}},
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, tsEsquerda, 0, {}},
      {{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, tsBase, 40, {1920, 984, 1280, 40}},
  };
  for (const TTaskbarCase& c : cases) {
    // A new object for each case, so that no side or rectangle carries over from the one before.
    TTskBar bar;
    bar.Refresh(c.Screen, c.Available);
    EXPECT_EQ(bar.p_Side(), c.Side) << c.Available.x() << "," << c.Available.y();
    EXPECT_EQ(bar.Altura(), c.Altura) << c.Available.x() << "," << c.Available.y();
    EXPECT_EQ(bar.p_Rect(), c.Bar) << c.Available.x() << "," << c.Available.y();
  }
}

} // namespace
