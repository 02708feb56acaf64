/*
 * A dialog for editing a title, a link and a plain-text description in which addresses look like
 * links and open on a click. One regular expression drives the highlighting, the hit test and the
 * mouse cursor, so the text that is coloured is the text that opens. The dialog's event filter
 * takes drops: files on the label become lines of the description, and an address on the link
 * field replaces its text. The description goes in and out as a list of lines.
 */
#include "filemanager/ufrmDocItem.h"

#include "util/Util.h"

#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kDocumentos = QStringLiteral("Documentos relacionados:");

// Web addresses (with a scheme or starting "www.") and mail addresses.
const QRegularExpression& AddressPattern() {
  // Built once at first use. A web address runs up to the next white space, angle bracket or
  // double quote; a mail address needs at least one dot after the @.
  static const QRegularExpression pattern(
      QStringLiteral(R"((?:(?:https?|ftp)://|www\.)[^\s<>"]+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

// Shows the addresses of the description as links.
class TAddressHighlighter : public QSyntaxHighlighter {
public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
  // Qt calls this for each block whose text changes. The formats affect only the display, so
  // toPlainText still returns the bare text.
  void highlightBlock(const QString& text) override {
    QTextCharFormat format;
    format.setForeground(QColor(0, 0, 238));
    format.setFontUnderline(true);
    auto matches = AddressPattern().globalMatch(text);
    while (matches.hasNext()) {
      const QRegularExpressionMatch match = matches.next();
      setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
    }
  }
};

} // namespace

TDocDescEdit::TDocDescEdit(QWidget* parent) : QTextEdit(parent) {
  // Pasted or dropped formatting is reduced to plain text, which is all DescLines would keep.
  setAcceptRichText(false);
  // Without tracking, move events arrive only while a button is held, and the cursor would not
  // change on hovering.
  setMouseTracking(true);
  // The document is the parent and deletes the highlighter, so no pointer is kept.
  new TAddressHighlighter(document());
}

QString TDocDescEdit::AddressAt(int aPosition) const {
  const QTextBlock block = document()->findBlock(aPosition);
  if (!block.isValid())
    return QString();
  // aPosition counts from the start of the document, matches from the start of their block. With a
  // block at 40, position 45 becomes 5 and hits a match from 3 to 10; the end itself is outside.
  const int inBlock = aPosition - block.position();
  auto matches = AddressPattern().globalMatch(block.text());
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    if (inBlock >= match.capturedStart() && inBlock < match.capturedEnd())
      return match.captured();
  }
  return QString();
}

void TDocDescEdit::OpenAddress(QWidget* aOwner, const QString& aAddress) {
  const QString address = aAddress.trimmed();
  if (address.isEmpty())
    return;
  if (address.contains(QLatin1Char('@')) && !address.contains(QStringLiteral("://")))
    Util::ShellOpen(aOwner, QStringLiteral("mailto:") + address);
  else if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
    Util::ShellOpen(aOwner, QStringLiteral("http://") + address);
  else
    Util::ShellOpen(aOwner, address);
}

void TDocDescEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The base class goes first so that the selection is final when tested; dragging over an address
  // to select it does not open it.
  QTextEdit::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || textCursor().hasSelection())
    return;
  const QString address = AddressAt(cursorForPosition(event->position().toPoint()).position());
  if (!address.isEmpty())
    OpenAddress(this, address);
}

