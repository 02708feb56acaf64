#include "mail/uFoldingView.h"

#include <QColor>
#include <QFontDatabase>

namespace {

bool OpensBlock(const QString& line) {
  const QString code = line.section(QStringLiteral("//"), 0, 0);
  if (code.contains(QStringLiteral("</")))
    return false;
  for (const char* word : {"Manager", "Section", "Header", "Key"})
    if (code.contains(QLatin1String(word)))
      return true;
  return false;
}

bool ClosesBlock(const QString& line) {
  return line.section(QStringLiteral("//"), 0, 0).contains(QStringLiteral("</"));
}

} // namespace

TFoldingView::TFoldingView(QWidget* parent) : QsciScintilla(parent) {
  setReadOnly(true);
  setUtf8(true);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setMarginLineNumbers(0, true);
  setMarginWidth(0, QStringLiteral("00000"));
  setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
  setWrapMode(QsciScintilla::WrapNone);
}

void TFoldingView::SetLines(const QStringList& aLines) {
  FLines = aLines;
  setReadOnly(false);
  setText(aLines.join(QLatin1Char('\n')));
  setReadOnly(true);
  SetFoldLevels();
}

QStringList TFoldingView::Lines() const { return FLines; }

void TFoldingView::Clear() { SetLines({}); }

void TFoldingView::SetFoldLevels() {
  // Scintilla's levels start at SC_FOLDLEVELBASE; a line that opens a block carries the header flag and the
  // lines after it one level deeper, until a closing line, which still belongs to the block.
  int level = SC_FOLDLEVELBASE;
  for (int i = 0; i < FLines.size(); ++i) {
    const QString& line = FLines[i];
    int flags = level;
    if (OpensBlock(line)) {
      SendScintilla(SCI_SETFOLDLEVEL, i, flags | SC_FOLDLEVELHEADERFLAG);
      ++level;
      continue;
    }
    SendScintilla(SCI_SETFOLDLEVEL, i, flags);
    if (ClosesBlock(line) && level > SC_FOLDLEVELBASE)
      --level;
  }
}
