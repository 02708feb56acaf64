/*
 * Looks for a newer program version on an FTP server and downloads its package. Check fetches a
 * small description and its signature, verifies the signature over the raw bytes, and only then
 * parses it and compares versions; Download takes the resulting TUpdateInfo and keeps the package
 * only if size and SHA-256 agree. Both go through Fetch, which runs one blocking libcurl transfer,
 * and both end in Result, which words and logs the outcome. While a transfer runs, its progress
 * callback lets events be handled, and Cancel() called there sets FCancel, which stops it.
 */
#include "mail/uWebUpdate.h"

#include "mail/uTlsTrust.h"

#include "util/Exceptions.h"
#include "util/InstallSettings.h"
#include "util/LetEventsRun.h"
#include "util/Util.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sodium.h>

namespace WebUpdate {

namespace {

const QString kRefused = QStringLiteral("Atualização recusada: %1 Nada foi alterado.");

struct TEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

} // namespace

QString StatusMessage(TUpdateStatus aStatus, const QString& aCause) {
  switch (aStatus) {
  case TUpdateStatus::usNewVersion:
    return QStringLiteral("Nova versão disponível.");
  case TUpdateStatus::usNoNewVersion:
    return QStringLiteral("Não há novas versões disponíveis.");
  case TUpdateStatus::usDownloaded:
    return QStringLiteral("Atualização concluída...");
  case TUpdateStatus::usNoPublicKey:
    return QStringLiteral("Atualização indisponível: esta instalação não tem a chave pública de verificação.");
  case TUpdateStatus::usCannotConnect:
    return QStringLiteral("Não foi possível conectar ao servidor de atualização ou") + QLatin1Char('\n') + aCause;
  case TUpdateStatus::usNothingOnServer:
    return QStringLiteral("Nenhuma atualização encontrada no servidor...");
  case TUpdateStatus::usNoFiles:
    return QStringLiteral("Nenhum arquivo encontrado para a atualização");
  case TUpdateStatus::usDownloadFailed:
    return QStringLiteral("Falha no download da atualização");
  case TUpdateStatus::usCancelled:
    return QStringLiteral("Atualização cancelada. Nada foi alterado.");
  case TUpdateStatus::usNotSigned:
    return kRefused.arg(QStringLiteral("a descrição da atualização não está assinada."));
  case TUpdateStatus::usBadSignature:
    return kRefused.arg(QStringLiteral("a assinatura digital não confere."));
  case TUpdateStatus::usBadDescription:
    return kRefused.arg(QStringLiteral("a descrição da atualização é inválida."));
  case TUpdateStatus::usTampered:
    return kRefused.arg(QStringLiteral("o arquivo baixado não confere com a descrição assinada."));
  }
  return {};
}

// A port that is no number or lies outside 1 to 65535 falls back to 21: "70000" and "abc" both
// give 21. The two paths are joined without a separator, so Util::DataFolder must end in one.
TUpdateSettings TUpdateSettings::FromInstallation() {
  TUpdateSettings s;
  s.Host = Util::InstallSetting(QStringLiteral("UpdateFtpHost"));
  bool ok = false;
  const int port = Util::InstallSetting(QStringLiteral("UpdateFtpPort"), QStringLiteral("21")).toInt(&ok);
  s.Port = ok && port > 0 && port < 65536 ? port : 21;
  s.User = Util::InstallSetting(QStringLiteral("UpdateFtpUser"));
  s.Password = Util::InstallSetting(QStringLiteral("UpdateFtpPassword"));
  s.PublicKey = Util::InstallSetting(QStringLiteral("UpdatePublicKey"));
  s.DownloadFolder = Util::DataFolder + QStringLiteral("Atualizações/");
  s.LogFile = Util::DataFolder + QStringLiteral("WUPDATE.LOG");
  return s;
}

// Compares part by part as numbers, not as text, so 1.10 is newer than 1.9. A part that is missing
// or no number counts as 0, which makes 2.1 equal to 2.1.0.
int CompareVersions(const QString& a, const QString& b) {
  const QStringList pa = a.trimmed().split(QLatin1Char('.'));
  const QStringList pb = b.trimmed().split(QLatin1Char('.'));
  for (int i = 0; i < qMax(pa.size(), pb.size()); ++i) {
    const qlonglong x = pa.value(i).toLongLong();
    const qlonglong y = pb.value(i).toLongLong();
    if (x != y)
      return x < y ? -1 : 1;
  }
  return 0;
}

// The name comes from the server's description and is appended to a local folder and to the FTP
// path, so it may not lead out of either: "setup.run" passes, "../x", ".x" and "a/b" don't.
// ParseInf and Download both apply it.
bool IsPlainFileName(const QString& aName) {
  if (aName.isEmpty() || aName.startsWith(QLatin1Char('.')) || aName.contains(QLatin1Char('/')) ||
      aName.contains(QLatin1Char('\\')) || aName.contains(QStringLiteral("..")) || aName.size() > 200)
    return false;
  for (const QChar c : aName)
    if (c.category() == QChar::Other_Control)
      return false;
  return true;
}

// Reads sections of an INI-like text: key=value lines under [update], free lines under [whatsnew]
// and [license]; other sections are skipped. Section and key names ignore case, and a repeated key
// keeps its last value. aInfo is written only when version, file, size and hash pass, so it stays
// untouched on false; the date is taken as it stands.
bool ParseInf(const QByteArray& aBytes, TUpdateInfo& aInfo) {
  TUpdateInfo info;
  QString section;
  QHash<QString, QString> fields;
  const QString text = QString::fromUtf8(aBytes);
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
      continue;
    }
    if (section == QStringLiteral("update")) {
      const int eq = line.indexOf(QLatin1Char('='));
      if (eq > 0)
        fields.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    } else if (section == QStringLiteral("whatsnew")) {
      info.WhatsNew.append(line);
    } else if (section == QStringLiteral("license")) {
      info.License.append(line);
    }
  }
  for (QStringList* free : {&info.WhatsNew, &info.License})
    while (!free->isEmpty() && free->last().trimmed().isEmpty())
      free->removeLast();
  info.Version = fields.value(QStringLiteral("version"));
  info.Date = fields.value(QStringLiteral("date"));
  info.File = fields.value(QStringLiteral("file"));
  bool sizeOk = false;
  info.Size = fields.value(QStringLiteral("size")).toLongLong(&sizeOk);
  const QString hex = fields.value(QStringLiteral("sha256"));
  // fromHex skips characters that aren't hex digits, so its result alone proves nothing; the
  // pattern of exactly 64 digits below guarantees 32 bytes.
  info.Sha256 = QByteArray::fromHex(hex.toLatin1());
  static const QRegularExpression version(QStringLiteral("^\\d+(\\.\\d+)*$"));
  static const QRegularExpression hexDigits(QStringLiteral("^[0-9a-fA-F]{64}$"));
  if (!version.match(info.Version).hasMatch() || !IsPlainFileName(info.File) || !sizeOk || info.Size <= 0 ||
      info.Size > TWebUpdate::kMaxPackageSize || !hexDigits.match(hex).hasMatch())
    return false;
  aInfo = info;
  return true;
}

