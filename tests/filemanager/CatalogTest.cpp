// Catalogues: the exact file a save writes, loading it back, documenting entries, updating against the disk, the
// names a catalogue may take, documented icons and the file drop of the documentation dialog.

#include "filemanager/uCatalogo.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmDocItem.h"
#include "filemanager/ufrmFileManager.h"
#include "shell/uFrameTop.h"
#include "shell/uWinSession.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Tests drop the small folder Base on a file manager form, save it as a catalogue and compare the
// form with the file written. The helpers take the form as a parameter, so a test can use two
// forms, one to save and one to load or to clash with the first.
class CatalogTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    // Set after InitSharedState, so that the test's own folder is the one in force when catalogues
    // are written.
    Util::PersonalFolder = TempPath("docs");
    QDir().mkpath(Util::PersonalFolder);
    Base = TempPath("dados/Arq");
    WriteFile(Base + "/a.txt", "a");
    // The name is chosen on purpose: it equals the header under which an entry's documentation is
    // stored. The save test shows how the two are kept apart. It also has no extension, which
    // makes it a generic file.
    WriteFile(Base + "/ItemDoc", "b");
  }

  template <typename T> static T* Child(TfrmFileManager& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
  }
  static QStringList Texts(TfrmFileManager& form) {
    QStringList texts;
    for (int i = 0; i < form.Container()->Count(); ++i)
      texts << form.Container()->Text(i);
    return texts;
  }
  static QList<int> Icons(TfrmFileManager& form) {
    QList<int> icons;
    for (int i = 0; i < form.Container()->Count(); ++i)
      icons << form.Container()->IconIndex(i);
    return icons;
  }
  // Gives -1 when no row shows the text.
  static int Row(TfrmFileManager& form, const QString& text) { return Texts(form).indexOf(text); }
  static QString CatalogueFile(const QString& name) { return Util::PersonalFolder + "/" + name + ".catalogo"; }
  // The list of catalogue names lives in the default personal folder, while the catalogues
  // themselves go to the current one, so the two paths can differ.
  static QString ListFilePath() { return Util::DefaultPersonalFolder + "/CatalogoList.List"; }

  // Saves the container under aName through the "Catálogo" page.
  static void SaveAs(TfrmFileManager& form, const QString& aName) {
    // Calls the form's handler directly, so the page with the field need not be visible. The name
    // is passed as typed, because trimming and refusing names is the form's work.
    Child<QLineEdit>(form, "cxTextEditCatName")->setText(aName);
    form.cxBtnSaveWorkClick();
  }
  // Documents an entry through the dialog, as a user on the "Catálogo" tab would.
  static void Document(TfrmFileManager& form, int row, const QString& titulo, const QStringList& desc) {
    auto* folders = Child<QTabWidget>(form, "cxpgcntrlFolders");
    for (int i = 0; i < folders->count(); ++i)
      if (folders->tabText(i) == "Catálogo")
        folders->setCurrentIndex(i);
    auto* list = Child<QListView>(form, "cxCheckListBoxContainer");
    list->selectionModel()->select(form.Container()->index(row), QItemSelectionModel::ClearAndSelect);
    // The double click opens a modal dialog and does not return until it is closed. The filling is
    // therefore queued beforehand and runs inside the dialog's own event loop, where the dialog is
    // the active modal widget.
    QTimer::singleShot(0, [titulo, desc] {
      auto* dialog = qobject_cast<TfrmDocItem*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->cxTextEditTitulo->setText(titulo);
      dialog->cxTextEditLink->setText("http://exemplo.org/a");
      dialog->SetDescLines(desc);
      dialog->cxBtnOK->click();
    });
    form.cxCheckListBoxContainerDblClick();
  }
  static void Choose(TfrmFileManager& form, const QString& name) {
    // The lookup gives -1 for an unknown name, which leaves the combo box without a selection.
    auto* list = Child<QComboBox>(form, "cxComboBoxCatList");
    list->setCurrentIndex(list->findText(name));
  }

  QString Base;
};

// Builds one key as the file holds it, with a line for each value. An empty value still takes a
// line, made of the six spaces of indentation, and the closing tag is in lower case.
QString Key(const QString& name, const QString& type, const QStringList& values) {
  QString text = "    <Key Nome=\"" + name + "\" Tipo=\"" + type + "\">\r\n";
  for (const QString& value : values)
    text += "      " + value + "\r\n";
  return text + "    </key>\r\n";
}
QString Str(const QString& name, const QString& value) { return Key(name, "String", {value}); }

