#pragma once
// Reading and writing the text of the program's own documents (keyed and tagged). Files are written in UTF-8
// without a byte-order mark, CR LF after every line, through an atomic save; on reading a byte-order mark is
// honoured, and bytes that are not valid UTF-8 are taken as Windows-1252 so that files written on Windows open.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace StorageText {

// The names a document reader meets, each held once: the same key and header names come back in section after
// section, and every element of a name then shares one string instead of holding its own copy. The texts the
// views point into must outlive the object.
class TSharedNames {
public:
  QString operator()(QStringView aName);

private:
  QHash<QStringView, QString> FNames;
};

// The lines of a file. A missing or unreadable file raises Util::EInOutError.
QStringList ReadLines(const QString& fileName);
// The decoded text of a file, as ReadLines reads it before splitting it into lines.
QString ReadText(const QString& fileName);

// Text of file bytes: UTF-8 / UTF-16 / UTF-32 by their byte-order mark (the mark is dropped), else UTF-8 when
// every byte sequence is valid UTF-8, else Windows-1252.
QString Decode(const QByteArray& bytes);

// Splits text into lines at CR LF, LF or a lone CR. A final line break ends the last line and adds no empty
// line, so "a\r\nb\r\n" and "a\r\nb" both give two lines and an empty text gives none.
QStringList SplitLines(const QString& text);
// The same lines as views into the text, for readers that need no copies.
QList<QStringView> SplitLineViews(QStringView text);

// UTF-8 bytes of the lines, each followed by CR LF.
QByteArray Encode(const QStringList& lines);

// Replaces the file with the lines (UTF-8, CR LF) in one atomic step: on any failure the previous file is left
// as it was and Util::EInOutError is raised.
void WriteLines(const QString& fileName, const QStringList& lines);
// The same atomic replacement for text already encoded.
void WriteBytes(const QString& fileName, const QByteArray& bytes);

} // namespace StorageText
