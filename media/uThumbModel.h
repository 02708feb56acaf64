#pragma once
// A proxy over a file list (any model giving QFileSystemModel::FilePathRole) that shows each picture's thumbnail
// as its icon. Thumbnails come from the shared cache (made there when missing or stale) on a pool of worker
// threads, never on the user-interface thread, and each row is updated as its thumbnail arrives. Destroying the
// model mid-work waits only for the thumbnails being made at that moment.

#include "media/uPictures.h"

#include <QHash>
#include <QIdentityProxyModel>
#include <QImage>
#include <QSet>
#include <QThreadPool>

class TThumbnailModel : public QIdentityProxyModel {
  Q_OBJECT
public:
  explicit TThumbnailModel(QObject* parent = nullptr, Pictures::TThumbSize aSize = Pictures::TThumbSize::tsNormal);
  ~TThumbnailModel() override;

  QVariant data(const QModelIndex& index, int role) const override;

  // Asks for the thumbnail of every row under aParent (as a view showing them would), a batch of rows per turn
  // of the event loop.
  void RequestAll(const QModelIndex& aParent = QModelIndex());
  // Rows whose thumbnail arrived (null ones included: the file is not a readable picture).
  int ArrivedCount() const { return static_cast<int>(FDone.size()); }
  int PendingCount() const { return static_cast<int>(FPending.size()); }
  // Forgets every thumbnail held and drops the queued work.
  void Reset();

signals:
  void ThumbnailArrived(const QString& aPath);

private:
  void Request(const QString& aPath) const;
  void RequestMore();
  void Arrive(const QString& aPath, const QImage& aImage);

  Pictures::TThumbSize FSize;
  mutable QThreadPool FPool;
  mutable QSet<QString> FPending;
  QHash<QString, QPixmap> FDone;
  mutable QHash<QString, QPersistentModelIndex> FRows; // the row of each thumbnail on its way
  QPersistentModelIndex FAllParent;
  int FAllNext = 0;
};
