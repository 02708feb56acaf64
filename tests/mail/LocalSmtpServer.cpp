/*
 * Runs an aiosmtpd server as a Python child process and reads back what it stored. Mail passes
 * between the two through a folder: the script leaves a numbered .eml and .env pair for an
 * accepted message and a line in auth.log for an AUTH command, and Received and AuthAttempts read
 * those files anew at each call. The raw message is parsed only when Header, HasHeader or Parts is
 * called on it.
 */
#include "tests/mail/LocalSmtpServer.h"

#include "tests/mail/LocalPythonServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>

namespace TestSupport {

namespace {

// With -c, sys.argv[0] is "-c" itself, so a length above 4 means that a certificate and key follow
// the folder and port. The message is renamed to .eml last, so whoever lists *.eml finds it whole
// and its .env already written. Reading standard input keeps the script alive until Stop closes
// it.
const char* const kServerScript = R"PY(
import logging, os, ssl, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult

logging.disable(logging.CRITICAL)
out, port = sys.argv[1], int(sys.argv[2])

class Sink:
    async def handle_DATA(self, server, session, envelope):
        count = len([f for f in os.listdir(out) if f.endswith('.eml')])
        base = os.path.join(out, '%04d' % count)
        with open(base + '.env', 'w') as f:
            f.write(envelope.mail_from + '\n' + '\n'.join(envelope.rcpt_tos) + '\n')
        with open(base + '.tmp', 'wb') as f:
            f.write(envelope.original_content)
        os.rename(base + '.tmp', base + '.eml')
        return '250 OK'

# Every AUTH command is noted, whatever becomes of it, before anything else reads it.
class NotingSMTP(SMTP):
    async def smtp_AUTH(self, arg):
        with open(os.path.join(out, 'auth.log'), 'a') as f:
            f.write((arg or '').split(' ')[0] + '\n')
        return await super().smtp_AUTH(arg)

class NotingController(Controller):
    def factory(self):
        return NotingSMTP(self.handler, **self.SMTP_kwargs)

options = {}
if len(sys.argv) > 4:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    options = dict(tls_context=context, require_starttls=True, auth_require_tls=True,
                   authenticator=lambda *args: AuthResult(success=True))

controller = NotingController(Sink(), hostname='127.0.0.1', port=port, **options)
controller.start()
print('READY', flush=True)
sys.stdin.read()
controller.stop()
)PY";

// Joins continuation lines to the header they belong to: "Subject: a\r\n b" becomes "Subject: a
// b".
QByteArray Unfold(const QByteArray& headers) {
  QByteArray text = headers;
  text.replace("\r\n ", " ").replace("\r\n\t", " ");
  return text;
}

// The first match wins and the name's case does not matter. The colon is part of the key, so "To"
// does not match "Topic: x". An empty value and an absent header both give an empty string.
QString HeaderIn(const QByteArray& headers, const QString& name) {
  const QList<QByteArray> lines = Unfold(headers).split('\n');
  const QByteArray key = name.toLatin1().toLower() + ":";
  for (QByteArray line : lines) {
    line = line.trimmed();
    if (line.toLower().startsWith(key))
      return QString::fromLatin1(line.mid(key.size()).trimmed());
  }
  return QString();
}

// "=C3=A9" gives the two bytes C3 A9, "=\r\n" is a soft line break and disappears, and an "="
// before text that is not hexadecimal, as in "=zz", stays.
QByteArray DecodeQuotedPrintable(const QByteArray& text) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
      continue;
    }
    if (text.mid(i + 1, 2) == "\r\n") {
      i += 2;
      continue;
    }
    bool ok = false;
    const int value = text.mid(i + 1, 2).toInt(&ok, 16);
    if (ok) {
      out += char(value);
      i += 2;
    } else {
      out += '=';
    }
  }
  return out;
}

// For "A: b\r\n\r\nhi" the break is at 4: the headers are the first 6 bytes and the body starts at
// 8. Without an empty line everything counts as headers.
void SplitHeaders(const QByteArray& raw, QByteArray& headers, QByteArray& body) {
  const qsizetype end = raw.indexOf("\r\n\r\n");
  headers = end < 0 ? raw : raw.left(end + 2);
  body = end < 0 ? QByteArray() : raw.mid(end + 4);
}

} // namespace

QString TMimePart::Header(const QString& name) const { return HeaderIn(Headers, name); }

QString TReceivedMail::Header(const QString& name) const {
  QByteArray headers, body;
  SplitHeaders(Raw, headers, body);
  return HeaderIn(headers, name);
}

