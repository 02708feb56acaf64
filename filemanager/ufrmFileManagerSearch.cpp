// The file manager's search and marking: the "Busca" page, the search through the container's entries, the
// marks of a click and of the container menu, and the search-folder list.

#include "filemanager/uContainerModel.h"
#include "filemanager/uContainerSearch.h"
#include "filemanager/ufrmFileManager.h"
#include "util/Dialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Rows are told apart as folder or file by comparing their icon index with this value, which is
// also how CountMark chooses its counter.
constexpr int kFolderIcon = TContainerItem::kFolderIcon;
// These captions are also dispatch keys: cxBtnContainerSearchClick compares the pressed button's
// text with them and returns when none is equal. A button that shows any other text would do
// nothing.
const QString kBuscar = QStringLiteral("Buscar");
const QString kProxima = QStringLiteral("Próxima");
const QString kAnterior = QStringLiteral("Anterior");

// The search-folder list shows the text of its checked items, not its current item.
class TSearchFoldersCombo final : public QComboBox {
public:
  TSearchFoldersCombo(QWidget* aParent, std::function<QString()> aText) : QComboBox(aParent), FText(std::move(aText)) {}

protected:
  // The style option is filled as usual, then its text is replaced by the result of FText and its
  // icon is cleared. FText runs on each paint, so the text is fresh only if a change of the checks
  // triggers a repaint; BuildSearchPage connects the model's signals for that.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = FText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }

private:
  std::function<QString()> FText;
};

// A click on an item of the open search-folder list checks or unchecks it by the list's rules and leaves the
// list open for the next click.
class TSearchFoldersClicks final : public QObject {
public:
  // The view is both the watched object's owner and this filter's parent, so the filter is
  // destroyed with the view and FView does not outlive it.
  TSearchFoldersClicks(QAbstractItemView* aView, std::function<void(int)> aClick)
      : QObject(aView), FView(aView), FClick(std::move(aClick)) {}

protected:
  // Each release over the viewport is consumed, even one that hits no item, because a release that
  // went on to the combo box would pick the item and close the list. Other events pass through
  // unchanged.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() != QEvent::MouseButtonRelease || aWatched != FView->viewport())
      return false;
    const QModelIndex index = FView->indexAt(static_cast<QMouseEvent*>(aEvent)->position().toPoint());
    if (index.isValid())
      FClick(index.row());
    return true;
  }

private:
  QAbstractItemView* FView;
  std::function<void(int)> FClick;
};

// A user's click on an entry's mark (or Space on the current entry) goes through the form, which flips the mark
// and carries it over; marks set by code reach the model directly and carry nothing over.
class TMarkDelegate final : public QStyledItemDelegate {
public:
  TMarkDelegate(QObject* aParent, std::function<void(int)> aToggle)
      : QStyledItemDelegate(aParent), FToggle(std::move(aToggle)) {}

  // The stock delegate would write the new check state straight into the model. Here only the row
  // is handed to FToggle, so the form can flip the mark, count it and carry it into a folder's
  // entries. Returning false leaves the event to the view.
  bool editorEvent(QEvent* aEvent, QAbstractItemModel* aModel, const QStyleOptionViewItem& aOption,
                   const QModelIndex& aIndex) override {
    const Qt::ItemFlags flags = aModel->flags(aIndex);
    // Rows that cannot be checked, disabled rows and a disabled view never toggle.
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !(aOption.state & QStyle::State_Enabled))
      return false;
    switch (aEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      // The option passed in lacks the item's own data. Without initStyleOption the style would
      // not know that the row has a check box, and the rectangle below would not match the drawn
      // one.
      QStyleOptionViewItem option(aOption);
      initStyleOption(&option, aIndex);
      const QWidget* widget = aOption.widget;
      const QStyle* style = widget ? widget->style() : QApplication::style();
      const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
      const auto* mouse = static_cast<QMouseEvent*>(aEvent);
      // Only the left button inside the box counts, so a click on the row's text still just
      // selects the row.
      if (mouse->button() != Qt::LeftButton || !check.contains(mouse->position().toPoint()))
        return false;
      if (aEvent->type() != QEvent::MouseButtonRelease)
        return true; // the release toggles
      break;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(aEvent)->key();
      if (key != Qt::Key_Space && key != Qt::Key_Select)
        return false;
      break;
    }
    default:
      return false;
    }
    FToggle(aIndex.row());
    return true;
  }

