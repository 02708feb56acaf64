/*
 * Checks which names a list file accepts, how it is written and read back, and what the file
 * manager does when its lists cannot be read. The first two tests call the list functions directly
 * on strings and a temporary folder. The last one puts folders where the list files belong before
 * it builds the form, because the form reads its lists while it is constructed.
 */
#include "filemanager/uListFile.h"
#include "filemanager/ufrmFileManager.h"
#include "tests/support/QuorvelTest.h"
#include "util/Util.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Outer blanks are accepted but a name of blanks alone is not, and two dots are refused anywhere,
// so "a..b" fails as well as "..".
TEST(ListFileTest, NamesThatCouldLeaveTheirFolderAreRefused) {
  const struct {
    const char* Name;
    bool Valid;
  } cases[] = {{"Fotos 2015", true}, {"  Férias  ", true}, {"", false},     {"   ", false},       {"a/b", false},
               {"a\\b", false},      {"..", false},        {"a..b", false}, {"tab\there", false}, {"x:y", false},
               {"what?", false},     {"q\"", false},       {"<a>", false},  {"a|b", false},       {"star*", false}};
  for (const auto& c : cases)
    EXPECT_EQ(ListFile::ValidName(QString::fromUtf8(c.Name)), c.Valid) << c.Name;
}

TEST(ListFileTest, WritesCrLfWithoutMarkAndReadsMarksAndBareLineFeeds) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("MacroList.List"));
  ListFile::WriteNames(path, {QStringLiteral("Fotos"), QStringLiteral("Música")});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // "ú" takes the two UTF-8 bytes C3 BA, no byte order mark comes first, and the last name also
  // ends in CR LF.
  EXPECT_EQ(file.readAll(), QByteArray("Fotos\r\nM\xC3\xBAsica\r\n"));
  file.close();

  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Of these lines "Um" loses the mark before it, "bad/name" is dropped as invalid, "  Dois " is
  // trimmed and the empty line is skipped, which leaves two names.
  file.write("\xEF\xBB\xBFUm\nbad/name\n  Dois \n\n");
  file.close();
  EXPECT_EQ(ListFile::ReadNames(path), (QStringList{QStringLiteral("Um"), QStringLiteral("Dois")}));
  // A missing file counts as an empty list, not as an error.
  EXPECT_TRUE(ListFile::ReadNames(dir.filePath(QStringLiteral("none.List"))).isEmpty());
}

// A list file that cannot be read never keeps the file manager from opening: it is set aside as ".bak", the user is
// told, and the list starts empty (the next save writes a sound one).
class ListFileFormTest : public TestSupport::QuorvelTest {};

TEST_F(ListFileFormTest, AnUnreadableListIsKeptAsideAndTheFormOpens) {
  InitSharedState();
  for (const char* name : {"CatalogoList.List", "MacroList.List"}) {
    const QString path = QDir(Util::DefaultPersonalFolder).filePath(QString::fromLatin1(name));
    // A folder where the list should be: it cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(path + "/x"));
  }
  std::unique_ptr<TfrmFileManager> form;
  ASSERT_NO_THROW(form = std::make_unique<TfrmFileManager>());
  EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cxComboBoxCatList"))->count(), 0);
  for (const char* name : {"CatalogoList.List", "MacroList.List"}) {
    const QString path = QDir(Util::DefaultPersonalFolder).filePath(QString::fromLatin1(name));
    EXPECT_FALSE(QFileInfo::exists(path)) << name;
    // The inner "x" found under ".bak" shows that the folder itself was moved with its contents,
    // not replaced by a new empty one.
    EXPECT_TRUE(QFileInfo::exists(path + ".bak/x")) << name;
    EXPECT_TRUE(dialogs.Texts("Warning").contains(
        QStringLiteral("Não foi possível ler o arquivo %1. Uma cópia foi guardada em %1.bak.").arg(path)))
        << name;
  }
}
