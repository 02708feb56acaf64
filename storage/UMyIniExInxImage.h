#pragma once
// Basic vocabulary of the tagged document engine: element kinds, key types, insert positions, the 48-member
// status set, and the line image - the ordered list of text lines, each with an optional attached index object,
// that every index object of a document registers its own line in and finds its position through.

#include "storage/DocumentArena.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace UMyIniExInx {

enum TObjType { oKey, oMult, oHeader, oSection, oComment, oKeyPoint, oHeaderPoint, oPoint, oNone, oEnd };

// Value types of a tagged key; only the first four have a text form.
enum TKeyType { kStr, kBool, kInt, kReal, kMemo, kRecord, kNone };

// Where a newly created element goes inside its region of the line image.
enum TInsPos { ipBegin, ipEnd };

// Where added lines go inside the content of a multi-line value.
enum TMultSite { msBegin, msMidle, msEnd, msSpecific };

enum TStatus {
  stCleaned,
  stCreating,
  stOK,
  stInvalid,
  stRemoved,
  stCreationFail,
  stCreationOK,
  stUpdateFail,
  stUpdateOK,
  stCommentFail,
  stCommentOK,
  stNoSections,
  stNoHeaders,
  stNoComment,
  stNoMults,
  stNoKeys,
  stHasSections,
  stHasComment,
  stHasMults,
  stHasHeaders,
  stHasKeys,
  stMultUpdateFail,
  stMultUpdateOK,
  stMultCreationFail,
  stMultCreationOK,
  stMultRemoved,
  stKeyUpdateFail,
  stKeyUpdateOK,
  stKeyCreationFail,
  stKeyCreationOK,
  stKeyRemoved,
  stHeaderUpdateFail,
  stHeaderUpdateOK,
  stHeaderCreationFail,
  stHeaderCreationOK,
  stHeaderRemoved,
  stSectionUpdateFail,
  stSectionUpdateOK,
  stSectionCreationFail,
  stSectionCreationOK,
  stSectionRemoved,
  stFileLoaded,
  stFileSaved,
  stFileSaveFail,
  stFileChanged,
  stFileLoadFail,
  stFileReadOnly,
  stCanSave
};

constexpr int kStatusCount = 48;

// A set of TStatus stored as 48 bits (bit n for member n). Set() also removes the members the new one
// contradicts; numbers outside 0..47 are ignored by every operation.
class TStatusSet {
public:
  TStatusSet() = default;
  bool Test(int aStatus) const;
  void Exclude(int aStatus);
  void Set(int aStatus);
  // Includes the member without removing anything (used to restore a set exactly).
  void Include(int aStatus);
  quint64 Bits() const { return FBits; }
  bool operator==(const TStatusSet& other) const { return FBits == other.FBits; }

private:
  quint64 FBits = 0;
};

// Progress report: position, maximum and a text naming the step.
using TProgressEvent = std::function<void(int aProgress, int aMax, const QString& aID)>;

// Lets pending user-interface events run, then calls the handler when one is assigned. The text is built only
// when there is a handler to read it.
void ReportProgress(const TProgressEvent& aHandler, int aProgress, int aMax, const std::function<QString()>& aID);

struct TImageLine;
struct TImageBlock;

// Root of every object that can be attached to a line of the line image.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();
  // The text of a line the object registered through InsertObjectLine: made when the line is read, so that an
  // object whose line only restates what it holds keeps no second copy of it.
  virtual QString LineText() const { return QString(); }

private:
  friend class TLineImage;
  TImageLine* FImageLine = nullptr; // the line this object registered, when it has one
};

// The line image. Lines live in blocks of a few hundred, so inserting or deleting a line and finding the
// position of an object cost a block's length plus the number of blocks, never the length of the document.
// An object's position is the index of the line it registered (the first one, if it attached to several).
class TLineImage {
public:
  TLineImage();
  ~TLineImage();
  TLineImage(const TLineImage&) = delete;
  TLineImage& operator=(const TLineImage&) = delete;

  int Count() const { return FCount; }
  QString Text(int aIndex) const;
  TObject* Object(int aIndex) const;
  QStringList Texts() const;

  // Inserts a line at 0..Count; false (nothing inserted) for any other index.
  bool Insert(int aIndex, const QString& aText, TObject* aObject = nullptr);
  // Inserts a line whose text is the object's LineText() for as long as the object lives (empty after it).
  bool InsertObjectLine(int aIndex, TObject* aObject);
  // Inserts the lines in order starting at aIndex (0..Count); false for any other index.
  bool InsertLines(int aIndex, const QStringList& aTexts);
  // Inserts a marker line: an index beyond the last line first gets empty filler lines up to it, so a marker
  // placed at the end is followed by one empty line. False for a negative index.
  bool InsertMarker(int aIndex, const QString& aText, TObject* aObject);
  // InsertMarker for a line whose text is the object's LineText().
  bool InsertObjectMarker(int aIndex, TObject* aObject);
  void Append(const QString& aText) { Insert(FCount, aText); }
  // Deletes aCount lines from aIndex; false when the range is not inside the image.
  bool Delete(int aIndex, int aCount = 1);
  bool SetText(int aIndex, const QString& aText);
  // Lines strictly between two indexes.
  QStringList Between(int aFirst, int aLast) const;
  int PositionOf(const TObject* aObject) const;
  // Deletes every line and gives back the arena: every object placed in it must have ended.
  void Clear();
  // Room for the document's index objects (see Place); they must end before Clear and before the image.
  TDocumentArena& Arena() { return FArena; }

private:
  struct TLocation {
    TImageBlock* Block;
    int Offset;
  };
  TLocation Locate(int aIndex) const;
  void RefreshStarts() const;
  void SplitBlock(int aBlockIndex);
  void RemoveBlock(int aBlockIndex);
  void Renumber(TImageBlock* aBlock, int aFrom);
  void Attach(TImageLine* aLine, TObject* aObject);
  void Release(TImageLine* aLine);
  TImageLine* NewLine(const QString& aText);
  // Makes the image reach past aIndex with empty filler lines; false for a negative index.
  bool PadTo(int aIndex);
  // Insert, giving the new line (none for an index outside 0..Count).
  TImageLine* InsertLine(int aIndex, const QString& aText, TObject* aObject);
  static QString TextOf(const TImageLine* aLine);

  std::vector<std::unique_ptr<TImageBlock>> FBlocks;
  // Lines are made in batches that grow with the image, and a deleted line's place is used again, so a document
  // of many lines costs few allocations to build and to free.
  std::vector<std::unique_ptr<std::byte[]>> FLineBatches; // room for lines; the lines in it are made one by one
  std::vector<TImageLine*> FFreeLines;
  TImageLine* FNextLine = nullptr;  // the next unused line of the last batch
  int FLinesLeft = 0;               // unused lines left in the last batch
  int FLinesMade = 0;               // lines in all batches
  mutable int FStartsValidUpTo = 0; // blocks before this index have a correct Start
  int FCount = 0;
  TDocumentArena FArena;
};

} // namespace UMyIniExInx
