#pragma once
// The renamer's work file (".stgWork"): UTF-16 little-endian text with the byte-order mark FF FE and CR LF after
// every line. Line 1: columns "," grid rows (the title row included); then per column "cw c,width"; then every
// non-empty cell, rows in order and columns in order within a row: "col,row,text" (row 0 holds the titles), a CR in
// the text written as TAB and a LF as backspace.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The grid as the work file sees it: titles in grid order, their widths, and the data rows (grid row r ≥ 1 is
// Rows[r − 1], one text per column).
struct TWorkGrid {
  QStringList Titles;
  QList<int> Widths;
  QList<QStringList> Rows;
};

QByteArray WriteWorkFile(const TWorkGrid& aGrid);

// A work file read against the grid's titles: how many data rows it declares, widths per grid column (−1: not
// given) and the cells placed in grid columns. Nothing is allocated by the declared size.
struct TWorkCell {
  int Column, Row; // grid column, data row from 0
  QString Text;
};
struct TWorkFileContent {
  int DataRows = 0;
  QList<int> Widths;
  QList<TWorkCell> Cells;
};

// The largest number of grid rows a work file may declare.
constexpr int kMaxWorkFileRows = 1000000;

// Reads a work file of any byte-order mark (UTF-8 without one). False when the first line is bad, it declares more
// than kMaxWorkFileRows rows, a cell or width lies out of range, or a column title is not one of aTitles.
bool ReadWorkFile(const QByteArray& aBytes, const QStringList& aTitles, TWorkFileContent& aContent);

QString InvalidWorkFileMessage(); // "Arquivo de trabalho inválido."
