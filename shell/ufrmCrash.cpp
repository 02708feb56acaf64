/*
 * Builds the crash report while the window is being constructed and, on OK, can mail it before
 * closing. The constructor lays the controls out at fixed positions, writes two heading lines into
 * the read-only memo and adds the log beneath them. cxbtnOKClick appends the user's comment to the
 * same memo, so the memo's text becomes the whole message. The path and the mailer factory are
 * read only at that moment, so they have to be set before OK is pressed with feedback checked.
 */
#include "shell/ufrmCrash.h"

#include <QScrollBar>
#include <QTextCursor>

#include "storage/StorageText.h"
#include "util/Dialogs.h"
#include "util/Exceptions.h"
#include "util/Util.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// Falls back to Qt's application name when no title is set; the report's first line and the mail's
// subject both use it.
QString Title() { return Util::AppTitle.isEmpty() ? QCoreApplication::applicationName() : Util::AppTitle; }

QStringList LinesOf(const QPlainTextEdit* edit) {
  QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
  // Splitting an empty text gives one empty line, not none, so an empty edit is turned into an
  // empty list here.
  if (edit->toPlainText().isEmpty())
    lines.clear();
  return lines;
}

const char* const kPanelSheet =
    "QPlainTextEdit { background: rgba(255,255,255,215); border: 1px solid white; border-radius: 6px;"
    " color: #163a4b; font-family: monospace; font-size: 12px; }";

} // namespace

TformCrash::TformCrash(QWidget* parent) : TformSplashBase(parent) {
  setObjectName(QStringLiteral("formCrash"));
  setWindowTitle(QStringLiteral("Crash!"));
  setModal(true);

  SplashWelcome()->setGeometry(540, 48, 140, 86);
  SplashIcone()->setGeometry(40, 50, 80, 80);

  FMemo = new QPlainTextEdit(this);
  FMemo->setObjectName(QStringLiteral("splashMemo"));
  FMemo->setReadOnly(true);
  // Log lines stay unbroken and are read by scrolling sideways.
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->setGeometry(40, 142, 632, 150);
  FMemo->setStyleSheet(QString::fromLatin1(kPanelSheet));

  FLblComment = new QLabel(QStringLiteral("Comentário"), this);
  FLblComment->setObjectName(QStringLiteral("lblComment"));
  FLblComment->setGeometry(42, 296, 200, 20);
  FLblComment->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

  FComment = new QPlainTextEdit(this);
  FComment->setObjectName(QStringLiteral("Comment"));
  FComment->setGeometry(40, 318, 632, 76);
  FComment->setStyleSheet(QString::fromLatin1(kPanelSheet));

  FFeedback = new QCheckBox(QStringLiteral("Enviar feedback"), this);
  FFeedback->setObjectName(QStringLiteral("cxcheckboxFeedback"));
  FFeedback->setGeometry(42, 414, 200, 24);
  // The box is drawn here because the dark band under it would hide the style's own light indicator.
  FFeedback->setStyleSheet(QStringLiteral(
      "QCheckBox { color: white; font-weight: bold; spacing: 8px; }"
      "QCheckBox::indicator { width: 14px; height: 14px; border: 2px solid white; border-radius: 4px;"
      " background: rgba(255, 255, 255, 40); }"
      "QCheckBox::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.6, fx:0.5, fy:0.5,"
      " stop:0 white, stop:0.55 white, stop:0.6 rgba(255, 255, 255, 40)); }"));

  FOK = new QPushButton(QStringLiteral("OK"), this);
  FOK->setObjectName(QStringLiteral("cxbtnOK"));
  FOK->setGeometry(592, 410, 80, 28);
  FOK->setDefault(true);
  FOK->setStyleSheet(
      QStringLiteral("QPushButton { color: #0b4f63; background: white; border: 1px solid white; border-radius: 12px;"
                     " font-weight: bold; } QPushButton:hover { background: #e3f7fb; }"));
  connect(FOK, &QPushButton::clicked, this, &TformCrash::cxbtnOKClick);

  ShowButtons(true);
  ShowWelcome(true);
  ShowInfo(true);
  ShowIcon(true);
  AddInfo(QStringLiteral("Crash no projeto: ") + Title());
  AddInfo(QStringLiteral("Por favor! envie um feed back. Obrigado!"));
  // The text put in beforehand splits into three lines, the second being the marker "[Comentario]"
  // that cxbtnOKClick looks for. If the user leaves it untouched, it goes into the report as it
  // is.
  FComment->setPlainText(QStringLiteral("Você pode adicionar um comentário aqui. Por exemplo: O que você estava "
                                        "fazendo quando o aplicativo falhou.\n[Comentario]\n "));
  // A log that cannot be read must not keep the crash window from opening: whatever is raised here
  // is dropped, and the lines added so far remain.
  try {
    // The log goes under the two lines above, so the report still names the program.
    if (!Util::LogFileName.isEmpty() && QFileInfo::exists(Util::LogFileName)) {
      for (const QString& line : StorageText::ReadLines(Util::LogFileName))
        AddInfo(line);
    } else {
      AddInfo(QStringLiteral("Log inexistente."));
    }
  } catch (...) {
  }
  ScrollReportToTop();
}

