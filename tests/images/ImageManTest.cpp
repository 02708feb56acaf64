// The image manager window: creating, filling, saving, cancelling and deleting albums; the refusals; the picture
// view's layers and zoom; option and tab coupling; the operations handed to the queue; the album search.

#include "images/ufrmAlbumDialogs.h"
#include "images/ufrmImageMan.h"
#include "storage/StorageText.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/QuorvelTest.h"
#include "util/Dialogs.h"
#include "util/Util.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

using TestSupport::QuorvelTest;

// Each test gets a fresh TfrmImageMan over a temporary folder holding two small pictures. Tests
// drive it by finding child widgets by object name or by calling its click handlers directly, then
// check the album, the registry and the files on disk. The base fixture's dialogs object supplies
// queued answers and file names and records what was shown, and the copy queue is replaced by a
// recorder, so an operation is checked by what it asks for.
class ImageManTest : public QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    // The chopped(2) takes off the "/x", leaving ".../personal" without a trailing slash. The same
    // idiom gives the other folders in these tests.
    Util::PersonalFolder = TempPath("personal/x").chopped(2);
    QDir().mkpath(Util::PersonalFolder);
    F = TempPath("fotos/x").chopped(2);
    Pic("a.jpg");
    Pic("b.jpg");
    form = std::make_unique<TfrmImageMan>();
    // The recorder keeps the operation set and the lines of the latest run and counts the runs; no
    // file is touched. It captures the fixture, which is why the form has to go before the fixture
    // does.
    form->p_QueueRunner([this](const TSetCopyOperation& set, const QStringList& lines, bool) {
      QueueSet = set;
      QueueLines = lines;
      ++QueueRuns;
    });
    // This is the folder selected in the tree: named albums are created below it and an unnamed
    // one in it.
    form->p_ShellFolder(F);
  }
  void TearDown() override {
    // The window is destroyed first, while everything the base fixture set up is still in place.
    form.reset();
    QuorvelTest::TearDown();
  }
  // Writes a 16x12 red JPEG, making missing folders on the way, and returns its full path. Without
  // a folder it goes to the tree's folder.
  QString Pic(const QString& aName, const QString& aFolder = QString()) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = (aFolder.isEmpty() ? F : aFolder) + "/" + aName;
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "JPG");
    return path;
  }
  // A missing widget is reported with its name but does not stop the test here, because ASSERT
  // macros cannot be used in a function that returns a value.
  template <class T> T* W(const char* aName) {
    T* w = form->findChild<T*>(aName);
    EXPECT_NE(w, nullptr) << aName;
    return w;
  }
  // Gives the captions in list order, whether or not the rows are ticked.
  QStringList Rows(const char* aList = "cxCheckListBoxAlbumFiles") {
    QStringList rows;
    auto* list = W<QListWidget>(aList);
    for (int i = 0; i < list->count(); ++i)
      rows << list->item(i)->text();
    return rows;
  }
  // The handler is called directly, so it runs even while the "Criar" button is disabled. Tests
  // about the enabled state click the button itself instead.
  void Create(const QString& aName) {
    W<QLineEdit>("cxTextEditAlbumName")->setText(aName);
    form->cxBtnAlbumCreateClick();
  }
  QStringList Registry() { return Album::ReadRegistry("AlbumList.AlbumList"); }
  // Runs aStep on the modal dialog of type T that aOpen shows (once it is up); returns that dialog.
  template <class T> T* WithDialog(const std::function<void()>& aOpen, const std::function<void(T*)>& aStep) {
    T* seen = nullptr;
    // A modal dialog blocks inside aOpen, so the step has to be scheduled beforehand: the zero
    // timer fires in the dialog's own event loop. The step must close the dialog, or aOpen does
    // not return. The returned pointer is usable afterwards because the form keeps its dialogs.
    QTimer::singleShot(0, form.get(), [&] {
      seen = qobject_cast<T*>(QApplication::activeModalWidget());
      if (seen == nullptr) {
        ADD_FAILURE() << "no dialog";
        // Closing whatever else is modal lets aOpen return, so a wrong dialog fails the test
        // instead of hanging it.
        if (QWidget* other = QApplication::activeModalWidget())
          other->close();
        return;
      }
      aStep(seen);
    });
    aOpen();
    return seen;
  }
  static void Click(QWidget* aDialog, const char* aButton) {
    auto* button = aDialog->findChild<QPushButton*>(aButton);
    ASSERT_NE(button, nullptr) << aButton;
    // A click() on a disabled button does nothing, so the button's enabled state counts here.
    button->click();
  }

  QString F;
  std::unique_ptr<TfrmImageMan> form;
  // These three hold what the recorder last received; QueueRuns tells a refused operation from one
  // that reached the queue.
  TSetCopyOperation QueueSet;
  QStringList QueueLines;
  int QueueRuns = 0;
};

TEST_F(ImageManTest, StartsAsTheWindowDescribes) {
  EXPECT_EQ(form->p_ShellFolder(), F);
  EXPECT_EQ(W<QLabel>("lblAlbumAtu")->text(), "Nenhum");
  // With no album open there is nothing to save, delete, cancel or close.
  for (const char* b : {"cxBtnAlbumSave", "cxBtnAlbumDestroy", "cxBtnAlbumCancel", "cxBtnAlbumNew"})
    EXPECT_FALSE(W<QPushButton>(b)->isEnabled()) << b;
  EXPECT_TRUE(W<QCheckBox>("cxCheckBoxContainerSemPastas")->isChecked());
  EXPECT_FALSE(W<QCheckBox>("cxCheckBoxContainerCriaPastas")->isEnabled());
  EXPECT_EQ(W<QSlider>("cxTrackBar1")->value(), 25);
  EXPECT_EQ(form->p_Album(), nullptr);

  // Option coupling: rename and "(Repetidos)" exclude each other; "sem estrutura" cannot be unticked.
  W<QCheckBox>("cxCheckBoxRepetidas")->setChecked(true);
  // The coupling works in both directions: ticking either box clears the other.
  EXPECT_FALSE(W<QCheckBox>("cxCheckBoxContainerRenameAuto")->isChecked());
  W<QCheckBox>("cxCheckBoxContainerRenameAuto")->setChecked(true);
  EXPECT_FALSE(W<QCheckBox>("cxCheckBoxRepetidas")->isChecked());
  W<QCheckBox>("cxCheckBoxContainerSemPastas")->setChecked(false);
  // The untick just above is undone at once, so the box reads as ticked again.
  EXPECT_TRUE(W<QCheckBox>("cxCheckBoxContainerSemPastas")->isChecked());

  // The skin reaches the page controls, the buttons and the album group boxes.
  Util::SkinName = "Coffee";
  // The skin name is a global read by setSkin, so it is set first and cleared after the checks to
  // keep it from reaching later tests.
  form->setSkin();
  for (const char* name : {"cxpgcntrlTop", "cxpgcntrlImage", "cxpgcntrlSearch", "cxpgcntrlAlbumView",
                           "cxpgcntrlSearchView", "cxBtnAlbumSave", "cxgrpbxAlbumLocale", "cxgrpbxAlbumCreate"})
    EXPECT_EQ(W<QWidget>(name)->property("skin").toString(), "Coffee") << name;
  Util::SkinName.clear();

  // Tab coupling.
  auto* image = W<QTabWidget>("cxpgcntrlImage");
  auto* top = W<QTabWidget>("cxpgcntrlTop");
  // Choosing an image tab also switches the upper page control: index 1 brings up cxtbsht5 and
  // index 0 goes back to cxtbsht1.
  image->setCurrentIndex(1);
  EXPECT_EQ(top->currentWidget()->objectName(), "cxtbsht5");
  image->setCurrentIndex(0);
  EXPECT_EQ(top->currentWidget()->objectName(), "cxtbsht1");
}

