#pragma once
// How the two name-conflict options ("Renomear arquivos com mesmo nome automaticamente", "Criar pasta (Repetidos)
// no destino") look while the folder structure is rebuilt: a taken name is then refused, never renamed nor
// diverted, so they show unticked and greyed; their own values (kept by the settings and the macros) stay. The
// file manager's settings page, the macro's operation editor and the image manager show them alike.

class QCheckBox;

namespace Transfer {

// While aCriaPastas is ticked, shows in place of each conflict option a greyed, unticked box of the same caption;
// the option itself keeps its value and is shown again when aCriaPastas is unticked.
void ShowConflictOptionsByStructure(QCheckBox* aCriaPastas, QCheckBox* aRenameAuto, QCheckBox* aRepetidas);

} // namespace Transfer