void TDocDescEdit::mouseMoveEvent(QMouseEvent* event) {
  QTextEdit::mouseMoveEvent(event);
  const bool over = !AddressAt(cursorForPosition(event->position().toPoint()).position()).isEmpty();
  viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

TfrmDocItem::TfrmDocItem(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDocItem"));
  setWindowTitle(QStringLiteral("Documentação de item"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  cxTextEditTitulo = new QLineEdit(this);
  cxTextEditTitulo->setObjectName(QStringLiteral("cxTextEditTitulo"));
  form->addRow(QStringLiteral("Titulo"), cxTextEditTitulo);
  lblLink = new QLabel(QStringLiteral("<a href=\"link\">Link</a>"), this);
  lblLink->setObjectName(QStringLiteral("lblLink"));
  cxTextEditLink = new QLineEdit(this);
  cxTextEditLink->setObjectName(QStringLiteral("cxTextEditLink"));
  // Lets eventFilter see a drop before the field would insert it at the caret.
  cxTextEditLink->installEventFilter(this);
  form->addRow(lblLink, cxTextEditLink);
  root->addLayout(form);
  root->addWidget(new QLabel(QStringLiteral("Descrição"), this));
  cxRichTxtDesc = new TDocDescEdit(this);
  cxRichTxtDesc->setObjectName(QStringLiteral("cxRichTxtDesc"));
  // The heading kDocumentos in this template is the line edtFilesDropFiles later searches for.
  SetDescLines({QStringLiteral("Para que serve:"), QString(), kDocumentos, QString(),
                QStringLiteral("Links relacionados:"), QString(), QString()});
  root->addWidget(cxRichTxtDesc, 1);
  edtFiles = new QLabel(QStringLiteral("Arraste arquivos para este item"), this);
  edtFiles->setObjectName(QStringLiteral("edtFiles"));
  edtFiles->setFrameShape(QFrame::StyledPanel);
  edtFiles->setAlignment(Qt::AlignCenter);
  edtFiles->setMinimumHeight(40);
  // A label takes no drops by default; it needs this and the filter below, which does the work.
  edtFiles->setAcceptDrops(true);
  edtFiles->installEventFilter(this);
  root->addWidget(edtFiles);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  cxBtnOK = new QPushButton(QStringLiteral("OK"), this);
  cxBtnOK->setObjectName(QStringLiteral("cxBtnOK"));
  cxBtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  cxBtnCancel->setObjectName(QStringLiteral("cxBtnCancel"));
  buttons->addWidget(cxBtnOK);
  buttons->addWidget(cxBtnCancel);
  root->addLayout(buttons);
  resize(520, 480);
  if (parent != nullptr) {
    const QWidget* main = parent->window();
    // Uses the size set just above to centre on the parent's window: a window of 1000x800 at the
    // origin puts the dialog at 240,160.
    move(main->geometry().center() - rect().center());
  }

  connect(cxBtnOK, &QPushButton::clicked, this, [this] {
    FResult = true;
    accept();
  });
  connect(cxBtnCancel, &QPushButton::clicked, this, [this] {
    FResult = false;
    reject();
  });
  // Opens what the field holds at the time of the click; the label's own href is only a
  // placeholder.
  connect(lblLink, &QLabel::linkActivated, this, [this] { TDocDescEdit::OpenAddress(this, cxTextEditLink->text()); });
}

// An empty description gives one empty line, not an empty list.
QStringList TfrmDocItem::DescLines() const { return cxRichTxtDesc->toPlainText().split(QLatin1Char('\n')); }

void TfrmDocItem::SetDescLines(const QStringList& aLines) {
  // Replaces the whole text, which also resets the undo history.
  cxRichTxtDesc->setPlainText(aLines.join(QLatin1Char('\n')));
}

void TfrmDocItem::edtFilesDropFiles(const QStringList& aFiles) {
  QStringList lines = DescLines();
  qsizetype at = -1;
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lines.at(i).contains(kDocumentos)) {
      at = i;
      break;
    }
  // With no heading, one is added at the end with a blank line: a single line "x" becomes three
  // lines, at is 2 and the files follow from index 3.
  if (at < 0 || at == lines.size() - 1) {
    lines << kDocumentos << QString();
    at = lines.size() - 1;
  }
  // Each file goes in at the same index, so A and B dropped together end up with B above A, both
  // before the lines already there.
  for (const QString& file : aFiles)
    lines.insert(at + 1, file);
  SetDescLines(lines);
}

bool TfrmDocItem::eventFilter(QObject* watched, QEvent* event) {
  const bool dragging = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
  if (watched == edtFiles && (dragging || event->type() == QEvent::Drop)) {
    // The enter and move events derive from QDropEvent, so the cast holds for all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    QStringList files;
    for (const QUrl& url : drop->mimeData()->urls())
      if (url.isLocalFile())
        files << url.toLocalFile();
    // Only local files count; a drag without any is refused here and kept from the label.
    if (files.isEmpty()) {
      drop->ignore();
      return true;
    }
    // Enter and move must be accepted as well, or Qt would not deliver the drop. The text changes
    // only on the drop itself.
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
      edtFilesDropFiles(files);
    return true;
  }
  if (watched == cxTextEditLink && event->type() == QEvent::Drop) {
    // A dropped address replaces the field's text.
    auto* drop = static_cast<QDropEvent*>(event);
    // The first URL wins over plain text when the data offers both.
    const QMimeData* data = drop->mimeData();
    QString address;
    if (data->hasUrls() && !data->urls().isEmpty())
      address = data->urls().first().toString();
    else if (data->hasText())
      address = data->text().trimmed();
    // Nothing usable was dropped, so the field handles the event in its own way.
    if (address.isEmpty())
      return false;
    cxTextEditLink->setText(address);
    drop->acceptProposedAction();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