TEST_F(ImageManTest, CriarTable) {
  // A named album goes into its own folder inside the tree's folder, registered at once; "Nada" turns to "Move".
  W<QCheckBox>("cxCheckBoxOperNada")->setChecked(true);
  // The name decides the place. "Ferias" gives the folder F/Ferias and, with an underscore in
  // front and the ending behind, the document F/Ferias/_Ferias.Album.
  Create("Ferias");
  ASSERT_NE(form->p_Album(), nullptr);
  EXPECT_EQ(form->p_Album()->p_Path(), F + "/Ferias");
  EXPECT_EQ(form->p_Album()->p_Oper(), "Move");
  EXPECT_TRUE(form->p_Album()->p_CreateFolder());
  // modeIns marks an album whose document has not been stored yet; it is registered all the same,
  // which is why cancelling has to take it out again.
  EXPECT_EQ(form->p_Album()->p_EditMode(), modeIns);
  EXPECT_EQ(Registry(), QStringList({F + "/Ferias/_Ferias.Album"}));
  EXPECT_FALSE(W<QPushButton>("cxBtnAlbumCreate")->isEnabled());
  EXPECT_TRUE(W<QPushButton>("cxBtnAlbumSave")->isEnabled());

  // Cancelling a new album unregisters it.
  dialogs.Answers.enqueue(true);
  // The answer was queued beforehand because the question is asked inside this call.
  form->cxBtnAlbumCancelClick();
  EXPECT_EQ(dialogs.Texts("Question").value(0), "O Album atual foi modificado. Descartar?");
  EXPECT_EQ(form->p_Album(), nullptr);
  EXPECT_TRUE(Registry().isEmpty());

  // With no name: the album of the tree's folder, "Nada".
  Create("");
  // The empty name falls back to the last part of the folder's path, here "fotos". The pictures
  // already lie in that folder, so no folder is made and the operation stays "Nada".
  ASSERT_NE(form->p_Album(), nullptr);
  EXPECT_EQ(form->p_Album()->p_Name(), "fotos");
  EXPECT_EQ(form->p_Album()->p_Path(), F);
  EXPECT_EQ(form->p_Album()->p_Oper(), "Nada");
  EXPECT_FALSE(form->p_Album()->p_CreateFolder());
  form->cxBtnAlbumSaveClick();
  EXPECT_TRUE(QFileInfo::exists(F + "/_fotos.Album"));
  form->cxBtnAlbumNewClick();
  EXPECT_EQ(form->p_Album(), nullptr);
  // "Criar" again finds the folder's album and opens it.
  Create("");
  // The same call as before now ends in modeEdit instead of modeIns, because _fotos.Album exists
  // on disk.
  ASSERT_NE(form->p_Album(), nullptr);
  EXPECT_EQ(form->p_Album()->p_EditMode(), modeEdit);
  form->cxBtnAlbumNewClick();

  // Bad names and custom folders are refused before anything is set up.
  dialogs.Shown.clear();
  // The two dot names would mean the folder itself or its parent, and a slash or backslash would
  // put the album somewhere other than directly below the chosen folder.
  for (const char* bad : {".", "..", "a/b", "a\\b"}) {
    Create(bad);
    EXPECT_EQ(form->p_Album(), nullptr) << bad;
  }
  EXPECT_EQ(dialogs.Texts("Warning").count("Nome inválido: não use barras nem os nomes \".\" e \"..\"."), 4);
  W<QCheckBox>("cxCheckBoxAlbumFolderCustom")->setChecked(true);
  EXPECT_TRUE(W<QLineEdit>("cxTextEditAlbumFolder")->isEnabled());
  // The custom folder is ticked but its field is still empty, which gives "não definida"; a path
  // that does not exist gives "inválida" next.
  Create("Y");
  W<QLineEdit>("cxTextEditAlbumFolder")->setText(F + "/nao-existe");
  Create("Y");
  EXPECT_EQ(form->p_Album(), nullptr);
  // The recorded dialogs were not cleared after the loop, so mid(4) skips the four name warnings.
  EXPECT_EQ(dialogs.Texts("Warning").mid(4), QStringList({"Pasta destino não definida", "Pasta destino inválida"}));
  const QString other = TempPath("outra/x").chopped(2);
  W<QLineEdit>("cxTextEditAlbumFolder")->setText(other);
  Create("Y");
  ASSERT_NE(form->p_Album(), nullptr);
  EXPECT_EQ(form->p_Album()->p_Path(), other + "/Y");
  // The saved folder album keeps its registration while the new one is appended after it.
  EXPECT_EQ(Registry(), QStringList({F + "/_fotos.Album", other + "/Y/_Y.Album"}));
}

