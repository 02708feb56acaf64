#include "media/uThumbModel.h"

#include "util/Util.h"

#include <QFileSystemModel>
#include <QPixmap>
#include <QTimer>
#include <climits>

TThumbnailModel::TThumbnailModel(QObject* parent, Pictures::TThumbSize aSize)
    : QIdentityProxyModel(parent), FSize(aSize) {
  // One core stays free for the user-interface thread, so the list keeps answering while thumbnails are made.
  FPool.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
}

TThumbnailModel::~TThumbnailModel() {
  FPool.clear();
  FPool.waitForDone();
}

QVariant TThumbnailModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::DecorationRole && index.column() == 0) {
    const QString path = QIdentityProxyModel::data(index, QFileSystemModel::FilePathRole).toString();
    if (!path.isEmpty() && Util::IsImageFile(path)) {
      const auto found = FDone.constFind(path);
      if (found != FDone.constEnd() && !found->isNull())
        return *found;
      if (found == FDone.constEnd()) {
        FRows.insert(path, QPersistentModelIndex(index));
        Request(path);
      }
    }
  }
  return QIdentityProxyModel::data(index, role);
}

void TThumbnailModel::RequestAll(const QModelIndex& aParent) {
  FAllParent = QPersistentModelIndex(aParent);
  FAllNext = 0;
  RequestMore();
}

void TThumbnailModel::RequestMore() {
  // A batch of rows per turn of the event loop, so a long folder never holds up the interface.
  constexpr int kBatch = 64;
  const QModelIndex parent = FAllParent;
  const int count = rowCount(parent);
  const int end = qMin(count, FAllNext + kBatch);
  for (; FAllNext < end; ++FAllNext)
    data(index(FAllNext, 0, parent), Qt::DecorationRole);
  if (FAllNext < count)
    QTimer::singleShot(0, this, &TThumbnailModel::RequestMore);
}

void TThumbnailModel::Reset() {
  FPool.clear();
  FPool.waitForDone();
  FPending.clear();
  FDone.clear();
  FRows.clear();
  FAllNext = INT_MAX; // stops a RequestAll under way
}

void TThumbnailModel::Request(const QString& aPath) const {
  if (FPending.contains(aPath))
    return;
  FPending.insert(aPath);
  auto* self = const_cast<TThumbnailModel*>(this);
  const Pictures::TThumbSize size = FSize;
  FPool.start([self, aPath, size] {
    const QImage image = Pictures::Thumbnail(aPath, size);
    // The model waits for running work before it goes, so it is alive here; the call runs on its thread.
    QMetaObject::invokeMethod(
        self, [self, aPath, image] { self->Arrive(aPath, image); }, Qt::QueuedConnection);
  });
}

void TThumbnailModel::Arrive(const QString& aPath, const QImage& aImage) {
  if (!FPending.remove(aPath))
    return; // dropped by Reset
  FDone.insert(aPath, aImage.isNull() ? QPixmap() : QPixmap::fromImage(aImage));
  const QPersistentModelIndex at = FRows.take(aPath);
  if (at.isValid())
    emit dataChanged(at, at, {Qt::DecorationRole});
  emit ThumbnailArrived(aPath);
}
