#pragma once
// What the login, registration and recovery pages share: finding their companions among the pages of the left bar,
// the password system in effect, the list of secret questions and the result area.

#include "users/uUsersState.h"

#include <QString>
#include <QWidget>

class QListWidget;
class QTextEdit;
class TfrmLeftBar;

namespace UsersForms {

// Captions of the left bar's pages of the users subsystem.
inline const QString kPageConfig = QStringLiteral("Configuração básica");
inline const QString kPageLogin = QStringLiteral("Login");
inline const QString kPageRegistro = QStringLiteral("Registro de usuário");
inline const QString kPageRecuperacao = QStringLiteral("Recuperação de senha");

// The form docked on the page of that caption, or nullptr (no left bar, no such page).
QWidget* PageForm(TfrmLeftBar* aLeftBar, const QString& aCaption);
// The first form of class T on that page: the docked form itself or one of its children.
template <class T> T* FindOnPage(TfrmLeftBar* aLeftBar, const QString& aCaption) {
  QWidget* form = PageForm(aLeftBar, aCaption);
  if (!form)
    return nullptr;
  if (T* found = qobject_cast<T*>(form))
    return found;
  return form->findChild<T*>();
}

// The password system chosen on the basic configuration page; "Nenhum" when there is no such page.
TSSenha PasswordSystem(TfrmLeftBar* aLeftBar);
// The users pages act only while the logins file is the password system.
inline bool IsBasic(TfrmLeftBar* aLeftBar) { return PasswordSystem(aLeftBar) == ssBasic; }
// Asks the left bar to dock the page (handing it aParam) and shows it.
void DockAndShow(TfrmLeftBar* aLeftBar, const QString& aPage, const QString& aParam = QString());

// Fills the list with the five secret questions, the first ticked; ticking one unticks the others.
void SetupQuestions(QListWidget* aList);
// The text of the ticked question, or an empty text.
QString TickedQuestion(const QListWidget* aList);
// Puts a text as the first line of a result area.
void AddResult(QTextEdit* aResults, const QString& aText);

} // namespace UsersForms