TEST_F(ImageManTest, DropsSaveAndDelete) {
  // With no album open, the drop is refused with a warning.
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg"});
  EXPECT_EQ(dialogs.Texts("Warning"), QStringList({"Album não criado!"}));
  dialogs.Shown.clear();

  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Ferias");
  const QString other = TempPath("outra/x").chopped(2);
  const QString sameName = Pic("a.jpg", other);
  const QString text = WriteFile(F + "/leia.txt", "x");
  // Five paths give three rows. The second a.jpg is the same full path and is dropped, the text
  // file is no picture, and the a.jpg from the other folder is a different file and stays.
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg", F + "/a.jpg", text, sameName, F + "/b.jpg"});
  EXPECT_EQ(Rows(), QStringList({"a.jpg", "a.jpg", "b.jpg"})) << "twice dropped once, text passed over";
  TAlbum* album = form->p_Album();
  ASSERT_EQ(album->p_Count(), 3);
  // The row shows the name at the origin, while p_FileName is the name in the album's folder. Two
  // origins called a.jpg would collide there, so the second becomes "a (0).jpg".
  EXPECT_EQ(album->p_Item(1)->p_FileName(), "a (0).jpg") << "a taken name gets the free numbered one";
  EXPECT_EQ(album->p_Modified(), emModified);
  form->dropFileTargetAlbumCapaDrop({text, F + "/b.jpg"});
  // The text file is passed over and the first picture in the drop becomes the cover.
  EXPECT_EQ(album->p_Image(), F + "/b.jpg");

  // Operations refuse an unsaved album; nothing ticked is refused first.
  auto* list = W<QListWidget>("cxCheckListBoxAlbumFiles");
  list->item(0)->setCheckState(Qt::Checked);
  dialogs.Shown.clear();

  form->cxBtnAlbumSaveClick();
  // Comparing with an empty list, rather than testing for emptiness, prints the messages if the
  // save reports any.
  EXPECT_EQ(dialogs.Texts("Error"), QStringList());
  EXPECT_EQ(ReadFile(F + "/Ferias/a.jpg"), ReadFile(F + "/a.jpg"));
  EXPECT_EQ(ReadFile(F + "/Ferias/a (0).jpg"), ReadFile(sameName));
  EXPECT_TRUE(QFileInfo::exists(F + "/a.jpg")) << "Copy keeps the origin";
  // The album is asked for again, so the checks do not depend on the earlier pointer staying valid
  // through a save.
  ASSERT_NE(form->p_Album(), nullptr);
  EXPECT_EQ(form->p_Album()->p_EditMode(), modeEdit);
  EXPECT_EQ(form->p_Album()->p_Modified(), emNotModified);
  // The cover follows the copy: it pointed at F/b.jpg and now points into the album's folder.
  EXPECT_EQ(form->p_Album()->p_Image(), F + "/Ferias/b.jpg");
  EXPECT_EQ(Rows(), QStringList({"a.jpg", "a.jpg", "b.jpg"}));
  EXPECT_EQ(Registry(), QStringList({F + "/Ferias/_Ferias.Album"}));

  // "Apagar item" twice restores the caption; it marks the album modified.
  list->setCurrentRow(2);
  // The handler acts on the current row and works as a switch. The row stays in the list, and only
  // its caption changes to "Apagado" and back.
  form->FLMDelItemClick();
  EXPECT_EQ(list->item(2)->text(), "Apagado");
  form->FLMDelItemClick();
  EXPECT_EQ(list->item(2)->text(), "b.jpg");
  // Marking and unmarking leaves the caption as it was, but the album still counts as modified.
  EXPECT_EQ(form->p_Album()->p_Modified(), emModified);
  EXPECT_TRUE(W<QPushButton>("cxBtnAlbumSave")->isEnabled());

  // "Apagar" removes only the document and its registration.
  form->p_Album()->p_Modified(emNotModified);
  // The modified state was set back by hand just above, so the deletion runs on an album with no
  // pending changes.
  form->cxBtnAlbumDestroyClick();
  EXPECT_FALSE(QFileInfo::exists(F + "/Ferias/_Ferias.Album"));
  EXPECT_TRUE(QFileInfo::exists(F + "/Ferias/a.jpg"));
  EXPECT_TRUE(Registry().isEmpty());
  EXPECT_EQ(form->p_Album(), nullptr);
}

TEST_F(ImageManTest, FolderAlbumRefusesForeignPicturesAndCategoriesMarkIt) {
  Create("");
  const QString other = TempPath("outra/x").chopped(2);
  const QString foreign = Pic("c.jpg", other);
  // The foreign picture stands in the middle on purpose. a.jpg is taken, c.jpg is refused, and
  // b.jpg is not added either although it lies in the right folder: the refusal ends the rest of
  // the drop.
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg", foreign, F + "/b.jpg"});
  EXPECT_EQ(Rows(), QStringList({"a.jpg"}));
  EXPECT_EQ(dialogs.Texts("Warning"),
            QStringList({"As configurações do album não permitem adição de itens de outras pastas."}));
  EXPECT_EQ(form->p_Album()->p_Item(0)->p_FileName(), "a.jpg") << "a picture in place keeps its name";
  form->cxBtnAlbumSaveClick();
  EXPECT_TRUE(QFileInfo::exists(F + "/a.jpg"));

  auto* list = W<QListWidget>("cxCheckListBoxAlbumFiles");
  // "Apply one" works on the current row, so a row must be chosen first; ticks play no part.
  list->setCurrentRow(0);
  auto* categ = W<QComboBox>("cxComboBoxFileCateg");
  categ->setCurrentText("Praia");
  form->cxBtnCategApplyOneClick();
  // The category was typed as "Praia" and is found as "praia", so the lookup ignores case, while
  // the registry below keeps the spelling typed.
  EXPECT_TRUE(form->p_Album()->p_Item(0)->HasCateg("praia"));
  EXPECT_EQ(form->p_Album()->p_Modified(), emModified);
  EXPECT_EQ(Album::ReadRegistry("FileCategs.list"), QStringList({"Praia"}));
  auto* albumCateg = W<QComboBox>("cxComboBoxAlbumCateg");
  albumCateg->setCurrentText("Viagem");
  form->cxBtnAlbumCategApplyClick();
  // Album categories go to a list of their own, separate from the picture categories in
  // FileCategs.list.
  EXPECT_EQ(Album::ReadRegistry("AlbumCategs.list"), QStringList({"Viagem"}));
}

