/*
 * Shows one file at a time in a tab widget whose tab bar is hidden, with a page for each kind of
 * content, picked by its caption. Text goes through a size-limited read, a decoder and a lexer
 * chosen by extension, while rich text is first converted by the external unrtf program. A picture
 * is kept at full size and scaled again on each resize, and media files share one player built at
 * first use. The show methods select their page before they read, so when a read throws, that page
 * is already in front.
 */
#include "filemanager/uViewerPane.h"

#include "filemanager/uContainerModel.h"
#include "media/uPictureRead.h"
#include "media/ufrmBarPlay.h"
#include "shell/ufrmBasic.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

namespace {

// 8,388,608 bytes; a longer file is shown only up to this point.
constexpr qint64 kTextLimit = 8 * 1024 * 1024;
constexpr int kUnrtfMs = 5000;

// The part from the last dot on, in upper case and with the dot: "a.tar.gz" gives ".GZ", a name
// without a dot gives an empty string. Callers compare with literals of the same form.
QString ExtensionOf(const QString& aFileName) {
  const QString name = QFileInfo(aFileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// Drops the bytes of a character cut at the end of a limited read, so a valid UTF-8 file stays valid.
QByteArray WithoutCutCharacter(const QByteArray& aBytes) {
  qsizetype end = aBytes.size();
  // Three steps back are enough, since a UTF-8 lead byte has at most three continuation bytes
  // after it.
  for (int back = 1; back <= 3 && end - back >= 0; ++back) {
    const uchar c = uchar(aBytes.at(end - back));
    if ((c & 0xC0) == 0x80)
      continue; // continuation byte: look further back for the lead byte
    // The lead byte tells the character's full length. A tail of E2 82 finds E2 at back = 2 with
    // length 3, so both bytes go; a tail of C3 A9 finds C3 at back = 2 with length 2, is complete
    // and stays.
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? aBytes.left(end - back) : aBytes;
  }
  // Reached for empty input and when the last three bytes are all continuation bytes, as after a
  // complete four-byte character; nothing is dropped.
  return aBytes;
}

// Tries strict UTF-8 first and, on a single error, reads the whole text as Windows-1252. The
// fallback takes the untrimmed bytes, because a one-byte encoding has no characters to cut.
QString DecodeText(const QByteArray& aBytes, bool aCut) {
  const QByteArray bytes = aCut ? WithoutCutCharacter(aBytes) : aBytes;
  // Stateless makes an unfinished sequence at the end count as an error instead of being held for
  // a next call. A Windows-1252 file ending in byte E9 is recognised this way, and a limited read
  // must be trimmed first.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  return Util::DecodeWindows1252(aBytes);
}

// Reads at most kTextLimit bytes and throws when the file cannot be opened or read; aCut is set
// only on success.
QByteArray ReadLimited(const QString& aFileName, bool* aCut) {
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Util::EInOutError(QStringLiteral("Não foi possível ler o arquivo ") + aFileName + QStringLiteral(": ") +
                            file.errorString());
  // A file of exactly the limit is at its end after this read and does not count as cut.
  const QByteArray bytes = file.read(kTextLimit);
  // A failed read may also return no bytes, so the error state is what tells it from an empty
  // file.
  if (file.error() != QFileDevice::NoError)
    throw Util::EInOutError(QStringLiteral("Não foi possível ler o arquivo ") + aFileName);
  *aCut = !file.atEnd();
  return bytes;
}

// Converts a rich-text file with unrtf into HTML; empty when it cannot. unrtf runs in a folder of its own,
// since it writes the file's pictures into its working folder.
QString RtfToHtml(const QString& aFileName) {
  // Declared before the process, so it is destroyed after it; the folder and its contents are
  // removed on every way out.
  QTemporaryDir work;
  if (!work.isValid())
    return QString();
  QProcess unrtf;
  unrtf.setWorkingDirectory(work.path());
  // The arguments go as a list without a shell, so spaces in the name need no quoting. The name
  // must be absolute, because unrtf would look for a relative one in the temporary folder.
  unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), aFileName});
  if (!unrtf.waitForStarted(kUnrtfMs))
    return QString();
  // This blocks the calling thread for up to five seconds, on top of the wait for the start. After
  // the kill, the short wait lets the process end before its QProcess object is destroyed.
  if (!unrtf.waitForFinished(kUnrtfMs)) {
    unrtf.kill();
    unrtf.waitForFinished(1000);
    return QString();
  }
  // Output of a crashed or failed run is discarded, so the caller shows its plain-text fallback
  // instead of half a page.
  if (unrtf.exitStatus() != QProcess::NormalExit || unrtf.exitCode() != 0)
    return QString();
  return QString::fromUtf8(unrtf.readAllStandardOutput());
}

