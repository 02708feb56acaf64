/*
 * Turns a mail message into header lines and MIME parts and sends it over SMTP with libcurl. Send
 * checks its input first, then sets up one easy handle with the envelope, headers, body and
 * attachments, and Perform drives it while user-interface events keep running. Because those
 * events can start another send, the file-wide gSending flag is held for the length of the
 * transfer. The address and header helpers work on text alone and know nothing of the connection.
 * Failures leave Send as exceptions, and unique_ptr wrappers release the libcurl objects.
 */
#include "mail/uSmtpClient.h"

#include "mail/uTlsTrust.h"

#include "util/Exceptions.h"
#include "util/InstallSettings.h"
#include "util/LetEventsRun.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QStringEncoder>
#include <QUuid>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace Mail {

namespace {

// Header values come from text boxes and callers; a line break in them must not start a header or a command.
QString OneLine(const QString& text) {
  // Each control character becomes one space, so "A\r\nBcc: x" turns into "A  Bcc: x" and stays a
  // single header line.
  QString line = text;
  for (QChar& c : line)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      c = QLatin1Char(' ');
  return line.trimmed();
}

bool IsPlainAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e)
      return false;
  return true;
}

QByteArray InCharSet(const QString& text, const QString& charSet) {
  if (charSet.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0)
    return text.toLatin1();
  QStringEncoder encoder(charSet.toLatin1().constData());
  if (!encoder.isValid())
    return text.toUtf8();
  return encoder.encode(text);
}

// The sign is taken apart from the digits so that division works on a positive number: an offset
// of -210 minutes gives "-", 210 / 60 = 03 and 210 % 60 = 30, hence "-0330". The C locale keeps
// day and month names in English, as mail dates require, whatever the user's language.
QByteArray DateHeader() {
  const QDateTime now = QDateTime::currentDateTime();
  const int offsetMinutes = now.offsetFromUtc() / 60;
  const QString zone = QStringLiteral("%1%2%3")
                           .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                           .arg(qAbs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
                           .arg(qAbs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'));
  return (QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

QByteArray MailboxList(const QStringList& mailboxes, const QString& charSet) {
  QByteArray list;
  for (const QString& mailbox : mailboxes) {
    if (!list.isEmpty())
      list += ", ";
    list += EncodeMailbox(mailbox, charSet);
  }
  return list;
}

// One transfer at a time in the whole program: a send started while another one lets events run is refused.
bool gSending = false;

QByteArray UrlHost(const QString& host) {
  // A literal IPv6 address goes in brackets in a URL.
  return host.contains(QLatin1Char(':')) ? "[" + host.toLatin1() + "]" : host.toUtf8();
}

void InitCurlOnce() {
  static std::once_flag once;
  // libcurl's global setup has to precede the first easy handle; call_once lets later sends pass
  // straight through.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// These deleters let unique_ptr free libcurl's objects on every way out of a scope, including the
// exceptions that Send throws halfway through its setup.
struct TEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct TMultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct TMimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct TSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using TSlist = std::unique_ptr<curl_slist, TSlistDeleter>;

// Adds a copy of the line, so the caller may pass a temporary. On failure libcurl returns null and
// leaves the old list intact, still owned by list.
void Append(TSlist& list, const QByteArray& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.constData());
  if (!grown)
    throw Util::EOutOfMemory(QStringLiteral("Memória insuficiente para montar a mensagem."));
  // For a list that already has entries the returned head is the same pointer. Calling reset
  // without release first would free the very list being kept.
  list.release();
  list.reset(grown);
}

// Prefers the text in the error buffer, which describes the particular failure, and falls back to
// libcurl's general text for the code. Callers without a buffer pass null.
void Check(CURLcode code, const char* errorBuffer) {
  if (code == CURLE_OK)
    return;
  const QString text =
      errorBuffer && *errorBuffer ? QString::fromLocal8Bit(errorBuffer) : QString::fromLatin1(curl_easy_strerror(code));
  if (code == CURLE_PEER_FAILED_VERIFICATION)
    throw Util::EInOutError(QStringLiteral("O certificado do servidor não foi aceito (") + text + QStringLiteral(")."));
  if (code == CURLE_SSL_CACERT_BADFILE)
    throw Util::EInOutError(QStringLiteral("Os certificados confiáveis não puderam ser carregados (") + text +
                            QStringLiteral(")."));
  throw Util::EInOutError(text);
}

// Runs the transfer through the multi interface so that pending user-interface events keep running.
CURLcode Perform(CURL* easy) {
  std::unique_ptr<CURLM, TMultiDeleter> multi(curl_multi_init());
  if (!multi)
    return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
    return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  // Starts at 1 so that the loop is entered; curl_multi_perform then overwrites it with the number
  // of unfinished transfers.
  int running = 1;
  while (running) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_SEND_ERROR;
      break;
    }
    if (running) {
      // Waits for socket activity for at most 20 ms, which limits how long the user interface goes
      // unserved without spinning the processor.
      curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
      Util::LetEventsRun();
    }
  }
  int queued = 0;
  // curl_multi_perform reports only trouble with the multi handle. The outcome of the transfer
  // itself, such as a refused login, arrives in this message queue.
  while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy)
      result = msg->data.result;
  // The easy handle belongs to Send, so it is detached before the multi handle is cleaned up at
  // the end of this function.
  curl_multi_remove_handle(multi.get(), easy);
  return result;
}

} // namespace