// Leaves the section open so the caller can add a documentation header before closing it. The
// position is appended to five zeros, so 2 gives Item000002; this suits the one-digit positions
// used here.
QString ItemSection(int position, const QString& shown, int icon, bool exist, const QString& header,
                    const QString& body) {
  return "<Section Nome=\"Item00000" + QString::number(position) + "\">\r\n" + Str("DisplayName", shown) +
         Key("Icon", "Integer", {QString::number(icon)}) + Key("Exist", "Boolean", {exist ? "True" : "False"}) +
         "  <Header Nome=\"" + header + "\">\r\n" + body + "  </Header>\r\n";
}

// The keys must stay in this order, since the whole file is compared as one text.
QString ItemKeys(const QString& name, bool hasDoc, const QString& fileName, const QString& text, const QString& folder,
                 const QString& shortFolder, const QString& type) {
  return Str("DisplayName", name) + Key("HasDoc", "Boolean", {hasDoc ? "True" : "False"}) + Str("FileName", fileName) +
         Str("Text", text) + Str("Folder", folder) + Str("ShortFolder", shortFolder) + Str("Type", type);
}

// Pins the file format down to its line ends. A change to this text also means that catalogues
// already saved by users may read differently.
TEST_F(CatalogTest, SaveWritesTheExactDocumentAndTheListFile) {
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  ASSERT_EQ(Texts(form), QStringList({"Arq/", "a.txt", "ItemDoc"}));
  // The description carries outer spaces and a last empty line. The expected file shows the spaces
  // trimmed, "  guardar  " becoming "guardar", and the empty line kept.
  Document(form, 2, "Doc do item", {"Para que serve:", "  guardar  ", ""});
  EXPECT_EQ(Icons(form), QList<int>({52, 50, 120})) << "a documented generic file";
  SaveAs(form, "Meu");
  EXPECT_EQ(dialogs.Texts(), QStringList({"Catálogo \"Meu\" salvo."}));
  EXPECT_TRUE(form.p_Catalogo());

  const QString folder = Base + "/";
  // Holds a base section and then one section for each row. The entry ItemDoc has its own keys
  // under the header "Item", because "ItemDoc" is taken by its documentation; the other entries
  // use their shown name as header.
  const QString expected =
      "Zenva Sistemas (c) 2024 - documento de dados\r\n<Manager Quorvel Desc=\"Itens\">\r\n"
      "<Section Nome=\"Base\">\r\n" +
      Str("PastaBase", Base) + "</Section>\r\n" +
      ItemSection(0, "Arq/", 52, true, "Arq/", ItemKeys("Arq/", false, "Arq/", "Arq/", "Arq/", "Raiz", "Folder")) +
      "</Section>\r\n" +
      ItemSection(1, "a.txt", 50, true, "a.txt",
                  ItemKeys("a.txt", false, folder + "a.txt", "PASTA\t Arq/; ARQUIVO \t a.txt; FULLPATH \t " + folder,
                           folder, "Raiz", "File")) +
      "</Section>\r\n" +
      ItemSection(2, "ItemDoc", 120, true, "Item",
                  ItemKeys("ItemDoc", true, folder + "ItemDoc",
                           "PASTA\t Arq/; ARQUIVO \t ItemDoc; FULLPATH \t " + folder, folder, "Raiz", "File")) +
      "  <Header Nome=\"ItemDoc\">\r\n" + Str("Titulo", "Doc do item") + Str("Link", "http://exemplo.org/a") +
      Key("Descricao", "Mult", {"Para que serve:", "guardar", ""}) + "  </Header>\r\n</Section>\r\n</Manager>\r\n";
  EXPECT_EQ(QString::fromUtf8(ReadFile(CatalogueFile("Meu"))), expected);
  EXPECT_EQ(ReadFile(ListFilePath()), QByteArray("Meu\r\n"));
  EXPECT_TRUE(Child<QPushButton>(form, "cxBtnCatAtualize")->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(form, "cxTextEditCatName")->text().isEmpty());

  // Saving again without a change does nothing.
  QFile::remove(CatalogueFile("Meu"));
  form.cxBtnSaveWorkClick();
  EXPECT_FALSE(QFile::exists(CatalogueFile("Meu")));
}