QLabel* CentredLabel(const QString& aText, QWidget* aParent) {
  auto* label = new QLabel(aText, aParent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

} // namespace

TViewerPane::TViewerPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlViewer"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPages = new QTabWidget(this);
  FPages->setObjectName(QStringLiteral("cxpgcntrlViewer"));
  // The captions given to addTab serve as keys for SelectPage and CurrentPage, so changing one
  // means changing its uses too.
  FPages->tabBar()->hide();
  layout->addWidget(FPages);

  // Created without a parent; addTab hands the page to the tab widget, which then owns it.
  auto* textPage = new QWidget();
  auto* textLayout = new QVBoxLayout(textPage);
  textLayout->setContentsMargins(0, 0, 0, 0);
  FText = new QsciScintilla(textPage);
  FText->setObjectName(QStringLiteral("advmemoTXT"));
  FText->setAccessibleName(QStringLiteral("Visualizador"));
  FText->setReadOnly(true);
  FText->setUtf8(true);
  FText->setMarginLineNumbers(0, true);
  // The margin is made wide enough for the text given, here six digits.
  FText->setMarginWidth(0, QStringLiteral("000000"));
  FRich = new QTextBrowser(textPage);
  FRich->setObjectName(QStringLiteral("cxRichTxtView"));
  FRich->setAccessibleName(QStringLiteral("Visualizador"));
  // A click on a link must not make the browser load the target in place of the shown file.
  FRich->setOpenLinks(false);
  // Both editors share the text page, and ShowTextFile keeps exactly one of them visible.
  FRich->hide();
  textLayout->addWidget(FText);
  textLayout->addWidget(FRich);
  FPages->addTab(textPage, QStringLiteral("Text File"));

  FPicture = CentredLabel(QString(), nullptr);
  FPicture->setObjectName(QStringLiteral("imgView"));
  // Without the tiny minimum and the ignored size policy, the label would ask for the size of its
  // pixmap and keep the pane from shrinking below the picture.
  FPicture->setMinimumSize(1, 1);
  FPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  FPages->addTab(FPicture, QStringLiteral("Image File"));

  FMediaPage = new QWidget();
  FMediaPage->setObjectName(QStringLiteral("tsMediaFile"));
  FPages->addTab(FMediaPage, QStringLiteral("Media File"));

  auto* otherPage = new QWidget();
  auto* otherLayout = new QHBoxLayout(otherPage);
  auto* side = new QVBoxLayout();
  FOtherIcon = new QLabel(otherPage);
  FOtherIcon->setObjectName(QStringLiteral("imgOtherFile"));
  FOtherIcon->setFixedSize(48, 48);
  auto* properties = new QPushButton(QStringLiteral("Mostrar propriedades"), otherPage);
  properties->setObjectName(QStringLiteral("cxBtnPropertiesShow"));
  auto* launch = new QPushButton(QStringLiteral("Abrir arquivo"), otherPage);
  launch->setObjectName(QStringLiteral("cxBtnViewLaunch"));
  side->addWidget(FOtherIcon);
  side->addWidget(properties);
  side->addWidget(launch);
  side->addStretch();
  FFileInfo = new QPlainTextEdit(otherPage);
  FFileInfo->setObjectName(QStringLiteral("mmoFileInfo"));
  FFileInfo->setAccessibleName(QStringLiteral("Informações do arquivo"));
  FFileInfo->setReadOnly(true);
  otherLayout->addLayout(side);
  otherLayout->addWidget(FFileInfo, 1);
  FPages->addTab(otherPage, QStringLiteral("Other Files"));
  connect(properties, &QPushButton::clicked, this, &TViewerPane::PropertiesClicked);
  connect(launch, &QPushButton::clicked, this, &TViewerPane::LaunchClicked);

  FPages->addTab(CentredLabel(QStringLiteral("Definido para não utilização do visualizador"), nullptr),
                 QStringLiteral("No use"));
  FPages->addTab(CentredLabel(QStringLiteral("Nada selecionado"), nullptr), QStringLiteral("No select"));
  // The pane starts with nothing selected until a show method is called.
  SelectPage(QStringLiteral("No select"));
}

