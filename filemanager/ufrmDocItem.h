#pragma once
// The documentation dialog of a catalogue entry ("Documentação de item"): a title, an address and a description
// that starts from a template, in which web and mail addresses open when clicked. Files dropped on the drop field
// are listed under the description's "Documentos relacionados:" line.

#include <QDialog>
#include <QStringList>
#include <QTextEdit>

class QLabel;
class QLineEdit;
class QPushButton;

// The description field: plain text whose web and mail addresses are shown as links and open on a click.
class TDocDescEdit : public QTextEdit {
  Q_OBJECT
public:
  explicit TDocDescEdit(QWidget* parent = nullptr);
  // The address under a position of the text (web address, "www." address or mail address); empty when none.
  QString AddressAt(int aPosition) const;
  // Opens an address with the web browser, or with the mail program ("mailto:") when it holds an at sign.
  static void OpenAddress(QWidget* aOwner, const QString& aAddress);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

class TfrmDocItem : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDocItem(QWidget* parent = nullptr);

  // True when "OK" closed the dialog.
  bool p_Result() const { return FResult; }
  // Lists the dropped paths directly under the first "Documentos relacionados:" line of the description (added
  // at the end, with an empty line, when there is none or when it is the last line); several paths end up in
  // reverse order of the drop.
  void edtFilesDropFiles(const QStringList& aFiles);
  // The description's lines.
  QStringList DescLines() const;
  void SetDescLines(const QStringList& aLines);

  QLineEdit* cxTextEditTitulo = nullptr;
  QLineEdit* cxTextEditLink = nullptr;
  TDocDescEdit* cxRichTxtDesc = nullptr;
  QLabel* edtFiles = nullptr;
  QLabel* lblLink = nullptr;
  QPushButton* cxBtnOK = nullptr;
  QPushButton* cxBtnCancel = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool FResult = false;
};
