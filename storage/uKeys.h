#pragma once
// A key of a keyed document: a name, a type and either a scalar value or a list of text lines, with a deletion
// mark that keeps it in memory but out of the written file. Also the owned, name-indexed arrays that sections and
// headers keep their keys (and the manager its sections) in.

#include "storage/DocumentArena.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

// Value type of a key; the order is stored nowhere but kept as declared.
enum TKeyType : unsigned char { ktInt, ktString, ktBool, ktFloat, ktMult, ktUnknow };

class TIniKey;

// A name as a hash key that ignores letter case (simple case folding of every character), without making a
// folded copy of the name on each lookup.
struct TIniName {
  QString Name;
};
bool operator==(const TIniName& a, const TIniName& b) noexcept;
// True when the two texts are the same but for letter case.
bool SameText(QStringView a, QStringView b) noexcept;
size_t qHash(const TIniName& name, size_t seed = 0) noexcept;
// True when the two names are the same but for letter case.
inline bool SameName(const QString& a, const QString& b) noexcept { return SameText(a, b); }

// Owned items in creation order with a case-insensitive name index, so lookups stay constant-time while the
// written order is the order of creation. Items are never removed one by one: deletion is a mark on the item.
// Items live in blocks of several at a time and never move. Every item's folded name hash is kept beside it, so a
// short list is searched by comparing hashes in one pass and gets its hash table only once it grows, since most
// sections and headers hold a few dozen keys at most.
template <class T> class TIniNamedList {
public:
  TIniNamedList() = default;
  ~TIniNamedList() { Clear(); }
  TIniNamedList(const TIniNamedList&) = delete;
  TIniNamedList& operator=(const TIniNamedList&) = delete;

  // Items made from now on are placed in the arena (none: in blocks of the list's own).
  void UseArena(TDocumentArena* aArena) { FArena = aArena; }
  int Count() const { return static_cast<int>(FItems.size()); }
  T* operator[](int index) const { return FItems[static_cast<size_t>(index)]; }
  // Appends an item made from aArgs (its name is fixed by then) and returns it.
  template <class... A> T* Add(A&&... aArgs) { return AddHashed(std::nullopt, std::forward<A>(aArgs)...); }
  // Add for a caller that has just worked out HashOf the new item's name for a lookup.
  template <class... A> T* AddHashed(std::optional<size_t> aHash, A&&... aArgs);
  // Index of the first / last item of that name, compared ignoring letter case; -1 when there is none. aHash,
  // when given, is HashOf(name).
  int IndexOfFirst(const QString& name) const { return IndexOfFirst(name, HashOf(name)); }
  int IndexOfFirst(const QString& name, size_t aHash) const;
  int IndexOfLast(const QString& name) const { return IndexOfLast(name, HashOf(name)); }
  int IndexOfLast(const QString& name, size_t aHash) const;
  // The folded hash of a name that the lookups and Add work with.
  static size_t HashOf(const QString& name) { return qHash(TIniName{name}); }
  void Clear();
  // Rebuilds the name index after an item changed its name.
  void Reindex();

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  static constexpr size_t kIndexFrom = 64; // lists this long or longer keep a name index
  struct TRange {
    int First;
    int Last;
  };
  void IndexItem(int index);

  std::vector<T*> FItems;
  std::vector<size_t> FHashes; // the folded name hash of each item
  std::vector<std::unique_ptr<std::byte[]>> FBlocks;
  T* FNext = nullptr; // the next free place in the last block
  size_t FRoom = 0;   // free places left in the last block
  TDocumentArena* FArena = nullptr;
  QHash<TIniName, TRange> FIndex;
};

using TIniKeys = TIniNamedList<TIniKey>;

