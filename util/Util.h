#pragma once
// The program's toolbox and its store of shared application state: text fields, folders and paths, single files
// found ignoring case, files by mask, the log file, version texts, the password cipher, shell calls, environment
// and network, file-type tests and page-control helpers. Everything here runs on the user-interface thread.

#include <QDateTime>
#include <QIcon>
#include <QString>
#include <QStringList>

class QTabWidget;
class QWidget;

namespace Util {

// ---- Shared application state (fixed by the main window at start-up; read by every work form) ----
extern QString ExeFolder;             // folder of the program file, ends with the separator
extern QString AppTitle;              // "Quorvel"
extern QString AppFileVersion;        // the program's "FileVersion" text
extern QString DataFolder;            // [Documents]/Zenva/Apps/[title]/ ; ends with the separator
extern QString DefaultPersonalFolder; // [Documents]/Zenva/[title]
extern QString PersonalFolder;        // chosen in basic configuration; empty until read
extern QString MessFolder;            // [Documents]/Zenva/[title]/Mess
extern QString EmailFolder;           // [Documents]/Zenva/[title]/Email
extern QString ParamIniFile;          // DataFolder + "bdParam.ini"
extern QString LogFileName;           // DataFolder + "Log.log"
extern QString LogTitle;              // "Inicialização de aplicativo"
extern QString CommonFolder;          // [Common Files]/Zenva
extern QString CommonLocalesFolder;   // [Common Files]/Zenva/locales
extern QString SkinName;              // current visual skin; "LiquidSky" after start-up
extern QStringList PendingLogDetails; // detail lines the next WriteLog writes under its entry
extern int MainTop, MainLeft, MainWidth, MainHeight;
extern bool Logged;
extern bool NetworkOnline;
extern bool InternetOnline;

// Fixes the folder and file values above from the platform's documents and common-files folders and the title.
void InitSharedState(const QString& title = QStringLiteral("Quorvel"));
// Puts every shared value back to its initial (empty / false) state; tests call it between cases.
void ResetSharedState();

// ---- Texts and fields (separators are single characters; fields count from 1) ----
int CountFields(const QString& text, const QString& sep);
QString GetField(const QString& text, int index, const QString& sep);
QString GetFieldTrim(const QString& text, int index, const QString& sep);
QString GetLastField(const QString& text, const QString& sep);
QString SetTrailingChar(const QString& text, QChar c, bool add);
QString UpperCaseLatin(const QString& text);
QString ZerosLeft(const QString& text, int count);
QString ShortenMiddle(const QString& text, int maximum);
QString SecondsToTime(quint32 seconds);
QString FirstWord(const QString& text);
QString TextInParentheses(const QString& text);
QString TextBeforeParenthesis(const QString& text);
QString SkinNameByIndex(int index);

// ---- Folders and paths ----
bool ForceFolders(const QString& path);
bool RemoveFolders(const QString& path, int levels);
bool FolderHasNoFiles(const QString& folder);
QString PathKind(const QString& path); // "FOLDER", "ARQUIVO" or "None"
QString FileDatesText(const QString& path);

// ---- File information ----
struct TFileInfo {
  QIcon Icon;
  int Image = -1;
  QString DisplayName;
  QString TypeName;
  qint64 Size = 0; // 64-bit, so files of 2 GiB and more keep their size
  QString SizeDescription;
  QDateTime DateTime;
  bool AttrArchive = false;
  bool AttrReadOnly = false;
  bool AttrSystem = false;
  bool AttrHidden = false;
  bool AttrVolume = false;
  bool AttrDirectory = false;
};

bool IsShortcutFile(const QString& path);
// Sizes with the Brazilian decimal comma: "512 bytes", "1,5 Kb", "2 Mb".
QString FormatFileSize(qint64 size);
void GetFileInfo(const QString& path, TFileInfo& info);

// ---- Single files, found ignoring case ----
QString FindFileNoCase(const QString& path); // the path as stored, "None" or "Erro na pesquisa"
bool DeleteFileNoCase(const QString& path);
bool CopyFileNoOverwrite(const QString& source, const QString& destination);
bool MoveFileNoOverwrite(const QString& source, const QString& destination);
// Makes path readable and writable by its owner only (0600), creating it empty when missing. Atomic saves keep an
// existing file's permissions, so what is written into it afterwards stays private.
bool MakePrivateFile(const QString& path);

// ---- Files by mask ----
QStringList ListFilesByMask(const QString& folder, const QString& mask);
QStringList CopyFilesByMask(const QString& source, const QString& destination, const QString& mask);
bool DeleteFilesByMask(const QString& folder, const QString& mask);

// ---- Log ----
// Raises EInOutError when the file cannot be read or written; details are then left as they were.
void WriteLog(const QString& message, const QStringList& details, const QString& fileName, const QString& status);
// The same with the moment of the entry given (the other form takes the current local time).
void WriteLog(const QString& message, const QStringList& details, const QString& fileName, const QString& status,
              const QDateTime& moment);
void AddLogDetail(const QString& text);
// Raises EInOutError when the file cannot be written.
void ClearLog(const QString& fileName);

// Windows-1252 text, the log file's code page: the five unassigned bytes map to the control characters of the same
// number; characters the code page lacks are written as "?".
QString DecodeWindows1252(const QByteArray& bytes);
QByteArray EncodeWindows1252(const QString& text);
// Lines at CR LF, LF or a lone CR; a final line end adds no empty line.
QStringList SplitTextLines(const QString& text);

// ---- Version texts ----
constexpr int kVersionEntries = 20;
struct TVersionRecord {
  QString Names[kVersionEntries];
  QString Values[kVersionEntries];
};
void ReadVersionInfo(const QString& fileName, TVersionRecord& record);
QString VersionValue(const QString& key, const TVersionRecord& record);
QStringList VersionInfoList(const QString& fileName);

// ---- Cipher for stored passwords ----
// mode "C" enciphers, "D" deciphers (any case); deciphering text that is not hexadecimal raises EConvertError.
// The fixed part of the key is the installation setting "CipherKey"; EInvalidOperation when it is missing.
QString CipherText(const QString& mode, const QString& text, const QString& keySuffix = QString());

// ---- Shell ----
bool ShellOpen(QWidget* owner, const QString& target, const QString& kind = QString());
bool ShellRun(QWidget* owner, const QString& program, const QString& parameters, const QString& verb,
              const QString& workingFolder);
void ShowFileProperties(const QString& path);

// ---- Environment and network ----
QString GetEnvVar(const QString& name);
bool IsInSystemPath(const QString& folder);
// Adds the folder to the variable through the per-user environment file read at login; EInOutError when the file
// cannot be written.
void AddToSystemPath(const QString& valueName, const QString& folder);
QString HostToIP(const QString& host);
void ListNetworkComputers(const QString& domain, QStringList& list);

// ---- File types by extension ----
bool IsVideoFile(const QString& fileName);
bool IsAudioFile(const QString& fileName);
bool IsTextFile(const QString& fileName);
bool IsEditableFile(const QString& fileName);
bool IsProgramFile(const QString& fileName);
bool IsArchiveFile(const QString& fileName);
bool IsAlbumFile(const QString& fileName);
bool IsImageFile(const QString& fileName);

// ---- Page controls ----
void SetPagesVisible(QTabWidget* pages, const QStringList& captions, bool visible);
void SelectPageByCaption(QTabWidget* pages, const QString& caption);

} // namespace Util