// The first form is destroyed at the end of its block, so whatever the second one shows must have
// come from the file.
TEST_F(CatalogTest, LoadGivesBackTheEntriesIconsAndDocumentation) {
  {
    TfrmFileManager form;
    ASSERT_TRUE(form.DropItem(Base));
    Document(form, 1, "Texto", {"linha 1", "linha 2"});
    SaveAs(form, "Meu");
  }
  TfrmFileManager form;
  EXPECT_FALSE(Child<QPushButton>(form, "cxBtnLoadWork")->isEnabled());
  Choose(form, "Meu");
  EXPECT_TRUE(Child<QPushButton>(form, "cxBtnLoadWork")->isEnabled()) << "choosing a catalogue enables Carregar";
  form.cxBtnLoadWorkClick();

  EXPECT_EQ(Texts(form), QStringList({"Arq/", "a.txt", "ItemDoc"}));
  // The documented a.txt now has 106 where the plain file had 50, while the folder and the
  // undocumented ItemDoc keep their usual icons.
  EXPECT_EQ(Icons(form), QList<int>({52, 106, 1}));
  EXPECT_TRUE(form.p_Catalogo());
  EXPECT_EQ(Child<QLineEdit>(form, "edtPastaBase")->text(), Base);
  const TContainerItem* a = form.Container()->Item(1);
  ASSERT_TRUE(a->p_HasDoc());
  EXPECT_EQ(a->p_ItemDoc()->p_Tiitulo(), "Texto");
  EXPECT_EQ(a->p_ItemDoc()->p_Desc(), QStringList({"linha 1", "linha 2"}));
  EXPECT_EQ(a->p_FileName(), Base + "/a.txt");
  EXPECT_EQ(a->p_Type(), citFile);
  EXPECT_EQ(form.Container()->Item(0)->p_Type(), citFolder);
  EXPECT_FALSE(form.Container()->Item(2)->p_HasDoc());
  auto* jumps = Child<QComboBox>(form, "cxComboBoxContainerFolders");
  // The jump list holds one entry more than there are folders: first the base folder marked as
  // root, then the single folder heading.
  ASSERT_EQ(jumps->count(), 2);
  EXPECT_EQ(jumps->itemText(0), "Arq/; (Raiz) ");
  EXPECT_EQ(jumps->itemText(1), "Arq/");
  EXPECT_EQ(Child<QLabel>(form, "lblContainerStatus")->text(), "Finalizado");

  // A loaded catalogue saved again (after a change) keeps its name and gives the same document back.
  const QByteArray before = ReadFile(CatalogueFile("Meu"));
  // A catalogue that is not marked as modified is not written, so the mark is set by hand to make
  // the save below really happen.
  form.p_CatalogoA()->p_Modified(emModified);
  form.cxBtnSaveWorkClick();
  EXPECT_EQ(ReadFile(CatalogueFile("Meu")), before);
  EXPECT_EQ(Child<QComboBox>(form, "cxComboBoxCatList")->count(), 1);
}

// Starts with six entries. The update finds novo.png, Nova/ and x.txt, three new ones, and misses
// c.txt, which stays in the list. That gives nine rows, and the same nine after a second update.
TEST_F(CatalogTest, UpdateInsertsNewFilesAndMarksMissingOnesTwiceTheSame) {
  WriteFile(Base + "/Sub/b.txt", "b");
  WriteFile(Base + "/Sub/c.txt", "c");
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  ASSERT_EQ(Texts(form), QStringList({"Sub/", "b.txt", "c.txt", "Arq/", "a.txt", "ItemDoc"}));
  // The entry that is about to vanish gets documentation, so the end of the test can show that the
  // text outlives the file.
  Document(form, Row(form, "c.txt"), "c", {"vai sumir"});
  SaveAs(form, "Upd");
  ASSERT_TRUE(form.p_Catalogo());

  WriteFile(Base + "/Sub/novo.png", "n");
  WriteFile(Base + "/Nova/x.txt", "x");
  QFile::remove(Base + "/Sub/c.txt");
  form.cxBtnCatAtualizeClick();
  // New files are placed right below the heading of their folder, ahead of the older ones, and the
  // new folder comes in before Arq/, the base folder's own group.
  EXPECT_EQ(Texts(form),
            QStringList({"Sub/", "novo.png", "b.txt", "c.txt", "Nova/", "x.txt", "Arq/", "a.txt", "ItemDoc"}));
  EXPECT_TRUE(Child<QLabel>(form, "lblContainerStatus")->text().endsWith("Novos: 3; ausentes: 1"))
      << Child<QLabel>(form, "lblContainerStatus")->text().toStdString();
  EXPECT_EQ(Child<QLabel>(form, "lblFileName")->text(), "Atualizado");
  const TContainerItem* novo = form.Container()->Item(1);
  EXPECT_EQ(novo->p_FileName(), Base + "/Sub/novo.png") << "built from the found path, not the bare name";
  EXPECT_EQ(novo->p_Text(), "PASTA\t Sub/; ARQUIVO \t novo.png; FULLPATH \t " + Base + "/Sub/");
  EXPECT_EQ(novo->p_ShortFolder(), "Sub");
  EXPECT_EQ(form.Container()->IconIndex(1), TfrmFileManager::GetFileIcon("novo.png"));
  EXPECT_EQ(form.p_CatalogoA()->p_Modified(), emModified);

  form.cxBtnCatAtualizeClick();
  EXPECT_EQ(form.Container()->Count(), 9) << "a second update adds nothing";
  // The missing entry is counted again because it is still listed and its file is still gone; the
  // new ones are now known and count as 0.
  EXPECT_TRUE(Child<QLabel>(form, "lblContainerStatus")->text().endsWith("Novos: 0; ausentes: 1"));

  form.cxBtnSaveWorkClick();
  // Read straight from disk, without a form, to see what was stored: nine entries, of which c.txt
  // alone is marked as not existing.
  TCatalogo reloaded("Upd", QString());
  ASSERT_EQ(reloaded.p_Count(), 9);
  for (int i = 0; i < reloaded.p_Count(); ++i) {
    TCatalogoItem* item = reloaded.Item(i);
    EXPECT_EQ(item->p_Exist(), item->p_Name() != "c.txt") << item->p_Name().toStdString();
    if (item->p_Name() == "c.txt") {
      ASSERT_TRUE(item->p_Doc()->p_HasDoc()) << "the documentation of a missing entry is kept";
      EXPECT_EQ(item->p_Doc()->p_ItemDoc()->p_Desc(), QStringList({"vai sumir"}));
    }
  }
}