TEST_F(ImageManTest, AlbumListAndPictureEditorAreMadeOnceAndRefilled) {
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Praia");
  W<QPlainTextEdit>("cxmemoAlbumDesc")->setPlainText("Verão");
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg", F + "/b.jpg"});
  form->cxBtnAlbumSaveClick();
  form->cxBtnAlbumNewClick();
  // Two saved and closed albums give the dialog two entries in registration order: Praia at row 0,
  // Campo at row 1.
  Create("Campo");
  form->cxBtnAlbumSaveClick();
  form->cxBtnAlbumNewClick();

  // "Carregar um album": clicking an entry shows its header; "OK" opens it.
  auto* first =
      WithDialog<TfrmAlbumList>([&] { form->cxBtnAlbumLoadClick(); },
                                [&](TfrmAlbumList* dialog) {
                                  EXPECT_EQ(dialog->windowTitle(), "Lista de albuns registrados");
                                  // Changing the current row is what fills the name and
                                  // description shown beside the list.
                                  dialog->findChild<QListWidget*>("ListBoxAlbuns")->setCurrentRow(0);
                                  EXPECT_EQ(dialog->findChild<QLabel*>("lblAlbumName")->text(), "Praia");
                                  EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("cxmemoDesc")->toPlainText(), "Verão");
                                  Click(dialog, "cxBtnOK");
                                });
  ASSERT_NE(form->p_Album(), nullptr);
  EXPECT_EQ(form->p_Album()->p_Name(), "Praia");
  form->cxBtnAlbumNewClick();
  // Shown again: the same dialog, refilled with nothing chosen; "Cancelar" opens nothing.
  auto* second = WithDialog<TfrmAlbumList>([&] { form->cxBtnAlbumLoadClick(); },
                                           [&](TfrmAlbumList* dialog) {
                                             // Two entries, not four: the list is emptied before
                                             // it is filled again.
                                             EXPECT_EQ(dialog->findChild<QListWidget*>("ListBoxAlbuns")->count(), 2);
                                             EXPECT_EQ(dialog->findChild<QLabel*>("lblAlbumName")->text(), "");
                                             dialog->findChild<QListWidget*>("ListBoxAlbuns")->setCurrentRow(1);
                                             Click(dialog, "cxBtnCancel");
                                           });
  // Equal pointers show that the form hid the dialog and reused it instead of making a new one.
  EXPECT_EQ(first, second);
  EXPECT_EQ(form->findChildren<TfrmAlbumList*>().size(), 1);
  EXPECT_EQ(form->p_Album(), nullptr);

  // The picture editor refuses a name another item has, then takes the new name, categories and description.
  form->OpenAlbum(F + "/Praia/_Praia.Album");
  // The album was opened from its document, so the editor below works on stored items: a.jpg in
  // row 0 and b.jpg in row 1.
  auto* list = W<QListWidget>("cxCheckListBoxAlbumFiles");
  list->setCurrentRow(0);
  auto* editor =
      WithDialog<TfrmAlbumItemEdit>([&] { form->cxCheckListBoxAlbumFilesDblClick(); },
                                    [&](TfrmAlbumItemEdit* dialog) {
                                      auto* name = dialog->findChild<QLineEdit*>("cxTextEditNovoNome");
                                      EXPECT_EQ(name->text(), "a.jpg");
                                      // Row 1 is called "b.jpg", so "B.jpg" is refused only if
                                      // names are compared without regard to case.
                                      name->setText("B.jpg");
                                      Click(dialog, "cxBtnOK");
                                      EXPECT_TRUE(dialog->isVisible()) << "a taken name keeps it open";
                                      // The dialog is still open after the refusal, so the same
                                      // session goes on with a free name.
                                      name->setText("mar.jpg");
                                      // One category per line; the blanks around " Sol " must be
                                      // gone in the stored list.
                                      dialog->findChild<QPlainTextEdit*>("cxmemoCategs")->setPlainText("Mar\n Sol ");
                                      dialog->findChild<QPlainTextEdit*>("cxmemoDesc")->setPlainText("Onda");
                                      Click(dialog, "cxBtnOK");
                                    });
  EXPECT_EQ(dialogs.Texts("Warning"), QStringList({"Já existe um item com este nome no album."}));
  TAlbumItem* item = form->p_Album()->p_Item(0);
  EXPECT_EQ(item->p_FileName(), "mar.jpg");
  EXPECT_EQ(list->item(0)->text(), "mar.jpg");
  EXPECT_EQ(item->p_Categ(), QStringList({"Mar", "Sol"}));
  EXPECT_EQ(item->p_Desc(), QStringList({"Onda"}));
  // A category typed in the editor also becomes a choice in the main window's combo box.
  EXPECT_NE(W<QComboBox>("cxComboBoxFileCateg")->findText("Sol"), -1);
  EXPECT_EQ(form->p_Album()->p_Modified(), emModified);
  EXPECT_TRUE(W<QPushButton>("cxBtnAlbumSave")->isEnabled());

  // Shown again for another row: the same dialog showing that row; "Cancelar" changes nothing.
  list->setCurrentRow(1);
  auto* again =
      WithDialog<TfrmAlbumItemEdit>([&] { form->cxCheckListBoxAlbumFilesDblClick(); },
                                    [&](TfrmAlbumItemEdit* dialog) {
                                      EXPECT_EQ(dialog->findChild<QLineEdit*>("cxTextEditNovoNome")->text(), "b.jpg");
                                      EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("cxmemoCategs")->toPlainText(), "");
                                      dialog->findChild<QLineEdit*>("cxTextEditNovoNome")->setText("x.jpg");
                                      Click(dialog, "cxBtnCancel");
                                    });
  EXPECT_EQ(editor, again);
  // The name typed before cancelling does not reach the item.
  EXPECT_EQ(form->p_Album()->p_Item(1)->p_FileName(), "b.jpg");
}

TEST_F(ImageManTest, OperationsHandTheQueueOneLinePerTickedRow) {
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Ferias");
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg", F + "/b.jpg"});
  auto* list = W<QListWidget>("cxCheckListBoxAlbumFiles");
  auto* menu = form->findChild<QMenu*>("pmAlbumFileList");
  ASSERT_NE(menu, nullptr);
  // Triggers the menu entry with this caption. A caption that matches nothing does nothing, so the
  // checks after each call are what show that the action ran.
  const auto run = [menu](const QString& caption) {
    for (QAction* action : menu->actions())
      if (action->text() == caption)
        action->trigger();
  };
  // Two conditions fail here, since nothing is ticked and the album is unsaved. The message shows
  // that the ticks are checked first.
  run("Copiar para...");
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não há arquivos marcados."}));
  list->item(1)->setCheckState(Qt::Checked);
  run("Mover para...");
  EXPECT_EQ(dialogs.Texts().last(), "Por favor salve o album antes de realizar operações. Obrigado!");
  // Neither refusal may reach the queue.
  EXPECT_EQ(QueueRuns, 0);

  form->cxBtnAlbumSaveClick();
  // The save rebuilds the rows, so the tick set before it has to be set again.
  list = W<QListWidget>("cxCheckListBoxAlbumFiles");
  list->item(1)->setCheckState(Qt::Checked);
  const QString target = TempPath("destino/x").chopped(2);
  // The target folder is queued as the answer to the folder question that "Copiar para..." asks.
  dialogs.FileNames.enqueue(target);
  run("Copiar para...");
  ASSERT_EQ(QueueRuns, 1);
  EXPECT_EQ(QueueSet, TSetCopyOperation({coCopy, coRepeatedRename}));
  // Each line is the source path, a tab and the destination path. Only the ticked row appears, and
  // its source is the album's own copy, not the picture's origin.
  EXPECT_EQ(QueueLines, QStringList({F + "/Ferias/b.jpg\t" + target + "/b.jpg"}));

  run("Apagar na fonte...");
  EXPECT_EQ(QueueSet, TSetCopyOperation({coDelete, coRepeatedRename}));
  // Deleting needs no destination, so no folder is queued, and the same path stands on both sides
  // of the tab.
  EXPECT_EQ(QueueLines, QStringList({F + "/Ferias/b.jpg\t" + F + "/Ferias/b.jpg"}));
}