// Assigning a fresh message also restores the default character set, and a field added later is
// reset without a change here.
void TMailMessage::Clear() { *this = TMailMessage(); }

bool TSmtpClient::Busy() { return gSending; }

// Walks the text once, tracking quotes and angle brackets. For example, "Sales, East" <user@host>,
// user2@host gives two entries, because the first comma is inside quotes. A quote that is never
// closed keeps the rest of the text in one entry.
QStringList SplitAddresses(const QString& text) {
  QStringList list;
  QString current;
  bool quoted = false;
  int angle = 0;
  for (QChar c : text) {
    // The angle > 0 test ignores a stray ">". Otherwise the depth would fall to -1 and later
    // commas would no longer split.
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    else if (!quoted && c == QLatin1Char('<'))
      ++angle;
    else if (!quoted && c == QLatin1Char('>') && angle > 0)
      --angle;
    if (c == QLatin1Char(',') && !quoted && angle == 0) {
      if (!current.trimmed().isEmpty())
        list << current.trimmed();
      current.clear();
      continue;
    }
    current += c;
  }
  // The last entry has no comma after it, so it is added here.
  if (!current.trimmed().isEmpty())
    list << current.trimmed();
  return list;
}

QString AddressOf(const QString& mailbox) {
  const QString text = OneLine(mailbox);
  // Searching from the end skips a "<" that is part of the display name.
  const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
  if (open >= 0) {
    const qsizetype close = text.indexOf(QLatin1Char('>'), open);
    // A missing ">" is tolerated: the length -1 takes everything to the end, so "Name <user@host"
    // still gives "user@host".
    return text.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
  }
  return text;
}

QByteArray EncodeHeaderText(const QString& text, const QString& charSet) {
  const QString line = OneLine(text);
  if (IsPlainAscii(line))
    return line.toLatin1();
  // Quoted-printable encoded words, each at most 75 characters long.
  const QByteArray prefix = "=?" + charSet.toLatin1() + "?Q?";
  // The 2 is for the closing "?=". With ISO-8859-1 the prefix has 15 characters, which leaves 75 -
  // 15 - 2 = 58 for the encoded text.
  const int room = 75 - int(prefix.size()) - 2;
  QByteArray result, word;
  const QByteArray bytes = InCharSet(line, charSet);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    QByteArray piece;
    // A space travels as "_", so a real underscore has to be escaped, as do "=" and "?", which
    // have a meaning of their own here. "Olá mundo" in ISO-8859-1 becomes "Ol=E1_mundo".
    if (b == ' ')
      piece = "_";
    else if (b > 0x20 && b < 0x7f && b != '=' && b != '?' && b != '_')
      piece = QByteArray(1, ch);
    else
      piece = "=" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
    // Tested before the piece is added, so an escape such as "=E1" is never cut between two words.
    // Decoders drop the space that separates adjacent encoded words, so it adds nothing to the
    // text.
    if (word.size() + piece.size() > room) {
      result += (result.isEmpty() ? "" : " ") + prefix + word + "?=";
      word.clear();
    }
    word += piece;
  }
  if (!word.isEmpty())
    result += (result.isEmpty() ? "" : " ") + prefix + word + "?=";
  return result;
}

