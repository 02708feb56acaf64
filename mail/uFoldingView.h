#pragma once
// A read-only text view with folding for the text of keyed documents: a block opens at a line that holds
// "Manager", "Section", "Header" or "Key" and closes at a line that holds "</"; "//" starts a comment.

#include <QStringList>
#include <Qsci/qsciscintilla.h>

class TFoldingView : public QsciScintilla {
  Q_OBJECT
public:
  explicit TFoldingView(QWidget* parent = nullptr);

  void SetLines(const QStringList& aLines);
  QStringList Lines() const;
  void Clear();

private:
  void SetFoldLevels();
  QStringList FLines;
};
