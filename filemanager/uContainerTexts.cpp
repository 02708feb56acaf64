/*
 * Builds the entry texts of a container and takes paths, marks and icon numbers back out of such
 * texts and names. A file text has three parts split by ";", each a label and a value split by a
 * TAB: relative folder, name, full folder. A folder text is the bare relative folder, perhaps with
 * a mark. The reading side goes by the position of the parts and not by their labels, so
 * MakeFileText and GetItemFullPath must change together.
 */
#include "filemanager/uContainerTexts.h"

#include "util/Util.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace ContainerTexts {

namespace {

const QString kSemicolon = QStringLiteral(";");
const QString kTab = QStringLiteral("\t");

QString PartValue(const QString& aText, int aPart) {
  return Util::GetFieldTrim(Util::GetFieldTrim(aText, aPart, kSemicolon), 2, kTab);
}

// A path that ends in "/" gives an empty name, which is why RelativeFolderText passes the base
// through NormalBase first.
QString LastComponent(const QString& aPath) {
  const qsizetype slash = aPath.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? aPath : aPath.mid(slash + 1);
}

QString FolderOf(const QString& aPath) {
  const qsizetype slash = aPath.lastIndexOf(QLatin1Char('/'));
  if (slash < 0)
    return QString();
  // A slash at position 0 means the parent is the root, where left(0) would give an empty folder.
  return slash == 0 ? QStringLiteral("/") : aPath.left(slash);
}

// Existence tests on entry texts count absolute paths only: a relative text would be read against the
// program's working folder.
bool IsExistingFolder(const QString& aPath) { return QDir::isAbsolutePath(aPath) && QFileInfo(aPath).isDir(); }

// Extensions with an icon of their own (upper case, with the dot), after the audio, image and video tests.
const QHash<QString, int>& ExtensionIcons() {
  // Filled on the first call and then shared by the later ones.
  static const QHash<QString, int> icons = [] {
    QHash<QString, int> map;
    auto put = [&map](const char* list, int icon) {
      for (const QString& extension : QString::fromLatin1(list).split(QLatin1Char(' ')))
        map.insert(extension, icon);
    };
    put(".HTML .HTM", 24);
    const char* const single[] = {".SWF", ".ASP", ".CGI", ".CSS", ".EML", ".FL", ".PHP", ".SHTML", ".PDF", ".LNK"};
    // Paired with the list above by position, so both arrays and the loop's bound of 10 must grow
    // together.
    const int singleIcons[] = {25, 26, 27, 28, 29, 31, 32, 33, 34, 35};
    for (int i = 0; i < 10; ++i)
      put(single[i], singleIcons[i]);
    const char* const office[] = {".BAT", ".CAL", ".DLL", ".XLS", ".XLSX", ".EXE"};
    // The icons follow the list order from 37: ".BAT" gets 37, ".CAL" 38 and so on up to ".EXE"
    // with 42.
    for (int i = 0; i < 6; ++i)
      put(office[i], 37 + i);
    put(".000 .AA .CCD .CD .CDM .CISO .CL5 .CUE .IMA .NGR .VCD .WBI .XMD .P2I .IMG .FVD .DMG .NDIF .QCOW .UDIF "
        ".VDI .VHD .WMDK .WIM",
        44);
    put(".ISO", 45);
    put(".ZIP .RAR .7Z .ACE .ARJ .CAB .GZIP .JAR .LZH .TAR .Z .XZ .BZ2", 46);
    put(".PPT", 48);
    put(".TXT", 50);
    put(".HLP", 53);
    put(".INF", 54);
    put(".INI", 55);
    put(".JAVA", 57);
    put(".RTF", 58);
    put(".DOC .DOCX", 62);
    put(".SQL", 64);
    put(".PAS .DPR .DPK .INC", 65);
    put(".CFG", 66);
    put(".LOG", 67);
    put(".INIX .PESS .MESS .ARQMESS .CONFIGCONEX .NOTES .SQLSCRIPTS .GENERATORS .INX .EMPST .COBRA .RECADO .COISA "
        ".CEP .RUA",
        68);
    put(".JS", 69);
    return map;
  }();
  return icons;
}

int IconOfExtension(const QString& aExtension) {
  // The Util tests are given a file name, so an "x" is put before the extension: ".WAV" is asked
  // as "x.WAV". The first test that answers yes decides, and the table is asked last; an extension
  // found nowhere gets 1, the same as a name without a dot.
  const QString name = QStringLiteral("x") + aExtension;
  if (Util::IsAudioFile(name)) {
    if (aExtension == QLatin1String(".WAV"))
      return 59;
    return aExtension == QLatin1String(".WMA") ? 60 : 49;
  }
  if (Util::IsImageFile(name)) {
    static const QHash<QString, int> images = {{".GIF", 15}, {".JPG", 16},  {".TIF", 17},
                                               {".BMP", 19}, {".JPEG", 21}, {".PNG", 22}};
    return images.value(aExtension, 23);
  }
  if (Util::IsVideoFile(name)) {
    static const QHash<QString, int> videos = {{".AVI", 36}, {".VOB", 70}, {".WMV", 61}};
    return videos.value(aExtension, 5);
  }
  return ExtensionIcons().value(aExtension, 1);
}

} // namespace

QString NormalBase(const QString& aBase) {
  QString base = aBase;
  // The size test keeps the root: "/a//" ends as "/a", but "/" stays "/".
  while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
    base.chop(1);
  return base;
}

