#pragma once
// The viewer pane: a page control with hidden tabs whose pages preview a file as coloured text, rich text, a
// picture, media in a play bar, or a page of facts with buttons to show its properties and open it. The file
// manager and the batch renamer each own one and choose its pages by caption.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QsciLexer;
class QsciScintilla;
class TfrmBarPlay;

class TViewerPane : public QWidget {
  Q_OBJECT
public:
  explicit TViewerPane(QWidget* parent = nullptr);
  ~TViewerPane() override;

  QTabWidget* cxpgcntrlViewer() const { return FPages; }
  QsciScintilla* advmemoTXT() const { return FText; }
  QTextBrowser* cxRichTxtView() const { return FRich; }
  QLabel* imgView() const { return FPicture; }
  QLabel* imgOtherFile() const { return FOtherIcon; }
  QPlainTextEdit* mmoFileInfo() const { return FFileInfo; }
  // The page into which the play bar docks.
  QWidget* MediaPage() const { return FMediaPage; }

  // Selects a page by caption ("Text File", "Image File", "Media File", "Other Files", "No use", "No select").
  void SelectPage(const QString& aCaption);
  QString CurrentPage() const;

  // "Text File": the first 8 MiB of the file, UTF-8 when valid, else Windows-1252; ".rtf" files go to the rich
  // text view (converted by unrtf, plain text when that fails). An unreadable file raises EInOutError and the
  // page keeps its contents.
  void ShowTextFile(const QString& aFileName);
  // "Image File": the picture scaled to fit, proportions kept. An unreadable picture raises EInOutError.
  void ShowPicture(const QString& aFileName);
  // "Other Files": the given lines and icon.
  void ShowFacts(const QStringList& aLines, const QIcon& aIcon);
  // "Other Files" for a file: the system's facts about it (with the version record of a ".exe").
  void ShowFileInfo(const QString& aFileName);

  // "Media File": hands the file to the pane's play bar, created and docked the first time; a bar already
  // there is paused first.
  void ShowMedia(const QString& aFileName);
  TfrmBarPlay* BarPlay() const;

  // Whether a file reads as text by its kind (any text MIME type, from its name and, when that says nothing, its
  // first bytes): source, scripts, markup, data and notes alike.
  static bool IsTextKind(const QString& aFileName);
  // Colours the text view after the file's extension; the language chosen ("" for none).
  void SetTextStyler(const QString& aFileName);
  QString StylerLanguage() const;

  // Lines of "Other Files" for a file (exposed for the renamer, which shows them elsewhere).
  static QStringList FileInfoLines(const QString& aFileName);

signals:
  void PropertiesClicked();
  void LaunchClicked();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void FitPicture();

  QTabWidget* FPages = nullptr;
  QsciScintilla* FText = nullptr;
  QTextBrowser* FRich = nullptr;
  QLabel* FPicture = nullptr;
  QLabel* FOtherIcon = nullptr;
  QPlainTextEdit* FFileInfo = nullptr;
  QWidget* FMediaPage = nullptr;
  QPixmap FPixmap;
  QsciLexer* FLexer = nullptr;
  QPointer<TfrmBarPlay> FBarPlay;
};