// What a transfer writes into and checks between two blocks.
struct TTransfer {
  // Fetch fills Owner and Limit by position in braces, so these two must stay first and in this
  // order.
  TWebUpdate* Owner;
  qint64 Limit;
  qint64 Received = 0;
  bool TooLarge = false;
  QByteArray* Bytes = nullptr;
  QFile* File = nullptr;

  // Returning less than the block's size makes libcurl abort with a write error. TooLarge tells
  // Fetch that the limit was the cause, not the disk: with Limit 1000 and 900 received, a block of
  // 200 is refused before any of it is stored.
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<TTransfer*>(user);
    const qint64 n = qint64(size * count);
    if (t->Received + n > t->Limit) {
      t->TooLarge = true;
      return 0;
    }
    t->Received += n;
    if (t->Bytes)
      t->Bytes->append(data, n);
    else if (t->File->write(data, n) != n)
      return 0;
    return size * count;
  }

  // A nonzero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. FCancel is
  // read after LetEventsRun, so a Cancel() made there takes effect at once. The TWebUpdate must
  // not be destroyed in those events, since Owner is still used afterwards.
  static int Progress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
    auto* t = static_cast<TTransfer*>(user);
    emit t->Owner->Progress(done, total);
    Util::LetEventsRun();
    return t->Owner->FCancel ? 1 : 0;
  }
};

TWebUpdate::TWebUpdate(const TUpdateSettings& aSettings) : FSettings(aSettings) {}

// Check and Download clear the flag when they start, so this only acts on a run already under way.
void TWebUpdate::Cancel() { FCancel = true; }

void TWebUpdate::Log(const QString& aMessage) const {
  if (FSettings.LogFile.isEmpty())
    return;
  QDir().mkpath(QFileInfo(FSettings.LogFile).absolutePath());
  QFile log(FSettings.LogFile);
  if (log.open(QIODevice::Append | QIODevice::Text))
    log.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm ")) + aMessage + "\n").toUtf8());
}

TUpdateResult TWebUpdate::Result(TUpdateStatus aStatus, const QString& aCause) {
  TUpdateResult result;
  result.Status = aStatus;
  result.Message = StatusMessage(aStatus, aCause);
  Log(result.Message.split(QLatin1Char('\n')).join(QLatin1Char(' ')));
  return result;
}