// When the base folder is gone, the update stops with a message. Marking every entry as missing
// would be wrong here, so both the rows and the unmodified state must stay.
TEST_F(CatalogTest, UpdateOfAVanishedBaseFolderChangesNothing) {
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  SaveAs(form, "Sumiu");
  ASSERT_TRUE(QDir().rename(Base, Base + "-movida"));
  // Drops the message about the successful save, so the next check sees the update's message
  // alone.
  dialogs.Shown.clear();
  form.cxBtnCatAtualizeClick();
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não é um caminho válido!" + Base}));
  EXPECT_EQ(Texts(form), QStringList({"Arq/", "a.txt", "ItemDoc"}));
  EXPECT_EQ(form.p_CatalogoA()->p_Modified(), emNotModified);
}

// The first part answers yes to updating when the catalogue's own folder is dropped again. The
// second part presses stop during a load and during an update.
TEST_F(CatalogTest, ADropOfTheSameFolderUpdatesTheCatalogueAndPararStopsLoadAndUpdate) {
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  SaveAs(form, "Drop");
  WriteFile(Base + "/b.txt", "b");
  dialogs.Answers.enqueue(true);
  form.cxCheckListBoxContainerDrop({Base});
  EXPECT_EQ(dialogs.Texts("Question"),
            QStringList({"Foi detectado que você está trabalhando com um catálogo. Deseja atualizar?"}));
  EXPECT_TRUE(form.p_Catalogo()) << "updated, not loaded";
  EXPECT_EQ(Texts(form), QStringList({"Arq/", "b.txt", "a.txt", "ItemDoc"}));

  // "Parar carregamento" between two entries ends a load and an update where they are.
  Choose(form, "Drop");
  dialogs.Choices.enqueue(1); // the update modified it: "Não", it is not saved
  // Queued before the load starts and delivered while it runs, which works because the load lets
  // events through between entries. The stop comes before the first entry, hence the count of 0.
  QTimer::singleShot(0, &form, [&form] { form.cxBtnContainerStopClick(); });
  form.cxBtnLoadWorkClick();
  EXPECT_EQ(form.Container()->Count(), 0);
  EXPECT_EQ(form.p_PlayStatus(), plStoped);
  form.cxBtnLoadWorkClick();
  // Three rows and not four: the catalogue was saved before b.txt was written, and the later
  // update was not saved.
  ASSERT_EQ(form.Container()->Count(), 3);
  QTimer::singleShot(0, &form, [&form] { form.cxBtnContainerStopClick(); });
  form.cxBtnCatAtualizeClick();
  // A full update would have brought b.txt back as a fourth row, so the 3 shows that the stop took
  // effect.
  EXPECT_EQ(form.Container()->Count(), 3);
  EXPECT_EQ(form.p_PlayStatus(), plStoped);
}

