#include "transfer/uCopyMoveQueue.h"

#include "platform/LauncherProgress.h"
#include "transfer/uFileTransfer.h"
#include "transfer/uQueueIcons.h"
#include "transfer/uQueueJournal.h"
#include "transfer/uRecycleBin.h"
#include "transfer/ufrmCopyMove.h"
#include "transfer/ufrmHistorico.h"
#include "transfer/ufrmLegenda.h"
#include "ui_ufrmCopyMove.h"
#include "util/Dialogs.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStringView>

#include <atomic>
#include <sys/stat.h>

namespace {

// Status icons of the rows.
enum : int {
  kIconDone = 0,
  kIconCross = 1,
  kIconIgnored = 2,
  kIconFailed = 3,
  kIconCopy = 4,
  kIconMove = 5,
  kIconDelete = 6,
  kIconTree = 7
};

const QString kSection = QStringLiteral("CopyMove/");

// Whether an entry (of any kind) exists at exactly this path.
bool Exists(const QString& aPath) {
  struct stat info {};
  return !aPath.isEmpty() && ::lstat(QFile::encodeName(aPath).constData(), &info) == 0;
}

// Whether the path names a file (or link) that a delete run can send to the trash.
bool IsFileEntry(const QString& aPath) {
  struct stat info {};
  return !aPath.isEmpty() && ::lstat(QFile::encodeName(aPath).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

QString FolderKeptReason() { return QStringLiteral("Mantida: a pasta não está vazia."); }

qint64 FileSize(const QString& aPath) {
  struct stat info {};
  return ::stat(QFile::encodeName(aPath).constData(), &info) == 0 ? qint64(info.st_size) : 0;
}

} // namespace

// ---- Rows ----

int TCopyMoveRows::rowCount(const QModelIndex& aParent) const { return aParent.isValid() ? 0 : Count(); }

QVariant TCopyMoveRows::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid() || aIndex.row() >= Count())
    return QVariant();
  const TRow& row = FRows[size_t(aIndex.row())];
  switch (aRole) {
  case Qt::DisplayRole:
    return row.Caption;
  case Qt::CheckStateRole:
    return row.Checked ? Qt::Checked : Qt::Unchecked;
  case Qt::DecorationRole:
    return QueueStatusIcon(row.Icon);
  case Qt::ToolTipRole: {
    // The folder tells apart rows of the same name; a failure's reason comes first.
    const QString folder = QStringLiteral("Pasta: ") + row.Item->p_Folder();
    return row.Reason.isEmpty() ? folder : row.Reason + QLatin1Char('\n') + folder;
  }
  case kRowIconRole:
    return row.Icon;
  default:
    return QVariant();
  }
}

bool TCopyMoveRows::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) {
  if (!aIndex.isValid() || aIndex.row() >= Count() || aRole != Qt::CheckStateRole)
    return false;
  const bool checked = aValue.toInt() == Qt::Checked;
  TRow& row = FRows[size_t(aIndex.row())];
  if (row.Checked == checked)
    return true;
  row.Checked = checked;
  emit dataChanged(aIndex, aIndex, {Qt::CheckStateRole});
  emit CheckChanged(aIndex.row());
  return true;
}