// Downloads one file of the server folder, into aBytes when given, else into aFile, and returns
// only when the transfer has ended. Callers must go by the returned TFetch: aError is also filled
// after success. A partly written aFile is left behind on failure, and Download removes it.
TWebUpdate::TFetch TWebUpdate::Fetch(const QString& aName, qint64 aLimit, QByteArray* aBytes, const QString& aFile,
                                     QString& aError) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, TEasyDeleter> easy(curl_easy_init());
  if (!easy) {
    aError = QStringLiteral("libcurl");
    return TFetch::Failed;
  }
  QUrl url;
  url.setScheme(QStringLiteral("ftp"));
  url.setHost(FSettings.Host);
  url.setPort(FSettings.Port);
  QString folder = FSettings.ServerFolder;
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  url.setPath(folder + aName);
  const QByteArray address = url.toEncoded();
  const QByteArray user = FSettings.User.toUtf8();
  const QByteArray password = FSettings.Password.toUtf8();

  QFile file(aFile);
  TTransfer transfer{this, aLimit};
  if (aBytes) {
    aBytes->clear();
    transfer.Bytes = aBytes;
  } else {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      aError = file.errorString();
      return TFetch::Failed;
    }
    transfer.File = &file;
  }
  char errorText[CURL_ERROR_SIZE] = {0};
  CURL* e = easy.get();
  // The system's certificates and the installation's "TlsCaFile", read as mail reads them.
  std::optional<Mail::TTlsTrust> trust;
  // trust is an optional so that it can be built inside the try and still be alive in
  // curl_easy_perform, which reads its certificates without a copy.
  try {
    trust.emplace();
  } catch (const Util::EInOutError& error) {
    aError = error.Message();
    return TFetch::Failed;
  }
  trust->Apply(e);
  curl_easy_setopt(e, CURLOPT_URL, address.constData());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A named account travels only inside TLS: the control connection must be secured before it is sent (the files
  // themselves are public, and checked against the signed description). Anonymous access tries TLS for both and
  // goes on in the clear without it.
  curl_easy_setopt(e, CURLOPT_USE_SSL, long(user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_CONTROL));
  if (!user.isEmpty()) {
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
  }
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(FSettings.ConnectTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_FTP_RESPONSE_TIMEOUT, long(FSettings.ConnectTimeoutSeconds));
  // A transfer that stalls (under one byte a second for a minute) ends as a failure.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
  // Lets libcurl refuse a file whose announced size is over the limit before any data flows.
  // Write's own count covers a server that announces none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(aLimit));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &TTransfer::Write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  // libcurl calls the progress function only with this set to 0; without it neither Cancel() nor
  // the event handling would work during a transfer.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &TTransfer::Progress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(e);
  if (transfer.File)
    file.close();
  aError = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
  if (code == CURLE_OK)
    return TFetch::Ok;
  if (code == CURLE_ABORTED_BY_CALLBACK || FCancel)
    return TFetch::Cancelled;
  if (code == CURLE_USE_SSL_FAILED) {
    aError = QStringLiteral("o servidor não oferece conexão segura (TLS) para a conta configurada.");
    return TFetch::CannotConnect;
  }
  // A block refused by Write shows up as a plain write error, so the flag has to be looked at as
  // well as the code.
  if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return TFetch::TooLarge;
  if (code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_REMOTE_ACCESS_DENIED)
    return TFetch::NotFound;
  if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_OPERATION_TIMEDOUT ||
      code == CURLE_LOGIN_DENIED || code == CURLE_FTP_WEIRD_SERVER_REPLY || code == CURLE_URL_MALFORMAT)
    return TFetch::CannotConnect;
  // A server certificate that fails verification also ends here, with libcurl's text in aError:
  // Check shows that text, Download logs it.
  return TFetch::Failed;
}

