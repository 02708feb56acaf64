/*
 * Gathers helpers used across the program: shared paths and flags, field and text handling, folder
 * and file operations, the log, version texts, a text cipher, shell and network calls, and tests
 * by file extension. The paths start empty, so InitSharedState has to run before code that relies
 * on them. Several functions report failure through marker texts such as "None" instead of
 * exceptions, and their callers compare against those. The file operations build on one another: a
 * move is a copy followed by a delete, and a copy first searches for the target name in any letter
 * case.
 */
#include "util/Util.h"

#include "platform/Environment.h"
#include "platform/FileInformation.h"
#include "platform/Folders.h"
#include "platform/NetworkBrowser.h"
#include "platform/Shell.h"
#include "platform/VersionResource.h"
#include "util/Exceptions.h"
#include "util/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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
// AddLogDetail collects lines here until WriteLog has saved an entry and empties the list. If that
// write throws, the lines stay for the next attempt.
QStringList PendingLogDetails;
int MainTop = 0, MainLeft = 0, MainWidth = 0, MainHeight = 0;
bool Logged = false;
bool NetworkOnline = false;
bool InternetOnline = false;

// Derives the folders and files from the title and the platform's folders. AppFileVersion,
// PersonalFolder, SkinName, the window position and the flags are not set here and keep their
// values.
void InitSharedState(const QString& title) {
  const QString sep = QDir::separator();
  const QString documents = Platform::DocumentsFolder();
  const QString common = Platform::CommonFilesFolder();
  AppTitle = title;
  ExeFolder = QDir::toNativeSeparators(Platform::ProgramFolder());
  // Ends with a separator because ParamIniFile and LogFileName append their file names directly;
  // the Mess and Email folders add their own separator instead.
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

// Puts the shared values back to their initial empty, zero or false state. A new global has to be
// added here by hand, or its value survives the reset.
void ResetSharedState() {
  for (QString* value :
       {&ExeFolder, &AppTitle, &AppFileVersion, &DataFolder, &DefaultPersonalFolder, &PersonalFolder, &MessFolder,
        &EmailFolder, &ParamIniFile, &LogFileName, &LogTitle, &CommonFolder, &CommonLocalesFolder, &SkinName})
    value->clear();
  PendingLogDetails.clear();
  MainTop = MainLeft = MainWidth = MainHeight = 0;
  Logged = NetworkOnline = InternetOnline = false;
}

// ---- Texts and fields ----

namespace {

// Numbers are written the Brazilian way (thousands ".", decimals ","), whatever the system's locale.
const QLocale& ProgramLocale() {
  static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
  return locale;
}

// A separator matches only when it is exactly one character.
bool IsSeparator(const QString& sep) { return sep.size() == 1; }

// Removes a single separator at most: "a;b;;" becomes "a;b;".
QString DropOneTrailing(const QString& text, const QString& sep) {
  if (IsSeparator(sep) && text.endsWith(sep))
    return text.left(text.size() - 1);
  return text;
}

// Trims spaces and control characters (everything up to code 32) at both ends.
QString TrimControl(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first).unicode() <= 32)
    ++first;
  while (last > first && text.at(last - 1).unicode() <= 32)
    --last;
  return text.mid(first, last - first);
}

const QString kNone = QStringLiteral("None");
const QString kSearchError = QStringLiteral("Erro na pesquisa");

} // namespace

// Counts one more than the separators, so "a;b;" has three fields, the last one empty. A separator
// that is not exactly one character makes the whole text one field.
int CountFields(const QString& text, const QString& sep) {
  if (text.isEmpty())
    return 0;
  if (!IsSeparator(sep))
    return 1;
  return 1 + int(text.count(sep.at(0)));
}

// Fields count from 1. A text without the separator is returned whole for whatever index is asked.
// Otherwise an index out of range gives "None", and so does an empty field before the last: in
// "a;;c" field 2 is "None", while in "a;b;" field 3 is an empty text.
QString GetField(const QString& text, int index, const QString& sep) {
  if (!IsSeparator(sep) || !text.contains(sep.at(0)))
    return text;
  const int count = CountFields(text, sep);
  if (index > count || index < 1)
    return kNone;
  const QStringList fields = text.split(sep.at(0));
  const QString& field = fields.at(index - 1);
  if (field.isEmpty())
    return index < count ? kNone : QString();
  return field;
}

// The closing separator goes first, so it does not count as starting another field: field 3 of
// "a;b;" is "None" here, where GetField gives an empty text.
QString GetFieldTrim(const QString& text, int index, const QString& sep) {
  return TrimControl(GetField(DropOneTrailing(text, sep), index, sep));
}

// Gives "b" for "a;b;". Only one closing separator is ignored, so "a;b;;" gives an empty text.
QString GetLastField(const QString& text, const QString& sep) {
  const QString shortened = DropOneTrailing(text, sep);
  return GetField(shortened, CountFields(shortened, sep), sep);
}

