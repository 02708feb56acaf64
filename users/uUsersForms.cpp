/*
 * Gives the users pages their common helpers: looking up a form by its tab caption, docking a
 * page, and handling the question list and the result area. Lookups tolerate a left bar or page
 * that is absent, and PasswordSystem then answers ssNone, which keeps pages that test IsBasic
 * inactive.
 */
#include "users/uUsersForms.h"

#include "shell/ufrmLeftBar.h"
#include "users/ufrmBasicConfig.h"

#include <QListWidget>
#include <QTextCursor>
#include <QTextEdit>

namespace UsersForms {

QWidget* PageForm(TfrmLeftBar* aLeftBar, const QString& aCaption) {
  if (!aLeftBar || !aLeftBar->FTabs)
    return nullptr;
  for (int i = 0; i < aLeftBar->FTabs->Count(); ++i) {
    const TcxTab* tab = aLeftBar->FTabs->Tab(i);
    // The first tab with this caption decides, and the match is exact, letter case included.
    if (tab && tab->iName() == aCaption)
      return tab->Form();
  }
  return nullptr;
}

TSSenha PasswordSystem(TfrmLeftBar* aLeftBar) {
  const TfrmBasicConfig* config = FindOnPage<TfrmBasicConfig>(aLeftBar, kPageConfig);
  return config ? config->iSSenha() : ssNone;
}

void DockAndShow(TfrmLeftBar* aLeftBar, const QString& aPage, const QString& aParam) {
  if (!aLeftBar)
    return;
  aLeftBar->Docar(aPage, aParam);
  aLeftBar->ShowTab(aPage, true);
}

void SetupQuestions(QListWidget* aList) {
  aList->clear();
  const QStringList questions{QStringLiteral("Filme predileto"), QStringLiteral("Música favorita"),
                              QStringLiteral("Marca de carro favorita"), QStringLiteral("Frase favorita"),
                              QStringLiteral("Outro")};
  for (const QString& question : questions) {
    auto* item = new QListWidgetItem(question, aList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The constructor has already added the item, so the count is 1 for the first question only.
    item->setCheckState(aList->count() == 1 ? Qt::Checked : Qt::Unchecked);
  }
  // Any way of ticking (mouse, keyboard, the model's check role) goes through itemChanged.
  QObject::connect(aList, &QListWidget::itemChanged, aList, [aList](QListWidgetItem* changed) {
    // Unticking passes through here untouched, so the list can end with nothing ticked;
    // TickedQuestion then returns an empty text.
    if (changed->checkState() != Qt::Checked)
      return;
    // Keeps the unticking below from raising itemChanged again for each item.
    const QSignalBlocker blocker(aList);
    for (int i = 0; i < aList->count(); ++i)
      if (aList->item(i) != changed)
        aList->item(i)->setCheckState(Qt::Unchecked);
  });
}

QString TickedQuestion(const QListWidget* aList) {
  for (int i = 0; i < aList->count(); ++i)
    if (aList->item(i)->checkState() == Qt::Checked)
      return aList->item(i)->text();
  return QString();
}

void AddResult(QTextEdit* aResults, const QString& aText) {
  QTextCursor cursor(aResults->document());
  cursor.movePosition(QTextCursor::Start);
  // The break is added only before existing text: "a" and then "b" give "b" above "a", with no
  // empty line at the end.
  cursor.insertText(aResults->document()->isEmpty() ? aText : aText + QLatin1Char('\n'));
}

} // namespace UsersForms
