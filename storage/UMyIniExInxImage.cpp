/*
 * Keeps a document's text lines in an ordered list of blocks, with a link both ways between a line
 * and the object attached to it, and holds the status rules and progress reports used around it.
 * An insert takes a line from NewLine, finds its block, renumbers the lines behind it and splits
 * the block when it grows too long; a delete hands lines back for reuse. Block starts are worked
 * out lazily: edits lower FStartsValidUpTo, and Locate and PositionOf bring the starts up to date
 * before relying on them.
 */
#include "storage/UMyIniExInxImage.h"

#include "util/LetEventsRun.h"

#include <algorithm>
#include <array>
#include <new>

namespace UMyIniExInx {

// ---- Status set ----

namespace {

// The 64-bit one matters: members run up to 47, and shifting a plain int that far is undefined.
constexpr quint64 Bit(int aStatus) { return quint64(1) << aStatus; }

constexpr bool InRange(int aStatus) { return aStatus >= 0 && aStatus < kStatusCount; }

// The members that setting a member removes; the relation is the one callers test against, including its
// one-sided entries (a comment failure clears a successful update, a creation failure clears nothing).
constexpr quint64 Contradicted(int aStatus) {
  // Gives the other half of a pair when s is one half, and no bits when s is neither, so the
  // results for all pairs can be or-ed together.
  auto pairOf = [](int a, int b, int s) -> quint64 { return s == a ? Bit(b) : s == b ? Bit(a) : 0; };
  switch (aStatus) {
  case stOK:
    return Bit(stInvalid);
  case stInvalid:
    return Bit(stOK);
  case stCreationOK:
    return Bit(stCreationFail) | Bit(stCreating);
  case stUpdateFail:
    return Bit(stUpdateOK);
  case stUpdateOK:
    return Bit(stUpdateFail);
  case stCommentFail:
    return Bit(stUpdateOK);
  case stCommentOK:
    return Bit(stUpdateFail);
  case stMultRemoved:
    return Bit(stMultUpdateFail) | Bit(stMultUpdateOK) | Bit(stMultCreationFail) | Bit(stMultCreationOK);
  case stKeyRemoved:
    return Bit(stKeyUpdateFail) | Bit(stKeyUpdateOK) | Bit(stKeyCreationFail) | Bit(stKeyCreationOK);
  case stHeaderRemoved:
    return Bit(stHeaderUpdateFail) | Bit(stHeaderUpdateOK) | Bit(stHeaderCreationFail) | Bit(stHeaderCreationOK);
  case stSectionRemoved:
    return Bit(stSectionUpdateFail) | Bit(stSectionUpdateOK) | Bit(stSectionCreationFail) | Bit(stSectionCreationOK);
  // One-sided: loading clears the changed mark, but a later change leaves stFileLoaded in place.
  case stFileLoaded:
    return Bit(stFileSaveFail) | Bit(stFileChanged) | Bit(stFileLoadFail);
  case stFileSaved:
    return Bit(stFileSaveFail);
  case stFileSaveFail:
    return Bit(stFileSaved);
  case stFileChanged:
    return Bit(stFileSaved) | Bit(stFileSaveFail);
  case stFileLoadFail:
    return Bit(stFileLoaded);
  case stFileReadOnly:
    return Bit(stCanSave);
  default:
    break;
  }
  // Members that exclude each other both ways: setting stHasKeys removes stNoKeys and the reverse.
  // A member handled by a case above returns before this table, so a pair added here for such a
  // member would work in one direction at most.
  constexpr int kPairs[][2] = {{stNoSections, stHasSections},
                               {stNoHeaders, stHasHeaders},
                               {stNoComment, stHasComment},
                               {stNoMults, stHasMults},
                               {stNoKeys, stHasKeys},
                               {stMultUpdateFail, stMultUpdateOK},
                               {stMultCreationFail, stMultCreationOK},
                               {stKeyUpdateFail, stKeyUpdateOK},
                               {stKeyCreationFail, stKeyCreationOK},
                               {stHeaderUpdateFail, stHeaderUpdateOK},
                               {stHeaderCreationFail, stHeaderCreationOK},
                               {stSectionUpdateFail, stSectionUpdateOK},
                               {stSectionCreationFail, stSectionCreationOK}};
  quint64 removed = 0;
  for (const auto& pair : kPairs)
    removed |= pairOf(pair[0], pair[1], aStatus);
  return removed;
}

// Worked out once for every member: statuses are set several times per line read.
constexpr auto kContradicted = [] {
  std::array<quint64, kStatusCount> table{};
  for (int status = 0; status < kStatusCount; ++status)
    table[status] = Contradicted(status);
  return table;
}();

} // namespace

bool TStatusSet::Test(int aStatus) const { return InRange(aStatus) && (FBits & Bit(aStatus)) != 0; }

void TStatusSet::Exclude(int aStatus) {
  if (InRange(aStatus))
    FBits &= ~Bit(aStatus);
}

void TStatusSet::Include(int aStatus) {
  if (InRange(aStatus))
    FBits |= Bit(aStatus);
}

void TStatusSet::Set(int aStatus) {
  if (!InRange(aStatus))
    return;
  // The contradicted members go first and the new bit is added last. With stKeyUpdateFail in the
  // set, Set(stKeyUpdateOK) leaves just the latter of the two.
  FBits = (FBits & ~kContradicted[aStatus]) | Bit(aStatus);
  // Cleaning also means that nothing is held, so the five "no" members are set through Set, which
  // drops their "has" counterparts. The recursion ends after one level, as none of the five is
  // stCleaned.
  if (aStatus == stCleaned)
    for (const int member : {stNoComment, stNoSections, stNoMults, stNoHeaders, stNoKeys})
      Set(member);
}

void ReportProgress(const TProgressEvent& aHandler, int aProgress, int aMax, const std::function<QString()>& aID) {
  // The clock behind LetEventsRun is read once every few reports: a load reports several times per line.
  static unsigned calls = 0;
  // The increment stands first so that it runs on every call. Without a handler events run on each
  // 32nd call; with one they run on every call, before the handler is told.
  if ((++calls & 31u) == 0 || aHandler)
    Util::LetEventsRun();
  if (aHandler)
    aHandler(aProgress, aMax, aID());
}

// ---- Line image ----

namespace {
// Size of the pieces cut off a block that has outgrown kBlockMax. Being half the maximum, it
// leaves both parts of a split with room for further inserts.
constexpr int kBlockTarget = 512;
constexpr int kBlockMax = 1024;
} // namespace

// One line of the image. Block and Offset lead back to its place, so an object's position is found
// without a search; they hold only as long as each edit of a block is followed by Renumber.
struct TImageLine {
  QString Text;
  TObject* Object = nullptr;
  TImageBlock* Block = nullptr;
  int Offset = 0;
  bool FromObject = false; // the text is the object's LineText()
};

// A run of consecutive lines. Index is corrected at once when blocks are added or removed, while
// Start may be stale for blocks at or past FStartsValidUpTo.
struct TImageBlock {
  std::vector<TImageLine*> Lines;
  int Start = 0;
  int Index = 0;
};

// Unlinks the registered line, which stays in the image. If its text came from LineText(), it
// reads as empty from now on instead of reaching a dead object.
TObject::~TObject() {
  if (FImageLine)
    FImageLine->Object = nullptr;
}

TLineImage::TLineImage() = default;

// The lines are built in raw bytes, so freeing the batches would not run their destructors; Clear
// ends each line and releases its text.
TLineImage::~TLineImage() { Clear(); }

void TLineImage::Attach(TImageLine* aLine, TObject* aObject) {
  aLine->Object = aObject;
  // The first line wins: an object attached to a further line keeps the position of the one it
  // registered first.
  if (aObject && !aObject->FImageLine)
    aObject->FImageLine = aLine;
}

void TLineImage::Release(TImageLine* aLine) {
  // An object attached to several lines loses its registration only when the registered line
  // itself goes.
  if (aLine->Object && aLine->Object->FImageLine == aLine)
    aLine->Object->FImageLine = nullptr;
  *aLine = TImageLine();
  // The line is reset but not destroyed, so it can be handed out again with just a new text, and
  // Clear must still end it.
  FFreeLines.push_back(aLine);
}

TImageLine* TLineImage::NewLine(const QString& aText) {
  TImageLine* line;
  if (!FFreeLines.empty()) {
    line = FFreeLines.back();
    FFreeLines.pop_back();
    line->Text = aText;
    return line;
  }
  if (FLinesLeft == 0) {
    // Raw room for a batch: a line is made only when it is handed out, so a batch is not written over twice.
    const int size = std::clamp(FLinesMade, 64, 65536);
    FLineBatches.push_back(std::make_unique_for_overwrite<std::byte[]>(sizeof(TImageLine) * static_cast<size_t>(size)));
    FNextLine = reinterpret_cast<TImageLine*>(FLineBatches.back().get());
    FLinesLeft = size;
    FLinesMade += size;
  }
  --FLinesLeft;
  // Lines keep their address for life, since batches are never moved; blocks and objects can
  // therefore hold plain pointers to them.
  return new (FNextLine++) TImageLine{aText};
}

void TLineImage::Clear() {
  // Every line made, placed or freed, lies in one of the batches: walking them in memory order is much lighter on
  // the cache than following the blocks, and each line is let go of in the same pass. Freed lines have no object.
  int made = 0;
  for (size_t b = 0; b < FLineBatches.size(); ++b) {
    const int size = std::clamp(made, 64, 65536); // the size NewLine gave this batch
    made += size;
    TImageLine* first = reinterpret_cast<TImageLine*>(FLineBatches[b].get());
    // A new batch is begun only when the previous one is used up, so all but the last are full.
    // The last ends at FNextLine; the room beyond it holds no lines to destroy.
    TImageLine* end = b + 1 < FLineBatches.size() ? first + size : FNextLine;
    for (TImageLine* line = first; line != end; ++line) {
      if (line->Object && line->Object->FImageLine == line)
        line->Object->FImageLine = nullptr;
      line->~TImageLine();
    }
  }
  FBlocks.clear();
  FFreeLines.clear();
  FLineBatches.clear();
  FNextLine = nullptr;
  FLinesLeft = 0;
  FLinesMade = 0;
  FCount = 0;
  FStartsValidUpTo = 0;
  FArena.Reset();
}

void TLineImage::RefreshStarts() const {
  // Each start builds on the block before it, so the work must run forward from the first stale
  // block.
  for (int i = std::max(FStartsValidUpTo, 0); i < static_cast<int>(FBlocks.size()); ++i)
    FBlocks[i]->Start = i == 0 ? 0 : FBlocks[i - 1]->Start + static_cast<int>(FBlocks[i - 1]->Lines.size());
  FStartsValidUpTo = static_cast<int>(FBlocks.size());
}

// Needs at least one block and an index below FCount; callers check the range first, and inserts
// at the very end do not come here.
TLineImage::TLocation TLineImage::Locate(int aIndex) const {
  RefreshStarts();
  // Documents grow at their end, where most lines are looked for while one is read.
  TImageBlock* last = FBlocks.back().get();
  if (aIndex >= last->Start)
    return {last, aIndex - last->Start};
  // Finds the first block that starts after the index; the one before it holds the line. With
  // starts 0, 513 and 1025, index 600 stops at the third block and gives the second with offset
  // 87.
  auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), aIndex,
                             [](int index, const std::unique_ptr<TImageBlock>& block) { return index < block->Start; });
  TImageBlock* block = std::prev(it)->get();
  return {block, aIndex - block->Start};
}