// Pieces of document text as the file holds it: UTF-8, CR LF after every line.
namespace IniText {
void Append(QByteArray& aText, QStringView aPiece);
void Append(QByteArray& aText, QLatin1StringView aPiece);

// Builds a document text piece by piece, writing straight into its buffer; the buffer is sized only when it
// must grow, not on every piece.
class TWriter {
public:
  explicit TWriter(qsizetype aReserve = 0);
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  void Append(QLatin1StringView aPiece) {
    const size_t size = static_cast<size_t>(aPiece.size());
    if (static_cast<size_t>(FEnd - FOut) < size)
      Grow(aPiece.size());
    memcpy(FOut, aPiece.data(), size);
    FOut += size;
  }
  void Append(QStringView aPiece);
  // The text built so far; the writer is empty afterwards.
  QByteArray Take();

private:
  void Grow(qsizetype aMore);

  QByteArray FText;
  char* FOut = nullptr;
  char* FEnd = nullptr;
};
// The lines of a piece of document text.
QStringList Lines(const QByteArray& aText);
} // namespace IniText

// Type word written in the "Tipo" attribute ("Integer", "String", "Boolean", "Float", "Mult", "Desconhecido").
QString KeyTypeWord(TKeyType aType);
// Type of a word read from a file: the five known words in any letter case, ktUnknow for any other.
TKeyType KeyTypeOfWord(QStringView aWord);

class TIniKey {
public:
  explicit TIniKey(TKeyType aType = ktUnknow);
  TIniKey(TKeyType aType, const QString& aNome);
  ~TIniKey();
  TIniKey(const TIniKey&) = delete;
  TIniKey& operator=(const TIniKey&) = delete;

  QString AsString() const;
  bool AsBool() const;
  int AsInt() const;
  double AsFloat() const;
  // The value for the scalar types; the text "Vazio" for ktMult and ktUnknow.
  QVariant GetValue() const;
  QStringList& GetValueMult() { return p_ValueMult(); }
  void DelKey(bool aDel) { FDeleted = aDel; }
  // Fills p_Body with the key block as written in the file. Raises Util::EConvertError when the value does not
  // fit the key's type (only possible when p_Value or p_Type were set by hand).
  void GetBody();
  // Appends the key block to aText as the file holds it (UTF-8, CR LF after every line).
  void AppendText(IniText::TWriter& aText) const;

  const QString& p_Nome() const { return FNome; }
  void p_Nome(const QString& aNome);
  const QVariant& p_Value() const {
    MakeValue();
    return FValue;
  }
  void p_Value(const QVariant& aValue);
  // A text value read from a file: aText, a piece of aSource, stays there with aSource held and becomes a string
  // only when the value is asked for.
  void SetValueText(const QString& aSource, QStringView aText);
  QStringList& p_ValueMult() {
    MakeMult();
    return FValueMult;
  }
  const QStringList& p_ValueMult() const {
    MakeMult();
    return FValueMult;
  }
  void p_ValueMult(const QStringList& aValue);
  // The lines of a list value read from a file: aCount lines lying one after another in aSpan, a piece of
  // aSource. They stay there, with aSource held, and become strings only when the list is asked for, since most
  // lists of a document are only read to be written again.
  void SetMultLines(const QString& aSource, QStringView aSpan, int aCount);
  TKeyType p_Type() const { return FType; }
  void p_Type(TKeyType aType) { FType = aType; }
  bool p_Deleted() const { return FDeleted; }
  void p_Deleted(bool aDeleted) { FDeleted = aDeleted; }
  QStringList& p_Body() { return FBody; }
  void p_Body(const QStringList& aBody) { FBody = aBody; }

  // The value a key of type aType holds for aValue: an int for ktInt, a bool for ktBool, a double for ktFloat,
  // a text for ktString, aValue itself for ktMult and ktUnknow. A value that does not convert raises
  // Util::EConvertError. Writes convert first, so a failed write changes nothing.
  static QVariant Normalize(const QVariant& aValue, TKeyType aType);
  // The value of a trimmed value line read from a file, by the rules of the type; Util::EConvertError when the
  // text does not convert.
  static QVariant ParseValue(QStringView aText, TKeyType aType);
  // A float in general format with up to 15 significant digits and the locale's decimal separator.
  static QString FormatFloat(double aValue);

private:
  friend class TIniNamedList<TIniKey>;
  QString ValueLine() const;
  void MakeMult() const;
  void MakeValue() const;
  // Holds aSource for pieces kept in it; pieces kept in another text become strings first.
  void Hold(const QString& aSource);
  // Lets go of the held text once no piece is kept in it.
  void Release() const;