QString RelativePath(const QString& aBase, const QString& aPath) {
  const QString base = NormalBase(aBase);
  QString relative = aPath;
  // The prefix counts only where a path component ends: with base "/a/b", "/a/b/c" loses the
  // prefix but "/a/bc" does not. The root is tested apart because its one slash is already that
  // border. A path outside the base only loses its leading slashes, so "/x/y" becomes "x/y".
  if (!base.isEmpty() && aPath.startsWith(base) &&
      (aPath.size() == base.size() || base == QLatin1String("/") || aPath.at(base.size()) == QLatin1Char('/')))
    relative = aPath.mid(base.size());
  while (relative.startsWith(QLatin1Char('/')))
    relative.remove(0, 1);
  return relative;
}

QString RelativeFolderText(const QString& aBase, const QString& aFolder) {
  const QString relative = RelativePath(aBase, aFolder);
  // With base "/d/Fotos", the folder "/d/Fotos/2015" gives "2015/", and the base itself gives
  // "Fotos/" so that its entry is not empty.
  if (!relative.isEmpty())
    return Util::SetTrailingChar(relative, QLatin1Char('/'), true);
  const QString base = NormalBase(aBase);
  const QString own = LastComponent(base);
  // The root folder has no name of its own: it stands for itself.
  return own.isEmpty() ? Util::SetTrailingChar(base, QLatin1Char('/'), true) : own + QLatin1Char('/');
}

QString MakeFileText(const QString& aBase, const QString& aFolder, const QString& aName, bool aLink) {
  // Base "/d/Fotos", folder "/d/Fotos/2015" and name "a.jpg" give the values "2015/", "a.jpg" and
  // "/d/Fotos/2015/" in this order. The last one lets the entry be found again without the base.
  return QStringLiteral("PASTA\t ") + RelativeFolderText(aBase, aFolder) +
         (aLink ? QStringLiteral("; LINK \t ") : QStringLiteral("; ARQUIVO \t ")) + aName +
         QStringLiteral("; FULLPATH \t ") + Util::SetTrailingChar(aFolder, QLatin1Char('/'), true);
}

QString MakeItemText(const QString& aBase, const QString& aPath, TPathKind aKind) {
  if (aKind == TPathKind::pkFolder)
    return RelativeFolderText(aBase, aPath);
  return MakeFileText(aBase, FolderOf(aPath), LastComponent(aPath), aKind == TPathKind::pkLink);
}

QString MakeItemText(const QString& aBase, const QString& aPath, bool aIsFolder) {
  if (aIsFolder)
    return MakeItemText(aBase, aPath, TPathKind::pkFolder);
  return MakeItemText(aBase, aPath, IsLink(aPath) ? TPathKind::pkLink : TPathKind::pkFile);
}

bool IsLink(const QString& aPath) {
  const QFileInfo info(aPath);
  // This test comes first because exists() follows a link and is false for one whose target is
  // gone.
  if (info.isSymLink())
    return true;
  return info.exists() && aPath.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
}

int GetFileIcon(const QString& aFileName) {
  const QString name = LastComponent(aFileName);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0)
    return 1;
  // A load asks for every file: each extension is worked out once.
  static QHash<QString, int> known;
  // Only the last dot counts, so "b.tar.gz" is looked up as ".GZ", and a name such as ".profile"
  // is an extension as a whole. The cache is shared and has no lock, so calls must stay on one
  // thread.
  const QString extension = name.mid(dot).toUpper();
  const auto found = known.constFind(extension);
  if (found != known.constEnd())
    return *found;
  const int icon = IconOfExtension(extension);
  known.insert(extension, icon);
  return icon;
}

QString GetItemFullPath(const QString& aBase, const QString& aText, int aKind) {
  const QString base = NormalBase(aBase);
  if (aKind == 0) {
    QString text = aText;
    // A mark left in the text would make the folder test fail and give the base instead. It is
    // removed only in its full form, trailing space included.
    text.remove(kEmptyMark);
    text.remove(kUnreadableMark);
    return IsExistingFolder(text) ? text : base;
  }
  const QString name = PartValue(aText, 2);
  // The slash is taken off for the folder test and put back when joining, so one "/" stands
  // between folder and name.
  QString folder = Util::SetTrailingChar(PartValue(aText, 3), QLatin1Char('/'), false).trimmed();
  if (!IsExistingFolder(folder))
    folder = base;
  return Util::SetTrailingChar(folder, QLatin1Char('/'), true) + name.trimmed();
}

QString WithWholeMark(const QString& aText) {
  for (const QString& mark : {kEmptyMark, kUnreadableMark}) {
    // A whole mark is left alone, so calling this twice adds no second space. "Fotos/; (Vazio)"
    // becomes the same text with a space at its end.
    if (aText.endsWith(mark))
      return aText;
    const QString core = mark.trimmed();
    if (aText.endsWith(core))
      return aText.left(aText.size() - core.size()) + mark;
  }
  return aText;
}

QString WithoutMark(const QString& aText) {
  // Trailing spaces go first, so that one comparison with the trimmed mark covers both the whole
  // and the shortened form.
  qsizetype end = aText.size();
  while (end > 0 && aText.at(end - 1).isSpace())
    --end;
  const QStringView text = QStringView(aText).left(end);
  for (const QString& mark : {kEmptyMark, kUnreadableMark}) {
    const QString core = mark.trimmed();
    if (text.endsWith(core))
      return text.left(text.size() - core.size()).toString();
  }
  return text.toString();
}

} // namespace ContainerTexts
