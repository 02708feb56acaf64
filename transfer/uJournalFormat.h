#pragma once
// The text form of a run journal, shared by its writer, its reader and the recovery. One line per record, fields
// separated by TAB with TAB, line breaks and backslashes escaped, and a checksum at the end of every line so that
// a line cut short or damaged is told apart from a whole one:
//   QRVJ 1 <kind> <started> <total>      the header, first line
//   G <n> <op> <source> <target> <fp>    step n is planned (fp: the source's fingerprint for a move, else "-")
//   M <n> <path>                         step n is about to put its file at path
//   T <n> <path>                         step n is about to create a hidden temporary file at path (a copy being
//                                        written, never the only one of a file)
//   D <n> <fp>                           step n is done (fp: what it left, or "-")
//   E <end>                              the run ended: done, undone or recovered

#include "transfer/uRunJournal.h"

#include <QStringList>

namespace Transfer::JournalFormat {

struct TStep {
  TJournalOp Op = TJournalOp::joCopy;
  QString Source;
  QString Target;
  TFileFingerprint Before; // a move's source as planned
  QStringList Paths;       // every place the step was about to put its file, in order
  QStringList Temporaries; // the hidden temporary files the step was about to create
  bool Done = false;
  TFileFingerprint After; // what the step left, when done
};

struct TJournal {
  TJournalInfo Info;
  QList<TStep> Steps;
  QString End;          // empty while the run has not ended
  qsizetype Length = 0; // the bytes of the whole lines read; a torn or damaged last line lies beyond
};

const char* OpName(TJournalOp aOp);

// Appends one record to a buffer field by field (escaped, TAB between them), then its checksum and end; a record
// costs no list of texts and no number formatting through QString, as a run writes several for each of its files.
class TLineWriter {
public:
  explicit TLineWriter(QByteArray& aOut) : FOut(aOut), FStart(aOut.size()) {}
  TLineWriter& Tag(const char* aTag); // a field of plain ASCII that needs no escape
  TLineWriter& Text(QStringView aText);
  TLineWriter& Number(qint64 aValue);
  TLineWriter& Print(const TFileFingerprint& aPrint); // "-" for none
  void End();

private:
  QByteArray& FOut;
  qsizetype FStart;
  bool FFirst = true;
  void Separate();
};

QByteArray Line(const QStringList& aFields);
QByteArray Header(const QString& aKind, const QDateTime& aStarted, int aTotal);
std::optional<TJournal> Parse(const QByteArray& aBytes);

} // namespace Transfer::JournalFormat