  QString FNome;
  mutable QVariant FValue;
  mutable QStringList FValueMult;
  mutable QString FSource; // holds the text of the pieces not yet made strings
  mutable QStringView FMultSpan;
  mutable int FMultCount = 0; // lines still in FMultSpan; 0 once FValueMult holds them
  mutable QStringView FValueText;
  mutable bool FValueKept = false; // the value is still FValueText
  QStringList FBody;
  TKeyType FType;
  bool FDeleted = false;
  TIniKeys* FOwner = nullptr; // the array holding the key, told when its name changes
};

// ---- TIniNamedList ----

template <class T> template <class... A> T* TIniNamedList<T>::AddHashed(std::optional<size_t> aHash, A&&... aArgs) {
  if (FItems.size() == FItems.capacity()) { // room for the new item first, so that nothing below fails half-way
    FItems.reserve(std::max<size_t>(4, 2 * FItems.capacity()));
    FHashes.reserve(FItems.capacity());
  }
  void* place;
  if (FArena) {
    place = FArena->Allocate(sizeof(T));
  } else {
    if (FRoom == 0) {
      // Blocks grow with the list, so a long list costs few allocations and a short one wastes little.
      const size_t places = std::clamp<size_t>(FItems.size(), 4, 256);
      FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(places * sizeof(T)));
      FNext = reinterpret_cast<T*>(FBlocks.back().get());
      FRoom = places;
    }
    place = FNext++;
    --FRoom;
  }
  T* item = new (place) T(std::forward<A>(aArgs)...);
  FItems.push_back(item);
  FHashes.push_back(aHash ? *aHash : HashOf(item->p_Nome()));
  if constexpr (std::is_same_v<T, TIniKey>)
    item->FOwner = this;
  if (FItems.size() == kIndexFrom)
    Reindex();
  else if (FItems.size() > kIndexFrom)
    IndexItem(Count() - 1);
  return item;
}

template <class T> void TIniNamedList<T>::IndexItem(int index) {
  const TIniName name{FItems[static_cast<size_t>(index)]->p_Nome()};
  auto it = FIndex.find(name);
  if (it == FIndex.end())
    FIndex.insert(name, TRange{index, index});
  else
    it->Last = index;
}

template <class T> int TIniNamedList<T>::IndexOfFirst(const QString& name, size_t hash) const {
  if (FItems.size() < kIndexFrom) {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FHashes[i] == hash && SameText(FItems[i]->p_Nome(), name))
        return static_cast<int>(i);
    return -1;
  }
  const auto it = FIndex.constFind(TIniName{name});
  return it == FIndex.constEnd() ? -1 : it->First;
}

template <class T> int TIniNamedList<T>::IndexOfLast(const QString& name, size_t hash) const {
  if (FItems.size() < kIndexFrom) {
    for (size_t i = FItems.size(); i-- > 0;)
      if (FHashes[i] == hash && SameText(FItems[i]->p_Nome(), name))
        return static_cast<int>(i);
    return -1;
  }
  const auto it = FIndex.constFind(TIniName{name});
  return it == FIndex.constEnd() ? -1 : it->Last;
}

template <class T> void TIniNamedList<T>::Clear() {
  FIndex.clear();
  for (T* item : FItems) // in creation order, the order they lie in memory
    item->~T();
  FItems.clear();
  FHashes.clear();
  FBlocks.clear();
  FNext = nullptr;
  FRoom = 0;
}

template <class T> void TIniNamedList<T>::Reindex() {
  for (size_t i = 0; i < FItems.size(); ++i)
    FHashes[i] = qHash(TIniName{FItems[i]->p_Nome()});
  FIndex.clear();
  if (FItems.size() < kIndexFrom)
    return;
  FIndex.reserve(static_cast<qsizetype>(FItems.size()));
  for (int i = 0; i < Count(); ++i)
    IndexItem(i);
}
