/*
 * Shows a file in one of several pages stacked in a tab widget whose tab bar is hidden: text,
 * picture, media, facts about the file, or a plain notice. Each Show method first selects its page
 * by caption and then fills it, so the captions given in the constructor are the keys the rest of
 * the code depends on. Text goes through a size-limited read, a guess between two encodings and a
 * lexer chosen by extension; rich text is converted by the external program unrtf. Pictures are
 * kept at full size and scaled again at each resize. Failures to read text or pictures are thrown
 * as Util::EInOutError, with the page already switched.
 */
#include "media/uViewerPane.h"

#include "media/uPictureRead.h"
#include "media/ufrmBarPlay.h"
#include "shell/ufrmBasic.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercmake.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerdiff.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexerlua.h>
#include <Qsci/qscilexermarkdown.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexerruby.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertex.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qscilexeryaml.h>
#include <Qsci/qsciscintilla.h>

namespace {

// Upper bound, 8 MiB, on what is loaded into the text view; a longer file is shown up to this
// point.
constexpr qint64 kTextLimit = 8 * 1024 * 1024;
// Applied once to the start and once to the run, so a conversion can hold the calling thread for
// about 10 seconds, plus up to one more after a kill.
constexpr int kUnrtfMs = 5000;

// Gives the last dot and what follows, in upper case: "notes.tar.gz" gives ".GZ", ".bashrc" gives
// ".BASHRC", a name without a dot gives an empty string. The folder part is removed first, so a
// dot in a folder's name does not count. Comparisons elsewhere must therefore use upper-case
// literals with the dot.
QString ExtensionOf(const QString& aFileName) {
  const QString name = QFileInfo(aFileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// Drops the bytes of a character cut at the end of a limited read, so a valid UTF-8 file stays valid.
QByteArray WithoutCutCharacter(const QByteArray& aBytes) {
  qsizetype end = aBytes.size();
  // Three steps back are enough: a cut UTF-8 character leaves at most three of its four bytes.
  for (int back = 1; back <= 3 && end - back >= 0; ++back) {
    const uchar c = uchar(aBytes.at(end - back));
    if ((c & 0xC0) == 0x80)
      continue; // continuation byte: look further back for the lead byte
    // The lead byte tells how long the character should be. If the data ends in E2 82, the lead is
    // found at back = 2 with length 3, so both bytes go; with E2 82 AC it is found at back = 3,
    // the character is complete and nothing is dropped.
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? aBytes.left(end - back) : aBytes;
  }
  // Reached for empty input, or when the last three bytes are all continuation bytes: either a
  // complete four-byte character or not UTF-8, and in both cases nothing is to be cut.
  return aBytes;
}

// Takes the bytes as UTF-8 if they are valid throughout, otherwise reads all of them as
// Windows-1252. Without the trimming, a character split by the read limit would count as an error
// and turn a whole UTF-8 file into wrong letters.
QString DecodeText(const QByteArray& aBytes, bool aCut) {
  const QByteArray bytes = aCut ? WithoutCutCharacter(aBytes) : aBytes;
  // Stateless makes an incomplete character at the end an error at once, instead of being held
  // back for a further call that never comes.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  // Uses the untrimmed bytes, because in a one-byte encoding the trimmed ones are characters of
  // their own.
  return Util::DecodeWindows1252(aBytes);
}

// Reads at most kTextLimit bytes and sets *aCut when more remain; a file of exactly that size is
// not cut. On failure it throws and leaves *aCut alone.
QByteArray ReadLimited(const QString& aFileName, bool* aCut) {
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Util::EInOutError(QStringLiteral("Não foi possível ler o arquivo ") + aFileName + QStringLiteral(": ") +
                            file.errorString());
  const QByteArray bytes = file.read(kTextLimit);
  // A failed read can return an empty array just as an empty file does, so the error state has to
  // be asked for separately.
  if (file.error() != QFileDevice::NoError)
    throw Util::EInOutError(QStringLiteral("Não foi possível ler o arquivo ") + aFileName);
  *aCut = !file.atEnd();
  return bytes;
}

// Converts a rich-text file with unrtf into HTML; empty when it cannot. unrtf runs in a folder of its own,
// since it writes the file's pictures into its working folder.
QString RtfToHtml(const QString& aFileName) {
  // Declared before the process, so it is destroyed after it: the folder is removed once unrtf is
  // gone.
  QTemporaryDir work;
  if (!work.isValid())
    return QString();
  QProcess unrtf;
  unrtf.setWorkingDirectory(work.path());
  // The name is passed as an argument of its own, without a shell, so spaces and quotes need no
  // escaping. It should be an absolute path, as a relative one would be looked up from the
  // temporary folder.
  unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), aFileName});
  if (!unrtf.waitForStarted(kUnrtfMs))
    return QString();
  if (!unrtf.waitForFinished(kUnrtfMs)) {
    unrtf.kill();
    // Gives the killed process a moment to end before the QProcess and its folder are destroyed.
    unrtf.waitForFinished(1000);
    return QString();
  }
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
  FPages->tabBar()->hide();
  // The pages are chosen by the program, never by the user: Tab goes past the hidden tab bar to the page's own
  // controls (a hidden tab bar taking the focus would keep Tab where it was).
  FPages->tabBar()->setFocusPolicy(Qt::NoFocus);
  FPages->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(FPages);

