#include "mail/uTlsTrust.h"

#include "util/Exceptions.h"
#include "util/InstallSettings.h"

#include <QFile>
#include <curl/curl.h>

namespace Mail {

namespace {
QString gSystemStore;

// Where libcurl itself was built to look, else Debian's bundle.
QString BuiltInStore() {
  static const QString store = [] {
    QString path = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    if (CURL* probe = curl_easy_init()) {
      char* builtIn = nullptr;
      if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &builtIn) == CURLE_OK && builtIn && *builtIn)
        path = QFile::decodeName(builtIn);
      curl_easy_cleanup(probe);
    }
    return path;
  }();
  return store;
}
} // namespace

QString SystemCertificateStore() { return gSystemStore.isEmpty() ? BuiltInStore() : gSystemStore; }

void SetSystemCertificateStore(const QString& aFile) { gSystemStore = aFile; }

TTlsTrust::TTlsTrust() {
  const QString own = Util::TlsCaFile();
  const bool storeMoved = !gSystemStore.isEmpty();
  if (own.isEmpty() && !storeMoved)
    return;
  FOwnFile = true;
  QFile system(SystemCertificateStore());
  if (system.open(QIODevice::ReadOnly))
    FBundle = system.readAll() + '\n';
  if (own.isEmpty())
    return;
  QFile extra(own);
  if (!extra.open(QIODevice::ReadOnly))
    throw Util::EInOutError(QStringLiteral("Não foi possível ler o arquivo de certificados (TlsCaFile) ") + own);
  FBundle += extra.readAll();
}

void TTlsTrust::Apply(CURL* aEasy) {
  curl_easy_setopt(aEasy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(aEasy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!FOwnFile)
    return;
  // libcurl would still open its built-in bundle path beside the blob, and fail the connection when the system has
  // no bundle; the blob already holds the system's certificates when there are any.
  curl_easy_setopt(aEasy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(aEasy, CURLOPT_CAPATH, nullptr);
  if (FBundle.isEmpty())
    return; // nothing trusted at all: the connection fails its verification
  curl_blob blob{FBundle.data(), size_t(FBundle.size()), CURL_BLOB_NOCOPY};
  curl_easy_setopt(aEasy, CURLOPT_CAINFO_BLOB, &blob);
}

} // namespace Mail
