/*
 * Builds the page in the constructor and then works through one value, the text of edtEndereco.
 * The product address fills both the list and that field at the start; picking a row copies its
 * text into the field, and the button or a double click opens what the field holds. The list is
 * therefore never read when the browser is started.
 */
#include "app/ufrmVendasA.h"

#include "app/ufrmPrincipal.h"
#include "util/Dialogs.h"
#include "util/InstallSettings.h"
#include "util/Util.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNavigationListWidth = 150;
}

TfrmVendasA::TfrmVendasA(TfrmPrincipal* aMain, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmVendasA"));
  setWindowTitle(QStringLiteral("Vendas"));
  // The rules find their widgets by object name, so renaming an object without its selector drops
  // its style with no error.
  setStyleSheet(QStringLiteral(
      "QWidget#frmVendasA { background: white; }"
      "QLabel#lblTitulo { color: #1d4e74; font-size: 15px; font-weight: bold; }"
      "QLabel#lblInfo { color: #35607f; }"
      "QListWidget#lstFavoritos { border: 1px solid #9cc3e0; border-radius: 4px; }"
      "QPushButton#btnAbrir { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c9ecff, stop:0.5 #5ab5ee,"
      " stop:1 #2f8fd6); color: white; font-weight: bold; border: 1px solid #0b1a26; border-radius: 8px;"
      " padding: 6px; }"
      "QPushButton#btnAbrir:hover { background: #59b8f0; }"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(8);
  auto* title = new QLabel(QStringLiteral("Produtos Zenva"), this);
  title->setObjectName(QStringLiteral("lblTitulo"));
  auto* info = new QLabel(QStringLiteral("Conheça os produtos e novidades no site do fabricante."), this);
  info->setObjectName(QStringLiteral("lblInfo"));
  info->setWordWrap(true);

  lstFavoritos = new QListWidget(this);
  lstFavoritos->setObjectName(QStringLiteral("lstFavoritos"));
  lstFavoritos->setAccessibleName(QStringLiteral("Favoritos"));
  lstFavoritos->setMinimumWidth(kNavigationListWidth);
  lstFavoritos->addItem(ProductAddress());
  // Row 0 is selected before currentRowChanged is connected, because lstFavoritosChange writes to
  // edtEndereco, which is still null here. That is why the field gets its first text directly from
  // ProductAddress.
  lstFavoritos->setCurrentRow(0);

  edtEndereco = new QLineEdit(ProductAddress(), this);
  edtEndereco->setObjectName(QStringLiteral("edtEndereco"));
  edtEndereco->setAccessibleName(QStringLiteral("Endereço"));
  edtEndereco->setReadOnly(true);
  edtEndereco->setCursorPosition(0);

  btnAbrir = new QPushButton(QStringLiteral("Abrir no navegador"), this);
  btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
  btnAbrir->setCursor(Qt::PointingHandCursor);

  layout->addWidget(title);
  layout->addWidget(info);
  layout->addWidget(lstFavoritos, 1);
  layout->addWidget(edtEndereco);
  layout->addWidget(btnAbrir);

  connect(btnAbrir, &QPushButton::clicked, this, &TfrmVendasA::btnAbrirClick);
  connect(lstFavoritos, &QListWidget::currentRowChanged, this, &TfrmVendasA::lstFavoritosChange);
  // The first click of a double click has already made the row current, so edtEndereco holds its
  // address by the time this opens it.
  connect(lstFavoritos, &QListWidget::itemDoubleClicked, this, &TfrmVendasA::btnAbrirClick);

  if (aMain) {
    aMain->p_NavSplitWidthCustom(kNavSplitWidthCustom);
    aMain->p_NavSplitWidthMin(kNavigationListWidth);
  }
}

QString TfrmVendasA::ProductAddress() {
  return Util::InstallSetting(QStringLiteral("ProductURL"), QStringLiteral("http://www.zenva.com.br"));
}

QString TfrmVendasA::CurrentAddress() const { return edtEndereco->text(); }

void TfrmVendasA::lstFavoritosChange() {
  // There is no current item once the list is emptied (row -1); the field then keeps its last
  // address.
  if (QListWidgetItem* item = lstFavoritos->currentItem()) {
    edtEndereco->setText(item->text());
    // setText leaves the cursor at the end, which would scroll a long address so that its
    // beginning is out of view.
    edtEndereco->setCursorPosition(0);
  }
}

void TfrmVendasA::btnAbrirClick() {
  if (!Util::ShellOpen(this, CurrentAddress(), QStringLiteral("www")))
    Util::Dialogs().Warning(QStringLiteral("Não foi possível abrir o navegador padrão."));
}
