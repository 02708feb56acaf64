#pragma once
// A check box whose caption wraps onto further lines when its column is narrower than the caption, as a label with
// word wrap does; a click anywhere on it toggles it. Used where a page must read whole in a narrow bar.

#include <QCheckBox>

class TWrapCheckBox : public QCheckBox {
  Q_OBJECT
public:
  explicit TWrapCheckBox(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int aWidth) const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& aPos) const override;

private:
  // Room taken left of the caption (the box and the gap after it).
  int IndicatorRoom() const;
  // The caption's rectangle when it is laid out aWidth wide.
  QRect TextRect(int aWidth) const;
};
