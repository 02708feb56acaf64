#include "platform/FileInformation.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

namespace Platform {

namespace {

struct TImageList {
  QList<QIcon> Icons;
  QHash<QString, int> IndexByKind;
};

TImageList& Images() {
  static TImageList images;
  return images;
}

QMimeType MimeTypeOf(const QFileInfo& info) {
  const QMimeDatabase database;
  if (info.exists())
    return database.mimeTypeForFile(info);
  return database.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

// The description of a type; without a description from the MIME database (none installed, or an unknown
// type) the same words the desktop uses in Portuguese: "Pasta de arquivos", "Arquivo TXT", "Arquivo".
QString TypeNameOf(const QFileInfo& info, const QMimeType& type) {
  const QString comment = type.comment();
  if (!comment.isEmpty())
    return comment;
  if (info.isDir())
    return QStringLiteral("Pasta de arquivos");
  const QString suffix = info.suffix();
  return suffix.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + suffix.toUpper();
}

} // namespace

QString FileTypeName(const QString& path) {
  const QFileInfo info(path);
  return TypeNameOf(info, MimeTypeOf(info));
}

TShellFileInfo ShellFileInfo(const QString& path) {
  TShellFileInfo result;
  const QFileInfo info(path);
  const QMimeType type = MimeTypeOf(info);
  result.TypeName = TypeNameOf(info, type);
  result.DisplayName = info.fileName().isEmpty() ? path : info.fileName();

  // One icon per kind of file, as the desktop draws every file of a kind with the same icon.
  TImageList& images = Images();
  const QString kind = type.name().isEmpty()
                           ? (info.isDir() ? QStringLiteral("inode/directory") : info.suffix().toLower())
                           : type.name();
  const auto found = images.IndexByKind.constFind(kind);
  if (found != images.IndexByKind.constEnd()) {
    result.ImageIndex = found.value();
  } else {
    static const QFileIconProvider provider;
    QIcon icon =
        info.exists() ? provider.icon(info) : QIcon::fromTheme(type.iconName(), provider.icon(QFileIconProvider::File));
    result.ImageIndex = int(images.Icons.size());
    images.Icons.append(icon);
    images.IndexByKind.insert(kind, result.ImageIndex);
  }
  result.Icon = images.Icons.at(result.ImageIndex);
  return result;
}

const QList<QIcon>& SystemImageList() { return Images().Icons; }

} // namespace Platform
