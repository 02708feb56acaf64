#pragma once
// The match test of the container's search and the parts of an entry text it reads: a word in the file name
// (within chosen folders), in the folder name or in the full folder path. Kept apart from the form so that a
// search over a large container costs one cheap test per entry and the benchmark can time the same test.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

class TContainerItem;

namespace ContainerSearch {

// Where the word is looked for: the item indexes of "Onde buscar".
enum TWhere { swFileName = 0, swFolderName = 1, swFullPath = 2 };

// The text with the letters a to z upper-cased; every other character, accented letters included, kept.
QString UpperAZ(const QString& aText);
// Plain substring test. Without aCaseSensitive aWord must already be upper-cased by UpperAZ: the letters a to z
// of aText are compared upper-cased. An empty word is never contained.
bool Contains(QStringView aText, QStringView aWord, bool aCaseSensitive);
// Part 1 of an entry text (up to the first ";"), trimmed; when it holds a TAB, the value after it, trimmed: the
// relative folder of a file entry ("Fotos/2015/"), or a folder entry's whole text.
QStringView FolderPart(QStringView aText);

class TSearchMatch {
public:
  // aFolders is the search-folder list's text (checked items joined by ";"). The backward search lets every
  // folder through for a text that contains "None Selected" or "Todas"; the forward one only for "Todas" alone.
  TSearchMatch(const QString& aWord, int aWhere, bool aCaseSensitive, const QString& aFolders, bool aBackward);

  // The entry with the given entry text and item (the item may be missing: the text is read then); aFolder for
  // a folder entry.
  bool Matches(const TContainerItem* aItem, const QString& aText, bool aFolder) const;

private:
  QString FWord;
  int FWhere = swFileName;
  bool FCaseSensitive = false;
  bool FAllFolders = true;
  QStringList FFolderTexts;
  QSet<QStringView> FFolders;
};

} // namespace ContainerSearch
