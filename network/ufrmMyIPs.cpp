/*
 * Lets the user pick one address, either from a checkable list of a workgroup's computers or from
 * a network tree that is created when that view is first chosen. Both views take the address from
 * the parentheses in the chosen text and hand it to SetIP, which writes FIP and the text field.
 * The constructor already fills the list, so name lookups run before the dialog is shown.
 * ShowModal then waits in a local event loop until closeEvent emits Closed.
 */
#include "network/ufrmMyIPs.h"

#include "network/uMyNetRes.h"
#include "shell/uFrameTop.h"
#include "shell/uMyException.h"
#include "ui_ufrmMyIPs.h"
#include "util/Dialogs.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>
#include <QTreeWidget>
#include <exception>

TfrmMyIPs::TfrmMyIPs(QWidget* parent) : TformBasic(parent), ui(std::make_unique<Ui::TfrmMyIPsContent>()) {
  setObjectName(QStringLiteral("frmMyIPs"));
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("Escolha o IP do Servidor de Dados"));
  ui->setupUi(NewClientContent());

  connect(ui->cxbtnRefresh, &QPushButton::clicked, this, &TfrmMyIPs::cxbtnRefreshClick);
  connect(ui->cxCheckListBox1, &QListWidget::itemChanged, this, &TfrmMyIPs::cxCheckListBox1ClickCheck);
  // Switching modes makes both radio buttons emit toggled, one going off and one going on;
  // reacting only to the checked one runs rgModeClick once per switch.
  connect(ui->rgModeLista, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked)
      rgModeClick();
  });
  connect(ui->rgModeArvore, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked)
      rgModeClick();
  });
  connect(ui->cxbtnOK, &QPushButton::clicked, this, &TfrmMyIPs::cxbtnOKClick);
  connect(ui->cxbtnCancel, &QPushButton::clicked, this, &TfrmMyIPs::cxbtnCancelClick);
  // Shown as a modal window of its own, outside any session, so its title frame's "X" cancels it.
  connect(frameTopBasic()->btnCloseForm(), &QPushButton::clicked, this, &TfrmMyIPs::cxbtnCancelClick);

  p_FrameTopTitle(QStringLiteral("Zenva - Busca de IPS"));
  p_Width(544);
  p_Height(462);
  p_Position(poMainFormCenter);
  ui->cxtextedtDominio->setText(LocalWorkgroup());
  FillList(ui->cxtextedtDominio->text());
}

TfrmMyIPs::~TfrmMyIPs() = default;

