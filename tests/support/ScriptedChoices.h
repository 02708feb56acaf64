#pragma once
// Scripted dialogs that also answer Yes/No/Cancel questions: every other dialog goes to the test's scripted
// dialogs, and a Yes/No/Cancel question is recorded there as a "Question" too. A test installs it with Install()
// and the fixture puts its own dialogs back at the end.

#include "tests/support/ScriptedDialogs.h"
#include "util/YesNoCancel.h"

namespace TestSupport {

class TScriptedChoices final : public Util::IDialogs, public Util::IYesNoCancel {
public:
  explicit TScriptedChoices(TScriptedDialogs& aDialogs) : FDialogs(aDialogs) {}
  // Makes these the dialogs in use.
  void Install();

  // Answers to Yes/No/Cancel questions, in order.
  QQueue<Util::TAnswer> Choices;

  Util::TAnswer YesNoCancel(const QString& text, const QString& caption) override;
  void Information(const QString& text, const QString& caption = QString()) override;
  void Warning(const QString& text, const QString& caption = QString()) override;
  void Error(const QString& text, const QString& caption = QString()) override;
  bool Question(const QString& text, const QString& caption = QString(), bool warning = false) override;
  QString OpenFile(const QString& caption, const QString& folder, const QString& filter) override;
  QStringList OpenFiles(const QString& caption, const QString& folder, const QString& filter) override;
  QString SaveFile(const QString& caption, const QString& folder, const QString& filter) override;
  QString BrowseFolder(const QString& caption, const QString& folder) override;

private:
  TScriptedDialogs& FDialogs;
};

} // namespace TestSupport
