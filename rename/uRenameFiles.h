#pragma once
// The file operations of the renamer's runs and undo. Every operation answers an empty text on success, else the
// reason in words; none ever replaces an existing file.

#include <QString>

class IRenameFiles {
public:
  virtual ~IRenameFiles() = default;
  // Renames a file within or across file systems; aTo must not exist.
  virtual QString Move(const QString& aFrom, const QString& aTo) = 0;
  // Copies a file to aTo, which must not exist; the copy appears under its name only when complete.
  virtual QString Copy(const QString& aFrom, const QString& aTo) = 0;
  // Moves a file to the trash; aInTrash receives where it went (for Restore).
  virtual QString Trash(const QString& aPath, QString& aInTrash) = 0;
  // Puts a trashed file back at its original path.
  virtual QString Restore(const QString& aInTrash, const QString& aPath) = 0;
  // Deletes a file for good (used only for copies the run made).
  virtual QString Remove(const QString& aPath) = 0;
  // Creates a folder with every missing level above it.
  virtual QString MakeFolders(const QString& aPath) = 0;
  // Removes one empty folder.
  virtual QString RemoveFolder(const QString& aPath) = 0;

  enum TKind { fkNone, fkFile, fkFolder };
  // What a path is (links are not followed: a link counts as a file).
  virtual TKind Kind(const QString& aPath) const;
  // A short text that changes when a file's content, times or identity change (size, modification time, inode and
  // device); empty when there is no such file.
  virtual QString Fingerprint(const QString& aPath) const;
  // Whether aPath is still the file that had the fingerprint aStamp when a run wrote it.
  virtual bool StillTheFileWritten(const QString& aPath, const QString& aStamp) const;
};

// The real operations: the program's one no-replace move (a rename, or across file systems a copy synced before the
// source goes), hidden temporary names for copies, the freedesktop trash of transfer/uRecycleBin.
class TRenameFiles : public IRenameFiles {
public:
  QString Move(const QString& aFrom, const QString& aTo) override;
  QString Copy(const QString& aFrom, const QString& aTo) override;
  QString Trash(const QString& aPath, QString& aInTrash) override;
  QString Restore(const QString& aInTrash, const QString& aPath) override;
  QString Remove(const QString& aPath) override;
  QString MakeFolders(const QString& aPath) override;
  QString RemoveFolder(const QString& aPath) override;
};

// A hidden name in aPath's folder that no file holds now ("." + a random part + ".qrvtmp").
QString HiddenTemporaryName(const QString& aPath, const IRenameFiles& aFiles);
