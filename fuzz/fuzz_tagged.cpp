// The tagged document reader on arbitrary bytes: decoding, the tolerant reading rules, then writing the
// document back and reading the written text again, which must give the same text.

#include "storage/StorageText.h"
#include "storage/UMyIniExInx.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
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
  const QStringList rewritten = again.Script();
  if (rewritten != written) {
    // Shows the first differing line so a finding can be read without a debugger.
    qsizetype at = 0;
    while (at < written.size() && at < rewritten.size() && written[at] == rewritten[at])
      ++at;
    std::fprintf(stderr, "round trip differs at line %lld of %lld / %lld\n", static_cast<long long>(at),
                 static_cast<long long>(written.size()), static_cast<long long>(rewritten.size()));
    for (qsizetype i = std::max<qsizetype>(0, at - 3); i < std::min(written.size(), at + 4); ++i)
      std::fprintf(stderr, "  written  %lld: %s\n", static_cast<long long>(i), qPrintable(written[i]));
    for (qsizetype i = std::max<qsizetype>(0, at - 3); i < std::min(rewritten.size(), at + 4); ++i)
      std::fprintf(stderr, "  re-read  %lld: %s\n", static_cast<long long>(i), qPrintable(rewritten[i]));
    std::abort();
  }
  return 0;
}