private:
  std::function<void(int)> FToggle;
};

// The cast is unchecked, so the combo box must hold a QStandardItemModel, as the one set in
// BuildSearchPage is.
QStandardItemModel* FoldersModel(QComboBox* aCombo) { return static_cast<QStandardItemModel*>(aCombo->model()); }

// A null item is ignored. SearchFoldersItemClick relies on this when it asks for row 1 of a list
// that holds only "Todas".
void CheckItem(QStandardItem* aItem, bool aChecked) {
  if (aItem)
    aItem->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
}

void CheckEvery(QStandardItemModel* aModel, bool aChecked) {
  for (int i = 0; i < aModel->rowCount(); ++i)
    CheckItem(aModel->item(i), aChecked);
}

} // namespace

// ---- The "Busca" page ----

void TfrmFileManager::SetSearchFolders(const QStringList& aFolders) {
  // Row 0 is "Todas" and the folders follow from row 1; the menu and the click rules address
  // "Todas" by that position. For the folders a and b the rows become Todas (checked), a and b
  // (both unchecked). Checks made before the call are lost.
  QStandardItemModel* model = FoldersModel(cxComboBoxSearchFolders);
  model->clear();
  auto checkable = [](const QString& aText, bool aChecked) {
    auto* item = new QStandardItem(aText);
    item->setCheckable(true);
    CheckItem(item, aChecked);
    return item;
  };
  QList<QStandardItem*> items = {checkable(QStringLiteral("Todas"), true)};
  for (const QString& folder : aFolders)
    items.append(checkable(folder, false));
  // One insertion for the whole list.
  model->appendColumn(items);
  cxComboBoxSearchFolders->setCurrentIndex(0);
}

