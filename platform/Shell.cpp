/*
 * Decides whether a target is an address, a program or a document, then starts a detached process
 * or hands a URL to QDesktopServices. Run sorts out the verb and falls back on Open for whatever
 * is not a program file. Both rely on HasScheme and ProgramPath, so they agree on what counts as a
 * program.
 */
#include "platform/Shell.h"

#include "platform/PropertiesDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace Platform {

namespace {

// A plain pointer without locking, so it is to be changed only while no other thread calls
// Shell().
IShell* GInstalledShell = nullptr;

// A scheme of two or more letters ("https:", "mailto:", "trash:"); a single letter would be a drive name.
bool HasScheme(const QString& target) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(target).hasMatch();
}

QUrl UrlOf(const QString& target) {
  if (HasScheme(target))
    return QUrl(target, QUrl::TolerantMode);
  // Has to come before the local file case, which would turn the text into a path under the
  // current folder.
  if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
    return QUrl(QStringLiteral("http://") + target, QUrl::TolerantMode);
  return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

// A program file to start rather than a document to open: an executable regular file, or a bare name found on
// the search path.
QString ProgramPath(const QString& program) {
  const QFileInfo info(program);
  if (info.isFile() && info.isExecutable())
    return info.absoluteFilePath();
  // A name that exists in the current folder is not searched for, so a document named like a
  // command stays a document.
  if (!program.contains(QLatin1Char('/')) && !info.exists())
    return QStandardPaths::findExecutable(program);
  return QString();
}

} // namespace

QString DesktopAddress(const QString& target) { return UrlOf(target).toString(); }

IShell& Shell() {
  static TDesktopShell desktop;
  return GInstalledShell ? *GInstalledShell : desktop;
}

void SetShell(IShell* shell) { GInstalledShell = shell; }

bool TDesktopShell::Open(const QString& target, const QString& parameters) {
  if (target.trimmed().isEmpty())
    return false;
  // Without parameters even an executable file goes to the desktop's handler below; only Run
  // starts one without them.
  if (!HasScheme(target) && !parameters.isEmpty()) {
    const QString program = ProgramPath(target);
    if (!program.isEmpty())
      return QProcess::startDetached(program, QProcess::splitCommand(parameters));
  }
  const QUrl url = UrlOf(target);
  // A missing file is reported here, before the desktop is asked.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
    return false;
  return QDesktopServices::openUrl(url);
}

bool TDesktopShell::Run(const QString& program, const QString& parameters, const QString& verb,
                        const QString& workingFolder) {
  const QString action = verb.trimmed().toLower();
  if (action == QLatin1String("properties")) {
    ShowProperties(program, nullptr);
    return true;
  }
  if (action == QLatin1String("explore"))
    return Open(program, QString());
  if (!action.isEmpty() && action != QLatin1String("open"))
    return false;
  if (!HasScheme(program)) {
    const QString path = ProgramPath(program);
    if (!path.isEmpty())
      return QProcess::startDetached(path, QProcess::splitCommand(parameters), workingFolder);
  }
  // Parameters and working folder are dropped, since a document's handler takes neither.
  return Open(program, QString());
}

void TDesktopShell::ShowProperties(const QString& path, QWidget* owner) {
  if (!owner)
    owner = QApplication::activeWindow();
  // show() returns at once and no pointer is kept: the dialog frees itself on closing, or goes
  // with its owner.
  auto* dialog = new TPropertiesDialog(path, owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

} // namespace Platform
