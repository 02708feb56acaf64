#pragma once
// A caption that acts when clicked ("Pegar da Pasta  destino", "Onde Criar...") and looks like the labels beside it,
// but is a button to the keyboard and to a screen reader: Tab reaches it, Space and Enter press it, and a reader
// hears its text as its name and "press" as its action.

#include <QPushButton>

class TLabelButton : public QPushButton {
  Q_OBJECT
public:
  explicit TLabelButton(const QString& aText, QWidget* parent = nullptr);
};