QByteArray EncodeMailbox(const QString& mailbox, const QString& charSet) {
  const QString text = OneLine(mailbox);
  const QString address = AddressOf(text);
  const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
  // A "<" at position 0 means there is no display name, and the result is then the bare address
  // without brackets.
  QString name = open > 0 ? text.left(open).trimmed() : QString();
  // Outer quotes are removed so that the name can be judged by its content; they return below only
  // if a special character needs them.
  if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    name = name.mid(1, name.size() - 2);
  if (name.isEmpty())
    return address.toLatin1();
  QByteArray encodedName;
  if (!IsPlainAscii(name)) {
    encodedName = EncodeHeaderText(name, charSet);
  } else {
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool needsQuotes = false;
    for (QChar c : name)
      needsQuotes = needsQuotes || specials.contains(c);
    if (needsQuotes) {
      QString escaped = name;
      // Backslashes are doubled first. In the other order, the backslashes put before quotation
      // marks would be doubled as well.
      escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
      encodedName = "\"" + escaped.toLatin1() + "\"";
    } else {
      encodedName = name.toLatin1();
    }
  }
  return encodedName + " <" + address.toLatin1() + ">";
}

// BccList gets no header, since that would show the hidden recipients to everyone; Send gives them
// to the server in the envelope only.
QList<QByteArray> MessageHeaders(const TMailMessage& message) {
  QList<QByteArray> headers;
  headers << "Date: " + DateHeader();
  headers << "From: " + EncodeMailbox(message.From, message.CharSet);
  if (!message.Recipients.isEmpty())
    headers << "To: " + MailboxList(message.Recipients, message.CharSet);
  if (!message.CCList.isEmpty())
    headers << "Cc: " + MailboxList(message.CCList, message.CharSet);
  headers << "Subject: " + EncodeHeaderText(message.Subject, message.CharSet);
  // Takes what follows the first "@" of the sender; without one the result is empty and the fixed
  // domain below is used.
  const QString domain = AddressOf(message.From).section(QLatin1Char('@'), 1);
  headers << "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
                 (domain.isEmpty() ? QByteArray("quorvel.local") : domain.toLatin1()) + ">";
  // Priority has no single agreed header, so three common ones are written with matching values.
  switch (message.Priority) {
  case TMailPriority::mpHigh:
    headers << "X-Priority: 1 (Highest)"
            << "X-MSMail-Priority: High"
            << "Importance: high";
    break;
  case TMailPriority::mpNormal:
    headers << "X-Priority: 3 (Normal)"
            << "X-MSMail-Priority: Normal"
            << "Importance: normal";
    break;
  case TMailPriority::mpLow:
    headers << "X-Priority: 5 (Lowest)"
            << "X-MSMail-Priority: Low"
            << "Importance: low";
    break;
  }
  if (!message.ReceiptRecipientText.trimmed().isEmpty())
    headers << "Disposition-Notification-To: " + EncodeMailbox(message.ReceiptRecipientText, message.CharSet);
  return headers;
}

