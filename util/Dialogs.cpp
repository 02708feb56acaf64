/*
 * Routes message boxes, questions and file pickers to the installed IDialogs, or to Qt's standard
 * dialogs when none is installed. Dialogs() looks at gDialogs on each call, so SetDialogs takes
 * effect from the next request. The Qt versions take their parent from Owner, and the file pickers
 * pass their filters through QtFileFilter.
 */
#include "util/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Util {

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
TQtDialogs& QtDialogs() {
  static TQtDialogs dialogs;
  return dialogs;
}

IDialogs* gDialogs = nullptr;

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* Owner() { return QApplication::activeWindow(); }

QString CaptionOr(const QString& caption) {
  return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

} // namespace

// Reads the parts two at a time. A text without patterns gets "*", and patterns without a text
// serve as their own text: "Textos|*.txt|Outros" gives "Textos (*.txt);;Outros (*)", and "|*.log"
// gives "*.log (*.log)".
QString QtFileFilter(const QString& filter) {
  if (!filter.contains(QLatin1Char('|')))
    return filter;
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString text = parts[i].trimmed();
    QStringList patterns;
    if (i + 1 < parts.size())
      for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!pattern.trimmed().isEmpty())
          patterns.append(pattern.trimmed());
    // Drops an empty pair, such as the one a closing "|" leaves at the end.
    if (text.isEmpty() && patterns.isEmpty())
      continue;
    if (patterns.isEmpty())
      patterns.append(QStringLiteral("*"));
    out.append((text.isEmpty() ? patterns.join(QLatin1Char(' ')) : text) + QStringLiteral(" (") +
               patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
  }
  return out.join(QStringLiteral(";;"));
}

IDialogs& Dialogs() { return gDialogs ? *gDialogs : QtDialogs(); }

// The pointer is kept as given, so the object has to stay alive until another one or nullptr is
// installed.
void SetDialogs(IDialogs* dialogs) { gDialogs = dialogs; }

void TQtDialogs::Information(const QString& text, const QString& caption) {
  QMessageBox::information(Owner(), CaptionOr(caption), text);
}

void TQtDialogs::Warning(const QString& text, const QString& caption) {
  QMessageBox::warning(Owner(), CaptionOr(caption), text);
}

void TQtDialogs::Error(const QString& text, const QString& caption) {
  QMessageBox::critical(Owner(), CaptionOr(caption), text);
}

// No is the default button, and an answer other than Yes counts as No.
bool TQtDialogs::Question(const QString& text, const QString& caption, bool warning) {
  const auto buttons = QMessageBox::Yes | QMessageBox::No;
  const auto answer = warning ? QMessageBox::warning(Owner(), CaptionOr(caption), text, buttons, QMessageBox::No)
                              : QMessageBox::question(Owner(), CaptionOr(caption), text, buttons, QMessageBox::No);
  return answer == QMessageBox::Yes;
}

// Yes maps to the first button and No to the last: with three buttons the result is 0 or 2. An
// empty list gives -1.
int IDialogs::Choose(const QString& text, const QString& caption, const QStringList& buttons) {
  if (buttons.isEmpty())
    return -1;
  return Question(text, caption) ? 0 : int(buttons.size()) - 1;
}

int TQtDialogs::Choose(const QString& text, const QString& caption, const QStringList& buttons) {
  QMessageBox box(QMessageBox::Question, CaptionOr(caption), text, QMessageBox::NoButton, Owner());
  QList<QAbstractButton*> added;
  for (const QString& label : buttons)
    added.append(box.addButton(label, QMessageBox::AcceptRole));
  // Closing the box or pressing Escape then counts as the last button.
  if (!added.isEmpty())
    box.setEscapeButton(added.last());
  box.exec();
  // The index follows the order of the given labels, not their places on the screen. With no
  // labels the result is -1, as in the base class.
  const int chosen = int(added.indexOf(box.clickedButton()));
  return chosen < 0 ? int(buttons.size()) - 1 : chosen;
}

QString TQtDialogs::OpenFile(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(Owner(), caption, folder, QtFileFilter(filter));
}

QStringList TQtDialogs::OpenFiles(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileNames(Owner(), caption, folder, QtFileFilter(filter));
}

QString TQtDialogs::SaveFile(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getSaveFileName(Owner(), caption, folder, QtFileFilter(filter));
}

QString TQtDialogs::BrowseFolder(const QString& caption, const QString& folder) {
  return QFileDialog::getExistingDirectory(Owner(), caption, folder);
}

} // namespace Util
