#pragma once
// The crash window, shown at start-up when the previous run did not close in order: it shows the log and can
// mail it, with the user's comment, through the program's SMTP form. The SMTP form is not known here; the main
// window hands a factory of ICrashMailer, a small view of that form.

#include "shell/uSplashBase.h"

#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// What the crash window needs of the SMTP form. Destroying the mailer frees the SMTP form.
class ICrashMailer {
public:
  virtual ~ICrashMailer() = default;
  // The sender address is still the built-in default: the user has not entered an own address.
  virtual bool SenderIsDefault() = 0;
  // Shows the SMTP form modally so the user can enter the settings.
  virtual void Configure() = 0;
  // The sender address of the SMTP form.
  virtual QString SenderAddress() = 0;
  // Sends a feedback report; false when it was not sent (LastError tells why). May raise.
  virtual bool FeedBack(const QString& aAssunto, const QStringList& aMessage, const QString& aFrom, int aPrioridade,
                        bool aConfirm) = 0;
  virtual QString LastError() const { return QString(); }
};

// Creates the SMTP form and initialises it with the folder given.
using TCrashMailerFactory = std::function<std::unique_ptr<ICrashMailer>(const QString& aPath)>;

class TformCrash : public TformSplashBase {
  Q_OBJECT
public:
  explicit TformCrash(QWidget* parent = nullptr);
  ~TformCrash() override;

  QString p_Path() const { return FPath; }
  void p_Path(const QString& aPath) { FPath = aPath; }
  void p_MailerFactory(TCrashMailerFactory aFactory) { FMailerFactory = std::move(aFactory); }

  void AddInfo(const QString& aInfo);
  void ShowButtons(bool aShow);
  void ShowInfo(bool aShow);

  // "OK": closes, after mailing the report when "Enviar feedback" is checked.
  void cxbtnOKClick();

  QPlainTextEdit* splashMemo() const { return FMemo; }
  QPlainTextEdit* Comment() const { return FComment; }
  QLabel* lblComment() const { return FLblComment; }
  QCheckBox* cxcheckboxFeedback() const { return FFeedback; }
  QPushButton* cxbtnOK() const { return FOK; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ScrollReportToTop();

  QString FPath;
  TCrashMailerFactory FMailerFactory;
  std::unique_ptr<ICrashMailer> FMailer;
  QPlainTextEdit* FMemo = nullptr;
  QPlainTextEdit* FComment = nullptr;
  QLabel* FLblComment = nullptr;
  QCheckBox* FFeedback = nullptr;
  QPushButton* FOK = nullptr;
};
