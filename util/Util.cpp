#include "util/Util.h"

#include "platform/Folders.h"
#include "util/Exceptions.h"

#include <QDir>

namespace Util {

// ---- Shared application state ----

QString ExeFolder;
QString AppTitle;
QString AppFileVersion;
QString DataFolder;
QString DefaultPersonalFolder;
QString PersonalFolder;
QString MessFolder;
QString EmailFolder;
QString ParamIniFile;
QString LogFileName;
QString LogTitle;
QString CommonFolder;
QString CommonLocalesFolder;
QString SkinName;
QStringList PendingLogDetails;
int MainTop = 0, MainLeft = 0, MainWidth = 0, MainHeight = 0;
bool Logged = false;
bool NetworkOnline = false;
bool InternetOnline = false;

void InitSharedState(const QString& title) {
  const QString sep = QDir::separator();
  const QString documents = Platform::DocumentsFolder();
  const QString common = Platform::CommonFilesFolder();
  AppTitle = title;
  ExeFolder = QDir::toNativeSeparators(Platform::ProgramFolder());
  DataFolder = QDir::toNativeSeparators(documents + "/Zenva/Apps/" + title + "/");
  DefaultPersonalFolder = QDir::toNativeSeparators(documents + "/Zenva/" + title);
  MessFolder = DefaultPersonalFolder + sep + "Mess";
  EmailFolder = DefaultPersonalFolder + sep + "Email";
  ParamIniFile = DataFolder + "bdParam.ini";
  LogFileName = DataFolder + "Log.log";
  LogTitle = QStringLiteral("Inicialização de aplicativo");
  CommonFolder = QDir::toNativeSeparators(common + "/Zenva");
  CommonLocalesFolder = CommonFolder + sep + "locales";
}

void ResetSharedState() {
  for (QString* value :
       {&ExeFolder, &AppTitle, &AppFileVersion, &DataFolder, &DefaultPersonalFolder, &PersonalFolder, &MessFolder,
        &EmailFolder, &ParamIniFile, &LogFileName, &LogTitle, &CommonFolder, &CommonLocalesFolder, &SkinName})
    value->clear();
  PendingLogDetails.clear();
  MainTop = MainLeft = MainWidth = MainHeight = 0;
  Logged = NetworkOnline = InternetOnline = false;
}

} // namespace Util