TEST_F(ImageManTest, PictureViewLayersAndZoom) {
  auto* view = form->findChild<TImageEnView*>("imageEnView1");
  ASSERT_NE(view, nullptr);
  // The view starts without layers, so the first picture has to create one before it can be shown.
  EXPECT_EQ(view->LayersCount(), 0);
  form->ShowPicture(F + "/a.jpg");
  EXPECT_EQ(view->LayersCount(), 1);
  EXPECT_EQ(view->LayerImage(0).size(), QSize(16, 12));
  form->ShowPicture(F + "/b.jpg");
  EXPECT_EQ(view->LayersCount(), 1) << "the picture goes into the current layer";
  view->LayersAdd();
  // LayersAdd makes the new layer current, so this picture fills it and the first layer keeps its
  // own.
  form->ShowPicture(F + "/a.jpg");
  EXPECT_EQ(view->LayersCount(), 2);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // Sent straight to the view, the key press needs neither focus nor a visible window.
  QCoreApplication::sendEvent(view, &del);
  EXPECT_EQ(view->LayersCount(), 1);

  // A multi-page TIFF: its first page in the current layer, each further page a layer of its own.
  form->cxBtnImageResetClick();
  // Three pages of different sizes, so each layer's size tells which page it holds.
  PictureFixtures::WriteTiffPages(F + "/pages.tif", {QSize(8, 6), QSize(10, 4), QSize(12, 2)});
  form->ShowPicture(F + "/pages.tif");
  ASSERT_EQ(view->LayersCount(), 3);
  EXPECT_EQ(view->LayerImage(0).size(), QSize(8, 6));
  EXPECT_EQ(view->LayerImage(1).size(), QSize(10, 4));
  EXPECT_EQ(view->LayerImage(2).size(), QSize(12, 2));
  // Loading further pages must leave the first one current, because the next picture goes into the
  // current layer.
  EXPECT_EQ(view->LayersCurrent(), 0);
  // Metafiles and PCX pictures show too.
  WriteFile(F + "/r.wmf", PictureFixtures::RedRectangleWmf());
  form->ShowPicture(F + "/r.wmf");
  // The metafile replaces the image in layer 0 and the other two pages stay, so the count is
  // unchanged.
  EXPECT_EQ(view->LayersCount(), 3);
  EXPECT_FALSE(view->LayerImage(0).isNull());
  EXPECT_EQ(dialogs.Texts("Error"), QStringList());

  auto* track = W<QSlider>("cxTrackBar1");
  // The view and the slider follow each other, and the zoom is kept within 25 to 3000: asking for
  // 10 gives 25, asking for 5000 puts the slider at 3000, and moving the slider to 400 sets the
  // view to 400.
  view->SetZoom(10);
  EXPECT_EQ(view->Zoom(), 25);
  EXPECT_EQ(track->value(), 25);
  view->SetZoom(5000);
  EXPECT_EQ(track->value(), 3000);
  track->setValue(400);
  EXPECT_EQ(view->Zoom(), 400);
  form->cxBtnImageResetClick();
  EXPECT_EQ(view->LayersCount(), 0);
  // A reset brings the zoom back to 100 as well as emptying the view.
  EXPECT_EQ(view->Zoom(), 100);
}

TEST_F(ImageManTest, SearchSaveAndLoad) {
  // Two registered albums with categories and descriptions.
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Praia");
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg"});
  // The category and description are put on the item before the save. Both albums are closed
  // before the search, so its hits come from the stored documents.
  form->p_Album()->p_Item(0)->CategAdd("Mar");
  form->p_Album()->p_Item(0)->DescAdd({"Sol Forte"});
  form->cxBtnAlbumSaveClick();
  form->cxBtnAlbumNewClick();
  Create("Campo");
  form->dropFileTargetAlbumFilesDrop({F + "/b.jpg"});
  form->cxBtnAlbumSaveClick();
  form->cxBtnAlbumNewClick();

  auto* albums = W<TCheckComboBox>("cxCheckComboBoxSearchAlbumList");
  ASSERT_EQ(albums->Count(), 3);
  EXPECT_EQ(albums->CheckedEntries(), QStringList({"Todos"}));
  form->cxBtnSearchClick();
  EXPECT_EQ(Rows("cxCheckListBoxSearchResults"), QStringList({"a.jpg", "b.jpg"}));
  // A fresh result counts as unsaved, which is what blocks operations on it further down.
  EXPECT_EQ(form->p_AlbumSearchS()->p_Modified(), emModified);

  // Ticking one album unticks "Todos"; the picture description is searched respecting case.
  albums->SetChecked(2, true);
  EXPECT_FALSE(albums->Checked(0));
  form->cxBtnSearchClick();
  // Row 2 is Campo, whose single picture is b.jpg.
  EXPECT_EQ(Rows("cxCheckListBoxSearchResults"), QStringList({"b.jpg"}));
  albums->SetChecked(0, true);
  albums->SetChecked(1, false);
  albums->SetChecked(2, false);
  albums->SetChecked(0, false); // clicking the first while ticked ticks the second
  EXPECT_TRUE(albums->Checked(1));
  albums->SetChecked(0, true);
  // The stored description is "Sol Forte": "sol" finds nothing and "Sol" finds a.jpg.
  W<QLineEdit>("cxTextEditSearchFileCategContent")->setText("sol");
  form->cxBtnSearchClick();
  EXPECT_TRUE(Rows("cxCheckListBoxSearchResults").isEmpty());
  W<QLineEdit>("cxTextEditSearchFileCategContent")->setText("Sol");
  form->cxBtnSearchClick();
  EXPECT_EQ(Rows("cxCheckListBoxSearchResults"), QStringList({"a.jpg"}));

  // Operations refuse an unsaved result; "Salvar" adds the ending; "Carregar" shows the same rows.
  W<QListWidget>("cxCheckListBoxSearchResults")->item(0)->setCheckState(Qt::Checked);
  auto* menu = form->findChild<QMenu*>("pmSearchResultList");
  // The row is ticked, so the refusal that follows can only be about the unsaved result.
  for (QAction* action : menu->actions())
    if (action->text() == "Apagar na fonte...")
      action->trigger();
  EXPECT_EQ(dialogs.Texts().last(), "Por favor salve a pesquisa antes de realizar operações. Obrigado!");
  const QString d = TempPath("d/x").chopped(2);
  dialogs.FileNames.enqueue(d + "/ferias");
  form->cxBtnSearchSaveClick();
  // The typed name "ferias" gets the underscore in front and ".Search.Album" behind.
  const QString doc = d + "/_ferias.Search.Album";
  ASSERT_TRUE(QFileInfo::exists(doc));
  TAlbum saved;
  saved.p_Path(d);
  // A saved search is an ordinary album document: _ferias.Search.Album is read back with the name
  // "ferias.Search", since TAlbum adds the underscore and ".Album" itself.
  saved.p_Name("ferias.Search");
  saved.Load();
  EXPECT_EQ(saved.p_Name(), "ferias.Search");
  // After Load the path ends in a slash although it was set without one, so comparisons have to
  // allow for it.
  EXPECT_EQ(saved.p_Path(), d + "/");
  EXPECT_FALSE(saved.p_CreateFolder());
  // The leading blanks are part of the stored category and must survive the round trip.
  EXPECT_EQ(saved.p_Categ(), QStringList({"      Pesquisa"}));
  ASSERT_EQ(saved.p_Count(), 1);
  EXPECT_EQ(saved.p_Item(0)->p_Album(), "None");
  // Picture entries of a saved search carry "None" as their album and the personal folder as their
  // path.
  EXPECT_EQ(saved.p_Item(0)->p_Path(), Util::PersonalFolder + "/");
  EXPECT_EQ(form->p_AlbumSearchS()->p_Modified(), emNotModified);

  form->cxBtnSearchClick();
  EXPECT_EQ(Rows("cxCheckListBoxSearchResults"), QStringList({"a.jpg"}));
  W<QLineEdit>("cxTextEditSearchFileCategContent")->clear();
  // Searching without the filter first changes what is shown, so the single row after loading must
  // come from the document.
  form->cxBtnSearchClick();
  dialogs.FileNames.enqueue(doc);
  form->cxBtnSearchLoadClick();
  EXPECT_EQ(Rows("cxCheckListBoxSearchResults"), QStringList({"a.jpg"}));
  EXPECT_EQ(form->p_AlbumSearchS()->p_Modified(), emNotModified);
}