void TLineImage::Renumber(TImageBlock* aBlock, int aFrom) {
  for (int j = aFrom; j < static_cast<int>(aBlock->Lines.size()); ++j) {
    aBlock->Lines[j]->Block = aBlock;
    aBlock->Lines[j]->Offset = j;
  }
}

void TLineImage::SplitBlock(int aBlockIndex) {
  TImageBlock* block = FBlocks[aBlockIndex].get();
  std::vector<std::unique_ptr<TImageBlock>> pieces;
  // Cuts pieces off the tail until the rest fits. A block of 2100 lines becomes 564, 512, 512 and
  // 512; one of 1025 becomes 513 and 512.
  while (static_cast<int>(block->Lines.size()) > kBlockMax) {
    auto piece = std::make_unique<TImageBlock>();
    piece->Lines.assign(block->Lines.end() - kBlockTarget, block->Lines.end());
    block->Lines.resize(block->Lines.size() - kBlockTarget);
    Renumber(piece.get(), 0);
    pieces.push_back(std::move(piece));
  }
  // Pieces were cut from the end backwards, so they are turned round to restore document order.
  std::reverse(pieces.begin(), pieces.end());
  FBlocks.insert(FBlocks.begin() + aBlockIndex + 1, std::make_move_iterator(pieces.begin()),
                 std::make_move_iterator(pieces.end()));
  for (int i = aBlockIndex + 1; i < static_cast<int>(FBlocks.size()); ++i)
    FBlocks[i]->Index = i;
  // The split block keeps its own start; those behind it have to be worked out anew.
  FStartsValidUpTo = std::min(FStartsValidUpTo, aBlockIndex + 1);
}

