// The tagged document reader on arbitrary bytes: decoding, the tolerant reading rules, then writing the
// document back and reading the written text again, which must give the same text.

#include "storage/StorageText.h"
#include "storage/UMyIniExInx.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

QString Folder() {
  static QTemporaryDir folder;
  return folder.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_tagged";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);

  const QStringList lines =
      StorageText::SplitLines(StorageText::Decode(QByteArray(reinterpret_cast<const char*>(data), int(size))));
  const QString file = Folder() + QStringLiteral("/fuzz.inx");
  QFile::remove(file);
  UMyIniExInx::TManager manager(file, true);
  manager.Load(QStringLiteral("Self"), &lines);
  manager.ReadStr(QStringLiteral("Logins"), QStringLiteral("Nome"), QStringLiteral("x"), QStringLiteral("conta1"),
                  UMyIniExInx::ipBegin);
  QStringList content{QStringLiteral("a")};
  manager.ReadMult(content, QStringLiteral("LastFive"), QStringLiteral("Ultimos"), QStringLiteral("Lista"));
  manager.AddInMult({QStringLiteral("b")}, QStringLiteral("LastFive"), QStringLiteral("Ultimos"),
                    QStringLiteral("Lista"), UMyIniExInx::msMidle);
  manager.Save(QString());
  manager.iSaveOnFree(false);
  const QStringList written = manager.Script();

  // What the writer produced reads back to the same text.
  UMyIniExInx::TManager again(file, true);
  again.iSaveOnFree(false);
  again.Save(QString());
  if (again.Script() != written)
    std::abort();
  return 0;
}