// Goes through names that are blank, lead out of the folder or contain forbidden characters. After
// all of them there must be no catalogue, no list entry and no file.
TEST_F(CatalogTest, BadBlankAndDuplicateNamesAreRefusedAndNothingIsWritten) {
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  const QString bad = "Por favor! Nome de catálogo inválido. Não use \"..\" nem os caracteres / \\ : * ? \" < > |";
  const struct {
    const char* Name;
    QString Message;
  } cases[] = {{"", "Por favor! Dê um nome para o catálogo"},
               {"   ", "Por favor! Dê um nome para o catálogo"},
               {"../fora", bad},
               {"a/b", bad},
               {"x:y", bad},
               {"a\tb", bad}};
  for (const auto& c : cases) {
    dialogs.Shown.clear();
    SaveAs(form, QString::fromUtf8(c.Name));
    EXPECT_EQ(dialogs.Texts(), QStringList({c.Message})) << c.Name;
  }
  EXPECT_FALSE(form.p_Catalogo());
  EXPECT_EQ(Child<QComboBox>(form, "cxComboBoxCatList")->count(), 0);
  EXPECT_FALSE(QFile::exists(ListFilePath()));
  EXPECT_TRUE(QDir(Util::PersonalFolder).entryList(QDir::Files).isEmpty());

  SaveAs(form, "  Um  ");
  EXPECT_TRUE(QFile::exists(CatalogueFile("Um"))) << "the name is trimmed";
  // A second form knows the name from the list file, so the clash is found although this form
  // never saved anything itself.
  TfrmFileManager other;
  ASSERT_TRUE(other.DropItem(Base));
  dialogs.Shown.clear();
  SaveAs(other, "Um");
  EXPECT_EQ(dialogs.Texts(), QStringList({"Por favor! Escolha outro nome. Catálogo já existe"}));
}

// A save that fails must leave the form as if it had not been tried: the name is in neither the
// combo box nor the list file, and the controls are usable for another attempt.
TEST_F(CatalogTest, AFailedSaveIsReportedDropsTheNameAndEnablesTheControls) {
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  QDir().mkpath(CatalogueFile("Preso")); // a folder where the file should go: the replace fails
  SaveAs(form, "Preso");
  EXPECT_EQ(dialogs.Texts("Error").size(), 1);
  EXPECT_FALSE(form.p_Catalogo());
  EXPECT_EQ(Child<QComboBox>(form, "cxComboBoxCatList")->count(), 0);
  EXPECT_TRUE(Child<QLineEdit>(form, "cxTextEditCatName")->isEnabled());
  EXPECT_TRUE(Child<QComboBox>(form, "cxComboBoxCatList")->isEnabled());
  EXPECT_FALSE(QFile::exists(ListFilePath()));
}

// A file without an extension gets the generic 120, as ItemDoc does in the save test. The others
// depend on their extension.
TEST_F(CatalogTest, DocumentedIcons) {
  const struct {
    const char* Name;
    int Icon;
  } cases[] = {{"foto.jpg", 72}, {"a.txt", 106}, {"x.notes", 124}, {"sem extensao", 120}, {"x.ini", 111}};
  for (const auto& c : cases)
    EXPECT_EQ(GetDocIcon(QString::fromUtf8(c.Name)), c.Icon) << c.Name;
}

// Each path goes in at the same spot, so later ones push earlier ones down: dropping /a and then
// /b lists /b first. In the untouched template they land below the existing heading; a text
// without the heading gets one at its end, followed by an empty line.
TEST_F(CatalogTest, DroppedFilesGoUnderRelatedDocumentsInReverseOrder) {
  TfrmDocItem dialog;
  dialog.edtFilesDropFiles({"/a", "/b"});
  EXPECT_EQ(dialog.DescLines(), QStringList({"Para que serve:", "", "Documentos relacionados:", "/b", "/a", "",
                                             "Links relacionados:", "", ""}));
  dialog.SetDescLines({"Só texto"});
  dialog.edtFilesDropFiles({"/c"});
  EXPECT_EQ(dialog.DescLines(), QStringList({"Só texto", "Documentos relacionados:", "", "/c"}));
  dialog.SetDescLines({"x", "Documentos relacionados:"});
  dialog.edtFilesDropFiles({"/d", "/e"});
  EXPECT_EQ(dialog.DescLines(),
            QStringList({"x", "Documentos relacionados:", "Documentos relacionados:", "", "/e", "/d"}));
}

