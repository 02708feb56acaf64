// Catalogues: the exact file a save writes, loading it back, documenting entries, updating against the disk, the
// names a catalogue may take, documented icons and the file drop of the documentation dialog.

#include "filemanager/uCatalogo.h"
#include "filemanager/uContainerModel.h"
#include "filemanager/ufrmDocItem.h"
#include "filemanager/ufrmFileManager.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

class CatalogTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    InitSharedState();
    Util::PersonalFolder = TempPath("docs");
    QDir().mkpath(Util::PersonalFolder);
    Base = TempPath("dados/Arq");
    WriteFile(Base + "/a.txt", "a");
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
  static int Row(TfrmFileManager& form, const QString& text) { return Texts(form).indexOf(text); }
  static QString CatalogueFile(const QString& name) { return Util::PersonalFolder + "/" + name + ".catalogo"; }
  static QString ListFilePath() { return Util::DefaultPersonalFolder + "/CatalogoList.List"; }

  // Saves the container under aName through the "Catálogo" page.
  static void SaveAs(TfrmFileManager& form, const QString& aName) {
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
    auto* list = Child<QComboBox>(form, "cxComboBoxCatList");
    list->setCurrentIndex(list->findText(name));
  }

  QString Base;
};

QString Key(const QString& name, const QString& type, const QStringList& values) {
  QString text = "    <Key Nome=\"" + name + "\" Tipo=\"" + type + "\">\r\n";
  for (const QString& value : values)
    text += "      " + value + "\r\n";
  return text + "    </key>\r\n";
}
QString Str(const QString& name, const QString& value) { return Key(name, "String", {value}); }

QString ItemSection(int position, const QString& shown, int icon, bool exist, const QString& header,
                    const QString& body) {
  return "<Section Nome=\"Item00000" + QString::number(position) + "\">\r\n" + Str("DisplayName", shown) +
         Key("Icon", "Integer", {QString::number(icon)}) + Key("Exist", "Boolean", {exist ? "True" : "False"}) +
         "  <Header Nome=\"" + header + "\">\r\n" + body + "  </Header>\r\n";
}

QString ItemKeys(const QString& name, bool hasDoc, const QString& fileName, const QString& text, const QString& folder,
                 const QString& shortFolder, const QString& type) {
  return Str("DisplayName", name) + Key("HasDoc", "Boolean", {hasDoc ? "True" : "False"}) + Str("FileName", fileName) +
         Str("Text", text) + Str("Folder", folder) + Str("ShortFolder", shortFolder) + Str("Type", type);
}

TEST_F(CatalogTest, SaveWritesTheExactDocumentAndTheListFile) {
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  ASSERT_EQ(Texts(form), QStringList({"Arq/", "a.txt", "ItemDoc"}));
  Document(form, 2, "Doc do item", {"Para que serve:", "  guardar  ", ""});
  EXPECT_EQ(Icons(form), QList<int>({52, 50, 120})) << "a documented generic file";
  SaveAs(form, "Meu");
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(" | ").toStdString();
  EXPECT_TRUE(form.p_Catalogo());

  const QString folder = Base + "/";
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
  ASSERT_EQ(jumps->count(), 2);
  EXPECT_EQ(jumps->itemText(0), "Arq/; (Raiz) ");
  EXPECT_EQ(jumps->itemText(1), "Arq/");
  EXPECT_EQ(Child<QLabel>(form, "lblContainerStatus")->text(), "Finalizado");

  // A loaded catalogue saved again (after a change) keeps its name and gives the same document back.
  const QByteArray before = ReadFile(CatalogueFile("Meu"));
  form.p_CatalogoA()->p_Modified(emModified);
  form.cxBtnSaveWorkClick();
  EXPECT_EQ(ReadFile(CatalogueFile("Meu")), before);
  EXPECT_EQ(Child<QComboBox>(form, "cxComboBoxCatList")->count(), 1);
}

TEST_F(CatalogTest, UpdateInsertsNewFilesAndMarksMissingOnesTwiceTheSame) {
  WriteFile(Base + "/Sub/b.txt", "b");
  WriteFile(Base + "/Sub/c.txt", "c");
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  ASSERT_EQ(Texts(form), QStringList({"Sub/", "b.txt", "c.txt", "Arq/", "a.txt", "ItemDoc"}));
  Document(form, Row(form, "c.txt"), "c", {"vai sumir"});
  SaveAs(form, "Upd");
  ASSERT_TRUE(form.p_Catalogo());

  WriteFile(Base + "/Sub/novo.png", "n");
  WriteFile(Base + "/Nova/x.txt", "x");
  QFile::remove(Base + "/Sub/c.txt");
  form.cxBtnCatAtualizeClick();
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
  EXPECT_TRUE(Child<QLabel>(form, "lblContainerStatus")->text().endsWith("Novos: 0; ausentes: 1"));

  form.cxBtnSaveWorkClick();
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

TEST_F(CatalogTest, UpdateOfAVanishedBaseFolderChangesNothing) {
  TfrmFileManager form;
  ASSERT_TRUE(form.DropItem(Base));
  SaveAs(form, "Sumiu");
  ASSERT_TRUE(QDir().rename(Base, Base + "-movida"));
  form.cxBtnCatAtualizeClick();
  EXPECT_EQ(dialogs.Texts(), QStringList({"Não é um caminho válido!" + Base}));
  EXPECT_EQ(Texts(form), QStringList({"Arq/", "a.txt", "ItemDoc"}));
  EXPECT_EQ(form.p_CatalogoA()->p_Modified(), emNotModified);
}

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
  QTimer::singleShot(0, &form, [&form] { form.cxBtnContainerStopClick(); });
  form.cxBtnLoadWorkClick();
  EXPECT_EQ(form.Container()->Count(), 0);
  EXPECT_EQ(form.p_PlayStatus(), plStoped);
  form.cxBtnLoadWorkClick();
  ASSERT_EQ(form.Container()->Count(), 3);
  QTimer::singleShot(0, &form, [&form] { form.cxBtnContainerStopClick(); });
  form.cxBtnCatAtualizeClick();
  EXPECT_EQ(form.Container()->Count(), 3);
  EXPECT_EQ(form.p_PlayStatus(), plStoped);
}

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
  TfrmFileManager other;
  ASSERT_TRUE(other.DropItem(Base));
  dialogs.Shown.clear();
  SaveAs(other, "Um");
  EXPECT_EQ(dialogs.Texts(), QStringList({"Por favor! Escolha outro nome. Catálogo já existe"}));
}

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

TEST_F(CatalogTest, DocumentedIcons) {
  const struct {
    const char* Name;
    int Icon;
  } cases[] = {{"foto.jpg", 72}, {"a.txt", 106}, {"x.notes", 124}, {"sem extensao", 120}, {"x.ini", 111}};
  for (const auto& c : cases)
    EXPECT_EQ(GetDocIcon(QString::fromUtf8(c.Name)), c.Icon) << c.Name;
}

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

} // namespace