// Needs cxCheckListBoxContainer to exist already, since the mark delegate is set on it at the end.
// The search fields go above the boxes that BuildOptionsPage placed and the buttons below them.
QWidget* TfrmFileManager::BuildSearchPage() {
  QWidget* busca = BuildOptionsPage(15, 18);
  // Unchecked cast: BuildOptionsPage has to give the page a QVBoxLayout, or insertLayout and
  // addLayout below would work on the wrong type.
  auto* layout = static_cast<QVBoxLayout*>(busca->layout());
  auto* where = new QFormLayout();
  cxTextEditSearchWord = new QLineEdit(busca);
  cxTextEditSearchWord->setObjectName(QStringLiteral("cxTextEditSearchWord"));
  cxComboBoxOnde = new QComboBox(busca);
  cxComboBoxOnde->setObjectName(QStringLiteral("cxComboBoxOnde"));
  cxComboBoxOnde->addItems(
      {QStringLiteral("Nome do arquivo"), QStringLiteral("Nome da pasta do arquivo"), QStringLiteral("FullPath")});
  cxComboBoxSearchFolders = new TSearchFoldersCombo(busca, [this] { return SearchFoldersText(); });
  cxComboBoxSearchFolders->setObjectName(QStringLiteral("cxComboBoxSearchFolders"));
  auto* folders = new QStandardItemModel(cxComboBoxSearchFolders);
  cxComboBoxSearchFolders->setModel(folders);
  // Check boxes drawn in the open list; the shown text follows every change of the checks.
  cxComboBoxSearchFolders->setItemDelegate(new QStyledItemDelegate(cxComboBoxSearchFolders));
  QAbstractItemView* folderView = cxComboBoxSearchFolders->view();
  // Mouse events of an item view arrive at its viewport, not at the view. Calling view() first
  // makes the popup exist, and as Qt runs the filter installed last first, this one sees the
  // release before the combo box does.
  folderView->viewport()->installEventFilter(
      new TSearchFoldersClicks(folderView, [this](int aRow) { SearchFoldersItemClick(aRow); }));
  // The closed combo box paints a text computed from all the checks, so Qt has no reason of its
  // own to redraw it when an item other than the current one changes.
  auto repaint = [this] { cxComboBoxSearchFolders->update(); };
  connect(folders, &QStandardItemModel::dataChanged, cxComboBoxSearchFolders, repaint);
  connect(folders, &QStandardItemModel::modelReset, cxComboBoxSearchFolders, repaint);
  connect(folders, &QStandardItemModel::rowsInserted, cxComboBoxSearchFolders, repaint);
  connect(folders, &QStandardItemModel::rowsRemoved, cxComboBoxSearchFolders, repaint);

  // The search-folder list's menu.
  pmSearchFolders = new QMenu(cxComboBoxSearchFolders);
  pmSearchFolders->setObjectName(QStringLiteral("pmSearchFolders"));
  auto folderItem = [this](const char* aName, const QString& aCaption, const std::function<void()>& aWork) {
    QAction* action = pmSearchFolders->addAction(aCaption);
    action->setObjectName(QString::fromLatin1(aName));
    connect(action, &QAction::triggered, this, aWork);
    return action;
  };
  // Does not check the single folders: it leaves "Todas" as the only checked item, the same state
  // a click on an unchecked "Todas" gives.
  folderItem("pmMarcarTodas", QStringLiteral("Marcar todas"), [this] {
    QStandardItemModel* model = FoldersModel(cxComboBoxSearchFolders);
    CheckEvery(model, false);
    CheckItem(model->item(0), true);
  });
  folderItem("pmDesmarcarTodas", QStringLiteral("Desmarcar todas"), [this] {
    CheckEvery(FoldersModel(cxComboBoxSearchFolders), false);
  })->setVisible(false);
  // "Todas" is flipped along with the rest and then forced off, so only the folders are really
  // inverted. With Todas checked and a and b unchecked, the result is a and b checked; a second
  // use leaves nothing checked.
  folderItem("pmInverterPastas", QStringLiteral("Inverter marcação"), [this] {
    QStandardItemModel* model = FoldersModel(cxComboBoxSearchFolders);
    for (int i = 0; i < model->rowCount(); ++i)
      CheckItem(model->item(i), model->item(i)->checkState() != Qt::Checked);
    CheckItem(model->item(0), false);
  });
  cxComboBoxSearchFolders->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxComboBoxSearchFolders, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& aAt) { pmSearchFolders->popup(cxComboBoxSearchFolders->mapToGlobal(aAt)); });

  where->addRow(QStringLiteral("O que Buscar:"), cxTextEditSearchWord);
  where->addRow(QStringLiteral("Onde buscar"), cxComboBoxOnde);
  where->addRow(QStringLiteral("Na pasta"), cxComboBoxSearchFolders);
  layout->insertLayout(0, where);

  auto button = [busca](const char* aName, const QString& aCaption, bool aEnabled) {
    auto* b = new QPushButton(aCaption, busca);
    b->setObjectName(QString::fromLatin1(aName));
    b->setEnabled(aEnabled);
    return b;
  };
  cxBtnContainerSearch = button("cxBtnContainerSearch", kBuscar, true);
  // "Próxima" and "Anterior" start disabled and are switched by the outcome of each search.
  cxBtnProxima = button("cxBtnProxima", kProxima, false);
  cxBtnAnterior = button("cxBtnAnterior", kAnterior, false);
  cxBtnSearchMarkThis = button("cxBtnSearchMarkThis", QStringLiteral("Marcar/Desmarcar esta"), false);
  auto* buttons = new QHBoxLayout();
  for (QPushButton* b : {cxBtnContainerSearch, cxBtnProxima, cxBtnAnterior}) {
    buttons->addWidget(b);
    // One handler for the three: the caption of the button pressed tells them apart.
    connect(b, &QPushButton::clicked, this, [this, b] { cxBtnContainerSearchClick(b->text()); });
  }
  buttons->addWidget(cxBtnSearchMarkThis);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addStretch();
  connect(cxBtnSearchMarkThis, &QPushButton::clicked, this, &TfrmFileManager::cxBtnSearchMarkThisClick);
  // "Marcar/Desmarcar esta" is for searches that do not mark by themselves.
  // The page is not yet part of the form: its own boxes are found on it.
  connect(busca->findChild<QCheckBox*>(QStringLiteral("cxCheckBoxSearchMarkFounded")), &QCheckBox::toggled,
          cxBtnSearchMarkThis, [this](bool aOn) { cxBtnSearchMarkThis->setEnabled(!aOn); });

  cxCheckListBoxContainer->setItemDelegate(
      new TMarkDelegate(cxCheckListBoxContainer, [this](int aRow) { ToggleMark(aRow); }));
  return busca;
}

