/*
 * Writes the renamer's grid as text and reads it back. The first line holds the column and row
 * counts, "cw" lines hold widths, and each other line is column, row and text, with row 0 for the
 * titles. Reading matches columns by title and not by position, so a file with fewer or reordered
 * columns still lands in the right places. Line breaks inside a cell are swapped for control
 * characters, since a line break ends an entry.
 */
#include "rename/uWorkFile.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr QChar kTab(0x09);
constexpr QChar kBackspace(0x08);

// A cell's CR and LF become tab and backspace, so it stays on one line; Unescape turns them back.
QString Escape(QString aText) {
  aText.replace(QLatin1Char('\r'), kTab);
  aText.replace(QLatin1Char('\n'), kBackspace);
  return aText;
}

QString Unescape(QString aText) {
  aText.replace(kTab, QLatin1Char('\r'));
  aText.replace(kBackspace, QLatin1Char('\n'));
  return aText;
}

// A number of at most nine decimal digits (no sign), or −1.
int SmallNumber(QStringView aText) {
  // Nine digits reach 999999999 at most, which fits an int, so the sum below cannot overflow.
  if (aText.isEmpty() || aText.size() > 9)
    return -1;
  int value = 0;
  for (QChar c : aText) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return -1;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

QString Decode(const QByteArray& aBytes) {
  const auto encoding = QStringConverter::encodingForData(aBytes);
  // Without a recognised encoding the bytes are taken as UTF-8.
  QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
  return decoder.decode(aBytes);
}

} // namespace

QString InvalidWorkFileMessage() { return QStringLiteral("Arquivo de trabalho inválido."); }

QByteArray WriteWorkFile(const TWorkGrid& aGrid) {
  const qsizetype columns = aGrid.Titles.size();
  const QString newLine = QStringLiteral("\r\n");
  QString text;
  // The row count includes the title row: four data rows are written as 5.
  text += QStringLiteral("%1,%2").arg(columns).arg(aGrid.Rows.size() + 1) + newLine;
  for (qsizetype c = 0; c < columns; ++c)
    text += QStringLiteral("cw %1,%2").arg(c).arg(qMax(0, aGrid.Widths.value(c))) + newLine;
  // Empty cells are left out, so the reader meets gaps and not empty entries. The line is joined
  // piece by piece, so a "%1" in a cell stays plain text.
  const auto cell = [&](qsizetype c, qsizetype r, const QString& value) {
    if (value.isEmpty())
      return;
    text += QString::number(c) + QLatin1Char(',') + QString::number(r) + QLatin1Char(',') + Escape(value) + newLine;
  };
  for (qsizetype c = 0; c < columns; ++c)
    cell(c, 0, aGrid.Titles[c]);
  // A row shorter than the titles gives empty values, which are skipped. Data row r is saved as r
  // + 1, after the titles.
  for (qsizetype r = 0; r < aGrid.Rows.size(); ++r)
    for (qsizetype c = 0; c < columns; ++c)
      cell(c, r + 1, aGrid.Rows[r].value(c));
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

// Any malformed line rejects the whole file. aContent is to be used only when the answer is true,
// as a late failure can leave it partly filled.
bool ReadWorkFile(const QByteArray& aBytes, const QStringList& aTitles, TWorkFileContent& aContent) {
  aContent = TWorkFileContent();
  QString text = Decode(aBytes);
  if (text.startsWith(QChar(0xfeff)))
    text.remove(0, 1);
  // The lines are views into text, which must not change from here on.
  QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
  for (QStringView& line : lines)
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  while (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  if (lines.isEmpty())
    return false;
  const QList<QStringView> head = lines[0].split(QLatin1Char(','));
  if (head.size() != 2)
    return false;
  const int columns = SmallNumber(head[0]);
  const int rows = SmallNumber(head[1]);
  // At least one row is required, since the title row is counted. Fewer columns than the grid has
  // are accepted.
  if (columns < 1 || columns > aTitles.size() || rows < 1 || rows > kMaxWorkFileRows)
    return false;
  // −1 stands for a width not given and for a column whose title has not been read.
  QList<int> savedWidths(columns, -1);
  QList<int> gridColumn(columns, -1);
  // Cells wait here until all lines are read, because a title may come after the cells of its
  // column.
  struct TSaved {
    int Column, Row;
    QStringView Text;
  };
  QList<TSaved> cells;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringView line = lines[i];
    if (line.isEmpty())
      continue;
    if (line.startsWith(QLatin1String("cw "))) {
      const QList<QStringView> parts = line.mid(3).split(QLatin1Char(','));
      const int column = parts.size() == 2 ? SmallNumber(parts[0]) : -1;
      const int width = parts.size() == 2 ? SmallNumber(parts[1]) : -1;
      if (column < 0 || column >= columns || width < 0)
        return false;
      savedWidths[column] = width;
      continue;
    }
    // Only the first two commas separate; "2,5,a,b" is column 2, row 5 with the text "a,b".
    const qsizetype first = line.indexOf(QLatin1Char(','));
    const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(','), first + 1);
    if (second < 0)
      return false;
    const int column = SmallNumber(line.left(first));
    const int row = SmallNumber(line.mid(first + 1, second - first - 1));
    if (column < 0 || column >= columns || row < 0 || row >= rows)
      return false;
    const QStringView value = line.mid(second + 1);
    if (row == 0) {
      // A title the grid does not know rejects the file.
      const qsizetype title = aTitles.indexOf(Unescape(value.toString()));
      if (title < 0)
        return false;
      gridColumn[column] = int(title);
    } else {
      cells.append({column, row, value});
    }
  }
  aContent.DataRows = rows - 1;
  aContent.Widths = QList<int>(aTitles.size(), -1);
  // A width for a column without a title is dropped; a cell in such a column is an error below.
  for (int c = 0; c < columns; ++c)
    if (gridColumn[c] >= 0)
      aContent.Widths[gridColumn[c]] = savedWidths[c];
  aContent.Cells.reserve(cells.size());
  for (const TSaved& cell : cells) {
    // A cell in a column without a title has no place in the grid.
    if (gridColumn[cell.Column] < 0)
      return false;
    aContent.Cells.append({gridColumn[cell.Column], cell.Row - 1, Unescape(cell.Text.toString())});
  }
  return true;
}
