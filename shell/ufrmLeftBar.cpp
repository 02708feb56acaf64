#include "shell/ufrmLeftBar.h"

#include "shell/ufrmBasic.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The left bar's page control: tells when a page comes or goes, so the page buttons follow.
class TPageControl : public QTabWidget {
public:
  using QTabWidget::QTabWidget;
  std::function<void()> OnPagesChanged;

protected:
  void tabInserted(int) override { Changed(); }
  void tabRemoved(int) override { Changed(); }

private:
  void Changed() {
    if (OnPagesChanged)
      OnPagesChanged();
  }
};

// The names of the bar's pages as buttons in rows that wrap, one row after another, so that every name reads whole
// in the bar's narrow width (a single row of tabs would cut or scroll them). The page control's own tab bar is
// hidden; these buttons choose its pages and follow which pages are shown.
class TPageButtons : public QWidget {
public:
  TPageButtons(QTabWidget* aPages, QWidget* parent) : QWidget(parent), FPages(aPages) {
    setObjectName(QStringLiteral("pgcUtilitiesButtons"));
    setAccessibleName(QStringLiteral("Páginas"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid #9cc9dd; border-radius: 4px; padding: 2px 5px; margin: 0px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f5fbfe, stop:1 #d3eaf5); }"
                       "QToolButton:checked { background: white; border-color: #1b93a8; color: #064f5e; }"
                       "QToolButton:hover { background: #d9f2f7; }"));
    connect(aPages, &QTabWidget::currentChanged, this, [this] { Refresh(); });
  }

  // Rebuilds the buttons from the pages: one per page whose tab is shown, the current one checked.
  void Refresh() {
    while (FButtons.size() > FPages->count())
      delete FButtons.takeLast();
    while (FButtons.size() < FPages->count()) {
      auto* button = new QToolButton(this);
      button->setCheckable(true);
      button->setFocusPolicy(Qt::TabFocus);
      const int index = int(FButtons.size());
      connect(button, &QToolButton::clicked, this, [this, index] {
        FPages->setCurrentIndex(index);
        Refresh();
      });
      FButtons.append(button);
    }
    for (int i = 0; i < FButtons.size(); ++i) {
      QToolButton* button = FButtons[i];
      button->setText(FPages->tabText(i));
      button->setObjectName(QStringLiteral("btnPage") + FPages->tabText(i));
      button->setChecked(i == FPages->currentIndex());
      button->setVisible(FPages->isTabVisible(i));
    }
    updateGeometry();
    Arrange(width(), true);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int aWidth) const override { return Arrange(aWidth, false); }
  QSize sizeHint() const override { return {RowWidth(), Arrange(qMax(width(), 1), false)}; }
  QSize minimumSizeHint() const override {
    int widest = 0;
    for (const QToolButton* button : FButtons)
      if (!button->isHidden())
        widest = qMax(widest, button->sizeHint().width());
    return {widest + 2 * kGap, heightForWidth(widest + 2 * kGap)};
  }

protected:
  void resizeEvent(QResizeEvent*) override { Arrange(width(), true); }

private:
  static constexpr int kGap = 2;

  // The width of all shown buttons in one row.
  int RowWidth() const {
    int width = kGap;
    for (const QToolButton* button : FButtons)
      if (!button->isHidden())
        width += button->sizeHint().width() + kGap;
    return width;
  }
  // Places the shown buttons in rows no wider than aWidth (when aApply) and returns the height they take.
  int Arrange(int aWidth, bool aApply) const {
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    for (QToolButton* button : FButtons) {
      if (button->isHidden())
        continue;
      const QSize size = button->sizeHint();
      if (x > kGap && x + size.width() + kGap > aWidth) {
        x = kGap;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      if (aApply)
        button->setGeometry(x, y, size.width(), size.height());
      x += size.width() + kGap;
      rowHeight = qMax(rowHeight, size.height());
    }
    return rowHeight == 0 ? 0 : y + rowHeight + kGap;
  }

  QTabWidget* FPages;
  QList<QToolButton*> FButtons;
};

} // namespace

// ---- TcxTab ----

TcxTab::TcxTab(const QString& aName, QTabWidget* aPGC, QWidget* aForm) : FForm(aForm), FName(aName), FPgc(aPGC) {
  FTab = new QWidget();
  FTab->setObjectName(QStringLiteral("tab") + aName);
  if (aPGC)
    aPGC->addTab(FTab, aName);
  if (aForm) {
    // The bar is narrow and often short: the form takes the page's width and scrolls when the height runs out, so
    // no text or button is cut off.
    auto* layout = new QVBoxLayout(FTab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(FTab);
    scroll->setObjectName(QStringLiteral("scroll") + aName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
  if (auto* buttons = FPgc->parentWidget() ? FPgc->parentWidget()->findChild<TPageButtons*>() : nullptr)
    buttons->Refresh();
  if (!aShow)
    return;
  for (int i = 0; i < FPgc->count(); ++i) {
    if (FPgc->tabText(i).compare(FName, Qt::CaseInsensitive) == 0) {
      FPgc->setCurrentIndex(i);
      break;
    }
  }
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
  auto* pages = new TPageControl(this);
  FPages = pages;
  FPages->setObjectName(QStringLiteral("pgcUtilities"));
  FPages->setTabShape(QTabWidget::Triangular);
  FPages->setDocumentMode(true);
  FPages->tabBar()->hide();
  auto* buttons = new TPageButtons(FPages, this);
  pages->OnPagesChanged = [buttons] { buttons->Refresh(); };
  layout->addWidget(buttons);
  layout->addWidget(FPages, 1);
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
