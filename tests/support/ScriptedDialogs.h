#pragma once
// Dialogs for tests: records every text shown and answers from queues filled by the test.

#include "util/Dialogs.h"

#include <QList>
#include <QQueue>

namespace TestSupport {

struct TShownDialog {
  QString Kind; // "Information", "Warning", "Error", "Question", "OpenFile", "OpenFiles", "SaveFile", "BrowseFolder",
                // "Choose"
  QString Caption;
  QString Text;
  QString Filter; // of a file dialog, as the program gave it
};

class TScriptedDialogs final : public Util::IDialogs {
public:
  // Queues: answers to questions (true = Yes) and names for file and folder pickers (empty = cancelled).
  QQueue<bool> Answers;
  QQueue<QString> FileNames;
  // Answers to questions with their own buttons (the index of the button); the last button when empty.
  QQueue<int> Choices;
  QList<TShownDialog> Shown;

  void Information(const QString& text, const QString& caption = QString()) override;
  void Warning(const QString& text, const QString& caption = QString()) override;
  void Error(const QString& text, const QString& caption = QString()) override;
  bool Question(const QString& text, const QString& caption = QString(), bool warning = false) override;
  QString OpenFile(const QString& caption, const QString& folder, const QString& filter) override;
  QStringList OpenFiles(const QString& caption, const QString& folder, const QString& filter) override;
  QString SaveFile(const QString& caption, const QString& folder, const QString& filter) override;
  QString BrowseFolder(const QString& caption, const QString& folder) override;
  int Choose(const QString& text, const QString& caption, const QStringList& buttons) override;

  // Texts of every dialog shown, in order.
  QStringList Texts() const;
  // Texts of the dialogs of one kind.
  QStringList Texts(const QString& kind) const;

private:
  QString NextName(const QString& kind, const QString& caption, const QString& filter = QString());
};

} // namespace TestSupport
