#include "filemanager/uListFile.h"
#include "tests/support/QuorvelTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
  EXPECT_EQ(file.readAll(), QByteArray("Fotos\r\nM\xC3\xBAsica\r\n"));
  file.close();

  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("\xEF\xBB\xBFUm\nbad/name\n  Dois \n\n");
  file.close();
  EXPECT_EQ(ListFile::ReadNames(path), (QStringList{QStringLiteral("Um"), QStringLiteral("Dois")}));
  EXPECT_TRUE(ListFile::ReadNames(dir.filePath(QStringLiteral("none.List"))).isEmpty());
}