void TfrmFileManager::BuildMarkMenu() {
  pmContainer->addSeparator();
  auto item = [this](const char* aName, const QString& aCaption, const std::function<void()>& aWork) {
    QAction* action = pmContainer->addAction(aCaption);
    action->setObjectName(QString::fromLatin1(aName));
    connect(action, &QAction::triggered, this, aWork);
  };
  item("pmMarcarArquivos", QStringLiteral("Marcar todos os arquivos"), [this] {
    // MarkFiles adds one for each file whether or not it was marked, so the count must start from
    // zero. With 5 files of which 2 are marked it goes 2, 0, 5; without the reset it would end at
    // 7.
    FFileChecked = 0;
    MarkFiles(true);
  });
  item("pmDesmarcarArquivos", QStringLiteral("Desmarcar todos os arquivos"), [this] {
    MarkFiles(false);
    // MarkFiles subtracts one for each file, marked or not: with 5 files and 2 marked the count
    // ends at -3. It is therefore set to zero afterwards and the counters are updated a second
    // time.
    FFileChecked = 0;
    UpdateMarkCounters();
  });
  item("pmMarcarPastas", QStringLiteral("Marcar todas as pastas"), [this] {
    FFolderChecked = 0;
    MarkFolders(true);
  });
  item("pmDesmarcarPastas", QStringLiteral("Desmarcar todas as pastas"), [this] {
    MarkFolders(false);
    FFolderChecked = 0;
    UpdateMarkCounters();
  });
  item("pmMarcarTodos", QStringLiteral("Marcar todos"), [this] {
    FFileChecked = FFolderChecked = 0;
    MarkAll(true);
  });
  // No reset is needed here, as MarkAll clears both counters itself when it unmarks.
  item("pmDesmarcarTodos", QStringLiteral("Desmarcar todos"), [this] { MarkAll(false); });
  item("pmInverterMarcacao", QStringLiteral("Inverter marcação"), [this] {
    FContainer->BeginMarks();
    for (int i = 0; i < FContainer->Count(); ++i) {
      // Each entry changes, so each is counted without asking SetChecked. With 5 files and 2
      // marked, three add one and two take one away, which gives 3. A folder's new mark is not
      // carried over to its contents.
      const bool marked = !FContainer->Checked(i);
      FContainer->SetChecked(i, marked);
      CountMark(i, marked);
    }
    FContainer->EndMarks();
    UpdateMarkCounters();
  });
  // Kept because IsInFolder asks for this box once per entry while a folder's mark is carried
  // over; until it is set, IsInFolder finds the box by name.
  cxCheckBoxMarcarSubs = Box(QStringLiteral("cxCheckBoxMarcarSubs"));
}

// ---- Search ----

QString TfrmFileManager::EntryText(int aRow) const {
  // The item's own text comes first; a row without an item falls back to the text the container
  // holds.
  const TContainerItem* item = FContainer->Item(aRow);
  return item ? item->p_Text() : FContainer->Text(aRow);
}

// Moves a counter by one without checking anything, so it may be called only after the row's mark
// has really changed; otherwise the totals drift.
void TfrmFileManager::CountMark(int aRow, bool aMarked) {
  int& counter = FContainer->IconIndex(aRow) == kFolderIcon ? FFolderChecked : FFileChecked;
  counter += aMarked ? 1 : -1;
}

void TfrmFileManager::ShowFound(int aRow) {
  // Scrolling happens for every hit, while selecting and viewing need both boxes checked. As the
  // selection is made by code, the click handler is called explicitly afterwards.
  ScrollToTop(aRow);
  if (!Box(QStringLiteral("cxCheckBoxSearchSelectAndView"))->isChecked() ||
      !Box(QStringLiteral("cxCheckBoxUsarView"))->isChecked())
    return;
  cxCheckListBoxContainer->selectionModel()->setCurrentIndex(FContainer->index(aRow),
                                                             QItemSelectionModel::ClearAndSelect);
  cxCheckListBoxContainerClick();
}

