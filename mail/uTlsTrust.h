#pragma once
// What secure connections (mail over STARTTLS, the update over FTP with TLS) trust: the system's store of
// certificates and, when the installation names one, the PEM file of its "TlsCaFile" setting. One reader for both,
// so a relative or unreadable file is handled the same way wherever a connection is made.

#include <QByteArray>
#include <QString>

typedef void CURL;

namespace Mail {

// The certificates one connection trusts. Keep the object alive until the transfer has ended: libcurl reads the
// bundle from it without a copy.
class TTlsTrust {
public:
  // Loads the system's store and the "TlsCaFile" certificates. Throws Util::EInOutError when "TlsCaFile" names a
  // file that cannot be read, so a connection never silently trusts less than the installation asked for.
  TTlsTrust();
  // Sets libcurl's verification on the handle: the system's store alone when no "TlsCaFile" is named, else the one
  // bundle of both. A system store that is missing leaves the "TlsCaFile" certificates trusted on their own.
  void Apply(CURL* aEasy);

private:
  QByteArray FBundle;
  bool FOwnFile = false;
};

// The file of the system's store (Debian's ca-certificates bundle). Tests point it elsewhere; an empty path puts
// back the system's own.
QString SystemCertificateStore();
void SetSystemCertificateStore(const QString& aFile);

} // namespace Mail