// The added "\n" lets the first header match like the others. Unlike Header, this tells an empty
// header from an absent one.
bool TReceivedMail::HasHeader(const QString& name) const {
  QByteArray headers, body;
  SplitHeaders(Raw, headers, body);
  return ("\n" + Unfold(headers).toLower()).contains("\n" + name.toLatin1().toLower() + ":");
}

QList<TMimePart> TReceivedMail::Parts() const {
  QByteArray headers, body;
  SplitHeaders(Raw, headers, body);
  // Takes the boundary with or without quotes; only the top-level one is used, so a nested
  // multipart comes back as one part.
  const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"?([^\";]+)\"?"));
  const auto match = boundaryPattern.match(HeaderIn(headers, QStringLiteral("Content-Type")));
  QList<QByteArray> chunks;
  if (match.hasMatch()) {
    const QByteArray delimiter = "--" + match.captured(1).toLatin1();
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
      from += delimiter.size();
      if (body.mid(from, 2) == "--")
        break;
      from += 2; // the line break after the delimiter
      // The CR LF before a delimiter belongs to the delimiter, not to the part, and next + 2 puts
      // from back on the delimiter itself for the next round.
      const qsizetype next = body.indexOf("\r\n" + delimiter, from);
      chunks << body.mid(from, next < 0 ? -1 : next - from);
      from = next < 0 ? -1 : next + 2;
    }
  } else {
    // The headers already end in CR LF, so one more makes the empty line at which SplitHeaders
    // cuts below.
    chunks << headers + "\r\n" + body;
  }
  QList<TMimePart> parts;
  for (const QByteArray& chunk : chunks) {
    TMimePart part;
    SplitHeaders(chunk, part.Headers, part.Body);
    const QString encoding = part.Header(QStringLiteral("Content-Transfer-Encoding")).toLower();
    if (encoding == QLatin1String("base64"))
      part.Body = QByteArray::fromBase64(part.Body);
    else if (encoding == QLatin1String("quoted-printable"))
      part.Body = DecodeQuotedPrintable(part.Body);
    parts << part;
  }
  return parts;
}

TLocalSmtpServer::~TLocalSmtpServer() { Stop(); }

bool TLocalSmtpServer::Start(const QString& folder, const QString& certificate, const QString& key) {
  FFolder = folder;
  QDir().mkpath(folder);
  FPort = LocalPythonServer::FreePort();
  if (FPort == 0)
    return false;
  FProcess = LocalPythonServer::Start(kServerScript,
                                      QStringList{folder, QString::number(FPort)} +
                                          (certificate.isEmpty() ? QStringList() : QStringList{certificate, key}));
  return FProcess != nullptr;
}

void TLocalSmtpServer::Stop() { LocalPythonServer::Stop(FProcess); }

QList<TReceivedMail> TLocalSmtpServer::Received() const {
  QList<TReceivedMail> mails;
  // The zero-padded numbers make the order by name the order of arrival.
  const QStringList names = QDir(FFolder).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    TReceivedMail mail;
    QFile raw(FFolder + "/" + name);
    if (raw.open(QIODevice::ReadOnly))
      mail.Raw = raw.readAll();
    QFile envelope(FFolder + "/" + QString(name).replace(".eml", ".env"));
    if (envelope.open(QIODevice::ReadOnly)) {
      QStringList lines = QString::fromUtf8(envelope.readAll()).split('\n', Qt::SkipEmptyParts);
      if (!lines.isEmpty())
        mail.MailFrom = lines.takeFirst();
      mail.RcptTo = lines;
    }
    mails << mail;
  }
  return mails;
}

QStringList TLocalSmtpServer::AuthAttempts() const {
  QFile log(FFolder + QStringLiteral("/auth.log"));
  if (!log.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool MakeSelfSignedCertificate(const QString& certificate, const QString& key) {
  QProcess openssl;
  // -nodes leaves the key without a passphrase, so the server can load it unattended; the IP in
  // subjectAltName is what a client compares with 127.0.0.1.
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                 "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
  return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

void TLocalSmtpServer::Clear() const {
  // The .env files and auth.log go too, and since the script counts .eml files, numbering starts
  // again at 0000.
  QDir folder(FFolder);
  for (const QString& name : folder.entryList(QDir::Files))
    folder.remove(name);
}

quint16 ClosedLocalPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  // The number is read before the destructor closes the listener on return.
  return server.serverPort();
}

} // namespace TestSupport
