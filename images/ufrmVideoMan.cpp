/*
 * Shows a fixed Portuguese notice that a feature is unavailable; the constructor does all the
 * setup, and NoticeText reads the text back from the widget itself.
 */
#include "images/ufrmVideoMan.h"

#include "ui_ufrmVideoMan.h"

TfrmVideoMan::TfrmVideoMan(QWidget* parent) : TformBasic(parent), FUi(std::make_unique<Ui::TfrmVideoManUi>()) {
  setObjectName(QStringLiteral("frmVideoMan"));
  setWindowTitle(QStringLiteral("Zenva - Temporário"));
  FUi->setupUi(ClientArea());
  ClientArea()->setAttribute(Qt::WA_StyledBackground);
  p_FrameTopTitle(QStringLiteral("Zenva - Temporário"));
  // The four lines are kept exactly as written, trailing spaces included.
  FUi->memoAviso->setPlainText(QStringLiteral("Recurso indisponível \n"
                                              "temporáriamente\n"
                                              "Aguardando feedback dos usuários \n"
                                              "para implementação."));
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// forward-declares it.
TfrmVideoMan::~TfrmVideoMan() = default;

QString TfrmVideoMan::NoticeText() const { return FUi->memoAviso->toPlainText(); }