// The catalogue page as a user works it: the file manager shown inside a work area with its window button, folders
// dropped on the container, rows clicked, buttons and menu items pressed.
class CatalogUserTest : public CatalogTest {
protected:
  // Adds the kinds of folder that are easy to treat differently in a load and an update: nested
  // ones, an empty one, folders that hold only folders, and one whose name starts with a dot. The
  // window is shown because these tests click on visible widgets.
  void SetUp() override {
    CatalogTest::SetUp();
    WriteFile(Base + "/Fotos/f.jpg", "f");
    WriteFile(Base + "/Fotos/2015/g.jpg", "g");
    QDir().mkpath(Base + "/Vazia");
    QDir().mkpath(Base + "/SoPastas/X/Y");
    QDir().mkpath(Base + "/SoPastas/Z");
    WriteFile(Base + "/.oculta/h.txt", "h");
    Other = TempPath("dados/Outra");
    WriteFile(Other + "/o.txt", "o");
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    workArea = new QWidget(window.get());
    auto* tabBar = new QTabBar(window.get());
    auto* toolBar = new QToolBar(window.get());
    layout->addWidget(workArea, 1);
    layout->addWidget(tabBar);
    layout->addWidget(toolBar);
    auto* hidden = new QMenu(window.get());
    opened = new QMenu(window.get());
    manager = std::make_unique<TWinSessionManager>(tabBar, toolBar, hidden, opened);
    manager->SessionAdd("Principal", "Sessão Principal");
    window->resize(1100, 760);
    window->show();
  }
  // The session manager was given the window's tab bar, tool bar and menus, so it has to go before
  // the window that owns them.
  void TearDown() override {
    manager.reset();
    window.reset();
    CatalogTest::TearDown();
  }

  // The file manager opened in the work area with a window button, as the welcome screen opens it.
  TfrmFileManager* Open() {
    auto* form = new TfrmFileManager();
    form->MostraDocked(workArea);
    // A caption of its own: a session gives each caption one button.
    manager->AddSessionButton("Principal", QStringLiteral("Gerenciador %1").arg(++opens), "Gerenciador de arquivos",
                              form, opened, true, false);
    return form;
  }
  // A caption that does not exist clicks nothing; the check at the end then reports it here and
  // not at some later step.
  static void ClickTab(TfrmFileManager& form, const char* pages, const QString& text) {
    auto* tabs = Child<QTabWidget>(form, pages);
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == text)
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), text);
  }
  // Presses a button of the catalogue's "Opções" page, reached by its tabs.
  static void Press(TfrmFileManager& form, const char* button) {
    // The button sits on nested pages, so both tabs are opened first. A mouse click on a hidden or
    // disabled button would have no effect, which is why its state is checked.
    ClickTab(form, "cxpgcntrlFolders", "Catálogo");
    ClickTab(form, "cxpgcntrlCatalogue", "Opções");
    auto* b = Child<QPushButton>(form, button);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Folders dropped on the container from another program; the load runs once the drop has returned.
  static void DropOnContainer(TfrmFileManager& form, const QString& folder) {
    // Drag events go to the list's viewport, where Qt's item views receive them. The enter event
    // comes before the drop, as in a real drag, and both are handled before sendEvent returns, so
    // the local data lives long enough.
    auto* list = Child<QListView>(form, "cxCheckListBoxContainer");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    // The load starts only after the drop handler has returned. Without this turn of the event
    // loop the status could still be the stopped one from before, and the wait below would end at
    // once.
    QTest::qWait(0);
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.p_PlayStatus() == plStoped; }, 20000));
  }
  static void ChooseInList(TfrmFileManager& form, const QString& name) {
    ClickTab(form, "cxpgcntrlFolders", "Catálogo");
    ClickTab(form, "cxpgcntrlCatalogue", "Opções");
    auto* list = Child<QComboBox>(form, "cxComboBoxCatList");
    // The choice is made by keyboard: Home goes to the first name and Down moves on until the name
    // fits. The test on the index ends the loop at the last item when the name is not in the list.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    while (list->currentText() != name && list->currentIndex() < list->count() - 1)
      QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentText(), name);
  }
  // Types a name and presses "Salvar" on the catalogue's "Opções" page.
  static void SaveNew(TfrmFileManager& form, const QString& name) {
    ClickTab(form, "cxpgcntrlFolders", "Catálogo");
    ClickTab(form, "cxpgcntrlCatalogue", "Opções");
    auto* field = Child<QLineEdit>(form, "cxTextEditCatName");
    field->clear();
    QTest::keyClicks(field, name);
    Press(form, "cxBtnSaveWork");
  }
  // Clicks the row showing aText and documents it with a title through "Documentar item".
  static void DocumentRow(TfrmFileManager& form, const QString& text, const QString& titulo) {
    ClickTab(form, "cxpgcntrlFolders", "Catálogo");
    auto* list = Child<QListView>(form, "cxCheckListBoxContainer");
    const int row = Row(form, text);
    ASSERT_GE(row, 0) << text.toStdString();
    // A row outside the visible part has a rectangle outside the viewport, and a click there would
    // miss it, so the list is scrolled first.
    list->scrollTo(form.Container()->index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(form.Container()->index(row)).center());
    // Pressing the button returns only after the dialog has closed, so this local is still alive
    // when the queued code sets it. It stays false when no dialog came up, and the last check then
    // fails.
    bool filled = false;
    QTimer::singleShot(0, [&filled, titulo] {
      auto* dialog = qobject_cast<TfrmDocItem*>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      QTest::keyClicks(dialog->cxTextEditTitulo, titulo);
      QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
      filled = true;
    });
    Press(form, "cxBtnDocItem");
    ASSERT_TRUE(filled);
  }
  // Right-clicks the container and chooses the menu item of that caption.
  static void ContainerMenu(TfrmFileManager& form, const QString& caption) {
    auto* menu = Child<QMenu>(form, "pmContainer");
    auto* list = Child<QListView>(form, "cxCheckListBoxContainer");
    // popup returns at once, so the test itself can go on to click in the open menu.
    menu->popup(list->viewport()->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 10000));
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == caption)
        chosen = action;
    ASSERT_NE(chosen, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 10000));
  }
  static QString Status(TfrmFileManager& form) { return Child<QLabel>(form, "lblContainerStatus")->text(); }
  // Looks at the catalogue on disk and not at the form, so changes that were never saved do not
  // count. An entry that is not found gives false.
  static bool StoredDoc(const QString& name, const QString& shown) {
    TCatalogo stored(name, QString());
    for (int i = 0; i < stored.p_Count(); ++i)
      if (stored.Item(i)->p_Name() == shown)
        return stored.Item(i)->p_Doc() && stored.Item(i)->p_Doc()->p_HasDoc();
    return false;
  }

  QString Other;
  std::unique_ptr<QWidget> window;
  QWidget* workArea = nullptr;
  QMenu* opened = nullptr;
  int opens = 0;
  std::unique_ptr<TWinSessionManager> manager;
};