Qt::ItemFlags TCopyMoveRows::flags(const QModelIndex& aIndex) const {
  if (!aIndex.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void TCopyMoveRows::Add(std::unique_ptr<TCopyMoveItem> aItem, const QString& aCaption, int aIcon, bool aChecked) {
  beginInsertRows(QModelIndex(), Count(), Count());
  FRows.push_back(TRow{std::move(aItem), aCaption, aChecked, aIcon, QString(), {}});
  endInsertRows();
}

void TCopyMoveRows::SetIcon(int aRow, int aIcon, const QString& aReason) {
  TRow& row = FRows[size_t(aRow)];
  const QString reason = (aIcon == kIconFailed || aIcon == kIconCross) ? aReason : QString();
  if (row.Icon == aIcon && row.Reason == reason)
    return;
  row.Icon = aIcon;
  row.Reason = reason;
  const QModelIndex at = index(aRow);
  emit dataChanged(at, at, {Qt::DecorationRole, kRowIconRole, Qt::ToolTipRole});
}

// ---- Window ----

TCopyMoveQueue::TCopyMoveQueue(QWidget* aOwner, const QString& aIniName)
    : QDialog(aOwner), ui(std::make_unique<Ui::TfrmCopyMove>()) {
  ui->setupUi(this);
  FRows = new TCopyMoveRows(this);
  ui->cxCheckListBox1->setModel(FRows);
  ui->splitter->setStretchFactor(0, 1);
  ui->splitter->setSizes({320, 220});
  for (QWidget* hidden : std::initializer_list<QWidget*>{ui->cxBtnDesfazer, ui->cxCheckBoxDesfazNaoMarcados,
                                                         ui->cxBtnAbreRecycleBin, ui->cxCheckBoxAutoClose})
    hidden->setVisible(false);

  // The runs journaled by every queue window, undone after a restart.
  auto* history = new QPushButton(QStringLiteral("Histórico"), ui->cxBtnLegenda->parentWidget());
  history->setObjectName(QStringLiteral("cxBtnHistorico"));
  history->setAutoDefault(false);
  if (auto* buttons = qobject_cast<QBoxLayout*>(ui->cxBtnLegenda->parentWidget()->layout()))
    buttons->insertWidget(buttons->indexOf(ui->cxBtnLegenda) + 1, history);
  connect(history, &QPushButton::clicked, this, [this] { ShowRunHistory(this); });
  connect(ui->cxBtnPlayPause, &QPushButton::clicked, this, &TCopyMoveQueue::cxBtnPlayPauseClick);
  connect(ui->cxBtnStop, &QPushButton::clicked, this, &TCopyMoveQueue::cxBtnStopClick);
  connect(ui->cxBtnCancelar, &QPushButton::clicked, this, &TCopyMoveQueue::cxBtnCancelarClick);
  connect(ui->cxBtnDesfazer, &QPushButton::clicked, this, &TCopyMoveQueue::cxBtnDesfazerClick);
  connect(ui->cxBtnLegenda, &QPushButton::clicked, this, &TCopyMoveQueue::cxBtnLegendaClick);
  connect(ui->cxBtnAbreRecycleBin, &QPushButton::clicked, this, &TCopyMoveQueue::cxBtnAbreRecycleBinClick);
  connect(FRows, &TCopyMoveRows::CheckChanged, this, &TCopyMoveQueue::cxCheckListBox1ClickCheck);
  connect(ui->cxCheckListBox1, &QAbstractItemView::doubleClicked, this, &TCopyMoveQueue::cxCheckListBox1DblClick);

  RefreshStatus();
  setSkin();
  if (!Util::DataFolder.isEmpty())
    FIni = std::make_unique<QSettings>(Util::DataFolder + aIniName, QSettings::IniFormat);
  ReadSettings();
}

TCopyMoveQueue::~TCopyMoveQueue() {
  WriteSettings();
  Platform::HideLauncherProgress();
}

void TCopyMoveQueue::ReadSettings() {
  if (!FIni)
    return;
  auto read = [this](const char* aKey) { return FIni->value(kSection + QLatin1String(aKey), 0).toInt() != 0; };
  ui->cxCheckBoxAutoClose->setChecked(read("AutoClose"));
  ui->cxCheckBoxDesfazNaoMarcados->setChecked(read("DesfazNaoMarcados"));
  ui->cxCheckBoxContainerFinalizacao->setChecked(read("SaiNoParar"));
}

void TCopyMoveQueue::WriteSettings() {
  if (!FIni)
    return;
  FIni->setValue(kSection + QStringLiteral("AutoClose"), ui->cxCheckBoxAutoClose->isChecked() ? 1 : 0);
  FIni->setValue(kSection + QStringLiteral("DesfazNaoMarcados"), ui->cxCheckBoxDesfazNaoMarcados->isChecked() ? 1 : 0);
  FIni->setValue(kSection + QStringLiteral("SaiNoParar"), ui->cxCheckBoxContainerFinalizacao->isChecked() ? 1 : 0);
  FIni->sync();
}

void TCopyMoveQueue::setSkin() {
  // The skin travels as a property the skins' style sheets select on.
  for (QWidget* button : std::initializer_list<QWidget*>{ui->cxBtnStop, ui->cxBtnPlayPause, ui->cxBtnCancelar})
    button->setProperty("skin", Util::SkinName);
}

void TCopyMoveQueue::RefreshStatus() {
  QString text;
  QString colour;
  switch (FPlayStatus) {
  case plStoped:
    text = QStringLiteral("Parado");
    colour = QStringLiteral("red");
    break;
  case plPlaying:
    text = QStringLiteral("Processando...");
    colour = QStringLiteral("green");
    break;
  case plPaused:
    text = QStringLiteral("Pausado");
    colour = QStringLiteral("grey");
    break;
  case plNone:
    text = QStringLiteral("Aguardando usuário");
    colour = QStringLiteral("black");
    break;
  }
  ui->lblStatus->setText(text);
  ui->lblStatus->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
}

void TCopyMoveQueue::setOperation(const TSetCopyOperation& aOperation) {
  FOperation = aOperation;
  QString words;
  if (aOperation.Has(coCopy))
    words = QStringLiteral("Copiar ");
  else if (aOperation.Has(coMove))
    words = QStringLiteral("Mover ");
  else if (aOperation.Has(coDelete))
    words = QStringLiteral("Apagar na fonte ");
  if (aOperation.Has(coTree))
    words += QStringLiteral(" Criar estrutura de pastas  ");
  if (aOperation.Has(coFolderRepeatedCreate))
    words += QStringLiteral(" e Criar pasta repetidas  ");
  if (aOperation.Has(coRepeatedRename))
    words += QStringLiteral(" e Renomear arquivos repetidos  ");
  ui->lblOperacao->setText(words);
}

void TCopyMoveQueue::addItem(const QString& aFileName) {
  std::unique_ptr<TCopyMoveItem> item = MakeItem(aFileName);
  item->p_Operation(FOperation);
  int icon = -1;
  if (IsTreeOnly()) {
    icon = kIconTree;
  } else {
    if (FOperation.Has(coCopy))
      icon = kIconCopy;
    if (FOperation.Has(coMove))
      icon = kIconMove;
    if (FOperation.Has(coDelete))
      icon = kIconDelete;
  }
  const QString caption = item->p_DisplayName();
  FRows->Add(std::move(item), caption, icon, true);
  ui->lblTotalItens->setText(QString::number(FRows->Count()));
}

void TCopyMoveQueue::addItens(const QStringList& aNames) {
  // The window is not put on screen here: callers hide it again at once and show it modally afterwards, and a
  // window mapped, unmapped and mapped again in quick succession may be left unmapped by the window manager while
  // its modal loop holds the program. It is mapped once, by exec.
  ui->cxPBarOperation->setMaximum(std::max(1, int(aNames.size()) - 1)); // 0 would draw a busy bar
  for (int i = 0; i < aNames.size(); ++i) {
    ui->cxPBarOperation->setValue(i);
    Util::LetEventsRun();
    addItem(aNames[i]);
  }
  ui->cxPBarOperation->setValue(0);
}

// ---- Play status, buttons and closing ----

void TCopyMoveQueue::Start() {
  if (FPlayStatus == plPlaying || FPlayStatus == plPaused) {
    FPlayStatus = FPlayStatus == plPlaying ? plPaused : plPlaying;
    RefreshStatus();
    Util::LetEventsRun();
    return;
  }
  if (FBusy != TBusy::bsIdle)
    return; // a stopped run still finishing its file, or an undo: never a second run inside the first
  FPlayStatus = plPlaying;
  RefreshStatus();
  Util::LetEventsRunNow();
  if (IsTreeOnly()) {
    TreeRun();
  } else if (FOperation.Has(coCopy)) {
    CopyMoveRun(false);
  } else if (FOperation.Has(coMove)) {
    CopyMoveRun(true);
  } else if (FOperation.Has(coDelete)) {
    DeleteRun();
  } else {
    // No operation chosen: nothing runs, and the window does not stay "Processando..." for ever.
    FPlayStatus = plStoped;
    RefreshStatus();
  }
  if (ui->cxCheckBoxAutoClose->isChecked() && !FHasFailed)
    PermitClose();
}

void TCopyMoveQueue::cxBtnPlayPauseClick() {
  if (FBusy == TBusy::bsUndo)
    return;
  if (FPlayStatus == plStoped || FPlayStatus == plNone) {
    Start(); // the run's end shows how it ended
    return;
  }
  if (FPlayStatus == plPlaying)
    FPlayStatus = plPaused;
  else if (FPlayStatus == plPaused)
    FPlayStatus = plPlaying;
  RefreshStatus();
}

void TCopyMoveQueue::cxBtnStopClick() {
  FPlayStatus = plStoped;
  RefreshStatus();
  EnableRunControls();
  if (ui->cxCheckBoxContainerFinalizacao->isChecked())
    PermitClose();
}

void TCopyMoveQueue::cxBtnCancelarClick() {
  cxBtnStopClick();
  PermitClose();
}

void TCopyMoveQueue::SetBusy(TBusy aBusy) {
  FBusy = aBusy;
  EnableRunControls();
}

void TCopyMoveQueue::EnableRunControls() {
  // While a run goes on, "Iniciar/Pausar" pauses and resumes it; once it is stopped (its current file may still
  // be copying) it waits for the run's end, as it does during an undo.
  const bool running = FBusy == TBusy::bsRun && FPlayStatus != plStoped;
  ui->cxBtnPlayPause->setEnabled(FBusy == TBusy::bsIdle || running);
  ui->cxBtnDesfazer->setEnabled(FBusy == TBusy::bsIdle);
}

void TCopyMoveQueue::PermitClose() {
  FCanClose = QStringLiteral("Can");
  // Ends the modal display; a run in progress ends at its next row and the window's exec returns after it.
  QDialog::done(QDialog::Rejected);
}

int TCopyMoveQueue::exec() {
  if (p_CanClose())
    return result();
  // Put on screen here for the first time, modally, in one step: the window manager sees a single map request.
  return QDialog::exec();
}

void TCopyMoveQueue::closeEvent(QCloseEvent* aEvent) {
  if (!p_CanClose()) {
    aEvent->ignore();
    return;
  }
  QDialog::closeEvent(aEvent);
}

void TCopyMoveQueue::reject() {
  if (p_CanClose())
    QDialog::reject();
}

void TCopyMoveQueue::cxBtnLegendaClick() {
  TfrmLegenda legend(this);
  legend.exec();
}

void TCopyMoveQueue::cxBtnAbreRecycleBinClick() {
  Util::ShellOpen(this, HomeTrashFolder() + QStringLiteral("/files"), QStringLiteral("Folder"));
}

void TCopyMoveQueue::cxCheckListBox1ClickCheck(int aRow) {
  if (aRow < 0 || aRow >= FRows->Count())
    return;
  const int icon = FRows->Icon(aRow);
  if (icon == kIconDone || icon == kIconCross || icon == kIconFailed)
    return;
  if (!FRows->Checked(aRow)) {
    FRows->SetIcon(aRow, kIconIgnored);
    return;
  }
  const TSetCopyOperation operation = FRows->Item(aRow)->p_Operation();
  if (operation.Has(coCopy))
    FRows->SetIcon(aRow, kIconCopy);
  else if (operation.Has(coMove))
    FRows->SetIcon(aRow, kIconMove);
  else if (operation.Has(coDelete))
    FRows->SetIcon(aRow, kIconDelete);
  else if (operation == TSetCopyOperation{coTree})
    FRows->SetIcon(aRow, kIconTree);
}

void TCopyMoveQueue::cxCheckListBox1DblClick() {
  if (FRows->Count() == 0)
    return;
  const QModelIndexList selected = ui->cxCheckListBox1->selectionModel()->selectedRows();
  int row = 0;
  if (!selected.isEmpty()) {
    row = selected.first().row();
    for (const QModelIndex& index : selected)
      row = std::min(row, index.row());
  }
  Util::Dialogs().Information(DetailsText(row));
}

// ---- Runs ----

void TCopyMoveQueue::RunRows(TRunKind aKind, const TRowStep& aStep) {
  const bool tree = aKind == TRunKind::rkTree;
  SetBusy(TBusy::bsRun);
  FHasFailed = false;
  if (!tree)
    FCopyList.clear();
  ui->cxPBarOperation->setMaximum(std::max(1, FRows->Count() - 1)); // 0 would draw a busy bar
  ui->cxPBarOperation->setValue(0);
  ui->cxPBarFile->setValue(0);
  RunStarting();

  int succeeded = 0;
  int failed = 0;
  int firstFailed = -1;
  bool reachedEnd = true;
  for (int row = 0; row < FRows->Count(); ++row) {
    if (FRows->Icon(row) == kIconDone)
      continue;
    ui->cxPBarOperation->setValue(row);
    if (FRows->Count() > 1)
      Platform::ShowLauncherProgress(double(row) / double(FRows->Count() - 1));
    Util::LetEventsRun();
    if (!tree) { // the tree run does not look at the play status
      while (FPlayStatus == plPaused)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // a pause ends only by an event
      if (FPlayStatus == plStoped) {
        reachedEnd = false;
        break;
      }
    }
    if (!FRows->Checked(row))
      continue;
    QString record;
    QString reason;
    switch (aStep(row, record, reason)) {
    case TRowOutcome::roDone:
      if (!record.isEmpty())
        FCopyList.append(record + QLatin1Char('\t') + QString::number(row));
      FRows->SetIcon(row, kIconDone);
      ++succeeded;
      break;
    case TRowOutcome::roFailed:
      FRows->SetIcon(row, kIconFailed, reason);
      FHasFailed = true;
      if (failed++ == 0)
        firstFailed = row;
      break;
    case TRowOutcome::roPassedOver:
      break;
    }
  }

  ui->cxPBarOperation->setValue(0);
  Platform::HideLauncherProgress();
  FProcessed = true;
  ui->cxBtnDesfazer->setVisible(true);
  ui->cxCheckBoxDesfazNaoMarcados->setVisible(true);
  if (aKind == TRunKind::rkDelete)
    ui->cxBtnAbreRecycleBin->setVisible(true);
  FPlayStatus = plStoped;
  // A run that reached its last row finished, whatever some rows met; one stopped before it says so.
  QString status = reachedEnd ? QStringLiteral("Finalizado") : QStringLiteral("Parado");
  if (failed > 0)
    status += failed == 1 ? QStringLiteral(" — 1 falha") : QStringLiteral(" — %1 falhas").arg(failed);
  ui->lblStatus->setText(status);
  ui->lblStatus->setStyleSheet(!reachedEnd  ? QStringLiteral("color: red;")
                               : failed > 0 ? QStringLiteral("color: #b35c00;")
                                            : QStringLiteral("color: green;"));
  ui->lblProcessados->setText(QString::number(succeeded));
  if (firstFailed >= 0) {
    const QModelIndex at = FRows->index(firstFailed);
    ui->cxCheckListBox1->setCurrentIndex(at);
    ui->cxCheckListBox1->scrollTo(at);
  }
  SetBusy(TBusy::bsIdle);
}

void TCopyMoveQueue::CopyMoveRun(bool aMove) {
  // Names of the folders met in this run, each listed once; folders known to exist are not made again.
  Transfer::TFolderNames names;
  QSet<QString> madeFolders;
  BeginJournal(aMove ? QStringLiteral("Movimentação") : QStringLiteral("Cópia"),
               int(aMove ? Transfer::TJournalOp::joMove : Transfer::TJournalOp::joCopy),
               [this](int aRow, QString& aSource, QString& aTarget) {
                 QString reason;
                 aSource = FRows->Item(aRow)->p_FileName();
                 if (!RowFolder(aRow, aTarget, reason))
                   return false;
                 aTarget = Transfer::JoinPath(aTarget, FRows->Item(aRow)->p_DisplayName().trimmed());
                 return true;
               });
  RunRows(TRunKind::rkCopyMove, [&, this](int aRow, QString& aRecord, QString& aReason) {
    QString folder;
    if (!RowFolder(aRow, folder, aReason))
      return TRowOutcome::roFailed;
    enum { ruleNone, ruleRename, ruleRepeated } rule = ruleNone;
    QString repeatedFolder;
    bool repeatedMade = true;
    if (FOperation.Has(coTree)) {
      if (!madeFolders.contains(folder)) {
        if (!FJournal->BeforeFolders(folder) && JournalStops(aReason))
          return TRowOutcome::roFailed;
        const bool made = Transfer::MakeFoldersRecorded(folder, FMadeFolders, &aReason);
        FJournal->AfterFolders();
        if (!made)
          return TRowOutcome::roFailed;
        madeFolders.insert(folder);
      }
    } else if (FOperation.Has(coRepeatedRename)) {
      rule = ruleRename;
    } else if (FOperation.Has(coFolderRepeatedCreate)) {
      rule = ruleRepeated;
      // "Repetidas" is made for every row, whether or not its name turns out to be taken.
      repeatedFolder = Transfer::JoinPath(folder, QStringLiteral("Repetidas"));
      if (!madeFolders.contains(repeatedFolder)) {
        if (!FJournal->BeforeFolders(repeatedFolder) && JournalStops(aReason))
          return TRowOutcome::roFailed;
        repeatedMade = Transfer::MakeFoldersRecorded(repeatedFolder, FMadeFolders);
        FJournal->AfterFolders();
        if (repeatedMade)
          madeFolders.insert(repeatedFolder);
      }
    }

    QString name = FRows->Item(aRow)->p_DisplayName().trimmed();
    if (!Transfer::IsSafeName(name)) {
      aReason = Transfer::InvalidPathReason(name);
      return TRowOutcome::roFailed;
    }
    int listError = 0;
    if (rule != ruleNone && names.Taken(folder, name, &listError)) {
      if (rule == ruleRepeated) {
        if (!repeatedMade) {
          aReason = Transfer::FolderReason(repeatedFolder);
          return TRowOutcome::roFailed;
        }
        folder = repeatedFolder;
      }
      if (rule == ruleRename || names.Taken(folder, name, &listError)) {
        name = Transfer::FreeFileName(name, folder, names);
        if (name.isEmpty()) {
          aReason = listError ? Transfer::ErrorReason(listError, Transfer::TFileStep::fsCreateTarget, folder)
                              : Transfer::NoFreeNameReason();
          return TRowOutcome::roFailed;
        }
      }
    }

    const QString target = Transfer::JoinPath(folder, name);
    if (!FJournal->Before(aRow, target) && JournalStops(aReason))
      return TRowOutcome::roFailed;
    ui->lblDestino->setText(target);
    ui->lblAtual->setText(name);
    FOrigem = FRows->Item(aRow)->p_FileName();
    ui->cxPBarFile->setValue(0);
    bool done = false;
    const Transfer::TTemporaryScope temporaries(FJournal->Temporaries(aRow));
    auto transfer = [&, this](const Transfer::TProgress& aProgress) {
      done = aMove ? Transfer::MoveFileNoOverwrite(FOrigem, target, &aReason, &names, aProgress)
                   : Transfer::CopyFileNoOverwrite(FOrigem, target, &aReason, &names, aProgress);
    };
    if (FileSize(FOrigem) <= Transfer::kChunkBytes) {
      transfer({}); // a small file takes no longer than one chunk: no hand-over to the transfer thread
    } else {
      // A large file's bytes go on the transfer thread while this window keeps answering.
      std::atomic<qint64> copied = 0;
      std::atomic<qint64> total = 0;
      Transfer::RunAside(
          [&] {
            transfer([&](qint64 aDone, qint64 aTotal) {
              copied = aDone;
              total = aTotal;
            });
          },
          [&, this] {
            if (total > 0)
              ui->cxPBarFile->setValue(int(copied * 1000 / total));
            Util::LetEventsRunNow();
          });
    }
    ui->cxPBarFile->setValue(done ? 1000 : 0);
    if (!done) {
      if (FJournal->Broken())
        JournalStops(aReason);
      return TRowOutcome::roFailed;
    }
    const Transfer::TFileFingerprint written = Transfer::Fingerprint(target);
    FRows->SetWritten(aRow, written);
    FJournal->After(aRow, written);
    aRecord = aMove ? FOrigem + QLatin1Char('\t') + target : target;
    return TRowOutcome::roDone;
  });
  FJournal->End();
}

void TCopyMoveQueue::BeginJournal(const QString& aKind, int aOp,
                                  const std::function<bool(int, QString&, QString&)>& aPlan) {
  RunStarting(); // the root name the rows' folders need
  QList<TQueueJournal::TPlannedRow> planned;
  for (int row = 0; row < FRows->Count(); ++row) {
    QString source;
    QString target;
    if (FRows->Checked(row) && FRows->Icon(row) != kIconDone && aPlan(row, source, target))
      planned.append({row, Transfer::TJournalOp(aOp), source, target});
  }
  if (!FJournal)
    FJournal = std::make_unique<TQueueJournal>();
  FJournal->Begin(aKind, planned);
}

bool TCopyMoveQueue::JournalStops(QString& aReason) {
  aReason = FJournal->Error();
  if (FPlayStatus != plStoped) // said once: the rows after it are not started
    Util::Dialogs().Warning(QStringLiteral("A operação parou: ") + aReason);
  FPlayStatus = plStoped;
  return true;
}

void TCopyMoveQueue::DeleteRun() {
  BeginJournal(QStringLiteral("Exclusão"), int(Transfer::TJournalOp::joTrash),
               [this](int aRow, QString& aSource, QString&) {
                 aSource = FRows->Item(aRow)->p_FileName();
                 return true;
               });
  RunRows(TRunKind::rkDelete, [this](int aRow, QString& aRecord, QString& aReason) {
    ui->lblDestino->clear();
    ui->lblAtual->setText(FRows->Item(aRow)->p_DisplayName().trimmed());
    FOrigem = FRows->Item(aRow)->p_FileName();
    if (!IsFileEntry(FOrigem))
      return TRowOutcome::roPassedOver; // gone already: neither success nor failure
    if (!FJournal->Before(aRow, FOrigem) && JournalStops(aReason))
      return TRowOutcome::roFailed;
    const Transfer::TTemporaryScope temporaries(FJournal->Temporaries(aRow));
    if (!RecycleFile(FOrigem, &aReason)) {
      if (FJournal->Broken())
        JournalStops(aReason);
      return TRowOutcome::roFailed;
    }
    FJournal->After(aRow, QString());
    aRecord = FOrigem;
    return TRowOutcome::roDone;
  });
  FJournal->End();
}

void TCopyMoveQueue::TreeRun() {
  BeginJournal(QStringLiteral("Árvore de pastas"), int(Transfer::TJournalOp::joMakeFolder),
               [](int, QString&, QString&) {
                 return false; // each row's missing levels are planned when it runs
               });
  RunRows(TRunKind::rkTree, [this](int aRow, QString&, QString& aReason) {
    QString folder;
    QString levels;
    if (!TreeFolder(aRow, folder, levels, aReason))
      return TRowOutcome::roFailed;
    ui->lblDestino->setText(folder);
    if (!FJournal->BeforeFolders(folder) && JournalStops(aReason))
      return TRowOutcome::roFailed;
    const bool made = Transfer::MakeFoldersRecorded(folder, FMadeFolders, &aReason);
    FJournal->AfterFolders();
    return made ? TRowOutcome::roDone : TRowOutcome::roFailed;
  });
  FJournal->End();
}

// ---- Undo ----

void TCopyMoveQueue::cxBtnDesfazerClick() {
  if (FBusy != TBusy::bsIdle)
    return; // not while a run or another undo is going on
  SetBusy(TBusy::bsUndo);
  if (IsTreeOnly())
    TreeUndo();
  else if (FOperation.Has(coCopy))
    RecordUndo(0, false);
  else if (FOperation.Has(coMove))
    RecordUndo(1, true);
  else if (FOperation.Has(coDelete))
    DeleteUndo();
  SetBusy(TBusy::bsIdle);
}

bool TCopyMoveQueue::UndoLeaves(int aRow) const {
  return ui->cxCheckBoxDesfazNaoMarcados->isChecked() && aRow >= 0 && aRow < FRows->Count() && FRows->Checked(aRow);
}

namespace {

// A record line split into its paths and its row index (the last field).
struct TRecordLine {
  QStringList Paths;
  int Row = -1;
};

TRecordLine ParseRecordLine(const QString& aLine) {
  TRecordLine line;
  line.Paths = aLine.split(QLatin1Char('\t'));
  bool ok = false;
  line.Row = line.Paths.isEmpty() ? -1 : line.Paths.takeLast().toInt(&ok);
  if (!ok)
    line.Row = -1;
  return line;
}

} // namespace

// Copy undo (aMoveBack false): each target is deleted while it is still the file the run wrote; one changed since
// is kept and its row says so. Move undo: each target goes back to its source. Then the folders the run made go
// while empty. Rows show the copy icon where the undo holds, the cross where it does not. Lines left alone stay in
// the record.
void TCopyMoveQueue::RecordUndo(int aRecordField, bool aMoveBack) {
  if (FCopyList.isEmpty() && FMadeFolders.IsEmpty())
    return;
  QList<TQueueJournal::TPlannedRow> planned;
  for (const QString& text : std::as_const(FCopyList)) {
    const TRecordLine line = ParseRecordLine(text);
    if (line.Row >= 0 && line.Row < FRows->Count() && line.Paths.size() > aRecordField && !UndoLeaves(line.Row))
      planned.append({line.Row, aMoveBack ? Transfer::TJournalOp::joMove : Transfer::TJournalOp::joDelete,
                      aMoveBack ? line.Paths[aRecordField] : FRows->Item(line.Row)->p_FileName(), line.Paths[0]});
  }
  if (!FJournal)
    FJournal = std::make_unique<TQueueJournal>();
  FJournal->Begin(aMoveBack ? QStringLiteral("Desfazer movimentação") : QStringLiteral("Desfazer cópia"), planned);
  QStringList kept;
  QList<TRecordLine> undone;
  for (const QString& text : std::as_const(FCopyList)) {
    const TRecordLine line = ParseRecordLine(text);
    if (line.Row < 0 || line.Row >= FRows->Count() || line.Paths.size() <= aRecordField || UndoLeaves(line.Row)) {
      kept.append(text);
      continue;
    }
    QString reason;
    const QString target = line.Paths[aRecordField];
    if (!FJournal->Before(line.Row, aMoveBack ? line.Paths[0] : target)) {
      reason = FJournal->Error();
      kept.append(text);
      FRows->SetIcon(line.Row, kIconCross, reason);
      continue;
    }
    const Transfer::TTemporaryScope temporaries(FJournal->Temporaries(line.Row));
    const bool ok = aMoveBack
                        ? Transfer::MoveFileNoOverwrite(target, line.Paths[0], &reason)
                        : !Exists(target) || Transfer::RemoveFileWritten(target, FRows->Written(line.Row), &reason);
    if (ok)
      FJournal->After(line.Row, aMoveBack ? line.Paths[0] : QString());
    FRows->SetIcon(line.Row, ok ? kIconCopy : kIconCross, reason);
    undone.append(line);
  }
  RemoveMadeFolders({}, true);
  FJournal->End();
  // The check follows at once: the steps are done when they return.
  int count = 0;
  for (const TRecordLine& line : std::as_const(undone)) {
    const bool holds = aMoveBack ? Exists(line.Paths[0]) : !Exists(line.Paths[aRecordField]);
    count += holds ? 1 : 0;
    FRows->SetIcon(line.Row, holds ? kIconCopy : kIconCross, FRows->Reason(line.Row));
  }
  FCopyList = kept;
  UndoFinished(count);
}

void TCopyMoveQueue::RemoveMadeFolders(const QStringList& aFolders, bool aAll, const QStringList& aKeep) {
  // The given folders and every folder above them: a made folder among these is on their way.
  const QSet<QString> keep(aKeep.cbegin(), aKeep.cend());
  QSet<QString> onTheWay;
  for (QString folder : aFolders) {
    while (folder.size() > 1 && !onTheWay.contains(folder)) {
      onTheWay.insert(folder);
      folder = folder.left(std::max<qsizetype>(1, folder.lastIndexOf(QLatin1Char('/'))));
    }
  }
  Transfer::TMadeFolders undoing;
  QStringList others;
  for (const QString& made : FMadeFolders.List()) {
    if ((aAll || onTheWay.contains(made)) && !keep.contains(made))
      undoing.Add(made);
    else
      others.append(made);
  }
  // The removal is journaled with the undo; a journal that cannot be written keeps the folders.
  if (FJournal && !FJournal->BeforeRemovingFolders(undoing.List())) {
    FJournal->AfterRemovingFolders();
    return;
  }
  undoing.RemoveEmpty();
  if (FJournal)
    FJournal->AfterRemovingFolders();
  FMadeFolders.Clear();
  FMadeFolders.Add(others);
  FMadeFolders.Add(undoing.List()); // not empty yet: a later undo may take them
}

void TCopyMoveQueue::DeleteUndo() {
  QList<TRecordLine> lines;
  QList<TQueueJournal::TPlannedRow> planned;
  for (const QString& text : std::as_const(FCopyList)) {
    const TRecordLine line = ParseRecordLine(text);
    if (line.Row < 0 || line.Row >= FRows->Count() || line.Paths.isEmpty() || UndoLeaves(line.Row))
      continue;
    lines.append(line);
    planned.append({line.Row, Transfer::TJournalOp::joRestore, line.Paths[0], line.Paths[0]});
  }
  if (!FJournal)
    FJournal = std::make_unique<TQueueJournal>();
  if (!lines.isEmpty())
    FJournal->Begin(QStringLiteral("Desfazer exclusão"), planned);
  QList<TRecordLine> undone;
  for (const TRecordLine& line : std::as_const(lines)) {
    QString reason;
    const Transfer::TTemporaryScope temporaries(FJournal->Temporaries(line.Row));
    bool ok = FJournal->Before(line.Row, line.Paths[0]);
    if (!ok)
      reason = FJournal->Error();
    else if ((ok = RestoreRecycledFile(line.Paths[0], &reason)))
      FJournal->After(line.Row, line.Paths[0]);
    FRows->SetIcon(line.Row, ok ? kIconCopy : kIconCross, reason);
    undone.append(line);
  }
  FJournal->End();
  int count = 0;
  for (const TRecordLine& line : std::as_const(undone)) {
    const bool back = Exists(line.Paths[0]);
    count += back ? 1 : 0;
    FRows->SetIcon(line.Row, back ? kIconCopy : kIconCross, FRows->Reason(line.Row));
  }
  // The record stays: a second undo tries the restore again.
  UndoFinished(count);
}

// Tree undo: removes the folders the run made for the rows it takes back, deepest first and only while empty; a
// folder that was there before the run stays.
void TCopyMoveQueue::TreeUndo() {
  RunStarting();
  ui->cxPBarOperation->setMaximum(std::max(1, FRows->Count() - 1)); // 0 would draw a busy bar
  QList<int> rows;
  QStringList folders;
  QStringList leftAlone; // the folders of rows the undo leaves alone stay, even empty
  for (int row = 0; row < FRows->Count(); ++row) {
    QString folder;
    QString levels;
    QString reason;
    const bool known = TreeFolder(row, folder, levels, reason);
    if (UndoLeaves(row)) {
      if (known)
        leftAlone.append(folder);
      continue;
    }
    ui->cxPBarOperation->setValue(row);
    Util::LetEventsRun();
    if (!known) {
      FRows->SetIcon(row, kIconCross, reason);
      continue;
    }
    rows.append(row);
    folders.append(folder);
  }
  const QSet<QString> made(FMadeFolders.List().cbegin(), FMadeFolders.List().cend());
  if (!FJournal)
    FJournal = std::make_unique<TQueueJournal>();
  if (!FMadeFolders.IsEmpty())
    FJournal->Begin(QStringLiteral("Desfazer árvore de pastas"), {});
  RemoveMadeFolders(folders, false, leftAlone);
  FJournal->End();
  int count = 0;
  for (int i = 0; i < rows.size(); ++i) {
    // Nothing of the run is left for the row when its folder is gone or was not the run's.
    const bool undone = !Exists(folders[i]) || !made.contains(folders[i]);
    count += undone ? 1 : 0;
    FRows->SetIcon(rows[i], undone ? kIconTree : kIconCross, undone ? QString() : FolderKeptReason());
  }
  ui->cxPBarOperation->setValue(0);
  UndoFinished(count);
}

void TCopyMoveQueue::UndoFinished(int aUndone) {
  ui->lblStatus->setText(QStringLiteral("Desfeito"));
  ui->lblProcessados->setText(QString::number(aUndone));
}
