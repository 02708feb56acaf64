#pragma once
// The index objects of a tagged document: markers, keys, multi-line values and comments, element holders,
// headers, sections and the section list. Each object registers its own line in the shared line image and
// finds its position there; markers delimit the regions where new keys, values and headers go. Failures of an
// object's own work are recorded in its status, never raised.

#include "storage/UMyIniExInxImage.h"

#include <QHash>
#include <QVarLengthArray>
#include <QVariant>
#include <cstddef>
#include <new>
#include <optional>
#include <utility>

namespace UMyIniExInx {

// ---- Values of keys ----

// "S", "B", "I", "R" for the four types with a text form, empty for the others.
QString KeyTypeLetter(TKeyType aType);
// Real numbers in general format (up to 15 significant digits) with the locale's decimal separator, and back.
QString FormatReal(double aValue);
bool ParseReal(const QString& aText, double& aValue);
// Conversions of a stored value to the kind a caller asks for; false when the value does not convert.
bool ValueToText(const QVariant& aValue, QString& aText);
bool ValueToBool(const QVariant& aValue, bool& aResult);
bool ValueToInt(const QVariant& aValue, int& aResult);
bool ValueToReal(const QVariant& aValue, double& aResult);
// The value as stored in a key of the type and its value text; false when it cannot be rendered in that type
// (for a text key, a value that is not text).
bool RenderValue(TKeyType aType, const QVariant& aValue, QVariant& aStored, QString& aText);
// The first half of RenderValue: the value as stored in a key of the type; false when it does not fit the type.
bool StoreValue(TKeyType aType, const QVariant& aValue, QVariant& aStored);
// The second half: the value text of a stored value ("1"/"0" for booleans, general format for reals).
QString ValueTextOf(TKeyType aType, const QVariant& aStored);
// Whether values of the type have a value line ("S", "B", "I" or "R").
inline bool HasTextForm(TKeyType aType) { return aType == kStr || aType == kBool || aType == kInt || aType == kReal; }

// Case-insensitive lookup of names, keeping the first element of each name. A short list is searched in place
// and gets its hash table only once it grows, since most headers hold a few keys and values.
class TNameIndex {
public:
  int Find(const QString& aName) const;
  void Add(const QString& aName, int aIndex);
  // Add for a name the caller has just looked up and not found: the short list is not searched again.
  void AddNew(const QString& aName, int aIndex);
  void Clear() {
    FShort.clear();
    FIndex.clear();
  }

  // A name as a hash key compared and hashed without letter case, with no folded copy made per lookup.
  struct TName {
    QString Name;
  };
  friend bool operator==(const TName& a, const TName& b) noexcept;
  friend size_t qHash(const TName& aName, size_t aSeed) noexcept;

private:
  static constexpr size_t kShortMax = 16;
  QVarLengthArray<std::pair<QString, int>, 8> FShort; // used while FIndex is empty; held inside the index
  QHash<TName, int> FIndex;
};

// ---- Markers ----

// A position marker ("<--K ", "<--H " or an end point such as "<--/Logins" or "</Mult>"); never written.
class TMyPoint : public TObject {
public:
  TMyPoint(TObjType aType, TLineImage* aLines, int aPoint, const QString& aPointID);
  // A point whose ID is aPrefix followed by aName (an end point "<--/" + its owner's name), made when it is read.
  TMyPoint(TObjType aType, TLineImage* aLines, int aPoint, QLatin1String aPrefix, const QString& aName);
  void IncPoint(int aPosition);
  void RemPoint();
  void MountScript(QStringList& /*aScript*/, const QString& /*aFile*/) const {}

  int Position() const { return FLines->PositionOf(this); }
  TObjType Tipo() const { return FType; }
  QString Imagem() const { return FPrefix.isEmpty() ? FID : FPrefix + FID; }
  QString LineText() const override { return Imagem(); }
  TStatus Status() const { return FStatus; }
  QStringList Tag() const;

private:
  QString FID;
  QLatin1String FPrefix; // the start of the ID, before FID
  TObjType FType;
  TLineImage* FLines;
  TStatus FStatus = stCreating;
};

// ---- Keys ----

// A typed key: one line "name=letter|value" in the line image, a three-line block in the file. The image line is
// made from name, type and value whenever it is read, so a document's keys hold their text once.
class TKeyIndex : public TObject {
public:
  TKeyIndex(TLineImage* aLines, TKeyType aKeyType, const QString& aKey, const QVariant& aValue, int aPos);
  void IncKey(TKeyType aKeyType, const QString& aKey, const QVariant& aValue, int aPos);
  // Keeps the key's type; false (key unchanged, status stInvalid) when the value cannot be rendered in it.
  bool Update(const QVariant& aValue);
  void Remove();
  void MountScript(QStringList& aScript, const QString& aFile) const;