TViewerPane::~TViewerPane() = default;

void TViewerPane::SelectPage(const QString& aCaption) { Util::SelectPageByCaption(FPages, aCaption); }

QString TViewerPane::CurrentPage() const { return FPages->tabText(FPages->currentIndex()); }

void TViewerPane::ShowTextFile(const QString& aFileName) {
  SelectPage(QStringLiteral("Text File"));
  bool cut = false;
  // Read before the rich-text branch too: an unreadable file throws here, and the bytes are the
  // fallback when the conversion gives nothing.
  const QByteArray bytes = ReadLimited(aFileName, &cut);
  if (ExtensionOf(aFileName) == QLatin1String(".RTF")) {
    FText->hide();
    FRich->show();
    const QString html = RtfToHtml(aFileName);
    // Without a conversion the file's raw source is shown as plain text.
    if (html.isEmpty())
      FRich->setPlainText(DecodeText(bytes, cut));
    else
      FRich->setHtml(html);
    return;
  }
  FRich->hide();
  FText->show();
  FText->setText(DecodeText(bytes, cut));
  SetTextStyler(aFileName);
}

void TViewerPane::ShowPicture(const QString& aFileName) {
  SelectPage(QStringLiteral("Image File"));
  QString reason;
  const QImage image = Media::ReadPicture(aFileName, &reason);
  // Throws before FPixmap is replaced, so the earlier picture is still held after a failure.
  if (image.isNull())
    throw Util::EInOutError(QStringLiteral("Não foi possível ler a imagem ") + aFileName + QStringLiteral(": ") +
                            reason);
  // The full-size picture is kept so that each fit scales from it; scaling an already reduced copy
  // would lose detail with every resize.
  FPixmap = QPixmap::fromImage(image);
  FitPicture();
}

