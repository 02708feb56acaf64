#include "transfer/uConflictOptions.h"

#include <QCheckBox>
#include <QLayout>

namespace Transfer {

namespace {

// A greyed, unticked box with aBox's caption, put in aBox's place while the folder structure is rebuilt: a taken
// name is then refused, never renamed nor diverted, whatever aBox holds. aBox keeps its value (the settings and
// the macro keep it too) and comes back when the structure option is left.
class TTreeStandIn final : public QObject {
public:
  explicit TTreeStandIn(QCheckBox* aBox) : QObject(aBox), FBox(aBox) {
    FStandIn = new QCheckBox(aBox->text(), aBox->parentWidget());
    FStandIn->setObjectName(aBox->objectName() + QStringLiteral("EmEstrutura"));
    FStandIn->setChecked(false);
    FStandIn->setEnabled(false);
    FStandIn->setToolTip(QStringLiteral("Com a estrutura de pastas, um nome que já existe no destino é recusado."));
    FStandIn->hide();
  }

  void Show(bool aTree) {
    if (aTree == FShown)
      return;
    FShown = aTree;
    QWidget* from = aTree ? static_cast<QWidget*>(FBox) : FStandIn;
    QWidget* to = aTree ? static_cast<QWidget*>(FStandIn) : FBox;
    QLayout* layout = FBox->parentWidget() ? FBox->parentWidget()->layout() : nullptr;
    if (QLayoutItem* item = layout ? layout->replaceWidget(from, to) : nullptr)
      delete item;
    else
      to->setGeometry(from->geometry());
    from->hide();
    to->show();
  }

private:
  QCheckBox* FBox;
  QCheckBox* FStandIn;
  bool FShown = false;
};

} // namespace

void ShowConflictOptionsByStructure(QCheckBox* aCriaPastas, QCheckBox* aRenameAuto, QCheckBox* aRepetidas) {
  if (!aRenameAuto->parentWidget() || !aRepetidas->parentWidget())
    return; // no place to stand in yet
  auto* rename = new TTreeStandIn(aRenameAuto);
  auto* repetidas = new TTreeStandIn(aRepetidas);
  QObject::connect(aCriaPastas, &QCheckBox::toggled, rename, [rename](bool on) { rename->Show(on); });
  QObject::connect(aCriaPastas, &QCheckBox::toggled, repetidas, [repetidas](bool on) { repetidas->Show(on); });
  rename->Show(aCriaPastas->isChecked());
  repetidas->Show(aCriaPastas->isChecked());
}

} // namespace Transfer
