#pragma once
// A macro: a named list of file-manager actions (load a folder, search, copy, move, delete, create a folder
// tree) kept in a keyed document "<name>.macro" in the document folder, section "Actions", one header per action.

#include "util/SharedTypes.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TIniManager;

// A load of a folder into the container.
class TMacroDrop {
public:
  TMacroDrop() = default;
  const QString& p_Folder() const { return FFolder; }
  void p_Folder(const QString& aFolder) { FFolder = aFolder; }
  bool p_Recursive() const { return FRecursive; }
  void p_Recursive(bool aRecursive) { FRecursive = aRecursive; }
  TMacroAction p_Type() const { return FType; }
  const QString& p_DisplayName() const { return FDisplayName; }
  void p_DisplayName(const QString& aName) { FDisplayName = aName; }

private:
  QString FFolder;
  bool FRecursive = true;
  TMacroAction FType = maDrop;
  QString FDisplayName;
};

// A search of the container ("Buscar", "Próxima" or "Anterior") with its options.
class TMacroSearch {
public:
  explicit TMacroSearch(TMacroAction aType) : FType(aType) {}
  const QString& p_What() const { return FWhat; }
  void p_What(const QString& aWhat) { FWhat = aWhat; }
  bool p_Marcar() const { return FMarcar; }
  void p_Marcar(bool aValue) { FMarcar = aValue; }
  bool p_SemParar() const { return FSemParar; }
  void p_SemParar(bool aValue) { FSemParar = aValue; }
  bool p_SoArquivos() const { return FSoArquivos; }
  void p_SoArquivos(bool aValue) { FSoArquivos = aValue; }
  bool p_CaseSensitive() const { return FCaseSensitive; }
  void p_CaseSensitive(bool aValue) { FCaseSensitive = aValue; }
  const QString& p_Onde() const { return FOnde; }
  void p_Onde(const QString& aOnde) { FOnde = aOnde; }
  const QString& p_Folder() const { return FFolder; }
  void p_Folder(const QString& aFolder) { FFolder = aFolder; }
  TMacroAction p_Type() const { return FType; }
  const QString& p_Displayname() const { return FDisplayName; }
  void p_Displayname(const QString& aName) { FDisplayName = aName; }
  bool p_Manual() const { return FManual; }
  void p_Manual(bool aValue) { FManual = aValue; }

private:
  QString FWhat;
  bool FMarcar = false;
  bool FSemParar = false;
  bool FSoArquivos = false;
  bool FCaseSensitive = false;
  QString FOnde;
  QString FFolder;
  TMacroAction FType;
  QString FDisplayName;
  bool FManual = false;
};

// A copy, move, delete or folder-tree operation on the marked entries with its options.
class TMacroOperation {
public:
  explicit TMacroOperation(TMacroAction aType);
  TCopyOperation p_Operation() const { return FOperation; }
  const QString& p_Destino() const { return FDestino; }
  void p_Destino(const QString& aDestino) { FDestino = aDestino; }
  bool p_CriaPasta() const { return FCriaPastas; }
  void p_CriaPasta(bool aValue) { FCriaPastas = aValue; }
  bool p_MesmaPasta() const { return FMesmaPasta; }
  void p_MesmaPasta(bool aValue) { FMesmaPasta = aValue; }
  bool p_Renomear() const { return FRenomear; }
  void p_Renomear(bool aValue) { FRenomear = aValue; }
  bool p_CriaRepetidas() const { return FCriaRepetida; }
  void p_CriaRepetidas(bool aValue) { FCriaRepetida = aValue; }
  bool p_IniciaAuto() const { return FIniciaAuto; }
  void p_IniciaAuto(bool aValue) { FIniciaAuto = aValue; }
  TMacroAction p_Type() const { return FType; }
  const QString& p_DisplayName() const { return FDisplayName; }
  void p_DisplayName(const QString& aName) { FDisplayName = aName; }

private:
  TCopyOperation FOperation;
  QString FDestino;
  bool FCriaPastas = false;
  bool FMesmaPasta = false;
  bool FRenomear = false;
  bool FCriaRepetida = false;
  bool FIniciaAuto = false;
  TMacroAction FType;
  QString FDisplayName;
};

// One action of a macro: owns the record of its kind (none for mactNone) and a deletion mark.
class TMacroActionX {
public:
  TMacroActionX(TMacroAction aType, int aIndex);
  ~TMacroActionX();
  TMacroActionX(const TMacroActionX&) = delete;
  TMacroActionX& operator=(const TMacroActionX&) = delete;

  const QString& p_DisplayName() const { return FDisplayName; }
  // Names the action and its record alike.
  void p_DisplayName(const QString& aName);
  bool p_Deleted() const { return FDeleted; }
  int p_Index() const { return FIndex; }
  TMacroAction p_Action() const { return FMacroAction; }
  TMacroDrop* p_Drop() const { return FMacroDrop.get(); }
  TMacroSearch* p_Search() const { return FMacroSearch.get(); }
  TMacroOperation* p_Operation() const { return FMacroOperation.get(); }
  // A deleted action shows "Apagada"; undeleted it shows its record's name again ("Indefinido" without one).
  void Delete(bool aDel);

private:
  QString RecordName() const;

  QString FDisplayName;
  TMacroAction FMacroAction;
  std::unique_ptr<TMacroDrop> FMacroDrop;
  std::unique_ptr<TMacroSearch> FMacroSearch;
  std::unique_ptr<TMacroOperation> FMacroOperation;
  int FIndex;
  bool FDeleted = false;
};

// The actions of one macro and its document.
class TMacroManager {
public:
  // Opens "<aName>.macro" in the document folder and loads its actions.
  explicit TMacroManager(const QString& aName);
  // The macro aName with the actions of aLines, the decoded lines of a macro file, instead of its file.
  TMacroManager(const QString& aName, const QStringList& aLines);
  ~TMacroManager();
  TMacroManager(const TMacroManager&) = delete;
  TMacroManager& operator=(const TMacroManager&) = delete;

  int p_Count() const { return int(FActions.size()); }
  int p_Index() const { return FIndex; }
  TMacroActionX* p_Action() const { return FAction; }
  void p_Action(TMacroActionX* aAction) { FAction = aAction; }
  const QString& p_Name() const { return FName; }
  TMacroActionX* Action(int aIndex) const;
  // Appends an action of that kind; the first action (aIndex < 0) must be a load, anything else is refused
  // with a message. The new action, or nullptr when refused.
  TMacroActionX* ActionAdd(TMacroAction aType, int aIndex);
  void Clear();
  // Writes the macro file: one header per action not deleted, named after its position. False when the file
  // cannot be written (the previous file is then kept).
  bool Save();
  // The macro file's path.
  QString FileName() const;
  // The folder of macro files: the document folder, or the default personal folder when none was chosen.
  static QString Folder();

private:
  void LoadActions();
  TMacroActionX* Append(TMacroAction aType);

  QString FName;
  std::vector<std::unique_ptr<TMacroActionX>> FActions;
  TMacroActionX* FAction = nullptr;
  int FIndex = -1;
  std::unique_ptr<TIniManager> FManager;
};
