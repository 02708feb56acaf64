/*
 * Hosts controls on tab pages made on demand and follows each page through a guarded pointer, ts1
 * or ts2, whose being null marks the place as free. Dockar fills a free place; PageOf leads from a
 * control back to its page, which setName and UnDock build on.
 */
#include "shell/ufrmDockPayer.h"

#include "shell/ufrmBasic.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString FileNameOf(const QString& aItem) {
  // Both separators count: the item may come from a list written on another system.
  QString name = aItem;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(name).fileName();
}

} // namespace

TfrmDockPayer::TfrmDockPayer(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("frmDockPayer"));
  setWindowTitle(QStringLiteral("Player em Barra Floating"));
  resize(707, 395);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPages = new QTabWidget(this);
  FPages->setObjectName(QStringLiteral("pgcDock"));
  layout->addWidget(FPages);
  if (parent) {
    const QRect owner = parent->window()->frameGeometry();
    move(owner.center() - QPoint(width() / 2, height() / 2));
  }
}

bool TfrmDockPayer::Dockar(const QString& aItem, QWidget* aControl) {
  QPointer<QWidget>* slot = nullptr;
  QString name;
  int position = 0;
  // TS1 is tried first: if it was freed while TS2 is still in use, the next control goes back to
  // the first position.
  if (!ts1) {
    slot = &ts1;
    name = QStringLiteral("TS1");
    position = 0;
  } else if (!ts2) {
    slot = &ts2;
    name = QStringLiteral("TS2");
    position = 1;
  } else {
    return false;
  }
  auto* page = new QWidget();
  page->setObjectName(name);
  *slot = page;
  const int index = FPages->insertTab(std::min(position, FPages->count()), page, FileNameOf(aItem));
  FPages->setTabVisible(index, true);
  FPages->setCurrentIndex(index);
  Shell::DockFilling(aControl, page);
  if (aControl)
    aControl->show();
  ++FCountDocks;
  return false;
}

// Climbs through the parents, so the control need not be a direct child of the page; null when it
// is on neither page.
QWidget* TfrmDockPayer::PageOf(QWidget* aControl) const {
  for (QWidget* w = aControl ? aControl->parentWidget() : nullptr; w; w = w->parentWidget())
    if (w == ts1 || w == ts2)
      return w;
  return nullptr;
}

bool TfrmDockPayer::UnDock(QWidget* aControl, QWidget* aNewSite) {
  // Looked up before the move, because afterwards the control's parents lead to aNewSite.
  QWidget* page = PageOf(aControl);
  Shell::DockFilling(aControl, aNewSite);
  // Only a control that came from one of the pages frees it; the count follows the pages.
  if (page) {
    if (page == ts1)
      ts1 = nullptr;
    else
      ts2 = nullptr;
    // Deleting a page also deletes its children, so this must follow the move; it also removes the
    // tab.
    delete page;
    --FCountDocks;
  }
  return false;
}

void TfrmDockPayer::setName(const QString& aItem, QWidget* aControl) {
  if (QWidget* page = PageOf(aControl))
    FPages->setTabText(FPages->indexOf(page), FileNameOf(aItem));
}

void TfrmDockPayer::closeEvent(QCloseEvent* event) { event->ignore(); }