// An empty text stays empty even when adding, so an empty folder does not turn into "/", the root.
QString SetTrailingChar(const QString& text, QChar c, bool add) {
  if (text.isEmpty())
    return text;
  if (add)
    return text.endsWith(c) ? text : text + c;
  return text.endsWith(c) ? text.left(text.size() - 1) : text;
}

// Moves a to z and the codes 224 to 252 down by 32, so "ç" (231) becomes "Ç" (199), and leaves
// other characters alone. The length cannot change, and the result does not depend on the locale.
// FindFileNoCase compares names in this form.
QString UpperCaseLatin(const QString& text) {
  QString result = text;
  for (QChar& c : result) {
    const char16_t code = c.unicode();
    if ((code >= 97 && code <= 122) || (code >= 224 && code <= 252))
      c = QChar(char16_t(code - 32));
  }
  return result;
}

// The count is the number of zeros added, not the final width: "7" with 3 gives "0007". A negative
// count adds none.
QString ZerosLeft(const QString& text, int count) { return QString(qMax(count, 0), QLatin1Char('0')) + text; }

QString ShortenMiddle(const QString& text, int maximum) {
  const qsizetype length = text.size();
  if (maximum >= length)
    return text;
  // With a length of 40 and a maximum of 20, half is 10: the result is the first 6 characters, the
  // dots, and the text from index 32 on. A maximum below 10 keeps nothing of the start.
  const int half = maximum / 2;
  const qsizetype tailStart = qMax<qsizetype>(length - half + 2, 0); // position length - h + 3, counted from 1
  return text.left(qMax(half - 4, 0)) + QStringLiteral("... ...") + text.mid(tailStart);
}

