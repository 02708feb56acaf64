#pragma once
// The crash window's way to mail its report: an ICrashMailer over a TfrmSMTPConfig of its own, created and
// initialised with the data folder, and freed with the mailer.

#include "shell/ufrmCrash.h"

#include <memory>

class TfrmSMTPConfig;

class TSMTPCrashMailer final : public ICrashMailer {
public:
  // Creates the SMTP form and initialises it with aPath.
  explicit TSMTPCrashMailer(const QString& aPath);
  ~TSMTPCrashMailer() override;

  bool SenderIsDefault() override;
  // Shows the SMTP form in a modal window until the user closes it.
  void Configure() override;
  QString SenderAddress() override;
  bool FeedBack(const QString& aAssunto, const QStringList& aMessage, const QString& aFrom, int aPrioridade,
                bool aConfirm) override;
  QString LastError() const override;

  TfrmSMTPConfig* Form() const { return FForm.get(); }

private:
  std::unique_ptr<TfrmSMTPConfig> FForm;
};

// The factory the main window hands to the crash window.
TCrashMailerFactory SMTPCrashMailerFactory();