void TLineImage::RemoveBlock(int aBlockIndex) {
  FBlocks.erase(FBlocks.begin() + aBlockIndex);
  for (int i = aBlockIndex; i < static_cast<int>(FBlocks.size()); ++i)
    FBlocks[i]->Index = i;
  // The block that slides into the freed slot still carries its old start, so validity ends before
  // it, not after it.
  FStartsValidUpTo = std::min(FStartsValidUpTo, aBlockIndex);
}

bool TLineImage::Insert(int aIndex, const QString& aText, TObject* aObject) {
  return InsertLine(aIndex, aText, aObject) != nullptr;
}

bool TLineImage::InsertObjectLine(int aIndex, TObject* aObject) {
  TImageLine* line = aObject ? InsertLine(aIndex, QString(), aObject) : nullptr;
  if (!line)
    return false;
  // From here the stored text, left empty, is ignored and TextOf asks the object each time the
  // line is read.
  line->FromObject = true;
  return true;
}

QString TLineImage::TextOf(const TImageLine* aLine) {
  if (!aLine->FromObject)
    return aLine->Text;
  return aLine->Object ? aLine->Object->LineText() : QString();
}

TImageLine* TLineImage::InsertLine(int aIndex, const QString& aText, TObject* aObject) {
  if (aIndex < 0 || aIndex > FCount)
    return nullptr;
  TImageLine* line = NewLine(aText);
  Attach(line, aObject);
  // Blocks left without lines are removed, so no blocks means an empty image; the only valid index
  // is then 0 and the line is appended to the new block.
  if (FBlocks.empty()) {
    FBlocks.push_back(std::make_unique<TImageBlock>());
    FStartsValidUpTo = 0;
  }
  TLocation at = aIndex == FCount ? TLocation{FBlocks.back().get(), static_cast<int>(FBlocks.back()->Lines.size())}
                                  : Locate(aIndex);
  at.Block->Lines.insert(at.Block->Lines.begin() + at.Offset, line);
  Renumber(at.Block, at.Offset);
  ++FCount;
  // The block's own start is unaffected by its growth, but all later ones shift. This must precede
  // SplitBlock, which can only lower the mark further.
  FStartsValidUpTo = std::min(FStartsValidUpTo, at.Block->Index + 1);
  if (static_cast<int>(at.Block->Lines.size()) > kBlockMax)
    SplitBlock(at.Block->Index);
  // Still valid after a split, which moves pointers between blocks and not the lines themselves.
  return line;
}