// Hours do not roll over into days: 3661 seconds give "01:01:01", and 3600000 give "1.000:00:00",
// with the thousands separator of the program's locale.
QString SecondsToTime(quint32 seconds) {
  const quint32 hours = seconds / 3600;
  QString hoursText = ProgramLocale().toString(hours);
  if (hours < 10)
    hoursText.prepend(QLatin1Char('0'));
  return hoursText + QStringLiteral(":%1:%2")
                         .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
                         .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The space after the word is part of the result: "Ana Maria" gives "Ana ". A text without a space
// is returned whole. Registration uses this result as a cipher key suffix, so trimming it would
// make questions already stored unreadable.
QString FirstWord(const QString& text) {
  const qsizetype space = text.indexOf(QLatin1Char(' '));
  return space < 0 ? text : text.left(space + 1);
}

QString TextInParentheses(const QString& text) {
  const qsizetype open = text.indexOf(QLatin1Char('('));
  if (open < 0)
    return QStringLiteral("No IP");
  const qsizetype close = text.indexOf(QLatin1Char(')'));
  // The search finds the first ")" of the whole text, so a missing one, or one before the "(",
  // gives an empty text: "a) (b)" yields nothing.
  if (close <= open)
    return QString();
  return text.mid(open + 1, close - open - 1);
}

// Without a "(" the answer is "None", but "(x)" gives an empty text, since nothing stands before
// it.
QString TextBeforeParenthesis(const QString& text) {
  const qsizetype open = text.indexOf(QLatin1Char('('));
  if (open < 0)
    return kNone;
  return TrimControl(text.left(open));
}

// The index is a position in the table, so the order of the names carries meaning: 14 is
// "LiquidSky". An index outside the table falls back to SkinName, then to "LiquidSky" when that is
// empty.
QString SkinNameByIndex(int index) {
  static const char* const skins[] = {"Black",
                                      "Blue",
                                      "Blueprint",
                                      "Caramel",
                                      "Coffee",
                                      "DarkSide",
                                      "Darkroom",
                                      "DevExpressStyle",
                                      "DevExpressDarkStyle",
                                      "Foggy",
                                      "GlassOceans",
                                      "HighContrast",
                                      "iMaginary",
                                      "Lilian",
                                      "LiquidSky",
                                      "LondonLiquidSky",
                                      "McSkin",
                                      "MoneyTwins",
                                      "Office2007Black",
                                      "Office2007Blue",
                                      "Office2007Green",
                                      "Office2007Pink",
                                      "Office2007Silver",
                                      "Office2010Black",
                                      "Office2010Blue",
                                      "Office2010Silver",
                                      "Pumpkin",
                                      "Seven",
                                      "SevenClassic",
                                      "Sharp",
                                      "Silver",
                                      "SharpPlus",
                                      "Springtime",
                                      "Stardust",
                                      "Summer2008",
                                      "VS2010",
                                      "TheAsphaltWorld",
                                      "Whiteprint",
                                      "Valentine",
                                      "Xmas2008Blue"};
  // Stops the build when a name is added or dropped, which could shift the indices after it.
  static_assert(std::size(skins) == 40);
  if (index >= 0 && index < int(std::size(skins)))
    return QLatin1String(skins[index]);
  return SkinName.isEmpty() ? QStringLiteral("LiquidSky") : SkinName;
}

// ---- Folders and paths ----

namespace {

// The levels of an absolute path, from the root down; empty names (doubled or trailing separators) are no level.
std::optional<QStringList> AbsoluteLevels(const QString& path) {
  if (!path.startsWith(QLatin1Char('/')))
    return std::nullopt;
  return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

// Creates missing levels from the root down, "/a" before "/a/b". Relative paths are refused, and
// "/" succeeds with nothing to do. Levels made before a failure are not removed again.
bool ForceFolders(const QString& path) {
  const auto levels = AbsoluteLevels(path);
  if (!levels)
    return false;
  QString folder;
  for (const QString& level : *levels) {
    folder += QLatin1Char('/') + level;
    // Existing folders are passed over first, because mkdir reports failure for them.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
      return false;
  }
  return true;
}

// Works from the deepest level up: "/a/b/c" with 2 levels removes c, then b. A level that is not
// there counts as done, while one that still has content stops the run with false, because rmdir
// takes only empty folders. Levels removed before that stay removed.
bool RemoveFolders(const QString& path, int levels) {
  const auto names = AbsoluteLevels(path);
  if (!names)
    return false;
  qsizetype depth = names->size();
  for (int pass = 0; pass < levels; ++pass) {
    if (depth <= 0)
      return false; // the root is never removed
    const QString folder = QLatin1Char('/') + names->mid(0, depth).join(QLatin1Char('/'));
    if (QFileInfo(folder).isDir() && !QDir().rmdir(folder))
      return false;
    --depth;
  }
  return true;
}

// Subfolders do not count, so a folder holding only folders gives true, as does a folder that does
// not exist.
bool FolderHasNoFiles(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

// An empty path and one that leads nowhere, such as a link whose target is gone, both give "None".
QString PathKind(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    return kNone;
  return info.isDir() ? QStringLiteral("FOLDER") : QStringLiteral("ARQUIVO");
}

namespace {

// Short date and long time, to the even second as the file system's date stamps keep it.
QString EvenSecondText(const QDateTime& moment) {
  QDateTime local = moment.toLocalTime();
  const QTime time = local.time();
  // 13:05:27 becomes 13:05:26; the milliseconds are dropped too.
  local.setTime(QTime(time.hour(), time.minute(), time.second() - time.second() % 2));
  return local.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

QString FileDatesText(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists() || info.isDir())
    return kNone;
  // Not every file system keeps a creation time; the time of the last change of the entry stands in for it.
  const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
  return QStringLiteral("Criação\t ") + EvenSecondText(created) + QStringLiteral("; Último acesso\t ") +
         EvenSecondText(info.lastRead()) + QStringLiteral("; Última atualização\t ") +
         EvenSecondText(info.lastModified());
}

// ---- File information ----

bool IsShortcutFile(const QString& path) {
  // The name without its extension counts as well: "Foo" is a shortcut when "Foo.lnk" exists, even
  // if "Foo" itself does not.
  if (QFileInfo::exists(path + QStringLiteral(".lnk")))
    return true;
  return QFileInfo::exists(path) && path.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
}

// The unit changes at each power of 1024 and stops at Gb. 1023 gives "1023 bytes", 1536 is first
// written "1,50" and trimmed to "1,5 Kb", and 2048 loses its zeros and then the comma, giving "2
// Kb".
QString FormatFileSize(qint64 size) {
  constexpr double kilo = 1024.0;
  auto divided = [](double value, const char* unit) {
    // "####0.##": at most two decimals, no thousands separator, no trailing zeros.
    QString text = ProgramLocale().toString(value, 'f', 2);
    const QChar decimal = ProgramLocale().decimalPoint().at(0);
    // The separators go before the zeros are trimmed, so a value in the thousands reads "1500,25"
    // and not "1.500,25".
    text.remove(ProgramLocale().groupSeparator());
    while (text.contains(decimal) && text.endsWith(QLatin1Char('0')))
      text.chop(1);
    if (text.endsWith(decimal))
      text.chop(1);
    return text + QLatin1Char(' ') + QLatin1String(unit);
  };
  if (size < 1024)
    return QString::number(size) + QStringLiteral(" bytes");
  if (size < 1024 * 1024)
    return divided(double(size) / kilo, "Kb");
  if (size < 1024LL * 1024 * 1024)
    return divided(double(size) / (kilo * kilo), "Mb");
  return divided(double(size) / (kilo * kilo * kilo), "Gb");
}

void GetFileInfo(const QString& path, TFileInfo& info) {
  // A blank path leaves the record as the caller passed it.
  if (path.trimmed().isEmpty())
    return;
  const Platform::TShellFileInfo shell = Platform::ShellFileInfo(path);
  info.Icon = shell.Icon;
  info.Image = shell.ImageIndex;
  info.DisplayName = shell.DisplayName;
  info.TypeName = shell.TypeName;
  // The directory search behind these values takes plain files only: folders and hidden files are not found.
  const QFileInfo file(path);
  info.AttrArchive = info.AttrSystem = info.AttrHidden = info.AttrVolume = info.AttrDirectory = false;
  if (file.exists() && !file.isDir() && !file.isHidden()) {
    info.DateTime = file.lastModified().toLocalTime();
    info.Size = file.size();
    // Read-only here means that the owner lacks write permission.
    info.AttrReadOnly = !(file.permissions() & QFileDevice::WriteOwner);
  } else {
    // Folders, hidden files and missing files get the present time and size 0, so a filled
    // DateTime does not show that a file was found.
    info.DateTime = QDateTime::currentDateTime();
    info.Size = 0;
    info.AttrReadOnly = false;
  }
  info.SizeDescription = FormatFileSize(info.Size);
}

// ---- Single files, found ignoring case ----

QString FindFileNoCase(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const QString folder = path.left(slash + 1);
  const QString wanted = UpperCaseLatin(path.mid(slash + 1));
  // A path without a slash searches the current folder, and the result then has no folder part
  // either.
  DIR* listing = opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
  if (!listing)
    return kNone;
  QString result = kNone;
  for (;;) {
    // readdir returns null both at the end and on an error; only errno tells them apart, so it has
    // to be cleared before each call.
    errno = 0;
    const dirent* entry = readdir(listing);
    if (!entry) {
      if (errno != 0)
        result = kSearchError;
      break;
    }
    const QString name = QFile::decodeName(entry->d_name);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
      continue;
    if (UpperCaseLatin(name) == wanted) {
      result = folder + name;
      break;
    }
  }
  closedir(listing);
  return result;
}

// Deletes the entry found in whatever letter case it is stored. Folders are refused, but a link to
// a folder passes, and only the link is removed.
bool DeleteFileNoCase(const QString& path) {
  const QString found = FindFileNoCase(path);
  if (found == kNone || found == kSearchError)
    return false;
  if (QFileInfo(found).isDir() && !QFileInfo(found).isSymLink())
    return false; // folders are not files
  return QFile::remove(found);
}

namespace {

// Copies one file without ever replacing an existing one; the copy keeps the source's modification time.
bool CopyKeepingTime(const QString& source, const QString& destination) {
  if (QFileInfo(source).isDir() || !QFile::copy(source, destination))
    return false;
  QFile copy(destination);
  // Setting the time is a best effort: when it fails, the copy stays and still counts as done.
  if (copy.open(QIODevice::ReadWrite))
    copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
  return true;
}

} // namespace

bool CopyFileNoOverwrite(const QString& source, const QString& destination) {
  if (FindFileNoCase(destination) != kNone)
    return false; // taken (in any letter case) or the search failed
  return CopyKeepingTime(source, destination);
}

// The source is deleted only after the copy succeeded. A false result can therefore also mean that
// the copy exists and the source could not be deleted, leaving the file in both places.
bool MoveFileNoOverwrite(const QString& source, const QString& destination) {
  if (!CopyFileNoOverwrite(source, destination))
    return false;
  return DeleteFileNoCase(source);
}

bool MakePrivateFile(const QString& path) {
  // Without O_TRUNC an existing file keeps its content. The mode given here applies only when the
  // file is created.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  // Brings a file that already existed to the same owner-only permissions, which open does not
  // change.
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

// ---- Files by mask ----

QStringList ListFilesByMask(const QString& folder, const QString& mask) {
  // "*.*" means every file, with or without an extension.
  const QString pattern = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
  // An empty folder stays empty, so the names come back relative to the current folder, which is
  // what QDir reads in that case.
  const QString prefix = SetTrailingChar(folder, QLatin1Char('/'), true);
  QStringList result;
  const QStringList names =
      QDir(folder).entryList(QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
  for (const QString& name : names)
    result.append(prefix + name);
  return result;
}

// Returns one line for each matching file: its source path when copied, or a sentence starting
// "Erro ao copiar " when not. One failure does not stop the others, so callers have to look
// through the lines to tell the result.
QStringList CopyFilesByMask(const QString& source, const QString& destination, const QString& mask) {
  const QString target = SetTrailingChar(destination, QLatin1Char('/'), true);
  QStringList result;
  for (const QString& file : ListFilesByMask(source, mask)) {
    const QString copy = target + QFileInfo(file).fileName();
    if (CopyFileNoOverwrite(file, copy))
      result.append(file);
    else
      result.append(QStringLiteral("Erro ao copiar ") + file + QStringLiteral(" para ") + copy);
  }
  return result;
}

// Goes on after a failure, so false means that at least one file remained. A mask that matches
// nothing gives true.
bool DeleteFilesByMask(const QString& folder, const QString& mask) {
  bool all = true;
  for (const QString& file : ListFilesByMask(folder, mask))
    if (!QFile::remove(file))
      all = false;
  return all;
}

// ---- Log ----

namespace {

// Windows-1252: bytes 0x80-0x9F carry typographic characters; the five unassigned ones map to themselves.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString DecodeWindows1252(const QByteArray& bytes) {
  // One character per byte, written in place: document readers decode whole files through here.
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) {
    // The conversion to unsigned matters: where char is signed, bytes from 0x80 up would be
    // negative and miss the table. Byte 0x80 becomes "€" through the table, and 0xE7 becomes "ç"
    // directly.
    const uchar b = uchar(byte);
    *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
  }
  return text;
}

QByteArray EncodeWindows1252(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    char byte = '?';
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      byte = char(code);
    } else {
      // The position in the table gives the byte: "€" is entry 0 and becomes 0x80.
      for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == code) {
          byte = char(0x80 + i);
          break;
        }
    }
    bytes += byte;
  }
  return bytes;
}

// Accepts CR, LF and CR LF as line ends. "a\r\nb" gives two lines, "a\n" gives one, and "a\n\nb"
// keeps the empty line in the middle. Text after the last line end counts as a line only when it
// is not empty.
QStringList SplitTextLines(const QString& text) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.append(line);
      line.clear();
      // Skips the LF of a CR LF pair, which would otherwise add an empty line.
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
        ++i;
    } else {
      line += c;
    }
  }
  if (!line.isEmpty())
    lines.append(line);
  return lines;
}

