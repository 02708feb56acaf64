#pragma once
// What a run records so that its undo (in the queue window, the renamer, or a journal's recovery after a restart)
// takes back only what the run itself did: the fingerprint of each file it wrote, checked again before that file is
// removed, and the folders it created, removed deepest first and only while empty.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Transfer {

// The identity of a file as a run left it: size, modification time (nanoseconds) and inode on its device.
struct TFileFingerprint {
  qint64 Size = -1;
  qint64 MTimeNs = 0;
  quint64 Inode = 0;
  quint64 Device = 0;
  bool IsValid() const { return Size >= 0; }
  bool operator==(const TFileFingerprint&) const = default;
};

// The fingerprint of the file at aPath now (the link itself for a symbolic link); invalid when there is no such
// entry or it is a folder.
TFileFingerprint Fingerprint(const QString& aPath);
// Whether aPath is still the very file a run wrote: same size, modification time and inode as recorded. A file
// changed, replaced or removed since is not.
bool StillTheFileWritten(const QString& aPath, const TFileFingerprint& aRecorded);
// The text a row or report shows for a file kept because it changed since the run.
QString ChangedSinceRunReason(); // "Mantido: o arquivo mudou depois da operação."
// Removes the file at exactly aPath (never another of the same name in another letter case) only while it is
// still the file the run wrote; otherwise keeps it and gives ChangedSinceRunReason. False with the reason when it
// stays.
bool RemoveFileWritten(const QString& aPath, const TFileFingerprint& aRecorded, QString* aReason = nullptr);

// The folders one run created, in the order they were made.
class TMadeFolders {
public:
  void Add(const QString& aFolder);
  void Add(const QStringList& aFolders);
  const QStringList& List() const { return FFolders; }
  bool IsEmpty() const { return FFolders.isEmpty(); }
  void Clear() { FFolders.clear(); }
  // Removes the recorded folders deepest first, each only while empty; a folder that holds anything (or is gone)
  // stays and goes on aKept when given. True when every recorded folder is gone.
  bool RemoveEmpty(QStringList* aKept = nullptr);

private:
  QStringList FFolders;
};

// Creates every missing level of an absolute folder path, top down, like MakeFolders, and appends to aMade each
// level this call created (so a run can take back exactly those).
bool MakeFoldersRecorded(const QString& aPath, TMadeFolders& aMade, QString* aReason = nullptr);

} // namespace Transfer