void TSmtpClient::Send(const TSmtpSettings& settings, const TMailMessage& message) {
  // Catches a send started by an event handler while Perform is running. The flag is a plain bool,
  // so it guards against re-entry on one thread, not against several threads.
  if (gSending)
    throw Util::EInvalidOperation(QStringLiteral("Já existe um envio em andamento."));
  const QString host = OneLine(settings.Host);
  // A "/" would end the host part of the URL built below and turn the rest into a path.
  if (host.isEmpty() || host.contains(QLatin1Char('/')))
    throw Util::EArgumentException(QStringLiteral("Servidor SMTP inválido: ") + host);
  if (settings.Port <= 0 || settings.Port > 65535)
    throw Util::EArgumentOutOfRange(QStringLiteral("Porta SMTP inválida: ") + QString::number(settings.Port));
  const QString sender = AddressOf(message.From);
  if (sender.isEmpty())
    throw Util::EArgumentException(QStringLiteral("Remetente não informado."));
  // Checked before any connection is opened, so a missing file fails at once instead of during the
  // transfer.
  for (const QString& file : message.Attachments)
    if (!QFileInfo(file).isFile())
      throw Util::EFileNotFound(QStringLiteral("Anexo não encontrado: ") + file);

  InitCurlOnce();
  std::unique_ptr<CURL, TEasyDeleter> easy(curl_easy_init());
  if (!easy)
    throw Util::EInOutError(QStringLiteral("Não foi possível iniciar o cliente SMTP."));
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  const QByteArray url = "smtp://" + UrlHost(host) + ":" + QByteArray::number(settings.Port);
  curl_easy_setopt(e, CURLOPT_URL, url.constData());
  // STARTTLS whenever the server offers it, and always before an account is sent: credentials never travel in
  // the clear. The server's certificate is verified against the trusted certificates.
  curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(settings.UseAuthentication ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  TTlsTrust trust;
  trust.Apply(e);
  // The first limit covers the connection phase only, while the second covers the whole operation,
  // connecting included, so large attachments count against it.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.ConnectTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(settings.TransferTimeoutSeconds));
  const QByteArray user = settings.UserName.toUtf8();
  const QByteArray password = settings.Password.toUtf8();
  if (settings.UseAuthentication) {
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
  }
  const QByteArray mailFrom = "<" + sender.toUtf8() + ">";
  curl_easy_setopt(e, CURLOPT_MAIL_FROM, mailFrom.constData());

  // libcurl keeps a pointer to this list, not a copy, so it has to live until Perform returns; the
  // same holds for headers.
  TSlist recipients;
  int recipientCount = 0;
  for (const QStringList* list : {&message.Recipients, &message.CCList, &message.BccList})
    for (const QString& mailbox : *list) {
      const QString address = AddressOf(mailbox);
      // Blank entries are skipped and not counted, so lists made up only of blanks are still
      // refused below. An address found in two lists is passed twice.
      if (address.isEmpty())
        continue;
      Append(recipients, "<" + address.toUtf8() + ">");
      ++recipientCount;
    }
  if (recipientCount == 0)
    throw Util::EArgumentException(QStringLiteral("Nenhum destinatário informado."));
  curl_easy_setopt(e, CURLOPT_MAIL_RCPT, recipients.get());

  TSlist headers;
  for (const QByteArray& header : MessageHeaders(message))
    Append(headers, header);
  // Despite the option's name, libcurl also puts these lines at the head of a MIME message sent
  // over SMTP.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, TMimeDeleter> mime(curl_mime_init(e));
  curl_mimepart* text = curl_mime_addpart(mime.get());
  // Lines end in CRLF, as mail requires: "a" and "b" give "a\r\nb\r\n", and an empty body still
  // gives one line break.
  const QByteArray body =
      InCharSet(message.Body.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), message.CharSet);
  const QByteArray textType = "text/plain; charset=" + message.CharSet.toLatin1();
  // libcurl copies the bytes, and the explicit size keeps a zero byte from cutting the text short.
  Check(curl_mime_data(text, body.constData(), size_t(body.size())), nullptr);
  Check(curl_mime_type(text, textType.constData()), nullptr);
  Check(curl_mime_encoder(text, "quoted-printable"), nullptr);
  QMimeDatabase types;
  for (const QString& file : message.Attachments) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    const QByteArray path = QFile::encodeName(file);
    const QMimeType mimeType = types.mimeTypeForFile(file);
    const QByteArray type = mimeType.isValid() && !mimeType.name().isEmpty() ? mimeType.name().toLatin1()
                                                                             : QByteArray("application/octet-stream");
    // Names beyond ASCII travel as encoded words, which mail readers decode in attachment names too.
    const QByteArray name = EncodeHeaderText(QFileInfo(file).fileName(), message.CharSet);
    // Stores the path, not the content, so the file has to stay in place until the transfer has
    // read it. This call also sets the part's name from the path, which is why curl_mime_filename
    // comes after it.
    Check(curl_mime_filedata(part, path.constData()), nullptr);
    Check(curl_mime_filename(part, name.constData()), nullptr);
    Check(curl_mime_type(part, type.constData()), nullptr);
    Check(curl_mime_encoder(part, "base64"), nullptr);
  }
  curl_easy_setopt(e, CURLOPT_MIMEPOST, mime.get());

  // Nothing of this object is touched while events run: the window that owns it may close meanwhile.
  gSending = true;
  const CURLcode result = Perform(e);
  gSending = false;
  // Checked only after gSending is cleared: Check throws on failure, and a flag left set would
  // refuse every later send.
  Check(result, errorBuffer);
}

} // namespace Mail