namespace {

// A missing file reads as no lines, so the first entry can start a new log. A file that exists but
// cannot be read throws instead, which keeps WriteLog from replacing it with a nearly empty one.
QStringList ReadLogLines(const QString& fileName) {
  QFile file(fileName);
  if (!file.exists())
    return {};
  if (!file.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("Não foi possível ler o arquivo ") + fileName + QStringLiteral(": ") +
                      file.errorString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EInOutError(QStringLiteral("Não foi possível ler o arquivo ") + fileName + QStringLiteral(": ") +
                      file.errorString());
  return SplitTextLines(DecodeWindows1252(bytes));
}

void WriteLogLines(const QString& fileName, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines)
    bytes += EncodeWindows1252(line) + "\r\n";
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves
  // the previous log as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo ") + fileName + QStringLiteral(": ") +
                      file.errorString());
}

} // namespace

void WriteLog(const QString& message, const QStringList& details, const QString& fileName, const QString& status) {
  WriteLog(message, details, fileName, status, QDateTime::currentDateTime());
}

// Reads the whole log, makes sure of the title line, finds or creates the day's section, inserts
// the entry at its top and writes everything back. Days and the entries within a day thus run from
// newest to oldest, as long as the moments passed in move forward. A read or write failure throws
// EInOutError.
void WriteLog(const QString& message, const QStringList& details, const QString& fileName, const QString& status,
              const QDateTime& moment) {
  const QStringList detailLines = details; // details may be PendingLogDetails itself
  QStringList lines = ReadLogLines(fileName);
  const QString title = QStringLiteral("[LogZenva]");
  // An empty log needs one line before first() may be called.
  if (lines.size() < 2)
    lines.append(QString());
  if (lines.first() != title)
    lines.prepend(title);
  if (lines.size() < 2)
    lines.append(QString());

  const QDate date = moment.date();
  // Day and month carry no leading zero. Searches and new headings both use this text, so changing
  // the format would start a second section for a day already in the log.
  const QString dateText = QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
  const QString timeText = moment.time().toString(QStringLiteral("hh:mm:ss"));

  qsizetype section = -1;
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lines.at(i).contains(QLatin1Char('[') + dateText)) {
      section = i;
      break;
    }
  if (section < 0) {
    // A new day goes straight under the title, ahead of the older days.
    lines.insert(1, QLatin1Char('[') + dateText + QLatin1Char(']'));
    lines.append(QString());
    section = 1;
  } else if (section == lines.size() - 1) {
    lines.append(QString());
  }
  // Each detail goes in at the same place, so running from the last to the first leaves them in
  // their given order. The entry's own line is inserted afterwards and ends up above them.
  for (qsizetype i = detailLines.size() - 1; i >= 0; --i)
    lines.insert(section + 1, detailLines.at(i));
  lines.insert(section + 1, timeText + QLatin1Char('-') + status + QLatin1Char('=') + message);

  WriteLogLines(fileName, lines);
  PendingLogDetails.clear();
}

