#include "shell/ufrmLeftBar.h"

#include "shell/uKeyboardAccess.h"
#include "shell/ufrmBasic.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

// ---- TcxTab ----

TcxTab::TcxTab(const QString& aName, QTabWidget* aPGC, QWidget* aForm) : FForm(aForm), FName(aName), FPgc(aPGC) {
  FTab = new QWidget();
  FTab->setObjectName(QStringLiteral("tab") + aName);
  if (aPGC)
    aPGC->addTab(FTab, aName);
  if (aForm) {
    // The bar is narrow: a form keeps the bar's width and scrolls up and down when it is taller than the page.
    auto* layout = new QVBoxLayout(FTab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(FTab);
    scroll->setObjectName(QStringLiteral("scroll") + aName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll);
    scroll->setWidget(aForm);
    aForm->show();
  }
}

TcxTab::~TcxTab() {
  try {
    if (FForm)
      FForm->close();
  } catch (...) {
  }
  delete FTab.data();
}

void TcxTab::Show(bool aShow) {
  if (!FPgc || !FTab)
    return;
  const int index = FPgc->indexOf(FTab);
  if (index < 0)
    return;
  FPgc->setTabVisible(index, aShow);
  if (!aShow)
    return;
  for (int i = 0; i < FPgc->count(); ++i) {
    if (FPgc->tabText(i).compare(FName, Qt::CaseInsensitive) == 0) {
      FPgc->setCurrentIndex(i);
      break;
    }
  }
  Shell::FocusFirstControl(FForm); // a page brought forward is worked from its first control
}

// ---- TcxTabManager ----

TcxTabManager::TcxTabManager(QTabWidget* aPgc) : FPgc(aPgc) {}

TcxTabManager::~TcxTabManager() { FTabs.clear(); }

TcxTab* TcxTabManager::Tab(int aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<int>(FTabs.size()))
    return nullptr;
  return FTabs[aIndex].get();
}

bool TcxTabManager::Exists(const QString& aName) const {
  for (const auto& tab : FTabs)
    if (tab->iName() == aName)
      return true;
  return false;
}

void TcxTabManager::Docar(const QString& aName, QWidget* aForm) {
  if (Exists(aName))
    return;
  FTabs.push_back(std::make_unique<TcxTab>(aName, FPgc, aForm));
  // A form on a page of the bar cannot be closed on its own; its "X" puts the whole bar away instead of doing
  // nothing.
  if (aForm) {
    if (auto* close = aForm->findChild<QAbstractButton*>(QStringLiteral("btnCloseForm")))
      QObject::connect(close, &QAbstractButton::clicked, aForm, [this] {
        if (FOnFormClose)
          FOnFormClose();
      });
  }
  FCount = static_cast<int>(FTabs.size());
  FIndex = FCount - 1;
}

void TcxTabManager::Show(const QString& aName, bool aShow) {
  for (const auto& tab : FTabs)
    if (tab->iName() == aName)
      tab->Show(aShow);
}

// ---- TfrmLeftBar ----

TfrmLeftBar::TfrmLeftBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmLeftBar"));
  setWindowTitle(QStringLiteral("Left Bar"));
  resize(337, 588);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPages = new QTabWidget(this);
  FPages->setObjectName(QStringLiteral("pgcUtilities"));
  FPages->setTabShape(QTabWidget::Triangular);
  FPages->setDocumentMode(true);
  // Page captions are never cut short: when they do not fit side by side, the tab bar scrolls.
  FPages->setElideMode(Qt::ElideNone);
  FPages->setUsesScrollButtons(true);
  layout->addWidget(FPages);
  FTabs = std::make_unique<TcxTabManager>(FPages);
  FTabs->OnFormClose([this] { emit HideRequested(); });
}

TfrmLeftBar::~TfrmLeftBar() { FTabs.reset(); }

void TfrmLeftBar::MostraForm(QWidget* aDockPanel) {
  FPanel = aDockPanel;
  Shell::DockFilling(this, aDockPanel);
  show();
}

void TfrmLeftBar::Docar(const QString& aForm, const QString& aParam) {
  Q_UNUSED(aForm);
  Q_UNUSED(aParam);
}

void TfrmLeftBar::ShowTab(const QString& aTab, bool aShow) { FTabs->Show(aTab, aShow); }

bool TfrmLeftBar::IsDocked(const QString& aTab) const { return FTabs->Exists(aTab); }