// The report opens at its first line: the program's name and the request for feedback come before the log.
void TformCrash::ScrollReportToTop() {
  FMemo->moveCursor(QTextCursor::Start);
  FMemo->ensureCursorVisible();
  FMemo->verticalScrollBar()->setValue(FMemo->verticalScrollBar()->minimum());
  FMemo->horizontalScrollBar()->setValue(FMemo->horizontalScrollBar()->minimum());
}

// The constructor scrolls before the window has its final layout, so the position is set again
// each time the window is shown.
void TformCrash::showEvent(QShowEvent* event) {
  TformSplashBase::showEvent(event);
  ScrollReportToTop();
}

TformCrash::~TformCrash() = default;

// Each call starts a new line at the end of the memo. cxbtnOKClick relies on this to place the
// comment after the log.
void TformCrash::AddInfo(const QString& aInfo) { FMemo->appendPlainText(aInfo); }

void TformCrash::ShowButtons(bool aShow) { FOK->setVisible(aShow); }

void TformCrash::ShowInfo(bool aShow) { FMemo->setVisible(aShow); }

void TformCrash::cxbtnOKClick() {
  if (!FFeedback->isChecked()) {
    accept();
    return;
  }
  QStringList comment = LinesOf(FComment);
  bool marked = false;
  // The closing bracket is left out of the search, so a line such as "[Comentario: teste]" also
  // counts as marked; case matters.
  for (const QString& line : comment)
    marked = marked || line.contains(QStringLiteral("[Comentario"));
  // When the user has erased the marker it is put back in front: "Abri o arquivo" becomes the two
  // lines "[Comentario]" and "Abri o arquivo". An empty comment leaves the marker alone.
  if (!marked)
    comment.prepend(QStringLiteral("[Comentario]"));
  for (const QString& line : comment)
    AddInfo(line);

  try {
    if (!FMailer) {
      // Calling an empty std::function would raise std::bad_function_call; this test gives the
      // user a readable reason instead.
      if (!FMailerFactory)
        throw Util::ENotSupported(QStringLiteral("Envio de e-mail não disponível."));
      FMailer = FMailerFactory(FPath);
      if (!FMailer)
        throw Util::ENotSupported(QStringLiteral("Envio de e-mail não disponível."));
      if (FMailer->SenderIsDefault()) {
        // Declining gives up the sending altogether: the mailer is freed and the window closes
        // without a message.
        if (!Util::Dialogs().Question(QStringLiteral("Suas informações não foram configuradas.\nConfigurar agora?"),
                                      QString(), true)) {
          FMailer.reset();
          accept();
          return;
        }
        FMailer->Configure();
      }
    }
    // The SMTP form reports a refused or failed sending by its result; it is a failure like a raised one.
    if (!FMailer->FeedBack(QStringLiteral("Crash no projeto") + Title(), LinesOf(FMemo), FMailer->SenderAddress(), 0,
                           true)) {
      // The reason has to be fetched while the mailer still exists. A mailer that does not
      // override LastError returns an empty text, and the general sentence is shown instead.
      const QString reason = FMailer->LastError();
      Util::Dialogs().Error(QStringLiteral("Erro ao enviar feedback. ") +
                            (reason.isEmpty() ? QStringLiteral("O feedback não foi enviado.") : reason));
    }
  } catch (const Util::EQuorvelError& e) {
    Util::Dialogs().Error(QStringLiteral("Erro ao enviar feedback. ") + e.Message());
  } catch (const std::exception& e) {
    Util::Dialogs().Error(QStringLiteral("Erro ao enviar feedback. ") + QString::fromUtf8(e.what()));
  }
  // Reached after a failed sending too, so an error message is followed by the window closing, not
  // by another try.
  FMailer.reset();
  accept();
}
