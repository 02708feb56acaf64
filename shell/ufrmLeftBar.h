#pragma once
// The left bar of the main window ("Começe aqui"): a page control whose pages each hold one docked form. The
// main window's subclass knows which form goes on which page; this base docks nothing by itself.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QTabWidget;

// One page of the left bar and the form docked on it. Freeing the tab closes the form and frees the page, and
// with the page the form.
class TcxTab {
public:
  TcxTab(const QString& aName, QTabWidget* aPGC, QWidget* aForm);
  ~TcxTab();
  TcxTab(const TcxTab&) = delete;
  TcxTab& operator=(const TcxTab&) = delete;

  void Show(bool aShow);
  QString iName() const { return FName; }
  QWidget* Page() const { return FTab; }
  QWidget* Form() const { return FForm; }

private:
  QPointer<QWidget> FTab;
  QPointer<QWidget> FForm;
  QString FName;
  QPointer<QTabWidget> FPgc;
};

using TcxTabs = std::vector<std::unique_ptr<TcxTab>>;

class TcxTabManager {
public:
  explicit TcxTabManager(QTabWidget* aPgc);
  ~TcxTabManager();

  // Puts aForm on a new page named aName, unless a page of exactly that name exists.
  void Docar(const QString& aName, QWidget* aForm);
  // Shows or hides every page named exactly aName.
  void Show(const QString& aName, bool aShow);

  int Count() const { return FCount; }
  int Index() const { return FIndex; }
  TcxTab* Tab(int aIndex) const;
  bool Exists(const QString& aName) const;
  // Called when the "X" (btnCloseForm) of a docked form is pressed.
  void OnFormClose(std::function<void()> aEvent) { FOnFormClose = std::move(aEvent); }

private:
  std::function<void()> FOnFormClose;
  QPointer<QTabWidget> FPgc;
  TcxTabs FTabs;
  int FIndex = 0;
  int FCount = 0;
};

class TfrmLeftBar : public QWidget {
  Q_OBJECT
public:
  explicit TfrmLeftBar(QWidget* parent = nullptr);
  ~TfrmLeftBar() override;

  // Docks the left bar into aDockPanel, filling it, and shows it.
  void MostraForm(QWidget* aDockPanel);
  // Puts the form named aForm on its page; nothing here, the main window's left bar knows the forms.
  virtual void Docar(const QString& aForm, const QString& aParam);
  void ShowTab(const QString& aTab, bool aShow);
  bool IsDocked(const QString& aTab) const;

  QTabWidget* pgcUtilities() const { return FPages; }

signals:
  // The "X" of a form on one of the pages was pressed: the bar itself should go out of the way.
  void HideRequested();

public:
  QPointer<QWidget> FPanel;
  std::unique_ptr<TcxTabManager> FTabs;

private:
  QTabWidget* FPages = nullptr;
};