void AddLogDetail(const QString& text) { PendingLogDetails.append(text); }

// Leaves an empty file rather than deleting it; the next WriteLog puts the title back.
void ClearLog(const QString& fileName) { WriteLogLines(fileName, {}); }

// ---- Version texts ----

namespace {

// The languages tried, in order; "424" and "0081d" are not four digits long and never match a table.
const char* const kVersionLanguages[160] = {
    "0409", "0416", "0816", "0436",  "041c", "0401", "0801", "0c01", "1001", "1401", "1801", "1c01", "2001", "2401",
    "2801", "2c01", "3001", "3401",  "3801", "3c01", "4001", "042b", "042c", "082c", "042d", "0423", "0445", "141A",
    "0402", "0403", "0404", "0804",  "0c04", "1004", "1404", "041a", "101A", "0405", "0406", "0465", "0413", "0813",
    "0809", "0c09", "1009", "1409",  "1809", "1c09", "2009", "2409", "2809", "2c09", "3009", "3409", "0425", "0438",
    "0429", "040b", "040c", "080c",  "0c0c", "100c", "140c", "180c", "0437", "0456", "0407", "0807", "0c07", "1007",
    "1407", "0408", "0447", "040d",  "0439", "040e", "040f", "0421", "0410", "0810", "0411", "044b", "043f", "0457",
    "0412", "0440", "0426", "0427",  "042f", "043e", "083e", "044c", "043a", "0481", "044e", "0450", "0414", "0814",
    "0415", "0446", "046b", "086b",  "0c6b", "0418", "0419", "243b", "103b", "143b", "0c3b", "043b", "083b", "203b",
    "183b", "1c3b", "044f", "081a",  "181a", "0c1a", "1c1a", "041b", "424",  "040a", "080a", "0c0a", "100a", "140a",
    "180a", "1c0a", "200a", "240a",  "280a", "2c0a", "300a", "340a", "380a", "3c0a", "400a", "440a", "480a", "4c0a",
    "500a", "0441", "041d", "0081d", "045a", "0449", "0444", "044a", "041e", "0432", "0422", "041f", "0422", "0420",
    "0443", "0843", "042a", "0452",  "0434", "0435"};

const char* const kVersionKeys[10] = {"CompanyName",    "FileDescription", "FileVersion",      "InternalName",
                                      "LegalCopyright", "LegalTradeMarks", "OriginalFileName", "ProductName",
                                      "ProductVersion", "Comments"};

} // namespace