  QString Key() const { return FKey; }
  QString Imagem() const;
  QString LineText() const override { return Imagem(); }
  TKeyType Tipo() const { return FKeyType; }
  QVariant Value() const { return FValue; }
  int Position() const { return FLines->PositionOf(this); }
  TStatus Status() const { return FStatus; }
  QStringList Tag() const;
  // The value line of the key block: type letter, bar, value text; empty for a type without a text form.
  QString ValueLine() const;

private:
  QString FKey;
  TKeyType FKeyType = kNone;
  QVariant FValue;
  bool FHasImage = false; // the value renders in the key's type, which has a value line
  TObjType FType = oKey;
  TStatus FStatus = stCreating;
  TLineImage* FLines;
};

// ---- Multi-line values and comments ----

// A multi-line value (oMult) or a comment (oComment): its opening line, the content lines and its end point.
class TMultIndex : public TObject {
public:
  TMultIndex(TObjType aType, const QString& aMult, TLineImage* aLines, const QStringList& aContent, int aPos);
  ~TMultIndex() override;
  void IncMult(const QString& aMult, const QStringList& aContent, int aPos);
  void Update(const QStringList& aContent);
  void AddContent(const QStringList& aContent, TMultSite aSite, int aSpecificPoint = 0);
  void MountScript(QStringList& aScript, const QString& aFile) const;

  QString ID() const { return FMult; }
  void ID(const QString& aName);
  int PosIni() const { return FLines->PositionOf(this); }
  int PosFim() const;
  const QStringList& Conteudo() const { return FContent; }
  // The content as it stands in the line image: every line strictly between opening line and end point.
  QStringList CurrentContent() const;
  const TStatusSet& Status() const { return FStatus; }
  TObjType Tipo() const { return FType; }
  QStringList Tag() const;
  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void OnProgress(const TProgressEvent& aHandler) { FOnProgress = aHandler; }
  // The opening line, made from the name whenever it is read.
  QString LineText() const override { return OpeningTag(); }

private:
  QString OpeningTag() const;
  QString ClosingTag() const;
  bool ReplaceContent(const QStringList& aContent, int aAt, int aDeleteCount, const QString& aStep);

  QString FMult;
  QStringList FContent;
  std::optional<TMyPoint> FPoint;
  TObjType FType;
  TStatusSet FStatus;
  TLineImage* FLines;
  TProgressEvent FOnProgress;
};

// ---- Sections and headers ----

// What sections and headers share: name, kind, opening line, key point and end point.
class THeaderBase : public TObject {
public:
  THeaderBase(const QString& aID, TObjType aType, TLineImage* aLines, int aPos);
  ~THeaderBase() override;
  virtual void Update(const QString& aID, int aPos);
  // Leaves the element in place and findable by name, but it is no longer written.
  void Remove();

  QString ID() const { return FID; }
  TObjType Tipo() const { return FType; }
  int Position() const { return FLines->PositionOf(this); }
  int KeyPos() const { return FKeyPoint ? FKeyPoint->Position() : -1; }
  int EndPos() const { return FEndPoint ? FEndPoint->Position() : -1; }
  QStringList Tag() const { return {OpeningTag(), ClosingTag()}; }
  const TStatusSet& Status() const { return FStatus; }
  // The opening line, made from the name whenever it is read.
  QString LineText() const override { return OpeningTag(); }

protected:
  QString OpeningTag() const;
  QString ClosingTag() const;

  QString FID;
  std::optional<TMyPoint> FKeyPoint;
  std::optional<TMyPoint> FEndPoint;
  TObjType FType;
  TLineImage* FLines;
  TStatusSet FStatus;
};

// A section's base adds the header point between its values and its headers.
class TSectionBase : public THeaderBase {
public:
  TSectionBase(const QString& aID, TObjType aType, TLineImage* aLines, int aPos);
  ~TSectionBase() override;
  int HeaderPos() const { return FHeaderPoint ? FHeaderPoint->Position() : -1; }

protected:
  std::optional<TMyPoint> FHeaderPoint;
};

// Ends an object placed in the document's arena (TLineImage::Arena); its room goes with the arena.
template <typename T> struct TPlacedEnd {
  void operator()(T* aObject) const { aObject->~T(); }
};
template <typename T> using TPlaced = std::unique_ptr<T, TPlacedEnd<T>>;

// Makes an object in the arena of the document whose line image is aLines.
template <typename T, typename... TArgs> TPlaced<T> Place(TLineImage* aLines, TArgs&&... aArgs) {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  return TPlaced<T>(new (aLines->Arena().Allocate(sizeof(T))) T(std::forward<TArgs>(aArgs)...));
}

using TKeyPtr = TPlaced<TKeyIndex>;
using TMultPtr = TPlaced<TMultIndex>;

// The elements of one section or header: at most one comment, keys and values in creation order.
class TCommon : public TObject {
public:
  TCommon(const QString& aID, TObjType aType, TLineImage* aLines, int aPos);
  ~TCommon() override;
  int KeyExists(const QString& aKey) const { return FKeyNames.Find(aKey); }
  int MultExists(const QString& aMult) const { return FMultNames.Find(aMult); }
  // A new name appends a key placed at aPos; an existing one takes the value. Returns the key.
  TKeyIndex* IncKey(TKeyType aKeyType, const QString& aKey, const QVariant& aValue, int aPos);
  TMultIndex* IncMult(const QString& aMult, const QStringList& aContent, int aPos);
  // Creates the comment unless the holder already has one; returns the holder's comment (none on failure).
  TMultIndex* SetComment(const QString& aComment, TLineImage* aLines, const QStringList& aContent, int aPos);