// Without a usable public key nothing is fetched at all. The signature covers the description's
// exact bytes, so it is verified on inf as received, before ParseInf gets to see it. The package
// needs no signature of its own, since the signed description carries its size and hash.
TUpdateResult TWebUpdate::Check(const QString& aCurrentVersion) {
  FCancel = false;
  Log(QStringLiteral("Verificando atualizações em %1:%2 (versão atual %3)")
          .arg(FSettings.Host)
          .arg(FSettings.Port)
          .arg(aCurrentVersion));
  // sodium_init returns 1 when it has already run, so only a negative value is a failure.
  if (sodium_init() < 0)
    return Result(TUpdateStatus::usNoPublicKey);
  const QByteArray key = QByteArray::fromBase64(FSettings.PublicKey.trimmed().toLatin1());
  if (FSettings.PublicKey.trimmed().isEmpty() || key.size() != crypto_sign_PUBLICKEYBYTES)
    return Result(TUpdateStatus::usNoPublicKey);
  if (FSettings.Host.trimmed().isEmpty())
    return Result(TUpdateStatus::usCannotConnect, QStringLiteral("nenhum servidor configurado."));

  QByteArray inf;
  QString error;
  switch (Fetch(FSettings.InfFile, kMaxInfSize, &inf, QString(), error)) {
  case TFetch::Ok:
    break;
  case TFetch::NotFound:
    return Result(TUpdateStatus::usNothingOnServer);
  case TFetch::TooLarge:
    return Result(TUpdateStatus::usBadDescription);
  case TFetch::Cancelled:
    return Result(TUpdateStatus::usCancelled);
  case TFetch::CannotConnect:
  case TFetch::Failed:
    return Result(TUpdateStatus::usCannotConnect, error);
  }
  QByteArray signatureText;
  switch (Fetch(FSettings.InfFile + QStringLiteral(".sig"), 1024, &signatureText, QString(), error)) {
  case TFetch::Ok:
    break;
  case TFetch::NotFound:
  case TFetch::TooLarge:
    return Result(TUpdateStatus::usNotSigned);
  case TFetch::Cancelled:
    return Result(TUpdateStatus::usCancelled);
  case TFetch::CannotConnect:
  case TFetch::Failed:
    return Result(TUpdateStatus::usCannotConnect, error);
  }
  // An Ed25519 signature has 64 bytes, 88 characters in Base64, well within the 1024 allowed
  // above. The length must be checked first because crypto_sign_verify_detached reads a fixed
  // number of bytes.
  const QByteArray signature = QByteArray::fromBase64(signatureText.trimmed());
  if (signature.size() != crypto_sign_BYTES ||
      crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                  reinterpret_cast<const unsigned char*>(inf.constData()), size_t(inf.size()),
                                  reinterpret_cast<const unsigned char*>(key.constData())) != 0)
    return Result(TUpdateStatus::usBadSignature);
  Log(QStringLiteral("Descrição da atualização verificada."));

  TUpdateInfo info;
  if (!ParseInf(inf, info))
    return Result(TUpdateStatus::usBadDescription);
  TUpdateResult result = Result(CompareVersions(info.Version, aCurrentVersion) > 0 ? TUpdateStatus::usNewVersion
                                                                                   : TUpdateStatus::usNoNewVersion);
  result.Info = info;
  Log(QStringLiteral("Versão no servidor: %1 (%2), arquivo %3").arg(info.Version, info.Date, info.File));
  return result;
}

// The size is compared first, so a short file is turned down without being hashed. The hash reads
// the file as a stream, so the package never has to fit in memory.
bool TWebUpdate::Matches(const QString& aFile, const TUpdateInfo& aInfo) {
  QFile file(aFile);
  if (!file.open(QIODevice::ReadOnly) || file.size() != aInfo.Size)
    return false;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file))
    return false;
  return hash.result() == aInfo.Sha256;
}

// aInfo is checked again because it comes from the caller and could hold fields that never passed
// ParseInf. The package is fetched under a temporary name and takes its final name only after
// Matches, so an earlier download stays in place through any failure.
TUpdateResult TWebUpdate::Download(const TUpdateInfo& aInfo) {
  FCancel = false;
  if (!IsPlainFileName(aInfo.File) || aInfo.Size <= 0 || aInfo.Size > kMaxPackageSize || aInfo.Sha256.size() != 32)
    return Result(TUpdateStatus::usBadDescription);
  QString folder = FSettings.DownloadFolder;
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  if (!QDir().mkpath(folder))
    return Result(TUpdateStatus::usDownloadFailed);
  const QString target = folder + aInfo.File;
  const QString part = target + QStringLiteral(".part");
  Log(QStringLiteral("Baixando %1 (%2 bytes)").arg(aInfo.File).arg(aInfo.Size));
  QString error;
  // aInfo.Size is also the limit, so a longer file stops at the first block beyond it and is
  // reported as tampered, while a shorter one is caught by Matches.
  const TFetch fetched = Fetch(aInfo.File, aInfo.Size, nullptr, part, error);
  if (fetched != TFetch::Ok) {
    QFile::remove(part);
    switch (fetched) {
    case TFetch::NotFound:
      return Result(TUpdateStatus::usNoFiles);
    case TFetch::Cancelled:
      return Result(TUpdateStatus::usCancelled);
    case TFetch::TooLarge:
      return Result(TUpdateStatus::usTampered);
    default:
      Log(error);
      return Result(TUpdateStatus::usDownloadFailed);
    }
  }
  if (!Matches(part, aInfo)) {
    QFile::remove(part);
    return Result(TUpdateStatus::usTampered);
  }
  // rename() replaces an older copy of the package in one step.
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
    QFile::remove(part);
    return Result(TUpdateStatus::usDownloadFailed);
  }
  TUpdateResult result = Result(TUpdateStatus::usDownloaded);
  result.Info = aInfo;
  result.SavedFile = target;
  return result;
}

} // namespace WebUpdate