// Tries the languages in turn, each time clearing the record and reading the ten keys from that
// language's table, "040904E4" being the first. Slot 0 holds a caption, and key k goes to slot k +
// 1. Without a version resource no language can match, and the record ends with "Versão não
// encontrada" in slot 0 and the rest empty.
void ReadVersionInfo(const QString& fileName, TVersionRecord& record) {
  const std::optional<Platform::TVersionResource> resource = Platform::ReadVersionResource(fileName);
  for (const char* language : kVersionLanguages) {
    for (int i = 0; i < kVersionEntries; ++i) {
      record.Names[i].clear();
      record.Values[i].clear();
    }
    if (!resource) {
      record.Names[0] = QStringLiteral("Versão não encontrada");
    } else {
      record.Names[0] = QStringLiteral("VersionInfoSize = ");
      record.Values[0] = QString::number(resource->Size);
      const QString table = QLatin1String(language) + QStringLiteral("04E4");
      for (int k = 0; k < 10; ++k) {
        const QString key = QLatin1String(kVersionKeys[k]);
        if (const auto value = resource->Value(table, key)) {
          record.Names[k + 1] = key + QStringLiteral(" = ");
          record.Values[k + 1] = *value;
        }
      }
      // Replaces the caption set above, while Values[0] keeps the size.
      record.Names[0] = QStringLiteral("Informações sobre o arquivo");
    }
    // Slot 1 belongs to CompanyName, so the search ends at the first language that has one. If
    // none does, the record keeps what the last language tried gave.
    if (!record.Names[1].isEmpty())
      break;
  }
}

// The " = " is added because ReadVersionInfo stores the names with it. Letter case is ignored, and
// a key that was not read gives "None".
QString VersionValue(const QString& key, const TVersionRecord& record) {
  const QString name = key + QStringLiteral(" = ");
  for (int i = 0; i < kVersionEntries; ++i)
    if (record.Names[i].compare(name, Qt::CaseInsensitive) == 0)
      return record.Values[i];
  return kNone;
}

// Returns ten lines in a fixed order, whatever the file holds. Only the table "041604E4" is read,
// without the language search of ReadVersionInfo; a missing value leaves its line ending after the
// dash, as in "CompanyName - ".
QStringList VersionInfoList(const QString& fileName) {
  static const char* const keys[10] = {"CompanyName",    "FileDescription", "FileVersion",      "InternalName",
                                       "LegalCopyright", "LegalTradeMarks", "OriginalFilename", "ProductName",
                                       "ProductVersion", "Comments"};
  const std::optional<Platform::TVersionResource> resource = Platform::ReadVersionResource(fileName);
  QStringList lines;
  for (const char* key : keys) {
    QString value;
    if (resource)
      value = resource->Value(QStringLiteral("041604E4"), QLatin1String(key)).value_or(QString());
    lines.append(QLatin1String(key) + QStringLiteral(" - ") + value);
  }
  return lines;
}

// ---- Cipher for stored passwords ----

