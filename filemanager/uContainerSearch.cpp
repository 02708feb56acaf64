/*
 * Decides whether one container entry meets a search, from its entry text and, when there is one,
 * its item. The constructor prepares what stays the same over a whole search: the word is
 * upper-cased once and the folder list is split into a set. Matches then picks the text to look in
 * by the chosen place and hands it to Contains.
 */
#include "filemanager/uContainerSearch.h"

#include "filemanager/uContainerItem.h"
#include "util/Util.h"

namespace ContainerSearch {

namespace {

// In UTF-16 the letters a to z lie 32 above A to Z, so "a" (97) becomes "A" (65). "é" is outside
// the range and stays, so "é" and "É" differ even when case is ignored.
inline char16_t Up(char16_t aCode) { return aCode >= u'a' && aCode <= u'z' ? char16_t(aCode - 32) : aCode; }

QStringView Trimmed(QStringView aText) {
  qsizetype first = 0, last = aText.size();
  while (first < last && aText.at(first).unicode() <= u' ')
    ++first;
  while (last > first && aText.at(last - 1).unicode() <= u' ')
    --last;
  return aText.sliced(first, last - first);
}

// Splits at ";" first and at TAB second, so a ";" inside a value cuts that value short.
QString PartValue(const QString& aText, int aPart) {
  return Util::GetFieldTrim(Util::GetFieldTrim(aText, aPart, QStringLiteral(";")), 2, QStringLiteral("\t"));
}

} // namespace

QString UpperAZ(const QString& aText) {
  QString result = aText;
  for (QChar& c : result)
    c = QChar(Up(c.unicode()));
  return result;
}

bool Contains(QStringView aText, QStringView aWord, bool aCaseSensitive) {
  const qsizetype length = aWord.size();
  // An empty word must leave here: word[0] is read below without a further test, and a text
  // shorter than the word would make the last start negative.
  if (length == 0 || aText.size() < length)
    return false;
  if (aCaseSensitive)
    return aText.contains(aWord);
  const char16_t* text = aText.utf16();
  const char16_t* word = aWord.utf16();
  // The last start where the whole word still fits: 10 characters and a word of 4 give 6, so
  // text[i + k] stays inside the text.
  const qsizetype last = aText.size() - length;
  for (qsizetype i = 0; i <= last; ++i) {
    if (Up(text[i]) != word[0])
      continue;
    qsizetype k = 1;
    while (k < length && Up(text[i + k]) == word[k])
      ++k;
    if (k == length)
      return true;
  }
  return false;
}

QStringView FolderPart(QStringView aText) {
  const qsizetype semicolon = aText.indexOf(QLatin1Char(';'));
  QStringView part = Trimmed(semicolon < 0 ? aText : aText.first(semicolon));
  const qsizetype tab = part.indexOf(QLatin1Char('\t'));
  if (tab < 0)
    return part;
  // The value is the second field: a further TAB ends it.
  QStringView value = part.sliced(tab + 1);
  const qsizetype next = value.indexOf(QLatin1Char('\t'));
  return Trimmed(next < 0 ? value : value.first(next));
}

TSearchMatch::TSearchMatch(const QString& aWord, int aWhere, bool aCaseSensitive, const QString& aFolders,
                           bool aBackward)
    : FWord(aCaseSensitive ? aWord : UpperAZ(aWord)), FWhere(aWhere), FCaseSensitive(aCaseSensitive) {
  if (aBackward)
    FAllFolders = aFolders.contains(QLatin1String("None Selected")) || aFolders.contains(QLatin1String("Todas"));
  else
    FAllFolders = aFolders.trimmed() == QLatin1String("Todas");
  if (FAllFolders)
    return;
  FFolderTexts = aFolders.split(QLatin1Char(';'));
  // The set holds views, not copies: they point into the strings of FFolderTexts, which must
  // therefore stay unchanged for as long as the set is used.
  for (const QString& folder : std::as_const(FFolderTexts))
    FFolders.insert(QStringView(folder));
}

bool TSearchMatch::Matches(const TContainerItem* aItem, const QString& aText, bool aFolder) const {
  if (FWord.isEmpty())
    return false;
  switch (FWhere) {
  case swFileName: {
    if (aFolder)
      return false;
    // A loaded item knows its name as it is on disk, so a name holding ";" is searched whole.
    const QString name = aItem ? aItem->p_DisplayName() : PartValue(aText, 2);
    if (name.isEmpty())
      return false;
    // The folder is compared exactly, letter case included, even when the word itself is searched
    // without regard to case.
    if (!FAllFolders && !FFolders.contains(FolderPart(aText)))
      return false;
    return Contains(name, FWord, FCaseSensitive);
  }
  case swFolderName:
    // For a file entry only its relative folder is searched, so a word found in the file name
    // alone does not count here.
    return Contains(aFolder ? QStringView(aText) : FolderPart(aText), FWord, FCaseSensitive);
  case swFullPath: {
    if (aFolder)
      return false;
    const QString full = aItem ? aItem->p_Folder() : PartValue(aText, 3);
    return !full.isEmpty() && Contains(full, FWord, FCaseSensitive);
  }
  default:
    return false;
  }
}

} // namespace ContainerSearch