bool TLineImage::InsertLines(int aIndex, const QStringList& aTexts) {
  if (aIndex < 0 || aIndex > FCount)
    return false;
  if (aTexts.isEmpty())
    return true;
  if (FBlocks.empty()) {
    FBlocks.push_back(std::make_unique<TImageBlock>());
    FStartsValidUpTo = 0;
  }
  TLocation at = aIndex == FCount ? TLocation{FBlocks.back().get(), static_cast<int>(FBlocks.back()->Lines.size())}
                                  : Locate(aIndex);
  std::vector<TImageLine*> lines;
  lines.reserve(aTexts.size());
  for (const QString& text : aTexts)
    lines.push_back(NewLine(text));
  // The whole list goes into one block in a single step, so the lines behind it are shifted and
  // renumbered once. The block may far exceed kBlockMax until SplitBlock cuts it down.
  at.Block->Lines.insert(at.Block->Lines.begin() + at.Offset, lines.begin(), lines.end());
  Renumber(at.Block, at.Offset);
  FCount += static_cast<int>(lines.size());
  FStartsValidUpTo = std::min(FStartsValidUpTo, at.Block->Index + 1);
  if (static_cast<int>(at.Block->Lines.size()) > kBlockMax)
    SplitBlock(at.Block->Index);
  return true;
}