namespace {

// Joins the installation's key text and the caller's suffix. An empty key text throws, so nothing
// is enciphered with the suffix alone.
QString CipherKeyText(const QString& keySuffix) {
  const QString fixed = InstallSetting(QStringLiteral("CipherKey"));
  if (fixed.isEmpty())
    throw EInvalidOperation(QStringLiteral("A chave da cifra (CipherKey) não está definida em ") +
                            InstallSettingsFileText());
  return fixed + keySuffix;
}

QString HexByte(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

// The digits are checked by hand because toInt alone would accept a sign or a space, as in "+5" or
// " 5". A pair that passes is between 0 and 255.
int HexPair(const QString& text, qsizetype at) {
  const QString pair = text.mid(at, 2);
  bool ok = pair.size() == 2;
  for (const QChar c : pair)
    ok = ok && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
  if (!ok)
    throw EConvertError(QStringLiteral("'") + pair + QStringLiteral("' não é um valor hexadecimal válido"));
  return pair.toInt(nullptr, 16);
}

} // namespace

// Mode "C" enciphers and "D" deciphers, in either letter case; another mode gives an empty text,
// and an empty text comes back unchanged. Each character is added to the previous output value
// modulo 255 and combined with a key code by exclusive or. With start 10, "A" (65) and key code
// 75, the sum is 75 and the result 0, written "0A00". Deciphering turns 0 back into 75 and
// subtracts 10, giving 65.
QString CipherText(const QString& mode, const QString& text, const QString& keySuffix) {
  const bool encipher = mode.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
  const bool decipher = mode.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
  if (!encipher && !decipher)
    return QString();
  if (text.isEmpty())
    return text;
  const QString key = CipherKeyText(keySuffix);
  const qsizetype keyLength = key.size();
  qsizetype p = 0;
  auto nextKeyCode = [&] {
    // p counts from 1 and returns to 1 after the last character: a key of two characters is used
    // as 1, 2, 1, 2. Both directions start from 0, which keeps them in step.
    p = p < keyLength ? p + 1 : 1;
    return int(key.at(p - 1).unicode());
  };

  QString result;
  if (encipher) {
    // A random start makes the same text come out differently each time, so two enciphered texts
    // cannot be compared to see whether their contents are equal. The start is written as the
    // first pair because deciphering needs it.
    const int start = int(QRandomGenerator::global()->bounded(256));
    result = HexByte(start);
    int previous = start;
    for (const QChar c : text) {
      const int keyCode = nextKeyCode();
      const int value = ((previous + int(c.unicode())) % 255) ^ keyCode;
      result += HexByte(value);
      // The next character builds on this value, so a changed pair also affects the one after it
      // when deciphering.
      previous = value;
    }
    return result;
  }

  // The shortest valid text is the start pair and one character pair, four digits; the loop below
  // reads its first pair without a further check.
  if (text.size() < 4)
    throw EConvertError(QStringLiteral("'") + text + QStringLiteral("' não é um texto cifrado válido"));
  int previous = HexPair(text, 0);
  qsizetype q = 2; // position 3 counted from 1
  do {
    const int code = HexPair(text, q);
    const int keyCode = nextKeyCode();
    const int d = code ^ keyCode;
    // Undoes the sum modulo 255. With previous 200 and a character of 100, enciphering got 300 %
    // 255 = 45; here 45 is below 200, so 45 - 200 + 255 gives 100 again.
    result += QChar(char16_t(previous < d ? d - previous : d - previous + 255));
    previous = code;
    // Moves on by one pair; the loop ends when no whole pair is left, so a single leftover digit
    // is ignored.
    q += 2;
  } while (q + 1 < text.size());
  return result;
}

// ---- Shell ----

bool ShellOpen(QWidget* owner, const QString& target, const QString& kind) {
  Q_UNUSED(owner);
  QString parameters;
  const bool plain = kind.isEmpty() || kind.compare(QLatin1String("www"), Qt::CaseInsensitive) == 0 ||
                     kind.compare(QLatin1String("email"), Qt::CaseInsensitive) == 0 ||
                     kind.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0;
  // A kind other than these three is handed on as the parameter text, in single quotes.
  if (!plain)
    parameters = QLatin1Char('\'') + kind + QLatin1Char('\'');
  return Platform::Shell().Open(target, parameters);
}

bool ShellRun(QWidget* owner, const QString& program, const QString& parameters, const QString& verb,
              const QString& workingFolder) {
  Q_UNUSED(owner);
  return Platform::Shell().Run(program, parameters, verb, workingFolder);
}

void ShowFileProperties(const QString& path) { Platform::Shell().ShowProperties(path, nullptr); }

// ---- Environment and network ----

QString GetEnvVar(const QString& name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); }

