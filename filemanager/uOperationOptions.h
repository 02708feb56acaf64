#pragma once
// The four operation options and what ties them: "Criar estrutura de pastas no destino" and "Tudo para a pasta de
// destino sem estrutura de pastas" are always opposite; the second enables "Renomear arquivos com mesmo nome
// automaticamente" and "Criar pasta (Repetidos) no destino", which are always opposite too. The file manager's
// settings page and the macro's operation editor both hold them. While the structure is rebuilt a taken name is
// refused, so the two conflict options then show unticked and greyed (their values stay as they are).

class QCheckBox;

// Connects the interlocks (for the boxes' life) and sets the two conflict options' enablement from aSemPastas.
void LinkOperationOptions(QCheckBox* aCriaPastas, QCheckBox* aSemPastas, QCheckBox* aRenameAuto, QCheckBox* aRepetidas);
