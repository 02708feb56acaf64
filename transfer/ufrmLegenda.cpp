/*
 * Fills an icon list and shows the text of the icon picked. Row numbers double as icon indexes,
 * and an event filter on the list's viewport triggers the text update.
 */
#include "transfer/ufrmLegenda.h"

#include "transfer/uQueueIcons.h"
#include "ui_ufrmLegenda.h"

#include <QEvent>

TfrmLegenda::TfrmLegenda(QWidget* aOwner) : QDialog(aOwner), ui(std::make_unique<Ui::TfrmLegenda>()) {
  ui->setupUi(this);
  for (int i = 0; i < kQueueIconCount; ++i) {
    // Passing the list as parent appends the item, so row i stays icon i.
    auto* item = new QListWidgetItem(QueueStatusIcon(i), QString(), ui->jvImgView1);
    item->setToolTip(QueueIconName(i));
  }
  ui->mmo1->clear();
  // Mouse events of an item view arrive at its viewport, not at the view itself.
  ui->jvImgView1->viewport()->installEventFilter(this);
  connect(ui->cxBtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmLegenda::~TfrmLegenda() = default;

void TfrmLegenda::jvImgView1MouseUp() {
  ui->mmo1->clear();
  const int index = ui->jvImgView1->currentRow();
  // The current row can outlive the selection, so both are checked.
  if (index < 0 || !ui->jvImgView1->currentItem()->isSelected())
    return;
  ui->mmo1->setPlainText(QueueIconName(index) + QStringLiteral("\n\n") + QueueIconText(index));
}

bool TfrmLegenda::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == ui->jvImgView1->viewport() && aEvent->type() == QEvent::MouseButtonRelease) {
    const bool handled = QDialog::eventFilter(aWatched, aEvent);
    // The view selects on press; the legend follows on release, once the selection is made.
    jvImgView1MouseUp();
    return handled;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}
