#pragma once
// The legend of the queue's status icons ("Legenda"): the eight icons on the left; releasing the mouse over one
// writes its name and what it means in the text box.

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmLegenda;
}

class TfrmLegenda : public QDialog {
  Q_OBJECT
public:
  explicit TfrmLegenda(QWidget* aOwner = nullptr);
  ~TfrmLegenda() override;

  // Shows the selected icon's legend in mmo1: its name, an empty line, its text; empty with no icon selected.
  void jvImgView1MouseUp();

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  std::unique_ptr<Ui::TfrmLegenda> ui;
};