bool IsInSystemPath(const QString& folder) {
  // Entries are separated by ":" here; ";" (the separator where the program began) is accepted as well.
  const QString path = qEnvironmentVariable("PATH");
  static const QRegularExpression separators(QStringLiteral("[:;]"));
  // Whole entries are compared, so "/usr/bin/" does not match "/usr/bin". Letter case is ignored.
  for (const QString& entry : path.split(separators))
    if (entry.compare(folder, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Does nothing when the running process already has the folder in its PATH. A failure to store the
// value is raised as EInOutError with the platform's text.
void AddToSystemPath(const QString& valueName, const QString& folder) {
  if (IsInSystemPath(folder))
    return;
  QString error;
  if (!Platform::AppendToUserEnvironment(valueName, folder, &error))
    throw EInOutError(error);
}

QString HostToIP(const QString& host) { return Platform::ResolveIPv4(host); }

// Replaces the list's content. Servers get the prefix "\\", while other kinds of entry keep their
// bare name.
void ListNetworkComputers(const QString& domain, QStringList& list) {
  list.clear();
  for (const Platform::TNetResource& resource : Platform::NetworkBrowser().Children(domain)) {
    if (resource.Kind == Platform::TNetResource::nrServer)
      list.append(QStringLiteral("\\\\") + resource.RemoteName);
    else
      list.append(resource.RemoteName);
  }
}

// ---- File types by extension ----

namespace {

// Compares from the last dot on, dot included, so the list entries need theirs too: "a.tar.xz" is
// looked up as ".xz". Letter case is ignored, and a name without a dot matches nothing.
bool HasExtensionIn(const QString& fileName, const char* list) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0)
    return false;
  const QString extension = fileName.mid(dot);
  for (const QString& entry : QString::fromLatin1(list).split(QLatin1Char(';')))
    if (entry.compare(extension, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

} // namespace

// Some extensions, such as .3ga and .m4p, are also in IsAudioFile's list, so both tests can be
// true and the order in which a caller asks decides.
bool IsVideoFile(const QString& fileName) {
  return HasExtensionIn(fileName, ".avi;.mpeg;.mpeg1;.mpeg2;.mpeg4;.mpg;.wmv;.mp4;.flv;.mkv;.m4v;.m1v;.3gp;.3gpp;.m2v;"
                                  ".mod;.mpa;.mpe;.mpv2;.mov;.m2t;.mts;.mp4v;.3ga;.669;.divx;.dv;.f4v;.flv;.m4p;.rmvb;"
                                  ".vob");
}

bool IsAudioFile(const QString& fileName) {
  return HasExtensionIn(fileName, ".mp3;.wav;.asf;.aac;.adt;.adts;.m4a;.mid;.rmi;.aif;.aifc;.aiff;.au;.snd;.mp2;.3ga;"
                                  ".a52;.ac3;.aob;.ape;.ogg;.wma;.flac;.gvi;.gxf;.it;.m3u8;.m4p;.mka;.mlp;.mpga;.oma;"
                                  ".opus;.pls;.qcp;.ra;.ram;.rec;.s3m;.sdp;.tta;.vlc;.voc;.vqf;.vro;.w64;.webm;.wv;.xa;"
                                  ".xesc;.xm;.xspf");
}

bool IsTextFile(const QString& fileName) { return HasExtensionIn(fileName, ".txt;.rtf"); }

// The list includes both extensions of IsTextFile, so a text file is also an editable one.
bool IsEditableFile(const QString& fileName) {
  return HasExtensionIn(fileName, ".txt;.rtf;.bat;.php;.log;.htm;.html;.csv;.ini;.iniEx;.css;.js;.xml;.pas;.dpr;.dfm;"
                                  ".inc;.cfg;.sql;.INIX;.PESS;.MESS;.ARQMESS;.CONFIGCONEX;.NOTES;.SQLSCRIPTS;"
                                  ".GENERATORS;.INX;.EMPST;.COBRA;.RECADO;.COISA;.CEP;.RUA");
}

bool IsProgramFile(const QString& fileName) { return HasExtensionIn(fileName, ".exe"); }

bool IsArchiveFile(const QString& fileName) {
  return HasExtensionIn(fileName, ".zip;.rar;.7z;.ace;.arj;.cab;.gzip;.jar;.lzh;.tar;.z;.xz;.iso;.bz2");
}

bool IsAlbumFile(const QString& fileName) { return HasExtensionIn(fileName, ".Album"); }

bool IsImageFile(const QString& fileName) {
  return HasExtensionIn(fileName, ".jpg;.png;.gif;.bmp;.pcx;.jpeg;.wmf;.ico;.tif");
}

// ---- Page controls ----

void SetPagesVisible(QTabWidget* pages, const QStringList& captions, bool visible) {
  if (!pages)
    return;
  // Goes through all the tabs, so several with the same caption change together; captions are
  // compared ignoring letter case, and tabs not named keep their state.
  for (int i = 0; i < pages->count(); ++i)
    for (const QString& caption : captions)
      if (pages->tabText(i).compare(caption, Qt::CaseInsensitive) == 0) {
        pages->setTabVisible(i, visible);
        break;
      }
}

// Selects the first tab whose caption matches, ignoring letter case. The current page stays when
// none does.
void SelectPageByCaption(QTabWidget* pages, const QString& caption) {
  if (!pages)
    return;
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i).compare(caption, Qt::CaseInsensitive) == 0) {
      pages->setCurrentIndex(i);
      return;
    }
}

} // namespace Util