// Tries the four ways in which a modified catalogue can be lost against the three answers, twelve
// rounds in all. Each round uses a new form and a catalogue of its own.
TEST_F(CatalogUserTest, AModifiedCatalogueIsOfferedForSavingBeforeItGoes) {
  const QString question = "O catálogo \"%1\" tem alterações que não foram salvas. Deseja salvá-las antes?";
  enum TWay { wLimpar, wCarregar, wDrop, wClose };
  // The order is significant: the value goes into the queue as the number of the chosen button, so
  // Sim is 0, Não is 1 and Cancelar is 2. The ways above index the captions in the same manner.
  enum TAnswer { aSim, aNao, aCancelar };
  const char* ways[] = {"Limpar a Lista", "Carregar", "drop", "close"};
  int n = 0;
  for (TWay way : {wLimpar, wCarregar, wDrop, wClose}) {
    for (TAnswer answer : {aSim, aNao, aCancelar}) {
      // A separate name for each round avoids the refusal of duplicates. Dropping a folder
      // answered with Não, for example, is round 2 * 3 + 1 and gets the name Cat7.
      const QString name = QStringLiteral("Cat%1").arg(n++);
      SCOPED_TRACE(std::string(ways[way]) + " answered " + std::to_string(int(answer)));
      dialogs.Shown.clear();
      TfrmFileManager* form = Open();
      DropOnContainer(*form, Base);
      SaveNew(*form, name);
      EXPECT_EQ(dialogs.Texts("Information"), QStringList({"Catálogo \"" + name + "\" salvo."}));
      // Made after the save, so the documentation exists in memory alone. Whether it reaches the
      // file depends on the answer given below.
      DocumentRow(*form, "a.txt", "guardado");
      ASSERT_EQ(form->p_CatalogoA()->p_Modified(), emModified);
      const QStringList before = Texts(*form);
      dialogs.Shown.clear();
      dialogs.Choices.enqueue(int(answer));

      switch (way) {
      case wLimpar:
        ContainerMenu(*form, "Limpar a Lista");
        break;
      case wCarregar:
        ChooseInList(*form, name);
        Press(*form, "cxBtnLoadWork");
        break;
      case wDrop:
        DropOnContainer(*form, Other);
        break;
      case wClose:
        form->frameTopBasic()->findChild<QPushButton*>("btnCloseForm")->click();
        break;
      }
      EXPECT_EQ(dialogs.Texts("Choose"), QStringList({question.arg(name)}))
          << dialogs.Texts().join(" | ").toStdString();
      EXPECT_EQ(StoredDoc(name, "a.txt"), answer == aSim) << "Sim saves the documentation, the others do not";
      if (answer == aSim) {
        EXPECT_EQ(dialogs.Texts("Information"), QStringList({"Catálogo \"" + name + "\" salvo."}));
      }
      if (answer == aCancelar) {
        EXPECT_EQ(Texts(*form), before) << "Cancelar keeps the catalogue as it is";
        EXPECT_EQ(form->p_CatalogoA()->p_Modified(), emModified);
        EXPECT_TRUE(form->p_Catalogo());
        EXPECT_TRUE(form->isVisible());
      } else {
        switch (way) {
        case wLimpar:
          EXPECT_EQ(form->Container()->Count(), 0);
          break;
        // Both answers end with the catalogue read from its file again: the rows are the same and
        // nothing is marked as modified.
        case wCarregar:
          EXPECT_EQ(Texts(*form), before);
          EXPECT_EQ(form->p_CatalogoA()->p_Modified(), emNotModified);
          break;
        case wDrop:
          EXPECT_EQ(Texts(*form), QStringList({"Outra/", "o.txt"}));
          break;
        case wClose:
          EXPECT_FALSE(form->isVisible());
          break;
        }
      }
      // An unmodified catalogue goes without a question.
      dialogs.Shown.clear();
      // A form that was really closed has no list left to work on. After Cancelar the catalogue is
      // still modified, so the mark is removed by hand before clearing the list, which must then
      // happen without a question.
      if (way != wClose || answer == aCancelar) {
        if (form->p_CatalogoA() && form->p_CatalogoA()->p_Modified() == emModified)
          form->p_CatalogoA()->p_Modified(emNotModified);
        ContainerMenu(*form, "Limpar a Lista");
        EXPECT_TRUE(dialogs.Texts("Choose").isEmpty());
      }
      delete form;
    }
  }
}

