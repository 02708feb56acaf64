#pragma once
// An in-memory file system for the renamer's runs: files with contents, folders, a log of every operation and
// a failure that can be armed for the n-th operation or for a path.

#include "rename/uRenameFiles.h"

#include <QMap>
#include <QSet>
#include <QStringList>

class TFakeRenameFiles : public IRenameFiles {
public:
  QMap<QString, QByteArray> Files;
  QSet<QString> Folders{QStringLiteral("/")};
  QMap<QString, QString> Trashed; // original path → content kept in the trash
  QStringList Log;
  int FailAtOperation = -1; // the operation with this number (counted from 0) fails
  QString FailOnPath;       // every operation touching this path fails
  int Operations = 0;

  void AddFile(const QString& aPath, const QByteArray& aContent = QByteArray());

  QString Move(const QString& aFrom, const QString& aTo) override;
  QString Copy(const QString& aFrom, const QString& aTo) override;
  QString Trash(const QString& aPath, QString& aInTrash) override;
  QString Restore(const QString& aInTrash, const QString& aPath) override;
  QString Remove(const QString& aPath) override;
  QString MakeFolders(const QString& aPath) override;
  QString RemoveFolder(const QString& aPath) override;
  TKind Kind(const QString& aPath) const override;
  QString Fingerprint(const QString& aPath) const override;
  bool StillTheFileWritten(const QString& aPath, const QString& aStamp) const override;

private:
  QString Fails(const QString& aOperation, const QString& aPath, const QString& aOther = QString());
  bool ParentExists(const QString& aPath) const;
  // Why a move or copy from aFrom to aTo is refused (a scripted failure first); empty when it may go.
  QString Refusal(const QString& aStep, const QString& aFrom, const QString& aTo);
};