QString TfrmMyIPs::LocalWorkgroup(const QString& aSambaConf) {
  QString workgroup;
  QFile file(aSambaConf);
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // The key may appear in another section too; only the [global] one names this computer's workgroup.
    static const QRegularExpression keyLine(QStringLiteral("^\\s*workgroup\\s*=\\s*(.*?)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QTextStream in(&file);
    bool global = false;
    while (!in.atEnd()) {
      const QString line = in.readLine().trimmed();
      if (line.startsWith(QLatin1Char('['))) {
        global = line.compare(QStringLiteral("[global]"), Qt::CaseInsensitive) == 0;
        continue;
      }
      // The last match within [global] wins, and "WorkGroup = OFFICE" gives "OFFICE". Lines before
      // the first section header are ignored. An empty value ends up as "WORKGROUP", just like a
      // file that cannot be opened.
      const QRegularExpressionMatch match = keyLine.match(line);
      if (global && match.hasMatch())
        workgroup = match.captured(1);
    }
  }
  return workgroup.isEmpty() ? QStringLiteral("WORKGROUP") : workgroup;
}

void TfrmMyIPs::FillList(const QString& aDominio) {
  // A second fill started from the events run below would clear the list while the first is still
  // adding to it.
  if (FFilling)
    return;
  FFilling = true;
  FDominio = aDominio;
  QStringList computers;
  Util::ListNetworkComputers(aDominio, computers);
  // The events run in the loop may destroy the dialog; after that no member may be touched, not
  // even to reset FFilling.
  QPointer<TfrmMyIPs> self(this);
  ui->cxCheckListBox1->clear();
  for (const QString& remoteName : computers) {
    // Every resolution is bounded by the platform layer; between two of them the window stays responsive.
    Util::LetEventsRun();
    if (!self)
      return;
    const QString name = TMyNetRes::StripComputerPrefix(remoteName);
    const QString text = name + QStringLiteral(" (") + Util::HostToIP(name) + QStringLiteral(")");
    auto* item = new QListWidgetItem(text);
    // Flags and check state are set before the item joins the list, so they cause no itemChanged.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // The block lasts for this one insertion, so a computer checked while the fill is still
    // running reaches its handler.
    QSignalBlocker block(ui->cxCheckListBox1);
    ui->cxCheckListBox1->addItem(item);
  }
  FFilling = false;
}

void TfrmMyIPs::cxbtnRefreshClick() { FillList(ui->cxtextedtDominio->text()); }

void TfrmMyIPs::cxCheckListBox1ClickCheck(QListWidgetItem* aItem) {
  // Unchecking also arrives here and leaves the last chosen address in place.
  if (!aItem || aItem->checkState() != Qt::Checked)
    return;
  {
    // Without the block, each uncheck in the loop would call this handler again.
    QSignalBlocker block(ui->cxCheckListBox1);
    for (int i = 0; i < ui->cxCheckListBox1->count(); ++i) {
      QListWidgetItem* other = ui->cxCheckListBox1->item(i);
      if (other != aItem)
        other->setCheckState(Qt::Unchecked);
    }
  }
  SetIP(Util::TextInParentheses(aItem->text()));
}

void TfrmMyIPs::rgModeClick() {
  try {
    if (ui->rgModeLista->isChecked()) {
      ui->cxCheckListBox1->setVisible(true);
      if (FMyNetRes && FMyNetRes->FTreeIP)
        FMyNetRes->FTreeIP->setVisible(false);
      return;
    }
    ui->cxCheckListBox1->setVisible(false);
    ShowTree();
  } catch (const std::exception& e) {
    Util::Dialogs().Error(QStringLiteral("Erro ao selecionar tipo de IP: ") + QString::fromUtf8(e.what()));
    // With its signals blocked, checking the button does not start rgModeClick again, so the
    // visibility is restored by hand below.
    QSignalBlocker block(ui->rgModeLista);
    ui->rgModeLista->setChecked(true);
    ui->cxCheckListBox1->setVisible(true);
    if (FMyNetRes && FMyNetRes->FTreeIP)
      FMyNetRes->FTreeIP->setVisible(false);
  }
}

// The first call creates the tree, which builds itself at once because it is not suspended; later
// calls show the existing widget and rebuild it. The click connection belongs to the widget, so it
// survives rebuilds.
void TfrmMyIPs::ShowTree() {
  try {
    if (FMyNetRes && FMyNetRes->FTreeIP) {
      FMyNetRes->FTreeIP->setVisible(true);
      FMyNetRes->Update();
    } else {
      FMyNetRes = std::make_unique<TMyNetRes>(ui->pnlBase, false);
      connect(FMyNetRes->FTreeIP, &QTreeWidget::itemClicked, this,
              [this](QTreeWidgetItem* node, int) { TreeIPClick(node); });
    }
  } catch (const std::exception& e) {
    TMyException::LogText(QStringLiteral("Erro ao criar árvore de IPs.") + QString::fromUtf8(e.what()));
  }
}

void TfrmMyIPs::TreeIPClick(QTreeWidgetItem* aNode) {
  if (!aNode)
    return;
  QString address = Util::TextInParentheses(aNode->text(0));
  if (address == QStringLiteral("No IP"))
    address = QStringLiteral("localhost");
  SetIP(address);
}

void TfrmMyIPs::SetIP(const QString& aIP) {
  FIP = aIP;
  ui->cxtextedtIP->setText(FIP);
}

void TfrmMyIPs::cxbtnOKClick() {
  // The result must be set before close(), because an accepted close emits Closed at once and ends
  // the wait in ShowModal.
  FResult = true;
  close();
}

// FIP keeps the last choice after a cancel, so callers must test the result before using p_IP.
void TfrmMyIPs::cxbtnCancelClick() {
  FResult = false;
  close();
}

bool TfrmMyIPs::ShowModal() {
  // Clears an earlier OK, so closing the window by other means counts as a cancel.
  FResult = false;
  // Modality has to be set before show(), since changing it on a visible window has no effect.
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(this, &TfrmMyIPs::Closed, &loop, &QEventLoop::quit);
  show();
  raise();
  loop.exec();
  return FResult;
}

void TfrmMyIPs::closeEvent(QCloseEvent* event) {
  // The base class decides first: if it refuses the close, emitting Closed would end ShowModal
  // with the dialog still open.
  TformBasic::closeEvent(event);
  if (event->isAccepted())
    emit Closed();
}
