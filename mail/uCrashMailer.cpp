/*
 * Adapts an SMTP settings form to the crash window's mailer interface: the constructor creates and
 * initialises one form, and the other methods forward to it. Configure lends that form to a
 * temporary modal dialog and takes it back afterwards, so the same form serves later calls to
 * FeedBack and LastError.
 */
#include "mail/uCrashMailer.h"

#include "mail/ufrmSMTPConfig.h"
#include "shell/uFrameTop.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

TSMTPCrashMailer::TSMTPCrashMailer(const QString& aPath) : FForm(std::make_unique<TfrmSMTPConfig>()) {
  FForm->Inicializar(aPath);
}

TSMTPCrashMailer::~TSMTPCrashMailer() = default;

bool TSMTPCrashMailer::SenderIsDefault() { return FForm->p_SenderIsDefault(); }

void TSMTPCrashMailer::Configure() {
  QDialog dialog;
  dialog.setWindowTitle(FForm->windowTitle());
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FForm.get());
  QObject::connect(FForm->frameTopBasic()->btnCloseForm(), &QPushButton::clicked, &dialog, &QDialog::reject);
  FForm->show();
  dialog.resize(FForm->size());
  dialog.exec();
  // The form belongs to this mailer, not to the window that showed it.
  layout->removeWidget(FForm.get());
  FForm->hide();
  // Adding the form to the layout made the dialog its parent. Without this reset the dialog would
  // delete the form on return, and FForm would later delete it again.
  FForm->setParent(nullptr);
}

QString TSMTPCrashMailer::SenderAddress() { return FForm->p_EMail(); }

bool TSMTPCrashMailer::FeedBack(const QString& aAssunto, const QStringList& aMessage, const QString& aFrom,
                                int aPrioridade, bool aConfirm) {
  return FForm->FeedBack(aAssunto, aMessage, aFrom, aPrioridade, aConfirm);
}

QString TSMTPCrashMailer::LastError() const { return FForm->p_LastError(); }

TCrashMailerFactory SMTPCrashMailerFactory() {
  return
      [](const QString& aPath) -> std::unique_ptr<ICrashMailer> { return std::make_unique<TSMTPCrashMailer>(aPath); };
}