  TMultIndex* Comment() const { return FComment.get(); }
  const std::vector<TMultPtr>& Mults() const { return FMults; }
  const std::vector<TKeyPtr>& Keys() const { return FKeys; }
  int KeyMax() const { return FCountKeys; }
  int MultMax() const { return FCountMults; }
  const TStatusSet& Status() const { return FStatus; }

  void MountComment(QStringList& aScript, const QString& aFile) const;
  void MountKeys(QStringList& aScript, const QString& aFile) const;
  void MountMults(QStringList& aScript, const QString& aFile) const;

private:
  QString FID;
  TObjType FType;
  TMultPtr FComment;
  std::vector<TMultPtr> FMults;
  std::vector<TKeyPtr> FKeys;
  int FCountMults = 0;
  int FCountKeys = 0;
  TStatusSet FStatus;
  TLineImage* FLines;
  TNameIndex FKeyNames;
  TNameIndex FMultNames;
};

class THeaderIndex : public THeaderBase {
public:
  THeaderIndex(const QString& aID, TObjType aType, TLineImage* aLines, int aPos);
  ~THeaderIndex() override;
  TCommon* Elements() const { return FCommon ? &*FCommon : nullptr; }
  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void OnProgress(const TProgressEvent& aHandler) { FOnProgress = aHandler; }
  void MountScript(QStringList& aScript, const QString& aFile) const;

private:
  mutable std::optional<TCommon> FCommon; // handed out for change by Elements()
  TProgressEvent FOnProgress;
};

using THeaderPtr = TPlaced<THeaderIndex>;

class TSectionIndex : public TSectionBase {
public:
  TSectionIndex(const QString& aID, TObjType aType, TLineImage* aLines, int aPos);
  ~TSectionIndex() override;
  TCommon* Elements() const { return FCommon ? &*FCommon : nullptr; }
  const std::vector<THeaderPtr>& Headers() const { return FHeaders; }
  int HeaderExists(const QString& aHeader) const { return FHeaderNames.Find(aHeader); }
  // A new name appends a header placed at aPos; an existing one is renamed to aHeader. Returns the header.
  THeaderIndex* IncHeader(const QString& aHeader, int aPos);
  bool RemoveHeader(const QString& aHeader, int aPos);
  const TProgressEvent& OnProgress() const { return FOnProgress; }
  void OnProgress(const TProgressEvent& aHandler) { FOnProgress = aHandler; }
  void MountScript(QStringList& aScript, const QString& aFile) const;

private:
  mutable std::optional<TCommon> FCommon; // handed out for change by Elements()
  std::vector<THeaderPtr> FHeaders;
  int FCountHeaders = 0;
  TProgressEvent FOnProgress;
  TNameIndex FHeaderNames;
};

// The sections of a document in creation order.
class TMySections : public TObject {
public:
  explicit TMySections(TLineImage* aLines);
  ~TMySections() override;
  int SectionExists(const QString& aSection) const { return FSectionNames.Find(aSection); }
  TSectionIndex* IncSection(const QString& aSection, int aPos);
  // Deletes the section and its lines from the image; false when the index is out of range.
  bool DeleteSection(int aIndex);
  void Clear();

  const std::vector<std::unique_ptr<TSectionIndex>>& Sections() const { return FSections; }
  int CountSections() const { return FCountSections; }
  const TStatusSet& Status() const { return FStatus; }

private:
  std::vector<std::unique_ptr<TSectionIndex>> FSections;
  int FCountSections = 0;
  TStatusSet FStatus;
  TLineImage* FLines;
  TNameIndex FSectionNames;
};

} // namespace UMyIniExInx
