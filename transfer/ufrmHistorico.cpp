/*
 * Lists the run journals, undoes a chosen one, and offers to finish or undo runs that were cut
 * short. Fill puts one row per journal into the tree and stores the journal's file with it; the
 * undo button reads that file back and asks the journal functions for its present state before it
 * acts. Both the window and the start-up question end in RecoverRun, and ShowOutcome tells the
 * user how it went. A journal that is held belongs to a run or window still alive, so neither path
 * touches it.
 */
#include "transfer/ufrmHistorico.h"

#include "transfer/uRunJournal.h"
#include "util/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column 0 keeps the journal's file under this role, so a click finds its journal without
// depending on row order or on the texts shown.
constexpr int kFileRole = Qt::UserRole + 1;

QString WhenText(const QDateTime& aWhen) { return aWhen.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString StateText(const Transfer::TJournalInfo& aInfo) {
  switch (Transfer::JournalState(aInfo.File)) {
  case Transfer::TJournalState::jsEnded:
    return QStringLiteral("Concluída");
  case Transfer::TJournalState::jsUndone:
    return QStringLiteral("Desfeita");
  case Transfer::TJournalState::jsRecovered:
    return QStringLiteral("Recuperada");
  case Transfer::TJournalState::jsRunning:
    // The recorded state alone cannot tell a live run from a dead one, so this case leaves the
    // switch and the hold on the journal decides: held means under way, not held means
    // interrupted.
    break;
  }
  return Transfer::JournalHeld(aInfo.File) ? QStringLiteral("Em andamento") : QStringLiteral("Interrompida");
}

// On success the report is optional and follows aDone on a new line; on failure aDone is not used
// and the report explains what went wrong.
void ShowOutcome(bool aOk, const QString& aReport, const QString& aDone) {
  if (aOk)
    Util::Dialogs().Information(aReport.isEmpty() ? aDone : aDone + QStringLiteral("\n") + aReport);
  else
    Util::Dialogs().Warning(QStringLiteral("A operação não pôde ser levada até o fim:\n") + aReport);
}

} // namespace

TfrmHistorico::TfrmHistorico(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("frmHistorico"));
  setWindowTitle(QStringLiteral("Histórico de operações"));
  resize(640, 360);
  tvHistorico = new QTreeWidget(this);
  tvHistorico->setObjectName(QStringLiteral("tvHistorico"));
  tvHistorico->setAccessibleName(QStringLiteral("Operações recentes"));
  tvHistorico->setRootIsDecorated(false);
  tvHistorico->setHeaderLabels(
      {QStringLiteral("Quando"), QStringLiteral("Tipo"), QStringLiteral("Arquivos"), QStringLiteral("Situação")});
  tvHistorico->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  btnDesfazer = new QPushButton(QStringLiteral("Desfazer"), this);
  btnDesfazer->setObjectName(QStringLiteral("btnDesfazer"));
  btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblStatus, 1);
  buttons->addWidget(btnDesfazer);
  buttons->addWidget(btnFechar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tvHistorico, 1);
  layout->addLayout(buttons);
  connect(btnDesfazer, &QPushButton::clicked, this, &TfrmHistorico::btnDesfazerClick);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  // Comes last because it fills the tree created above.
  Fill();
}

void TfrmHistorico::Fill() {
  tvHistorico->clear();
  for (const Transfer::TJournalInfo& info : Transfer::Journals()) {
    auto* item = new QTreeWidgetItem(
        tvHistorico, {WhenText(info.Started), info.Kind, QString::number(info.StepsTotal), StateText(info)});
    item->setData(0, kFileRole, info.File);
  }
  // Clearing the tree also dropped the current row, so the first one is chosen again to give the
  // undo button a target.
  if (tvHistorico->topLevelItemCount() > 0)
    tvHistorico->setCurrentItem(tvHistorico->topLevelItem(0));
}

void TfrmHistorico::btnDesfazerClick() {
  QTreeWidgetItem* item = tvHistorico->currentItem();
  if (!item)
    return;
  const QString file = item->data(0, kFileRole).toString();
  // This refuses the undo while any run is under way, not just the chosen one.
  if (Transfer::JournalRunUnderWay()) {
    Util::Dialogs().Warning(QStringLiteral("Aguarde: há uma operação em andamento."));
    return;
  }
  // No run is active at this point, but the window that made this journal may still hold it and
  // offer its own undo.
  if (Transfer::JournalHeld(file)) {
    Util::Dialogs().Warning(
        QStringLiteral("A janela desta operação ainda está aberta: desfaça-a por lá ou feche a janela antes."));
    return;
  }
  // The state is read from the journal again, since the row shows what was true at the last Fill.
  if (Transfer::JournalState(file) == Transfer::TJournalState::jsUndone) {
    Util::Dialogs().Information(QStringLiteral("Esta operação já foi desfeita."));
    return;
  }
  if (!Util::Dialogs().Question(QStringLiteral("Desfazer a operação \"%1\" de %2?").arg(item->text(1), item->text(0))))
    return;
  QString report;
  const bool ok = Transfer::RecoverRun(file, Transfer::TRecovery::Undo, report);
  ShowOutcome(ok, report, QStringLiteral("Operação desfeita."));
  lblStatus->setText(ok ? QStringLiteral("Desfeita") : QStringLiteral("Desfeita em parte"));
  // The undo changed the journal's state, so the rows are rebuilt; item is no longer valid after
  // this.
  Fill();
}

void ShowRunHistory(QWidget* aOwner) {
  TfrmHistorico history(aOwner);
  history.exec();
}

void AskAboutInterruptedRuns(QWidget*) {
  // Unreadable journals are set aside first, so the listing below is taken after they have been
  // dealt with.
  for (const QString& kept : Transfer::SetAsideUnreadableJournals())
    Util::Dialogs().Warning(Transfer::UnreadableJournalText(kept));
  for (const Transfer::TJournalInfo& info : Transfer::Journals()) {
    // A held journal is unfinished because its run or window is still alive, not because it was
    // interrupted.
    if (info.Finished || Transfer::JournalHeld(info.File))
      continue;
    const QString text = QStringLiteral("A operação \"%1\" iniciada em %2 foi interrompida: %3 de %4 passos feitos.\n"
                                        "Terminar a operação, desfazer o que ela fez ou decidir depois?")
                             .arg(info.Kind, WhenText(info.Started))
                             .arg(info.StepsDone)
                             .arg(info.StepsTotal);
    const int chosen = Util::Dialogs().Choose(
        text, QStringLiteral("Operação interrompida"),
        {QStringLiteral("Terminar"), QStringLiteral("Desfazer"), QStringLiteral("Decidir depois")});
    // 0 is "Terminar" and 1 is "Desfazer"; the third button, or any other result, leaves the run
    // as it is and goes on to the next.
    if (chosen != 0 && chosen != 1)
      continue;
    QString report;
    const bool finish = chosen == 0;
    const bool ok =
        Transfer::RecoverRun(info.File, finish ? Transfer::TRecovery::Finish : Transfer::TRecovery::Undo, report);
    ShowOutcome(ok, report, finish ? QStringLiteral("Operação terminada.") : QStringLiteral("Operação desfeita."));
  }
}