void TViewerPane::FitPicture() {
  if (FPixmap.isNull())
    return;
  // The room is limited to the picture's own size, so a small picture is never enlarged. A
  // 4000x3000 picture in an 800x800 label becomes 800x600, a 200x100 one stays as it is.
  const QSize room = FPicture->size().boundedTo(FPixmap.size());
  FPicture->setPixmap(FPixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TViewerPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitPicture();
}

void TViewerPane::ShowFacts(const QStringList& aLines, const QIcon& aIcon) {
  SelectPage(QStringLiteral("Other Files"));
  FFileInfo->setPlainText(aLines.join(QLatin1Char('\n')));
  FOtherIcon->setPixmap(aIcon.pixmap(48, 48));
}

QStringList TViewerPane::FileInfoLines(const QString& aFileName) {
  Util::TFileInfo info;
  Util::GetFileInfo(aFileName, info);
  QStringList lines;
  // Files other than .EXE give four unlabelled entries; only an .EXE goes on to its version
  // record.
  if (ExtensionOf(aFileName) != QLatin1String(".EXE")) {
    lines << info.DisplayName << info.TypeName << info.SizeDescription << Util::FileDatesText(aFileName);
    return lines;
  }
  Util::TVersionRecord record;
  Util::ReadVersionInfo(aFileName, record);
  // Pairs of the label shown and the key looked up, in display order. The labels contain accents
  // and are decoded as UTF-8, the keys are plain ASCII.
  static const char* const labels[][2] = {{"Nome do fabricante: ", "CompanyName"},
                                          {"Nome do Produto: ", "ProductName"},
                                          {"Nome Interno: ", "InternalName"},
                                          {"Nome Original do arquivo: ", "OriginalFileName"},
                                          {"Versão do arquivo: ", "FileVersion"},
                                          {"Versão do produto: ", "ProductVersion"},
                                          {"Legal CopyRight: ", "LegalCopyright"},
                                          {"Legal TradeMark: ", "LegalTradeMarks"},
                                          {"Descrição do arquivo: ", "FileDescription"},
                                          {"Comentários: ", "Comments"}};
  for (const auto& label : labels) {
    const QString value = Util::VersionValue(QString::fromLatin1(label[1]), record);
    // An entry whose value is the text "None" is left out together with its label.
    if (value != QLatin1String("None"))
      lines << QString::fromUtf8(label[0]) + value;
  }
  lines << QStringLiteral("Name: ") + info.DisplayName << QStringLiteral("Tipo: ") + info.TypeName
        << QStringLiteral("Tamanho: ") + info.SizeDescription << Util::FileDatesText(aFileName);
  // Put in front last, so it stands above the version entries and the general facts.
  lines.prepend(record.Names[0]);
  return lines;
}

void TViewerPane::ShowFileInfo(const QString& aFileName) {
  Util::TFileInfo info;
  // Only the icon is used from this record; FileInfoLines fetches its own for the text.
  Util::GetFileInfo(aFileName, info);
  ShowFacts(FileInfoLines(aFileName), info.Icon);
}

TfrmBarPlay* TViewerPane::BarPlay() const { return FBarPlay; }

void TViewerPane::ShowMedia(const QString& aFileName) {
  SelectPage(QStringLiteral("Media File"));
  // A player from an earlier call is reused: it gets its pause click before the new file name.
  if (FBarPlay) {
    FBarPlay->btnPauseClick();
    FBarPlay->p_FileName(aFileName);
    return;
  }
  // The media page is the parent and so owns the player. It is docked and laid out before it
  // receives a file and is shown.
  FBarPlay = new TfrmBarPlay(FMediaPage);
  FBarPlay->p_Docked(true);
  FBarPlay->p_DockSite(FMediaPage);
  Shell::DockFilling(FBarPlay, FMediaPage);
  FBarPlay->p_FileName(aFileName);
  FBarPlay->show();
}

void TViewerPane::SetTextStyler(const QString& aFileName) {
  const QString extension = ExtensionOf(aFileName);
  // Entries must be upper case with the leading dot, since contains compares them exactly with the
  // result of ExtensionOf.
  static const QStringList xml = {".XML",    ".INIX",       ".PESS",       ".MESS", ".ARQMESS", ".CONFIGCONEX",
                                  ".NOTES",  ".SQLSCRIPTS", ".GENERATORS", ".INX",  ".EMPST",   ".COBRA",
                                  ".RECADO", ".COISA",      ".CEP",        ".RUA"};
  // Stays null for an extension not handled below, which leaves the text without highlighting.
  QsciLexer* lexer = nullptr;
  if (extension == QLatin1String(".JS"))
    lexer = new QsciLexerJavaScript(this);
  else if (extension == QLatin1String(".CSS"))
    lexer = new QsciLexerCSS(this);
  else if (extension == QLatin1String(".HTM") || extension == QLatin1String(".HTML") ||
           extension == QLatin1String(".PHP"))
    lexer = new QsciLexerHTML(this);
  else if (extension == QLatin1String(".SQL"))
    lexer = new QsciLexerSQL(this);
  else if (extension == QLatin1String(".PAS") || extension == QLatin1String(".DPR") ||
           extension == QLatin1String(".INC"))
    lexer = new QsciLexerPascal(this);
  else if (extension == QLatin1String(".INI"))
    lexer = new QsciLexerProperties(this);
  else if (xml.contains(extension))
    lexer = new QsciLexerXML(this);
  // The editor refers to the old lexer until the new one, or null, is set, so the deletion has to
  // come after. Without it, old lexers would pile up as children of the pane.
  FText->setLexer(lexer);
  delete FLexer;
  FLexer = lexer;
}

QString TViewerPane::StylerLanguage() const { return FLexer ? QString::fromLatin1(FLexer->language()) : QString(); }
