// One running program per user: a second start hands over to the first and ends at once with status 0, leaving
// every file as it was; a lock left by a killed program does not stop the next start; the hand-over socket takes
// only its one request. Each case starts real processes (a small program guarded like the real one).

#include "platform/SingleInstance.h"
#include "tests/support/QuorvelTest.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <memory>
#include <vector>

namespace {

class SingleInstanceTest : public TestSupport::QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    DataFolder = Home() + "/Documents/Zenva/Apps/Quorvel";
  }

  void TearDown() override {
    for (auto& process : FProcesses) {
      process->kill();
      process->waitForFinished(5000);
    }
    FProcesses.clear();
    QuorvelTest::TearDown();
  }

  QProcess& Start() {
    FProcesses.push_back(std::make_unique<QProcess>());
    QProcess& process = *FProcesses.back();
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(QUORVEL_SINGLE_INSTANCE_PROBE), {DataFolder});
    EXPECT_TRUE(process.waitForStarted(5000));
    return process;
  }

  // Everything the process printed until its output holds aText, or a generous deadline passed.
  static QByteArray OutputWith(QProcess& aProcess, const QByteArray& aText) {
    QByteArray output = aProcess.property("output").toByteArray();
    const QDeadlineTimer deadline(10000);
    while (!output.contains(aText) && !deadline.hasExpired() && aProcess.state() == QProcess::Running) {
      aProcess.waitForReadyRead(100);
      output += aProcess.readAllStandardOutput();
    }
    output += aProcess.readAllStandardOutput();
    aProcess.setProperty("output", output);
    return output;
  }

  // Every file and folder under the test's home and runtime folder, with its size, time and contents.
  QMap<QString, QString> Snapshot() const {
    QMap<QString, QString> entries;
    for (const QString& root : {Home(), QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"))}) {
      QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries.insert(info.filePath(), QString::number(info.size()) + " " +
                                            QString::number(info.lastModified().toMSecsSinceEpoch()) + " " +
                                            QString::fromLatin1(ReadFile(info.filePath()).toHex()));
      }
    }
    return entries;
  }

  QString DataFolder;

private:
  std::vector<std::unique_ptr<QProcess>> FProcesses;
};

TEST_F(SingleInstanceTest, ASecondStartHandsOverEndsWithZeroAndChangesNoFile) {
  QProcess& first = Start();
  ASSERT_EQ(OutputWith(first, "first\n"), "first\n");
  const Platform::TSingleInstance paths(DataFolder);
  EXPECT_TRUE(QFileInfo::exists(paths.LockFilePath()));
  EXPECT_TRUE(QFileInfo::exists(paths.SocketPath()));
  EXPECT_TRUE(paths.SocketPath().startsWith(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + "/"));
  const QMap<QString, QString> before = Snapshot();

  QProcess& second = Start();
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardOutput(), "") << "the second program never ran";
  EXPECT_EQ(OutputWith(first, "activated\n"), "first\nactivated\n");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, ALockLeftByAKilledProgramDoesNotStopTheNextStart) {
  QProcess& killed = Start();
  ASSERT_EQ(OutputWith(killed, "first\n"), "first\n");
  killed.kill();
  ASSERT_TRUE(killed.waitForFinished(5000));
  const Platform::TSingleInstance paths(DataFolder);
  ASSERT_TRUE(QFileInfo::exists(paths.LockFilePath())) << "a killed program leaves its lock";

  QProcess& next = Start();
  EXPECT_EQ(OutputWith(next, "first\n"), "first\n");
  // The new program listens in the old one's place: a further start hands over to it.
  QProcess& further = Start();
  ASSERT_TRUE(further.waitForFinished(10000));
  EXPECT_EQ(further.exitCode(), 0);
  EXPECT_EQ(OutputWith(next, "activated\n"), "first\nactivated\n");
}

TEST_F(SingleInstanceTest, TheSocketTakesOnlyItsOneRequest) {
  QProcess& first = Start();
  ASSERT_EQ(OutputWith(first, "first\n"), "first\n");
  const QString socketPath = Platform::TSingleInstance(DataFolder).SocketPath();
  const QByteArray request = Platform::TSingleInstance::ActivationRequest();

  // Each message goes on a connection of its own, which the program closes once it has judged it.
  const QList<QByteArrayList> messages = {{"hello\n"}, {request + "and more"}, {"quorvel:", "activate\n"}};
  for (const QByteArrayList& pieces : messages) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    ASSERT_TRUE(socket.waitForConnected(5000));
    for (const QByteArray& piece : pieces) {
      socket.write(piece);
      socket.waitForBytesWritten(1000);
      QThread::msleep(50);
    }
    EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(5000))
        << pieces.join().toStdString();
  }
  // Only the last, the request sent in two pieces, counted.
  EXPECT_EQ(OutputWith(first, "activated\n"), "first\nactivated\n");
}

TEST_F(SingleInstanceTest, TheSocketLivesInTheRuntimeFolderElseInTheDataFolder) {
  const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
  const QString inRuntime = Platform::TSingleInstance(DataFolder).SocketPath();
  EXPECT_EQ(QFileInfo(inRuntime).path(), runtime);
  EXPECT_EQ(Platform::TSingleInstance(DataFolder).SocketPath(), inRuntime) << "the same name on every start";
  EXPECT_NE(Platform::TSingleInstance(DataFolder + "-other").SocketPath(), inRuntime);
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(QFileInfo(Platform::TSingleInstance(DataFolder).SocketPath()).path(), DataFolder);
}

} // namespace
