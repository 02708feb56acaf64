#pragma once
// A link drawn in a label ("Esqueci a senha", "Imagem de fundo", "Sei o que estou fazendo..."): the mouse follows it
// as in any label, and to the keyboard and a screen reader it is one control. Tab and Shift+Tab each stop on it once
// (a plain label with keyboard links keeps Shift+Tab on a link that begins its text), Enter and Space follow its
// link, a dotted frame shows the focus, and a reader hears its text as the name of a link whose action is "press".
// It emits linkActivated with the link's address as a click does.

#include <QLabel>

class TLinkLabel : public QLabel {
  Q_OBJECT
public:
  explicit TLinkLabel(QWidget* parent = nullptr);

  // The address of the label's first link; empty when its text holds none.
  QString LinkAddress() const;
  // Follows the link, as a click on it does.
  void Activate();

protected:
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