// Runs one search step. FSearchIndex carries the position between calls: "Buscar" restarts at
// entry 0, and the other two move one entry on or back and scan from there, that entry included.
// The options are read anew on each call, so a changed word or box applies to the next step too.
void TfrmFileManager::cxBtnContainerSearchClick(const QString& aCaption) {
  const bool first = aCaption == kBuscar;
  const bool next = aCaption == kProxima;
  const bool prior = aCaption == kAnterior;
  if (!first && !next && !prior)
    return;
  MacroSearchStep(first ? maSearch : next ? maSearchNext : maSearchPrior);
  cxBtnProxima->setEnabled(false);
  cxBtnAnterior->setEnabled(false);
  if (first) {
    FSearchIndex = 0;
    FLastNext = -1;
    FLastPrior = -1;
  } else {
    // A negative position, left by stepping back from entry 0, restarts at 0 in either direction.
    // If "Buscar" stopped at entry 3, FLastPrior is 3; "Anterior" moves to 2, and as 2 is less
    // than 3 the message appears, after which entries 2, 1 and 0 are still tested.
    FSearchIndex = FSearchIndex < 0 ? 0 : FSearchIndex + (next ? 1 : -1);
    // Past the last hit (or before the first): said, and searched all the same.
    if ((next && FLastNext >= 0 && FLastNext < FSearchIndex) || (prior && FLastPrior >= 0 && FSearchIndex < FLastPrior))
      Util::Dialogs().Information(QStringLiteral("Não há mais itens para esta pesquisa."));
  }
  const bool markFound = Box(QStringLiteral("cxCheckBoxSearchMarkFounded"))->isChecked();
  const bool filesOnly = Box(QStringLiteral("cxCheckBoxSearchMarkFilesOnly"))->isChecked();
  const bool noStop = Box(QStringLiteral("cxCheckBoxSearchMarkNoStop"))->isChecked();
  const ContainerSearch::TSearchMatch match(cxTextEditSearchWord->text(), cxComboBoxOnde->currentIndex(),
                                            Box(QStringLiteral("cxCheckBoxSearchMarkCaseSensitive"))->isChecked(),
                                            SearchFoldersText(), prior);
  const int count = FContainer->Count();
  bool enableNext = false;
  bool enablePrior = false;
  bool found = false;
  // Only the last entry found is left on top (and viewed): a search that goes on would scroll past the others.
  int shown = -1;
  // The loops below leave only by continue or break, so EndMarks is always reached; a return added
  // between the two would leave the marking open.
  FContainer->BeginMarks();
  if (!prior) {
    for (int i = FSearchIndex; i < count; ++i) {
      const bool folder = FContainer->IconIndex(i) == kFolderIcon;
      if (!match.Matches(FContainer->Item(i), EntryText(i), folder)) {
        // In a search that stops at hits, passing over an entry is enough to enable "Anterior".
        // With the no-stop option both buttons stay disabled.
        enablePrior = enablePrior || !noStop;
        continue;
      }
      FSearchIndex = i;
      if (first)
        FLastPrior = i;
      shown = i;
      // A folder hit does not count when only files are to be marked: it becomes the position and
      // the entry to show, but the scan goes on. If entry 1 is a matching folder and entry 2 a
      // matching file, the search passes 1, marks 2 and stops there, with "Anterior" enabled.
      bool counts = true;
      if (markFound) {
        if (filesOnly && folder)
          counts = false;
        else if (FContainer->SetChecked(i, true))
          CountMark(i, true);
      }
      found = found || counts;
      // Without stops the scan runs to the end and marks each hit on the way; the position ends on
      // the last hit.
      if (noStop)
        continue;
      if (counts) {
        enableNext = true;
        enablePrior = enablePrior || next;
        break;
      }
      enablePrior = true;
    }
    // Remembers where a forward step ran out of hits, so that a later "Próxima" landing beyond
    // this position brings up the message.
    if (!found && next)
      FLastNext = FSearchIndex;
  } else {
    // The mirror of the forward scan, running down to entry 0. With a position of -1 the loop body
    // does not run.
    for (int i = FSearchIndex; i >= 0; --i) {
      const bool folder = i < count && FContainer->IconIndex(i) == kFolderIcon;
      // An index past the end (entries were removed since) finds nothing.
      if (i >= count || !match.Matches(FContainer->Item(i), EntryText(i), folder)) {
        enableNext = enableNext || !noStop;
        continue;
      }
      FSearchIndex = i;
      shown = i;
      // Backward, a folder found by "Só marcar arquivos (Pastas não)" stays unmarked but still stops the search.
      if (markFound && !(filesOnly && folder) && FContainer->SetChecked(i, true))
        CountMark(i, true);
      if (noStop)
        continue;
      enableNext = true;
      break;
    }
  }
  FContainer->EndMarks();
  // Done after EndMarks, once the scan is over, and skipped when nothing matched, so the view then
  // stays where it was.
  if (shown >= 0)
    ShowFound(shown);
  cxBtnProxima->setEnabled(enableNext);
  cxBtnAnterior->setEnabled(enablePrior);
  UpdateMarkCounters();
}

