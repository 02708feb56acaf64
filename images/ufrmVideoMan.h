#pragma once
// Placeholder work form: stands in for the features the welcome screen announces that are not present yet
// (videos, audio, player, slide show) and tells the user so.

#include "shell/ufrmBasic.h"

#include <memory>

namespace Ui {
class TfrmVideoManUi;
}

class TfrmVideoMan : public TformBasic {
  Q_OBJECT
public:
  explicit TfrmVideoMan(QWidget* parent = nullptr);
  ~TfrmVideoMan() override;

  // The notice shown in the form's text box.
  QString NoticeText() const;

private:
  std::unique_ptr<Ui::TfrmVideoManUi> FUi;
};