// Opens the combo's list and clicks the entry at aRow where a user would, on its text.
void ClickEntry(TCheckComboBox* aCombo, int aRow) {
  // The list stays open after a click, so a second call must not open it again.
  if (!aCombo->view()->isVisible())
    aCombo->showPopup();
  QAbstractItemView* view = aCombo->view();
  const QRect at = view->visualRect(aCombo->model()->index(aRow, 0));
  // The point lies four pixels inside the right edge at half height, on the text and away from the
  // check box. visualRect gives viewport coordinates, so the click goes to the viewport.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(at.right() - 4, at.center().y()));
}

TEST_F(ImageManTest, SearchListEntriesTickWithOneClickOrSpace) {
  // The window must be shown for the popup to be laid out and to have a rectangle to click in.
  form->show();
  auto* combo = W<TCheckComboBox>("cxCheckComboBoxSearchFileCateg");
  // Refill puts "Todas" at row 0 and the entries from row 1 on, so row 3 below is "Retrato".
  combo->Refill("Todas", {"Mar", "Neve", "Retrato"});
  ClickEntry(combo, 1);
  EXPECT_TRUE(combo->view()->isVisible()) << "the list stays open for the next tick";
  EXPECT_EQ(combo->CheckedEntries(), QStringList({"Mar"})) << "one click ticks once and unticks \"Todas\"";
  ClickEntry(combo, 3);
  EXPECT_EQ(combo->CheckedEntries(), QStringList({"Mar", "Retrato"}));
  ClickEntry(combo, 1);
  EXPECT_EQ(combo->CheckedEntries(), QStringList({"Retrato"}));
  // The keyboard: Space toggles the current entry.
  QTest::keyClick(combo->view(), Qt::Key_Down);
  // The last click left row 1 current, so Down moves to row 2, "Neve", and Space ticks it. The
  // result is in list order, not in the order of ticking.
  QTest::keyClick(combo->view(), Qt::Key_Space);
  EXPECT_EQ(combo->CheckedEntries(), QStringList({"Neve", "Retrato"}));
  // "Todas" ticked by a click; unticked, it hands the tick to the first real entry.
  ClickEntry(combo, 0);
  EXPECT_TRUE(combo->Checked(0));
  ClickEntry(combo, 0);
  // Ticking "Todas" kept the ticks on Neve and Retrato. Unticking it adds the first real entry,
  // Mar, which makes three.
  EXPECT_EQ(combo->CheckedEntries(), QStringList({"Mar", "Neve", "Retrato"}));
  combo->hidePopup();
}

TEST_F(ImageManTest, ACategoryChangeKeepsTheTicksOfTheOtherSearchLists) {
  form->show();
  // The registries are written before the form is built again, because the new window fills its
  // category lists from them. The stored order is kept, so "Casa" is row 2.
  Album::WriteRegistry("AlbumCategs.list", {"Viagem", "Casa"});
  Album::WriteRegistry("FileCategs.list", {"Mar"});
  form = std::make_unique<TfrmImageMan>();
  form->p_ShellFolder(F);
  form->show();
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Praia");
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg"});
  form->cxBtnAlbumSaveClick();
  auto* albums = W<TCheckComboBox>("cxCheckComboBoxSearchAlbumList");
  auto* albumCategs = W<TCheckComboBox>("cxCheckComboBoxSearchAlbumCateg");
  auto* fileCategs = W<TCheckComboBox>("cxCheckComboBoxSearchFileCateg");
  ClickEntry(albums, 1);
  // Each popup is closed before the next list is used, since an open one takes the mouse input.
  albums->hidePopup();
  ClickEntry(albumCategs, 2);
  albumCategs->hidePopup();
  ClickEntry(fileCategs, 1);
  fileCategs->hidePopup();

  // A new picture category, typed and applied to every picture.
  W<QComboBox>("cxComboBoxFileCateg")->setCurrentText("Sol");
  W<QPushButton>("cxBtnCategApply")->click();
  EXPECT_EQ(albums->CheckedEntries(), QStringList({F + "/Praia/_Praia.Album"}));
  EXPECT_EQ(albumCategs->CheckedEntries(), QStringList({"Casa"}));
  // The count is the "all" entry, Mar and the newly added Sol. The new entry arrives unticked.
  ASSERT_EQ(fileCategs->Count(), 3);
  EXPECT_EQ(fileCategs->CheckedEntries(), QStringList({"Mar"})) << "the refilled list keeps its own ticks";
  // A new album category, and the album list refilled by a save.
  W<QComboBox>("cxComboBoxAlbumCateg")->setCurrentText("Verão");
  W<QPushButton>("cxBtnAlbumCategApply")->click();
  // The save refills the album list, and the new category has already refilled the album
  // categories; both must still show the ticks chosen earlier.
  form->cxBtnAlbumSaveClick();
  EXPECT_EQ(albums->CheckedEntries(), QStringList({F + "/Praia/_Praia.Album"}));
  EXPECT_EQ(albumCategs->CheckedEntries(), QStringList({"Casa"}));
  EXPECT_EQ(fileCategs->CheckedEntries(), QStringList({"Mar"}));
}

