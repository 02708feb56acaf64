#pragma once
// Title frame across the top of every work form: a small picture, the form's title on a teal-to-white gradient
// and the close button "X". The window buttons find it by its object name "frameTopBasic" and its close button
// by "btnCloseForm", so both names must stay as they are.

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

class TFrameTop : public QFrame {
  Q_OBJECT
public:
  explicit TFrameTop(QWidget* parent = nullptr);

  QString p_FrameTopTitle() const { return FFrametopTitle; }
  // Stores the text, shows it as the header's title and keeps the title white.
  void p_FrameTopTitle(const QString& aTitle);

  QLabel* jvImg1() const { return FImage; }
  QLabel* FrameTopTitle() const { return FTitle; }
  QPushButton* btnCloseForm() const { return FClose; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // In a narrow frame (a form on a page of the left bar) the picture gives its room to the title, and a title
  // that still does not fit wraps onto a second line, so the title is always read whole.
  void FitTitle();

  QString FFrametopTitle;
  QLabel* FImage = nullptr;
  QLabel* FTitle = nullptr;
  QPushButton* FClose = nullptr;
};