  // The text page holds two views in one layout, the code editor and the rich-text browser;
  // ShowTextFile keeps one of them hidden.
  auto* textPage = new QWidget();
  auto* textLayout = new QVBoxLayout(textPage);
  textLayout->setContentsMargins(0, 0, 0, 0);
  FText = new QsciScintilla(textPage);
  FText->setObjectName(QStringLiteral("advmemoTXT"));
  FText->setAccessibleName(QStringLiteral("Visualizador"));
  FText->setReadOnly(true);
  FText->setUtf8(true);
  FText->setMarginLineNumbers(0, true);
  // The margin is as wide as this string, room for line numbers of six digits.
  FText->setMarginWidth(0, QStringLiteral("000000"));
  FRich = new QTextBrowser(textPage);
  FRich->setObjectName(QStringLiteral("cxRichTxtView"));
  FRich->setAccessibleName(QStringLiteral("Visualizador"));
  // A click on a link inside a shown document must not replace that document in the browser.
  FRich->setOpenLinks(false);
  FRich->hide();
  textLayout->addWidget(FText);
  textLayout->addWidget(FRich);
  FPages->addTab(textPage, QStringLiteral("Text File"));

  FPicture = CentredLabel(QString(), nullptr);
  FPicture->setObjectName(QStringLiteral("imgView"));
  FPicture->setMinimumSize(1, 1);
  // With its normal policy the label would ask for the size of its pixmap, and the pane could not
  // be made smaller than the picture last fitted. Ignoring the hint lets the pane set the size and
  // FitPicture follow it.
  FPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  FPages->addTab(FPicture, QStringLiteral("Image File"));

  // Stays empty until the first ShowMedia puts the player bar in it.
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
  SelectPage(QStringLiteral("No select"));
}

TViewerPane::~TViewerPane() = default;

// The caption must match an addTab text in the constructor exactly; changing one means changing
// the other.
void TViewerPane::SelectPage(const QString& aCaption) { Util::SelectPageByCaption(FPages, aCaption); }

QString TViewerPane::CurrentPage() const { return FPages->tabText(FPages->currentIndex()); }

