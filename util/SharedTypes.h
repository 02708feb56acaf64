#pragma once
// Enumerations shared by several folders. Members keep their order: values are stored in files and compared.

#include <initializer_list>

// Kind of a container entry.
enum TContainerItemType { citFolder, citFile, citLink };

// Operation of a copy/move queue run and its name-conflict rules.
enum TCopyOperation { coCopy, coMove, coFolderRepeatedCreate, coRepeatedRename, coDelete, coTree, coNone };

// A set of copy operations; {coCopy, coTree} converts to it.
class TSetCopyOperation {
public:
  TSetCopyOperation() = default;
  TSetCopyOperation(std::initializer_list<TCopyOperation> aOperations) {
    for (TCopyOperation operation : aOperations)
      Include(operation);
  }
  bool Has(TCopyOperation aOperation) const { return (FBits & Bit(aOperation)) != 0; }
  void Include(TCopyOperation aOperation) { FBits |= Bit(aOperation); }
  void Exclude(TCopyOperation aOperation) { FBits &= ~Bit(aOperation); }
  bool IsEmpty() const { return FBits == 0; }
  bool operator==(const TSetCopyOperation&) const = default;

private:
  static unsigned Bit(TCopyOperation aOperation) { return 1u << unsigned(aOperation); }
  unsigned FBits = 0;
};

// State of a queue run, of the play bar, and the file manager's running-loop and stop flag.
enum TPlayStatus { plStoped, plPlaying, plPaused, plNone };

// Has-unsaved-changes flag of catalogues, macros, albums and the renamer's grid; the first member means modified.
enum TEditModified { emModified, emNotModified };

// A record is new and not yet stored, stored, or neither.
enum TEditMode { modeIns, modeEdit, modeNone };

// Kind of a macro action; the file stores it by name.
enum TMacroAction {
  maDrop,
  maSearch,
  maSearchNext,
  maSearchPrior,
  maOperationCopy,
  maOperationMove,
  maOperationDel,
  maOperationTree,
  mactNone
};

// State of a macro's recording or replay, and the file manager's copy of it.
enum TMacroStatus {
  msNone,
  msGravando,
  msExecutando,
  msPausada,
  msParada,
  msFalhou,
  msFinalizada,
  msAbortada,
  msLoading
};
