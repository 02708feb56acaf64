// The desktop shell's addresses and program runs, and the properties window.

#include "platform/Shell.h"
#include "platform/PropertiesDialog.h"
#include "tests/support/QuorvelTest.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

// Covers how a target becomes an address for the desktop, which requests are refused, how a
// program is run and what the properties window displays. The run is observed from outside: a
// script written by the test records its arguments and working folder in a file, and the test
// polls for that file. The window is never shown; its texts are fetched by label name.
class ShellTest : public TestSupport::QuorvelTest {};

TEST_F(ShellTest, TargetsBecomeDesktopAddresses) {
  const struct {
    const char* Target;
    const char* Address;
  } cases[] = {
      {"https://www.zenva.com.br/a?b=1", "https://www.zenva.com.br/a?b=1"},
      {"www.zenva.com.br", "http://www.zenva.com.br"},
      {"mailto:contato@zenva.com.br", "mailto:contato@zenva.com.br"},
      {"trash:///", "trash:///"},
      {"/tmp/some folder/a.txt", "file:///tmp/some folder/a.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Platform::DesktopAddress(c.Target), c.Address) << c.Target;
}

TEST_F(ShellTest, RefusesWhatItCannotDoWithoutStartingAnything) {
  Platform::TDesktopShell shell;
  EXPECT_FALSE(shell.Open(QString(), QString()));
  EXPECT_FALSE(shell.Open(TempPath("missing.txt"), QString()));
  EXPECT_FALSE(shell.Run(TempPath("missing.txt"), QString(), "open", QString()));
  // This file exists, so the refusal comes from the verb or the kind of file, not from a missing
  // path as above.
  EXPECT_FALSE(shell.Run(WriteFile(TempPath("a.txt"), "x"), QString(), "print", QString()));
}

TEST_F(ShellTest, RunStartsAProgramWithItsWordsAndFolderAndNoCommandInterpreter) {
  const QString folder = TempPath("work/");
  const QString output = TempPath("work/args.txt");
  // The script fills args.tmp and renames it last, so once args.txt appears in the polling loop it
  // is complete.
  const QString script = WriteFile(TempPath("echo-args.sh"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.tmp\n"
                                                             "pwd >> args.tmp\nmv args.tmp args.txt\n");
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Platform::TDesktopShell shell;
  // Double quotes keep two words together, while $(touch injected) is plain text that splits at
  // its blank.
  ASSERT_TRUE(shell.Run(script, "one \"two words\" $(touch injected)", "open", folder));
  QDeadlineTimer deadline(10000);
  while (!QFile::exists(output) && !deadline.hasExpired())
    QThread::msleep(20);
  const QStringList lines = QString::fromUtf8(ReadFile(output)).split('\n', Qt::SkipEmptyParts);
  // Four arguments plus the line printed by pwd make five.
  ASSERT_EQ(lines.size(), 5) << ReadFile(output).toStdString();
  EXPECT_EQ(lines.mid(0, 4), (QStringList{"one", "two words", "$(touch", "injected)"}));
  EXPECT_TRUE(lines[4].endsWith("/work"));
  // A command interpreter would have run touch and left this file in the working folder.
  EXPECT_FALSE(QFile::exists(TempPath("work/injected")));
}

TEST_F(ShellTest, PropertiesWindowShowsTheFile) {
  const QString file = WriteFile(TempPath("folder/Relatório.txt"), QByteArray(1234, 'a'));
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  Platform::TPropertiesDialog dialog(file);
  EXPECT_EQ(dialog.windowTitle(), "Propriedades de Relatório.txt");
  EXPECT_EQ(dialog.ValueText("lblName"), "Relatório.txt");
  EXPECT_FALSE(dialog.ValueText("lblType").isEmpty());
  EXPECT_TRUE(dialog.ValueText("lblLocation").endsWith("/folder"));
  // The 1234 bytes written above appear with a dot between the thousands.
  EXPECT_EQ(dialog.ValueText("lblSize"), "1.234 bytes");
  EXPECT_TRUE(dialog.ValueText("lblPermissions").startsWith("rw-r-----"));
  EXPECT_EQ(dialog.ValueText("lblModified").size(), 19);
}
