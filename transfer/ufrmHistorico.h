#pragma once
// "Histórico de operações": the last runs of the copy/move queue and of the renamer, as their journals keep them
// (when, kind, number of files, state), with the undo of a chosen one after a restart; and the question asked at
// start for a run that a crash cut short.

#include <QDialog>

class QTreeWidget;
class QPushButton;
class QLabel;

class TfrmHistorico : public QDialog {
  Q_OBJECT
public:
  explicit TfrmHistorico(QWidget* aOwner = nullptr);

  QTreeWidget* List() const { return tvHistorico; }
  // Lists the journals again.
  void Fill();
  void btnDesfazerClick();

private:
  QTreeWidget* tvHistorico = nullptr;
  QPushButton* btnDesfazer = nullptr;
  QPushButton* btnFechar = nullptr;
  QLabel* lblStatus = nullptr;
};

// Opens the history window modally over aOwner.
void ShowRunHistory(QWidget* aOwner);

// For every run a crash cut short, asks whether to finish it, undo it or decide later, and does what was chosen;
// a journal that cannot be read is set aside with a message. Called once the main window is shown.
void AskAboutInterruptedRuns(QWidget* aOwner);