TEST_F(ImageManTest, MaskStarDotStarShowsFilesWithoutAnExtension) {
  WriteFile(F + "/LEIAME", "x");
  form->show();
  // The list fills from the folder model's own thread: wait (generously, the machine may be busy) for the names
  // expected, and give what is shown at the end.
  const auto shown = [&](const QString& aMask, const QStringList& aExpected) {
    // The mask takes effect with the button, not by changing the text alone.
    W<QComboBox>("cxComboBoxMask")->setCurrentText(aMask);
    W<QPushButton>("cxBtnMask")->click();
    auto* list = W<QListView>("cxShellListView1");
    QStringList names;
    // The loop ends as soon as the names match. If the time runs out, the last names read are
    // returned and show up in the failed comparison.
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired();) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      names.clear();
      // The model covers more than the folder shown, so rows are counted and read below the list's
      // root index.
      for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        names << list->model()->index(row, 0, list->rootIndex()).data().toString();
      // The model's order is not relied on. The sort goes by character code, which puts "LEIAME"
      // before the lower-case names.
      names.sort();
      if (names == aExpected)
        break;
    }
    return names;
  };
  EXPECT_EQ(shown("*.jpg", {"a.jpg", "b.jpg"}), QStringList({"a.jpg", "b.jpg"}));
  // Read as a plain pattern, "*.*" would need a dot in the name; here it has to bring back LEIAME,
  // which the mask before left out.
  EXPECT_EQ(shown("*.*", {"LEIAME", "a.jpg", "b.jpg"}), QStringList({"LEIAME", "a.jpg", "b.jpg"}));
}

TEST_F(ImageManTest, DropsOntoTheAlbumCopyAndRefuseAMoveAlone) {
  form->show();
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Praia");
  // Item views receive drag events on their viewport, so the events are sent there and not to the
  // list itself.
  QWidget* target = W<QListWidget>("cxCheckListBoxAlbumFiles")->viewport();
  // Offered is the set of actions the source allows and Proposed the one it prefers. Taken says
  // whether the drop must be accepted, and Done which action must be reported back.
  struct Case {
    const char* Name;
    Qt::DropActions Offered;
    Qt::DropAction Proposed;
    bool Taken;
    Qt::DropAction Done;
  };
  // A finished move tells the source that it may remove its file. An offer of move alone is
  // therefore refused, and where copy or link is offered too, that action replaces the proposed
  // move.
  const Case cases[] = {
      {"a.jpg", Qt::MoveAction, Qt::MoveAction, false, Qt::IgnoreAction},
      {"a.jpg", Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, true, Qt::CopyAction},
      {"b.jpg", Qt::LinkAction | Qt::MoveAction, Qt::MoveAction, true, Qt::LinkAction},
  };
  int rows = 0;
  for (const Case& c : cases) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(F + "/" + c.Name)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, c.Offered, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(c.Proposed);
    QApplication::sendEvent(target, &enter);
    EXPECT_EQ(enter.isAccepted(), c.Taken) << c.Name;
    // The drop is sent even after a refused enter, so it has to make the same decision by itself.
    QDropEvent drop(QPointF(at), c.Offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(c.Proposed);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(drop.isAccepted(), c.Taken) << c.Name;
    if (c.Taken) {
      EXPECT_EQ(drop.dropAction(), c.Done) << c.Name;
      // Only taken drops add a row. The third case uses b.jpg because a path already in the album
      // would be passed over and the count would not rise.
      ++rows;
    }
    EXPECT_EQ(Rows().size(), rows) << c.Name;
  }
  EXPECT_TRUE(QFileInfo::exists(F + "/a.jpg")) << "nothing moved by a drop";
}

TEST_F(ImageManTest, CriarNeverTakesTheNameOfAStoredAlbum) {
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Praia");
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg"});
  W<QPlainTextEdit>("cxmemoAlbumDesc")->setPlainText("Verão de 2020");
  form->cxBtnAlbumSaveClick();
  form->cxBtnAlbumNewClick();
  const QByteArray stored = ReadFile(F + "/Praia/_Praia.Album");
  // This document lies directly in the tree's folder and is not registered, so "Campo" can be
  // refused only by looking at the files there, not at the registry alone.
  WriteFile(F + "/_Campo.Album", ReadFile(F + "/Praia/_Praia.Album"));
  dialogs.Shown.clear();
  // "praia" differs from the stored name only in case and must be refused too.
  for (const char* name : {"Praia", "praia", "Campo"}) {
    Create(name);
    EXPECT_EQ(form->p_Album(), nullptr) << name;
    // value(0) gives an empty string when no warning came, so the check fails instead of reading
    // past the end. The list is cleared after each name, so a warning belongs to the name just
    // tried.
    EXPECT_TRUE(dialogs.Texts("Warning").value(0).startsWith("Já existe um album com este nome")) << name;
    dialogs.Shown.clear();
  }
  // The stored document must be byte for byte the same, description included.
  EXPECT_EQ(ReadFile(F + "/Praia/_Praia.Album"), stored);
  EXPECT_EQ(Registry(), QStringList({F + "/Praia/_Praia.Album"}));
  EXPECT_TRUE(W<QPushButton>("cxBtnAlbumCreate")->isEnabled());
  Create("Campo2");
  EXPECT_NE(form->p_Album(), nullptr) << "another name is taken";
}

TEST_F(ImageManTest, ApagarKeepsAnAlbumWhoseDocumentStays) {
  Create("Praia");
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg"});
  form->cxBtnAlbumSaveClick();
  // Something that cannot be removed as a file lies where the document is.
  const QString doc = F + "/Praia/_Praia.Album";
  ASSERT_TRUE(QFile::remove(doc));
  // The document is replaced by a folder of the same name that is not empty, so removing it as a
  // file fails.
  ASSERT_TRUE(QDir().mkpath(doc + "/x"));
  W<QPushButton>("cxBtnAlbumDestroy")->click();
  EXPECT_EQ(dialogs.Texts("Error").size(), 1);
  EXPECT_TRUE(dialogs.Texts("Error").value(0).contains(doc));
  ASSERT_NE(form->p_Album(), nullptr);
  EXPECT_EQ(Registry(), QStringList({doc}));
  EXPECT_EQ(W<TCheckComboBox>("cxCheckComboBoxSearchAlbumList")->Count(), 2);
}

