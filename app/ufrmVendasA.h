#pragma once
// The "Vendas" page of the left bar: the maker's product address, a short list of favourite addresses and a
// button that opens the chosen one in the user's default browser.

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TfrmPrincipal;

class TfrmVendasA : public QWidget {
  Q_OBJECT
public:
  // Width the page asks for its navigation split when it is created.
  static constexpr int kNavSplitWidthCustom = 350;

  // aMain (may be null) receives the navigation widths of the page.
  explicit TfrmVendasA(TfrmPrincipal* aMain, QWidget* parent = nullptr);

  // The maker's product address of this installation.
  static QString ProductAddress();
  QString CurrentAddress() const;

  QLineEdit* edtEndereco = nullptr;
  QListWidget* lstFavoritos = nullptr;
  QPushButton* btnAbrir = nullptr;

  // Opens the current address in the default browser; tells the user when that fails.
  void btnAbrirClick();
  void lstFavoritosChange();
};