bool TLineImage::PadTo(int aIndex) {
  if (aIndex < 0)
    return false;
  // Runs until aIndex itself exists, not just the lines before it. With 3 lines, PadTo(3) adds
  // one, and a marker then inserted at 3 pushes that filler to 4.
  while (FCount <= aIndex)
    Insert(FCount, QString());
  return true;
}

bool TLineImage::InsertMarker(int aIndex, const QString& aText, TObject* aObject) {
  return PadTo(aIndex) && Insert(aIndex, aText, aObject);
}

bool TLineImage::InsertObjectMarker(int aIndex, TObject* aObject) {
  return PadTo(aIndex) && InsertObjectLine(aIndex, aObject);
}

bool TLineImage::Delete(int aIndex, int aCount) {
  if (aIndex < 0 || aCount < 0 || aIndex + aCount > FCount)
    return false;
  // The range may span blocks, and aIndex stays put because the following lines move up to it.
  // With blocks of 513 and 512 lines, Delete(500, 30) takes 13 from the first and then 17 from the
  // start of the second.
  while (aCount > 0) {
    TLocation at = Locate(aIndex);
    auto& lines = at.Block->Lines;
    const int taken = std::min(aCount, static_cast<int>(lines.size()) - at.Offset);
    for (int j = at.Offset; j < at.Offset + taken; ++j)
      Release(lines[j]);
    lines.erase(lines.begin() + at.Offset, lines.begin() + at.Offset + taken);
    FCount -= taken;
    aCount -= taken;
    if (lines.empty()) {
      // Empty blocks must not stay: Locate expects the block it picks to hold the line asked for.
      RemoveBlock(at.Block->Index);
    } else {
      Renumber(at.Block, at.Offset);
      FStartsValidUpTo = std::min(FStartsValidUpTo, at.Block->Index + 1);
    }
  }
  return true;
}

QString TLineImage::Text(int aIndex) const {
  if (aIndex < 0 || aIndex >= FCount)
    return QString();
  const TLocation at = Locate(aIndex);
  return TextOf(at.Block->Lines[at.Offset]);
}

TObject* TLineImage::Object(int aIndex) const {
  if (aIndex < 0 || aIndex >= FCount)
    return nullptr;
  const TLocation at = Locate(aIndex);
  return at.Block->Lines[at.Offset]->Object;
}

bool TLineImage::SetText(int aIndex, const QString& aText) {
  if (aIndex < 0 || aIndex >= FCount)
    return false;
  const TLocation at = Locate(aIndex);
  at.Block->Lines[at.Offset]->Text = aText;
  // Without this the line would go on showing the object's LineText() and hide the new text. The
  // attached object stays attached.
  at.Block->Lines[at.Offset]->FromObject = false;
  return true;
}

QStringList TLineImage::Texts() const { return Between(-1, FCount); }

QStringList TLineImage::Between(int aFirst, int aLast) const {
  QStringList texts;
  const int from = std::max(aFirst + 1, 0);
  const int to = std::min(aLast, FCount);
  if (from >= to)
    return texts;
  texts.reserve(to - from);
  TLocation at = Locate(from);
  int block = at.Block->Index;
  int offset = at.Offset;
  for (int i = from; i < to; ++i) {
    // Steps from block to block after a single Locate, instead of searching anew for each line.
    if (offset >= static_cast<int>(FBlocks[block]->Lines.size())) {
      ++block;
      offset = 0;
    }
    texts.append(TextOf(FBlocks[block]->Lines[offset++]));
  }
  return texts;
}

int TLineImage::PositionOf(const TObject* aObject) const {
  if (!aObject || !aObject->FImageLine)
    return -1;
  const TImageLine* line = aObject->FImageLine;
  const int blockIndex = line->Block->Index;
  // Refreshes starts only as far as the object's own block, so asking for positions near the top
  // stays cheap after an edit there.
  if (blockIndex >= FStartsValidUpTo) {
    for (int i = std::max(FStartsValidUpTo, 0); i <= blockIndex; ++i)
      FBlocks[i]->Start = i == 0 ? 0 : FBlocks[i - 1]->Start + static_cast<int>(FBlocks[i - 1]->Lines.size());
    FStartsValidUpTo = blockIndex + 1;
  }
  return line->Block->Start + line->Offset;
}

} // namespace UMyIniExInx