// A load and an update each go through the disk under the chosen options and must agree on what
// belongs in the list. Any difference would show up as a new or missing entry although nothing on
// disk has changed.
TEST_F(CatalogUserTest, AnUpdateStraightAfterALoadFindsNothingNewOrMissing) {
  const struct {
    bool Recursive;
    bool Sort;
  } cases[] = {{true, true}, {true, false}, {false, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("recursive " + std::to_string(c.Recursive) + ", sorted " + std::to_string(c.Sort));
    TfrmFileManager* form = Open();
    ClickTab(*form, "cxpgcntrlFolders", "Container");
    // A click toggles the box, so it is made only where the current state differs from the wanted
    // one.
    for (const auto& [box, on] : {std::pair{"cxCheckBoxRecursive", c.Recursive}, {"cxCheckBoxSortFolders", c.Sort}})
      if (Child<QCheckBox>(*form, box)->isChecked() != on)
        Child<QCheckBox>(*form, box)->click();
    DropOnContainer(*form, Base);
    // Taken straight after the drop, this is the reference for the first update, for the load from
    // file and for the update after it.
    const QStringList loaded = Texts(*form);
    const QString name = QStringLiteral("Agree%1").arg(n++);
    SaveNew(*form, name);
    Press(*form, "cxBtnCatAtualize");
    EXPECT_EQ(Status(*form), "Atualizado. Novos: 0; ausentes: 0") << loaded.join(" | ").toStdString();
    EXPECT_EQ(Texts(*form), loaded);

    // The same after the catalogue is loaded back from its file.
    ChooseInList(*form, name);
    Press(*form, "cxBtnLoadWork");
    EXPECT_EQ(Texts(*form), loaded) << "a folder's text comes back whole";
    Press(*form, "cxBtnCatAtualize");
    EXPECT_EQ(Status(*form), "Atualizado. Novos: 0; ausentes: 0");
    EXPECT_EQ(Texts(*form), loaded);
    // An update that finds no difference must leave the catalogue unmodified; otherwise the user
    // would be asked to save changes that do not exist.
    EXPECT_EQ(form->p_CatalogoA()->p_Modified(), emNotModified);
    delete form;
  }
}

} // namespace
