/*
 * Stands in for real dialogs: a call appends what the user would have seen to Shown and, where an
 * answer is needed, takes the next one from a queue. Yes/No questions use Answers, file and folder
 * pickers share FileNames, and Choose uses Choices, so a test must fill each queue in the order
 * the program asks. A question or picker that finds its queue empty fails the test and gets a
 * harmless answer.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace TestSupport {

void TScriptedDialogs::Information(const QString& text, const QString& caption) {
  Shown.append({QStringLiteral("Information"), caption, text, QString()});
}

void TScriptedDialogs::Warning(const QString& text, const QString& caption) {
  Shown.append({QStringLiteral("Warning"), caption, text, QString()});
}

void TScriptedDialogs::Error(const QString& text, const QString& caption) {
  Shown.append({QStringLiteral("Error"), caption, text, QString()});
}

bool TScriptedDialogs::Question(const QString& text, const QString& caption, bool warning) {
  // The warning flag is not recorded, so a test cannot tell the two styles of question apart.
  Shown.append({QStringLiteral("Question"), caption, text, QString()});
  if (Answers.isEmpty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return false;
  }
  return Answers.dequeue();
}

int TScriptedDialogs::Choose(const QString& text, const QString& caption, const QStringList& buttons) {
  Shown.append({QStringLiteral("Choose"), caption, text, QString()});
  // No queued choice is not a failure here: with three buttons the answer is index 2, the last
  // one.
  return Choices.isEmpty() ? int(buttons.size()) - 1 : Choices.dequeue();
}

QString TScriptedDialogs::NextName(const QString& kind, const QString& caption, const QString& filter) {
  Shown.append({kind, caption, QString(), filter});
  // An empty queue is a failure, while a queued empty string is a planned cancel; both give the
  // caller an empty name.
  if (FileNames.isEmpty()) {
    ADD_FAILURE() << "unexpected " << kind.toStdString() << " dialog: " << caption.toStdString();
    return QString();
  }
  return FileNames.dequeue();
}

QString TScriptedDialogs::OpenFile(const QString& caption, const QString&, const QString& filter) {
  return NextName(QStringLiteral("OpenFile"), caption, filter);
}

QStringList TScriptedDialogs::OpenFiles(const QString& caption, const QString&, const QString& filter) {
  // One queue entry holds the whole selection, so "a\nb" gives two paths. The empty case is
  // handled apart because splitting an empty string would give a list with one empty name.
  const QString names = NextName(QStringLiteral("OpenFiles"), caption, filter);
  return names.isEmpty() ? QStringList() : names.split(QLatin1Char('\n'));
}

QString TScriptedDialogs::SaveFile(const QString& caption, const QString&, const QString& filter) {
  return NextName(QStringLiteral("SaveFile"), caption, filter);
}

QString TScriptedDialogs::BrowseFolder(const QString& caption, const QString&) {
  return NextName(QStringLiteral("BrowseFolder"), caption);
}

QStringList TScriptedDialogs::Texts() const {
  QStringList texts;
  for (const auto& shown : Shown)
    texts << shown.Text;
  return texts;
}

QStringList TScriptedDialogs::Texts(const QString& kind) const {
  QStringList texts;
  for (const auto& shown : Shown)
    if (shown.Kind == kind)
      texts << shown.Text;
  return texts;
}

} // namespace TestSupport
