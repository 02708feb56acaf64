/*
 * Helpers that open a keyed document, check titles, hold a short pause and build an OK panel.
 * OpenDocument answers a failed read with an empty document and hands the file to KeepUnreadable,
 * which copies it and warns the user.
 */
#include "mail/uMailForms.h"

#include "storage/uManager.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace MailForms {

int PauseMs = 1000;

void Pause() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    widget->repaint();
  if (PauseMs <= 0)
    return;
  // A local event loop, unlike a sleep, lets handlers run during the wait, so the caller's own
  // slots can be entered again before Pause returns.
  QEventLoop loop;
  QTimer::singleShot(PauseMs, &loop, &QEventLoop::quit);
  loop.exec();
}

void KeepUnreadable(const QString& aFile) {
  const QString copy = aFile + QStringLiteral(".bak");
  // QFile::copy does not overwrite, so an earlier .bak has to go first; just the latest copy is
  // kept.
  QFile::remove(copy);
  QFile::copy(aFile, copy);
  Util::Dialogs().Warning(
      QStringLiteral("Não foi possível ler o arquivo %1. Uma cópia foi guardada em %2.").arg(aFile, copy));
}

std::unique_ptr<TIniManager> OpenDocument(const QString& aFolder, const QString& aName, const QString& aExt) {
  try {
    return std::make_unique<TIniManager>(aFolder, aName, aExt);
  } catch (const Util::EQuorvelError&) {
    auto empty = std::make_unique<TIniManager>(aFolder, QStringList(), aName, aExt);
    // The copy comes before the caller gets the document, because its first save would replace the
    // unreadable file.
    KeepUnreadable(empty->FileName());
    return empty;
  }
}

bool ValidMessageTitle(const QString& aTitle) {
  const QString title = aTitle.trimmed();
  return !title.isEmpty() && !title.contains(QLatin1Char('/')) && !title.contains(QLatin1Char('\\')) &&
         !title.contains(QStringLiteral("..")) && !title.contains(QLatin1Char('"'));
}

bool ValidNoteTitle(const QString& aTitle) {
  return !aTitle.trimmed().isEmpty() && aTitle != QStringLiteral("None") && !aTitle.contains(QLatin1Char('"'));
}

void RefuseTitle(const QString& aTitle) { Util::Dialogs().Warning(QStringLiteral("Título inválido: ") + aTitle); }

// aOk is an output for connecting the click; Qt's parent chain owns both panel and button, so the
// caller deletes neither.
QWidget* AddOkPanel(QWidget* aContent, QBoxLayout* aRoot, QPushButton*& aOk) {
  auto* panel = new QWidget(aContent);
  panel->setObjectName(QStringLiteral("pnl1"));
  auto* bottom = new QHBoxLayout(panel);
  bottom->addStretch();
  aOk = new QPushButton(QStringLiteral("OK"), panel);
  aOk->setObjectName(QStringLiteral("cxbtnOK"));
  bottom->addWidget(aOk);
  aRoot->addWidget(panel);
  panel->hide();
  return panel;
}

} // namespace MailForms