void TViewerPane::ShowTextFile(const QString& aFileName) {
  SelectPage(QStringLiteral("Text File"));
  bool cut = false;
  // Read for rich text too: an unreadable file throws here before unrtf is started, and the bytes
  // serve as the fallback when the conversion gives nothing.
  const QByteArray bytes = ReadLimited(aFileName, &cut);
  if (ExtensionOf(aFileName) == QLatin1String(".RTF")) {
    FText->hide();
    FRich->show();
    const QString html = RtfToHtml(aFileName);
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
  if (image.isNull())
    throw Util::EInOutError(QStringLiteral("Não foi possível ler a imagem ") + aFileName + QStringLiteral(": ") +
                            reason);
  // The full-size picture is kept as the source for later scaling, so repeated resizing does not
  // add up losses.
  FPixmap = QPixmap::fromImage(image);
  FitPicture();
}

void TViewerPane::FitPicture() {
  if (FPixmap.isNull())
    return;
  // Bounding by the picture's own size means it is shrunk but never enlarged. A 4000x3000 picture
  // in an 800x500 label is drawn at 666x500; a 200x100 one stays as it is.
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

// Files other than .EXE get name, type, size and dates without labels. An .EXE gets its version
// fields first, then the same facts, mostly labelled.
QStringList TViewerPane::FileInfoLines(const QString& aFileName) {
  Util::TFileInfo info;
  Util::GetFileInfo(aFileName, info);
  QStringList lines;
  if (ExtensionOf(aFileName) != QLatin1String(".EXE")) {
    lines << info.DisplayName << info.TypeName << info.SizeDescription << Util::FileDatesText(aFileName);
    return lines;
  }
  Util::TVersionRecord record;
  Util::ReadVersionInfo(aFileName, record);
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
    // "None" marks a field with no value, and its line is left out.
    if (value != QLatin1String("None"))
      lines << QString::fromUtf8(label[0]) + value;
  }
  lines << QStringLiteral("Name: ") + info.DisplayName << QStringLiteral("Tipo: ") + info.TypeName
        << QStringLiteral("Tamanho: ") + info.SizeDescription << Util::FileDatesText(aFileName);
  // Put in last but shown first, above the version fields.
  lines.prepend(record.Names[0]);
  return lines;
}

void TViewerPane::ShowFileInfo(const QString& aFileName) {
  Util::TFileInfo info;
  Util::GetFileInfo(aFileName, info);
  ShowFacts(FileInfoLines(aFileName), info.Icon);
}

TfrmBarPlay* TViewerPane::BarPlay() const { return FBarPlay; }

void TViewerPane::ShowMedia(const QString& aFileName) {
  SelectPage(QStringLiteral("Media File"));
  // The bar is made once and reused: later files pause it first and then hand over the new name.
  if (FBarPlay) {
    FBarPlay->btnPauseClick();
    FBarPlay->p_FileName(aFileName);
    return;
  }
  FBarPlay = new TfrmBarPlay(FMediaPage);
  FBarPlay->p_Docked(true);
  FBarPlay->p_DockSite(FMediaPage);
  Shell::DockFilling(FBarPlay, FMediaPage);
  FBarPlay->p_FileName(aFileName);
  FBarPlay->show();
}

void TViewerPane::SetTextStyler(const QString& aFileName) {
  // The table below is searched with this upper-case extension, so its entries need upper case and
  // the leading dot.
  const QString extension = ExtensionOf(aFileName);
  using TMake = QsciLexer* (*)(QObject*);
  // The extensions each language colours; the first list that holds the file's extension wins.
  static const QList<QPair<QStringList, TMake>> languages = {
      {{".JS"}, [](QObject* p) -> QsciLexer* { return new QsciLexerJavaScript(p); }},
      {{".CSS"}, [](QObject* p) -> QsciLexer* { return new QsciLexerCSS(p); }},
      {{".HTM", ".HTML", ".PHP"}, [](QObject* p) -> QsciLexer* { return new QsciLexerHTML(p); }},
      {{".SQL"}, [](QObject* p) -> QsciLexer* { return new QsciLexerSQL(p); }},
      {{".PAS", ".DPR", ".INC"}, [](QObject* p) -> QsciLexer* { return new QsciLexerPascal(p); }},
      {{".INI"}, [](QObject* p) -> QsciLexer* { return new QsciLexerProperties(p); }},
      {{".XML", ".INIX", ".PESS", ".MESS", ".ARQMESS", ".CONFIGCONEX", ".NOTES", ".SQLSCRIPTS", ".GENERATORS", ".INX",
        ".EMPST", ".COBRA", ".RECADO", ".COISA", ".CEP", ".RUA", ".SVG", ".XSL", ".XSD"},
       [](QObject* p) -> QsciLexer* { return new QsciLexerXML(p); }},
      {{".C", ".CC", ".CPP", ".CXX", ".H", ".HH", ".HPP", ".HXX", ".INL"},
       [](QObject* p) -> QsciLexer* { return new QsciLexerCPP(p); }},
      {{".CS"}, [](QObject* p) -> QsciLexer* { return new QsciLexerCSharp(p); }},
      {{".JAVA"}, [](QObject* p) -> QsciLexer* { return new QsciLexerJava(p); }},
      {{".PY", ".PYW"}, [](QObject* p) -> QsciLexer* { return new QsciLexerPython(p); }},
      {{".SH", ".BASH", ".ZSH"}, [](QObject* p) -> QsciLexer* { return new QsciLexerBash(p); }},
      {{".BAT", ".CMD"}, [](QObject* p) -> QsciLexer* { return new QsciLexerBatch(p); }},
      {{".PL", ".PM"}, [](QObject* p) -> QsciLexer* { return new QsciLexerPerl(p); }},
      {{".RB"}, [](QObject* p) -> QsciLexer* { return new QsciLexerRuby(p); }},
      {{".LUA"}, [](QObject* p) -> QsciLexer* { return new QsciLexerLua(p); }},
      {{".MD", ".MARKDOWN"}, [](QObject* p) -> QsciLexer* { return new QsciLexerMarkdown(p); }},
      {{".JSON"}, [](QObject* p) -> QsciLexer* { return new QsciLexerJSON(p); }},
      {{".YAML", ".YML"}, [](QObject* p) -> QsciLexer* { return new QsciLexerYAML(p); }},
      {{".CMAKE"}, [](QObject* p) -> QsciLexer* { return new QsciLexerCMake(p); }},
      {{".DIFF", ".PATCH"}, [](QObject* p) -> QsciLexer* { return new QsciLexerDiff(p); }},
      {{".TEX"}, [](QObject* p) -> QsciLexer* { return new QsciLexerTeX(p); }},
  };
  // Stays null for an extension not listed, which leaves the text without colouring.
  QsciLexer* lexer = nullptr;
  for (const auto& [extensions, make] : languages)
    if (extensions.contains(extension)) {
      lexer = make(this);
      break;
    }
  // The editor gets the new lexer, or none, before the old one is deleted, so it never points to a
  // deleted object. The editor does not own its lexer; the pane is its parent and removes the last
  // one.
  FText->setLexer(lexer);
  delete FLexer;
  FLexer = lexer;
}

// Judges whether a file can be shown as text, by the MIME database when it knows the kind and by
// the first 4096 bytes otherwise.
bool TViewerPane::IsTextKind(const QString& aFileName) {
  static const QMimeDatabase mimes;
  const QMimeType type = mimes.mimeTypeForFile(aFileName);
  // The default type, application/octet-stream, means "unknown" and falls through to the byte
  // test; a known type settles the answer here.
  if (type.isValid() && !type.isDefault())
    return type.inherits(QStringLiteral("text/plain")) || type.name().startsWith(QLatin1String("text/"));
  // A kind the system's database does not know (or no database at all): text when its first bytes are, as the
  // database itself would judge a file without a name it knows.
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray head = file.read(4096);
  if (head.isEmpty())
    return false;
  for (const char c : head) {
    const auto byte = uchar(c);
    // Control characters other than tab, line ends, form feed and escape mark binary data; a zero
    // byte is enough. Bytes from 0x80 up pass, so accented text in UTF-8 or Windows-1252 counts as
    // text.
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != 0x1B)
      return false;
  }
  return true;
}

// Empty when the last text file had no lexer or none has been shown yet.
QString TViewerPane::StylerLanguage() const { return FLexer ? QString::fromLatin1(FLexer->language()) : QString(); }
