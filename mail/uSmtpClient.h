#pragma once
// The outgoing mail of the program: a mail message (sender, recipients, priority, character set, subject, body
// lines, read receipt, attachments) and an SMTP client that sends it over libcurl, letting pending user-interface
// events run while the transfer goes on.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Mail {

enum class TMailPriority { mpHigh, mpNormal, mpLow };

// One message. Addresses are texts as the user writes them: "Name <user@host>" or "user@host".
struct TMailMessage {
  QString From;
  QStringList Recipients;
  QStringList CCList;
  QStringList BccList;
  TMailPriority Priority = TMailPriority::mpNormal;
  QString CharSet = QStringLiteral("ISO-8859-1");
  QString Subject;
  QStringList Body;
  QString ReceiptRecipientText; // "Disposition-Notification-To"; empty asks for no read receipt
  QStringList Attachments;      // full paths of files

  // Everything back to an empty message of normal priority.
  void Clear();
};

// Server and account of the outgoing mail.
struct TSmtpSettings {
  QString Host;
  int Port = 26;
  bool UseAuthentication = false; // the account is sent only when this is on and the server offers AUTH
  QString UserName;
  QString Password;
  int ConnectTimeoutSeconds = 20;
  int TransferTimeoutSeconds = 300;
};

// Sends messages; STARTTLS is used whenever the server offers it, and is required before an account is sent. The
// server's certificate is always verified, against the system's store plus the installation's "TlsCaFile".
// Failures raise Util::EInOutError with a text naming the cause (never the password); a certificate that is not
// accepted says so.
class TSmtpClient {
public:
  void Send(const TSmtpSettings& settings, const TMailMessage& message);
  // True while a message is being sent anywhere in the program (a second send meanwhile is refused).
  static bool Busy();
};

// ---- Helpers of the message text, public for the tests ----

// Splits a text of comma-separated addresses; commas inside quotes or angle brackets do not split. Empty
// entries are dropped.
QStringList SplitAddresses(const QString& text);
// The bare address of "Name <user@host>" or "user@host"; empty when there is none.
QString AddressOf(const QString& mailbox);
// A header value in the given character set: plain when it is printable ASCII, else RFC 2047 encoded words.
QByteArray EncodeHeaderText(const QString& text, const QString& charSet);
// A mailbox for a header: the display name encoded when needed, then the address in angle brackets.
QByteArray EncodeMailbox(const QString& mailbox, const QString& charSet);
// The header lines of a message ("From: ...", "To: ...", ...), without the MIME parts.
QList<QByteArray> MessageHeaders(const TMailMessage& message);

} // namespace Mail
