/*
 * Adds folders to the per-user environment file and turns host names into IPv4 addresses; the two
 * jobs share no state. The append checks its input, then reads the old file, and only then writes,
 * so rejected input leaves the disk untouched. The lookup runs on a detached thread that hands its
 * answer over through a shared, locked record, on which the caller waits for a limited time.
 */
#include "platform/Environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

namespace Platform {

QString UserEnvironmentFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/environment.d/60-quorvel-path.conf");
}

bool AppendToUserEnvironment(const QString& name, const QString& folder, QString* error) {
  auto fail = [error](const QString& reason) {
    if (error)
      *error = reason;
    return false;
  };
  static const QRegularExpression variableName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!variableName.match(name).hasMatch())
    return fail(QStringLiteral("Nome de variável inválido: ") + name);
  // A newline would split the assignment in two, and the punctuation has a meaning inside the
  // double quotes written below. Spaces and accented letters pass.
  for (const QChar c : folder)
    if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('$') || c == QLatin1Char('"') ||
        c == QLatin1Char('\'') || c == QLatin1Char('\\') || c == QLatin1Char('`'))
      return fail(QStringLiteral("Pasta inválida para o ambiente: ") + folder);
  if (folder.isEmpty())
    return fail(QStringLiteral("Pasta vazia"));

  const QString variable =
      name.compare(QLatin1String("Path"), Qt::CaseInsensitive) == 0 ? QStringLiteral("PATH") : name;
  // For "Path" and /opt/tools this gives PATH="${PATH}:/opt/tools".
  const QByteArray line =
      (variable + QStringLiteral("=\"${") + variable + QStringLiteral("}:") + folder + "\"").toUtf8();

  const QString fileName = UserEnvironmentFile();
  QByteArray contents;
  QFile existing(fileName);
  if (existing.exists()) {
    // An existing file that cannot be read must stop the work: taken as empty, it would be
    // replaced by the new line alone.
    if (!existing.open(QIODevice::ReadOnly))
      return fail(existing.errorString() + QStringLiteral(": ") + fileName);
    contents = existing.readAll();
    existing.close();
    for (const QByteArray& present : contents.split('\n'))
      if (present.trimmed() == line)
        return true;
  }
  if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
    return fail(QStringLiteral("Não foi possível criar a pasta de ") + fileName);
  // Without this the new assignment would be glued to an unfinished last line.
  if (!contents.isEmpty() && !contents.endsWith('\n'))
    contents += '\n';
  contents += line + '\n';
  // QSaveFile writes a temporary file that commit renames over the target, so a failed write
  // leaves the old contents whole.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
    return fail(file.errorString() + QStringLiteral(": ") + fileName);
  return true;
}

namespace {

QString FirstIPv4(const QByteArray& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
    return QString();
  QString result;
  for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || !entry->ai_addr)
      continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) {
      result = QString::fromLatin1(text);
      break;
    }
  }
  freeaddrinfo(found);
  return result;
}

} // namespace

QString ResolveIPv4(const QString& host, int deadlineMs) {
  const QByteArray name = host.trimmed().toUtf8();
  if (name.isEmpty())
    return QString();
  in_addr numeric{};
  if (inet_pton(AF_INET, name.constData(), &numeric) == 1)
    return QString::fromLatin1(name);
  // A name server that does not answer would hold the caller for the resolver's whole retry cycle; the lookup runs
  // on a worker and is abandoned at the deadline.
  struct TOutcome {
    std::mutex Lock;
    std::condition_variable Done;
    // Kept apart from Address, because an empty address is also the answer of a lookup that
    // failed.
    bool Finished = false;
    QString Address;
  };
  // Owned by both threads: after a timeout the worker still writes here, when the caller's stack
  // frame is long gone.
  auto outcome = std::make_shared<TOutcome>();
  std::thread([outcome, name] {
    // Looked up before taking the lock. wait_for must get the mutex back before it can return, so
    // a lookup under the lock would defeat the deadline.
    QString address = FirstIPv4(name);
    std::lock_guard<std::mutex> guard(outcome->Lock);
    outcome->Address = std::move(address);
    outcome->Finished = true;
    outcome->Done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> guard(outcome->Lock);
  if (!outcome->Done.wait_for(guard, std::chrono::milliseconds(deadlineMs), [&] { return outcome->Finished; }))
    return QString();
  return outcome->Address;
}

} // namespace Platform
