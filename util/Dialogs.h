#pragma once
// One seam for every message box, Yes/No question, file dialog and folder browser the program shows. The program
// uses the Qt implementation; tests install a scripted one that records every text and answers from a queue.

#include <QString>
#include <QStringList>

class QWidget;

namespace Util {

class IDialogs {
public:
  virtual ~IDialogs() = default;

  virtual void Information(const QString& text, const QString& caption = QString()) = 0;
  virtual void Warning(const QString& text, const QString& caption = QString()) = 0;
  virtual void Error(const QString& text, const QString& caption = QString()) = 0;
  // A Yes/No question; true means Yes. A warning question shows the warning icon.
  virtual bool Question(const QString& text, const QString& caption = QString(), bool warning = false) = 0;
  // File pickers give an empty text (or list) when the user cancels.
  virtual QString OpenFile(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QStringList OpenFiles(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString SaveFile(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString BrowseFolder(const QString& caption, const QString& folder) = 0;
  // A question with its own buttons; the index of the one chosen, the last one when the box is closed. Without
  // its own form it is a Yes/No question between the first and the last button.
  virtual int Choose(const QString& text, const QString& caption, const QStringList& buttons);
};

// A file dialog filter in Qt's form ("Imagens (*.jpg *.png);;Todos (*)"). A filter written as pairs of a text and
// its patterns separated by "|" ("Imagens|*.jpg;*.png|Todos|*") is converted, its ";" between patterns becoming
// spaces; a filter already in Qt's form is returned as it is.
QString QtFileFilter(const QString& filter);

// The dialogs in use. Never null: the Qt implementation unless a test installed another.
IDialogs& Dialogs();
// Installs the given dialogs (not owned); nullptr goes back to the Qt implementation.
void SetDialogs(IDialogs* dialogs);

// Message boxes and file dialogs over Qt's standard dialogs, parented to the active window. File filters may be
// given in either form QtFileFilter reads.
class TQtDialogs final : public IDialogs {
public:
  void Information(const QString& text, const QString& caption = QString()) override;
  void Warning(const QString& text, const QString& caption = QString()) override;
  void Error(const QString& text, const QString& caption = QString()) override;
  bool Question(const QString& text, const QString& caption = QString(), bool warning = false) override;
  QString OpenFile(const QString& caption, const QString& folder, const QString& filter) override;
  QStringList OpenFiles(const QString& caption, const QString& folder, const QString& filter) override;
  QString SaveFile(const QString& caption, const QString& folder, const QString& filter) override;
  QString BrowseFolder(const QString& caption, const QString& folder) override;
  int Choose(const QString& text, const QString& caption, const QStringList& buttons) override;
};

} // namespace Util