TEST_F(ImageManTest, AnAlbumWhoseFolderMovedSavesBesideItsDocument) {
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Praia");
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg"});
  form->cxBtnAlbumSaveClick();
  form->cxBtnAlbumNewClick();
  const QString moved = TempPath("arquivo/x").chopped(2) + "/Praia";
  // The folder is renamed behind the form's back, so the document still carries what was stored at
  // the old place. The path it is opened from has to win.
  ASSERT_TRUE(QDir().rename(F + "/Praia", moved));
  form->OpenAlbum(moved + "/_Praia.Album");
  ASSERT_NE(form->p_Album(), nullptr);
  // cleanPath removes the trailing slash that p_Path may carry.
  EXPECT_EQ(QDir::cleanPath(form->p_Album()->p_Path()), moved);
  form->dropFileTargetAlbumFilesDrop({F + "/b.jpg"});
  // This save must put b.jpg beside the moved document and find a.jpg already there.
  form->cxBtnAlbumSaveClick();
  EXPECT_TRUE(dialogs.Texts("Warning").isEmpty()) << dialogs.Texts("Warning").join("\n").toStdString();
  EXPECT_FALSE(QFileInfo::exists(F + "/Praia")) << "the old folder is not made again";
  EXPECT_TRUE(QFileInfo::exists(moved + "/a.jpg"));
  EXPECT_TRUE(QFileInfo::exists(moved + "/b.jpg"));
  // A fresh TAlbum reads the file again, so these checks see what was written and not the form's
  // state in memory.
  TAlbum reread;
  reread.p_Path(moved);
  reread.p_Name("Praia");
  reread.Load();
  EXPECT_EQ(QDir::cleanPath(reread.p_Path()), moved);
  ASSERT_EQ(reread.p_Count(), 2);
  // Both items must resolve to files in the folder where the album now lies.
  EXPECT_TRUE(reread.p_Item(0)->p_ExistDest());
  EXPECT_TRUE(reread.p_Item(1)->p_ExistDest());
}

TEST_F(ImageManTest, ASavedSearchReplacesItsFileWhole) {
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Praia");
  form->dropFileTargetAlbumFilesDrop({F + "/a.jpg", F + "/b.jpg"});
  form->cxBtnAlbumSaveClick();
  form->cxBtnAlbumNewClick();
  const QString d = TempPath("d/x").chopped(2);
  form->cxBtnSearchClick();
  ASSERT_EQ(Rows("cxCheckListBoxSearchResults").size(), 2);
  dialogs.FileNames.enqueue(d + "/ferias");
  form->cxBtnSearchSaveClick();
  // A narrower search saved over the same file.
  W<QLineEdit>("cxTextEditSearchFileCategContent")->setText("nada disso");
  form->cxBtnSearchClick();
  // The narrower search finds nothing, so one item is added by hand. The first save held two
  // pictures and this one holds one, which makes leftovers visible in the count.
  form->p_AlbumSearchS()->ItemAdd(F + "/a.jpg", QString());
  dialogs.FileNames.enqueue(d + "/ferias");
  form->cxBtnSearchSaveClick();
  TAlbum saved;
  saved.p_Path(d);
  saved.p_Name("ferias.Search");
  saved.Load();
  EXPECT_EQ(saved.p_Count(), 1) << "nothing of the older search survives";

  // "Carregar" offers the saved searches: its filter, through the dialog seam, lists the document.
  dialogs.FileNames.enqueue(d + "/_ferias.Search.Album");
  form->cxBtnSearchLoadClick();
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The filter the form passed to the dialog was recorded with the call. It is converted and
  // handed to a real QFileDialog, to see which patterns a user would get.
  dialog.setNameFilter(Util::QtFileFilter(dialogs.Shown.last().Filter));
  ASSERT_EQ(dialog.nameFilters().size(), 1);
  // Takes the part after the opening bracket and drops the closing one, so a filter such as "Nome
  // (*.x *.y)" leaves "*.x *.y" to split at the blank.
  const QString patterns = dialog.nameFilters().first().section('(', 1).chopped(1);
  EXPECT_TRUE(QDir::match(patterns.split(' '), "_ferias.Search.Album")) << patterns.toStdString();
  EXPECT_EQ(Rows("cxCheckListBoxSearchResults").size(), 1);
}

TEST_F(ImageManTest, SecondClicksDuringASlowSaveAreRefused) {
  W<QCheckBox>("cxCheckBoxOperCopia")->setChecked(true);
  Create("Praia");
  QStringList pictures;
  // Sixty pictures, p0 to p59, make the save long enough to let events run in the middle of it.
  for (int i = 0; i < 60; ++i)
    pictures << Pic(QString("p%1.jpg").arg(i));
  form->dropFileTargetAlbumFilesDrop(pictures);
  form->show();
  W<QTabWidget>("cxpgcntrlImage")->setCurrentIndex(1);
  bool duringSave = false;
  QStringList enabledDuringSave;
  // The timer waits until the save processes events, so the clicks inside it arrive mid-save. The
  // missing document confirms the moment, as it is not yet written by then.
  QTimer::singleShot(0, form.get(), [&] {
    duringSave = !QFileInfo::exists(F + "/Praia/_Praia.Album");
    for (const char* name : {"cxBtnAlbumSave", "cxBtnAlbumNew", "cxBtnAlbumCancel", "cxBtnAlbumDestroy"}) {
      auto* button = W<QPushButton>(name);
      if (button->isEnabled())
        enabledDuringSave << name;
      // The click is sent whatever the enabled state, as a user's would be; a disabled button
      // ignores it.
      QTest::mouseClick(button, Qt::LeftButton);
    }
    QTest::mouseClick(W<QPushButton>("cxBtnAlbumCreate"), Qt::LeftButton);
  });
  QThread::msleep(20); // the save lets events run at its first picture
  QTest::mouseClick(W<QPushButton>("cxBtnAlbumSave"), Qt::LeftButton);
  EXPECT_TRUE(duringSave);
  EXPECT_TRUE(enabledDuringSave.isEmpty()) << enabledDuringSave.join(", ").toStdString();
  // No question, warning or error may appear, since a click that got through would have asked or
  // complained.
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("\n").toStdString();
  ASSERT_NE(form->p_Album(), nullptr);
  EXPECT_EQ(form->p_Album()->p_Modified(), emNotModified);
  // All sixty items are still there and unmodified, so the clicks neither closed the album nor
  // started another save or a new album.
  EXPECT_EQ(form->p_Album()->p_Count(), 60);
  EXPECT_TRUE(W<QPushButton>("cxBtnAlbumNew")->isEnabled()) << "the controls come back after the save";
  EXPECT_TRUE(QFileInfo::exists(F + "/Praia/p59.jpg"));
}

} // namespace
