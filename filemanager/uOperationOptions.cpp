/*
 * Ties two pairs of check boxes together through their toggled signals. Each pair is connected
 * both ways, which ends by itself because setChecked emits toggled only when the state really
 * changes.
 */
#include "filemanager/uOperationOptions.h"

#include "transfer/uConflictOptions.h"

#include <QCheckBox>

void LinkOperationOptions(QCheckBox* aCriaPastas, QCheckBox* aSemPastas, QCheckBox* aRenameAuto,
                          QCheckBox* aRepetidas) {
  QObject::connect(aCriaPastas, &QCheckBox::toggled, aSemPastas,
                   [aSemPastas](bool on) { aSemPastas->setChecked(!on); });
  QObject::connect(aSemPastas, &QCheckBox::toggled, aCriaPastas, [aCriaPastas, aRenameAuto, aRepetidas](bool on) {
    aCriaPastas->setChecked(!on);
    aRenameAuto->setEnabled(on);
    aRepetidas->setEnabled(on);
  });
  QObject::connect(aRenameAuto, &QCheckBox::toggled, aRepetidas,
                   [aRepetidas](bool on) { aRepetidas->setChecked(!on); });
  QObject::connect(aRepetidas, &QCheckBox::toggled, aRenameAuto,
                   [aRenameAuto](bool on) { aRenameAuto->setChecked(!on); });
  // The connections act only on later toggles, so the enablement for the state the boxes arrive in
  // has to be set here.
  aRenameAuto->setEnabled(aSemPastas->isChecked());
  aRepetidas->setEnabled(aSemPastas->isChecked());
  Transfer::ShowConflictOptionsByStructure(aCriaPastas, aRenameAuto, aRepetidas);
}
