/*
 * Puts Yes/No/Cancel questions in front of a test's scripted dialogs: those questions are answered
 * here from Choices, and the other dialogs below are passed on unchanged. Both routes end in the
 * Shown list of the same TScriptedDialogs, so a test reads one record in the order the dialogs
 * came up.
 */
#include "tests/support/ScriptedChoices.h"

#include <gtest/gtest.h>

namespace TestSupport {

// Registers this object's own address, so it has to stay alive until other dialogs are installed.
void TScriptedChoices::Install() { Util::SetDialogs(this); }

Util::TAnswer TScriptedChoices::YesNoCancel(const QString& text, const QString& caption) {
  // Recorded before the queue is looked at, so an unexpected question is still in the record.
  FDialogs.Shown.append({QStringLiteral("Question"), caption, text, QString()});
  if (Choices.isEmpty()) {
    // ADD_FAILURE marks the test as failed but does not leave the function, so an answer must
    // still be returned.
    ADD_FAILURE() << "unexpected Yes/No/Cancel question: " << text.toStdString();
    return Util::anCancel;
  }
  return Choices.dequeue();
}

void TScriptedChoices::Information(const QString& text, const QString& caption) { FDialogs.Information(text, caption); }

void TScriptedChoices::Warning(const QString& text, const QString& caption) { FDialogs.Warning(text, caption); }

void TScriptedChoices::Error(const QString& text, const QString& caption) { FDialogs.Error(text, caption); }

bool TScriptedChoices::Question(const QString& text, const QString& caption, bool warning) {
  return FDialogs.Question(text, caption, warning);
}

QString TScriptedChoices::OpenFile(const QString& caption, const QString& folder, const QString& filter) {
  return FDialogs.OpenFile(caption, folder, filter);
}

QStringList TScriptedChoices::OpenFiles(const QString& caption, const QString& folder, const QString& filter) {
  return FDialogs.OpenFiles(caption, folder, filter);
}

QString TScriptedChoices::SaveFile(const QString& caption, const QString& folder, const QString& filter) {
  return FDialogs.SaveFile(caption, folder, filter);
}

QString TScriptedChoices::BrowseFolder(const QString& caption, const QString& folder) {
  return FDialogs.BrowseFolder(caption, folder);
}

} // namespace TestSupport