void TfrmFileManager::cxBtnSearchMarkThisClick() {
  // Without a search position there is no entry to toggle.
  if (FSearchIndex < 0 || FSearchIndex >= FContainer->Count())
    return;
  // Flips this one entry only: unlike ToggleMark, it does not hand a folder's mark on to the
  // entries inside it.
  const bool marked = !FContainer->Checked(FSearchIndex);
  FContainer->SetChecked(FSearchIndex, marked);
  CountMark(FSearchIndex, marked);
  UpdateMarkCounters();
}

// ---- Marks ----

void TfrmFileManager::ToggleMark(int aIndex) {
  if (aIndex < 0 || aIndex >= FContainer->Count())
    return;
  // The flip has to come first, because cxCheckListBoxContainerClickCheck reads the new state from
  // the container and takes it as the mark to count and carry over.
  FContainer->SetChecked(aIndex, !FContainer->Checked(aIndex));
  cxCheckListBoxContainerClickCheck(aIndex);
}

// Expects the mark of aIndex to have just changed: it counts that entry unconditionally. A file
// ends there; a folder passes its new state, marked or unmarked, to entries below it in the list,
// and earlier entries are not looked at.
void TfrmFileManager::cxCheckListBoxContainerClickCheck(int aIndex) {
  if (aIndex < 0 || aIndex >= FContainer->Count())
    return;
  const bool mark = FContainer->Checked(aIndex);
  CountMark(aIndex, mark);
  if (FContainer->IconIndex(aIndex) != kFolderIcon) {
    UpdateMarkCounters();
    return;
  }
  // The folder's mark goes to the later entries that lie in it; a sub-folder of it also hands the mark to the
  // files whose relative folder starts with the sub-folder's text. Only marks that change are counted, so the
  // counters stay the number of marked entries.
  const QString folderText = EntryText(aIndex);
  QStringList subTexts;
  QSet<QStringView> subFolders;
  // Holds each distinct length of the sub-folder texts once, so a file needs one hash lookup per
  // length instead of a comparison with each sub-folder. With "a/b/" and "a/c/" known, only 4 is
  // stored; for a file in "a/c/d/" the first four characters, "a/c/", are looked up and found.
  std::vector<qsizetype> subLengths;
  auto inSubFolder = [&](QStringView aFolder) {
    for (const qsizetype length : subLengths)
      if (length <= aFolder.size() && subFolders.contains(aFolder.first(length)))
        return true;
    return false;
  };
  // SetChecked tells whether the mark changed. An entry that already had the wanted mark is not
  // counted again.
  auto give = [&](int aRow) {
    if (FContainer->SetChecked(aRow, mark))
      CountMark(aRow, mark);
  };
  FContainer->BeginMarks();
  for (int c = aIndex + 1; c < FContainer->Count(); ++c) {
    const QString text = EntryText(c);
    const bool folder = FContainer->IconIndex(c) == kFolderIcon;
    const bool inFolder = IsInFolder(folderText, text);
    if (inFolder)
      give(c);
    if (folder && inFolder && !subFolders.contains(QStringView(text))) {
      subTexts.append(text);
      // The set holds views, not strings, so the characters must outlive the loop's local text.
      // The copy in subTexts keeps them alive, and they stay in place when that list grows.
      subFolders.insert(QStringView(subTexts.last()));
      if (std::find(subLengths.begin(), subLengths.end(), text.size()) == subLengths.end())
        subLengths.push_back(text.size());
    } else if (!folder && !inFolder && !subLengths.empty() && inSubFolder(ContainerSearch::FolderPart(text))) {
      give(c);
    }
  }
  FContainer->EndMarks();
  UpdateMarkCounters();
}

// Without the sub-folder option the entry's folder part must equal the folder exactly; with it,
// anything deeper is accepted as well.
bool TfrmFileManager::IsInFolder(const QString& aFolder, const QString& aText) const {
  QStringView part = ContainerSearch::FolderPart(aText);
  QStringView folder(aFolder);
  // Compared with one trailing separator on each side, so texts saved without it match too.
  const auto bare = [](QStringView& aPath) {
    if (aPath.endsWith(QLatin1Char('/')))
      aPath.chop(1);
  };
  bare(part);
  bare(folder);
  const bool subs = cxCheckBoxMarcarSubs ? cxCheckBoxMarcarSubs->isChecked()
                                         : Box(QStringLiteral("cxCheckBoxMarcarSubs"))->isChecked();
  if (!subs)
    return part == folder;
  // The character after the prefix must be a separator, or a folder would claim its longer-named
  // neighbours. For folder "a/b", the part "a/b/c" has '/' at position 3 and matches, while "a/bc"
  // has 'c' there and does not.
  return part.startsWith(folder) && (part.size() == folder.size() || part.at(folder.size()) == QLatin1Char('/'));
}

