#pragma once
// The software update: over FTP, the server keeps a description of the newest package, "quorvel32.INF"
// (UTF-8; section [Update] with Version, Date, File, Size and SHA256, free-text sections [WhatsNew] and
// [License]) and its Ed25519 signature "quorvel32.INF.sig" (Base64). Nothing of the description is used before
// its signature is checked against the installation's public key, and a downloaded package is kept only when its
// size and SHA-256 are those the signed description gives. Every step is logged, never a password.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

namespace WebUpdate {

enum class TUpdateStatus {
  usNewVersion,
  usNoNewVersion,
  usDownloaded,
  usNoPublicKey,
  usCannotConnect,
  usNothingOnServer,
  usNoFiles,
  usDownloadFailed,
  usCancelled,
  usNotSigned,
  usBadSignature,
  usBadDescription,
  usTampered
};

// The message shown for a status; aCause completes the connection failure.
QString StatusMessage(TUpdateStatus aStatus, const QString& aCause = QString());

struct TUpdateSettings {
  QString Host;
  int Port = 21;
  QString User, Password, ServerFolder = QStringLiteral("/public_ftp/apps/quorvel/32"),
                          InfFile = QStringLiteral("quorvel32.INF"), PublicKey, DownloadFolder, LogFile;
  int ConnectTimeoutSeconds = 20;
  // The installation's settings "UpdateFtpHost", "UpdateFtpPort", "UpdateFtpUser" (empty: anonymous),
  // "UpdateFtpPassword", "UpdatePublicKey"; downloads go to DataFolder + "Atualizações/", the log is
  // DataFolder + "WUPDATE.LOG".
  static TUpdateSettings FromInstallation();
};

struct TUpdateInfo {
  QString Version, Date, File;
  qint64 Size = 0;
  QByteArray Sha256; // the 32 bytes
  QStringList WhatsNew, License;
};

struct TUpdateResult {
  TUpdateStatus Status = TUpdateStatus::usCancelled;
  QString Message;
  TUpdateInfo Info;
  QString SavedFile;
};

class TWebUpdate : public QObject {
  Q_OBJECT
public:
  explicit TWebUpdate(const TUpdateSettings& aSettings);

  // Fetches and verifies the description; usNewVersion when it offers a version above aCurrentVersion.
  TUpdateResult Check(const QString& aCurrentVersion);
  // Downloads the package the (verified) description names into the download folder.
  TUpdateResult Download(const TUpdateInfo& aInfo);
  // Stops the transfer under way (callable from a handler that runs during it).
  void Cancel();
  // True when the file has the size and SHA-256 of the description.
  static bool Matches(const QString& aFile, const TUpdateInfo& aInfo);

  // Largest description and package accepted.
  static constexpr qint64 kMaxInfSize = 64 * 1024;
  static constexpr qint64 kMaxPackageSize = qint64(2) * 1024 * 1024 * 1024;

signals:
  void Progress(qint64 aDone, qint64 aTotal);

private:
  enum class TFetch { Ok, NotFound, TooLarge, CannotConnect, Failed, Cancelled };
  // Fetches a file of the server folder into aBytes (or into aFile when given), at most aLimit bytes.
  TFetch Fetch(const QString& aName, qint64 aLimit, QByteArray* aBytes, const QString& aFile, QString& aError);
  TUpdateResult Result(TUpdateStatus aStatus, const QString& aCause = QString());
  void Log(const QString& aMessage) const;

  friend struct TTransfer;
  TUpdateSettings FSettings;
  std::atomic_bool FCancel{false};
};

// Compares version texts by their numeric parts ("1.10" > "1.9"; a missing part counts 0): <0, 0, >0.
int CompareVersions(const QString& a, const QString& b);
// The fields of a description; false when it lacks or garbles one (File must be a plain name).
bool ParseInf(const QByteArray& aBytes, TUpdateInfo& aInfo);
// A file name with no folder part, no "..", no leading dot and no control characters.
bool IsPlainFileName(const QString& aName);

} // namespace WebUpdate