// Counts each file without looking at its previous mark, so callers must zero FFileChecked before
// marking and after unmarking.
void TfrmFileManager::MarkFiles(bool aMark) {
  FContainer->BeginMarks();
  for (int i = 0; i < FContainer->Count(); ++i)
    if (FContainer->IconIndex(i) != kFolderIcon) {
      FContainer->SetChecked(i, aMark);
      FFileChecked += aMark ? 1 : -1;
    }
  FContainer->EndMarks();
  UpdateMarkCounters();
}

// The folder counterpart of MarkFiles, with the same duty on the caller, here for FFolderChecked.
void TfrmFileManager::MarkFolders(bool aMark) {
  FContainer->BeginMarks();
  for (int i = 0; i < FContainer->Count(); ++i)
    if (FContainer->IconIndex(i) == kFolderIcon) {
      FContainer->SetChecked(i, aMark);
      FFolderChecked += aMark ? 1 : -1;
    }
  FContainer->EndMarks();
  UpdateMarkCounters();
}

// When marking, the caller must zero both counters first, as each entry adds one. When unmarking,
// the negative steps are discarded by the reset at the end.
void TfrmFileManager::MarkAll(bool aMark) {
  FContainer->BeginMarks();
  for (int i = 0; i < FContainer->Count(); ++i) {
    FContainer->SetChecked(i, aMark);
    const TContainerItem* item = FContainer->Item(i);
    // The item's type decides which counter is used; the icon is consulted only for a row that has
    // no item.
    const bool folder = item ? item->p_Type() == citFolder : FContainer->IconIndex(i) == kFolderIcon;
    (folder ? FFolderChecked : FFileChecked) += aMark ? 1 : -1;
  }
  FContainer->EndMarks();
  if (!aMark)
    FFileChecked = FFolderChecked = 0;
  UpdateMarkCounters();
}

// ---- Search-folder list ----

void TfrmFileManager::SearchFoldersItemClick(int aIndex) {
  // Keeps "Todas" and the single folders exclusive: checking or unchecking a folder clears
  // "Todas", and checking "Todas" clears the folders. Unchecking the last checked folder leaves
  // nothing checked, and the combo box then shows an empty text.
  QStandardItemModel* model = FoldersModel(cxComboBoxSearchFolders);
  if (aIndex < 0 || aIndex >= model->rowCount())
    return;
  QStandardItem* todas = model->item(0);
  if (aIndex > 0) {
    CheckItem(model->item(aIndex), model->item(aIndex)->checkState() != Qt::Checked);
    CheckItem(todas, false);
  } else if (todas->checkState() == Qt::Checked) {
    CheckItem(todas, false);
    // The first folder takes over when "Todas" is switched off. If the list has no folders,
    // item(1) is null, CheckItem ignores it and nothing stays checked.
    CheckItem(model->item(1), true);
  } else {
    CheckEvery(model, false);
    CheckItem(todas, true);
  }
}

// Joins the checked names in list order, for example "a;b", or "Todas" alone. The same text is
// painted in the closed combo box and given to the search as its folder filter.
QString TfrmFileManager::SearchFoldersText() const {
  const QStandardItemModel* model = FoldersModel(cxComboBoxSearchFolders);
  QStringList checked;
  for (int i = 0; i < model->rowCount(); ++i)
    if (model->item(i)->checkState() == Qt::Checked)
      checked.append(model->item(i)->text());
  return checked.join(QLatin1Char(';'));
}

// The reverse of the getter: it sets each item, so those not named are unchecked, and names that
// are not in the list are dropped. With the items Todas, a and b, the text "a;c" leaves only a
// checked.
void TfrmFileManager::SearchFoldersText(const QString& aText) {
  QStandardItemModel* model = FoldersModel(cxComboBoxSearchFolders);
  const QStringList names = aText.split(QLatin1Char(';'));
  const QSet<QString> wanted(names.begin(), names.end());
  for (int i = 0; i < model->rowCount(); ++i)
    CheckItem(model->item(i), wanted.contains(model->item(i)->text()));
}
