/*
 * Lists workgroups, computers and shares through libsmbclient, and keeps a slow network from
 * blocking the caller for long. TSmbNetworkBrowser does the blocking listing with a fresh context
 * per call; TDeadlineNetworkBrowser runs such a listing on a detached thread and waits for a
 * limited time. In both, Children is Enumerate with the failure reduced to text. NetworkBrowser()
 * joins the two unless SetNetworkBrowser has installed another browser.
 */
#include "platform/SmbNetworkBrowser.h"

#include <QUrl>

#include <libsmbclient.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace Platform {

namespace {

// Guest access: the neighbourhood lists workgroups, computers and shares without an account.
void GuestAuthentication(const char*, const char*, char* workgroup, int workgroupLength, char* user, int userLength,
                         char* password, int passwordLength) {
  // The workgroup buffer keeps what it already holds; only the user name and password are emptied,
  // each only if there is room for the terminating zero.
  Q_UNUSED(workgroup);
  Q_UNUSED(workgroupLength);
  if (userLength > 0)
    user[0] = '\0';
  if (passwordLength > 0)
    password[0] = '\0';
}

// Every branch sets *container, so the caller need not give it a value first.
TNetResource::TKind KindOf(unsigned int smbcType, bool* container) {
  switch (smbcType) {
  case SMBC_WORKGROUP:
    *container = true;
    return TNetResource::nrDomain;
  case SMBC_SERVER:
    *container = true;
    return TNetResource::nrServer;
  case SMBC_FILE_SHARE:
  case SMBC_PRINTER_SHARE:
  case SMBC_COMMS_SHARE:
  case SMBC_IPC_SHARE:
    *container = false;
    return TNetResource::nrShare;
  default:
    *container = smbcType == SMBC_DIR;
    return TNetResource::nrOther;
  }
}

QString ErrorText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// A failure of this computer (no client, no answer in time), not one the network reported.
TNetError LocalError(int code, const QString& text = QString()) {
  // The last field separates the two kinds of failure: false here, true in NetworkError.
  return TNetError{code, text.isEmpty() ? ErrorText(code) : text, false};
}

// A failure the network reported through libsmbclient; an errno of 0 still counts as a failure.
TNetError NetworkError(int code) {
  const int number = code != 0 ? code : kNetErrorUnnumbered;
  return TNetError{number, ErrorText(number), true};
}

QString TextOf(const TNetError& failure) { return failure.Failed() ? failure.Text : QString(); }

} // namespace

QByteArray TSmbNetworkBrowser::ContainerUrl(const QString& container) {
  QString name = container.trimmed();
  if (name.startsWith(QLatin1String("smb://"), Qt::CaseInsensitive))
    name = name.mid(6);
  while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
    name.remove(0, 1);
  while (name.endsWith(QLatin1Char('\\')) || name.endsWith(QLatin1Char('/')))
    name.chop(1);
  if (name.isEmpty())
    return QByteArrayLiteral("smb://");
  return QByteArrayLiteral("smb://") + QUrl::toPercentEncoding(name);
}

QList<TNetResource> TSmbNetworkBrowser::Children(const QString& container, QString* error) {
  TNetError failure;
  QList<TNetResource> result = Enumerate(container, &failure);
  if (error)
    *error = TextOf(failure);
  return result;
}

QList<TNetResource> TSmbNetworkBrowser::Enumerate(const QString& container, TNetError* error) {
  QList<TNetResource> result;
  TNetError failure;
  SMBCCTX* context = smbc_new_context();
  // errno may be 0 even after a failure, so a fallback code keeps the error from carrying number
  // 0.
  if (!context) {
    if (error)
      *error = LocalError(errno != 0 ? errno : ENOMEM);
    return result;
  }
  // Options and the guest callback are set between creating the context and smbc_init_context,
  // which makes it ready for use.
  smbc_setDebug(context, 0);
  smbc_setOptionDebugToStderr(context, false);
  smbc_setTimeout(context, FTimeoutMs);
  smbc_setOptionUseKerberos(context, false);
  smbc_setOptionFallbackAfterKerberos(context, true);
  smbc_setFunctionAuthData(context, GuestAuthentication);
  if (!smbc_init_context(context)) {
    if (error)
      *error = LocalError(errno != 0 ? errno : ENOENT);
    smbc_free_context(context, 0);
    return result;
  }
  const QByteArray url = ContainerUrl(container);
  SMBCFILE* folder = smbc_getFunctionOpendir(context)(context, url.constData());
  if (!folder) {
    // errno is read before any other call can change it.
    failure = NetworkError(errno);
  } else {
    // One entry at a time; the enumeration ends at the first call that gives no entry.
    errno = 0;
    while (const smbc_dirent* entry = smbc_getFunctionReaddir(context)(context, folder)) {
      TNetResource resource;
      resource.RemoteName = QString::fromUtf8(entry->name);
      resource.Comment = QString::fromUtf8(entry->comment ? entry->comment : "");
      resource.Kind = KindOf(entry->smbc_type, &resource.Container);
      result.append(resource);
      // A null entry means either the end or a failure, and only errno tells them apart. It is
      // cleared before every read, because the conversions above may have left a value in it.
      errno = 0;
    }
    // Entries read before the failure stay in the result, so a caller can get both a list and an
    // error.
    if (errno != 0)
      failure = NetworkError(errno);
    smbc_getFunctionClosedir(context)(context, folder);
  }
  // The 1 forces the shutdown, closing connections the context still holds.
  smbc_free_context(context, 1);
  // Written on success too, so an old failure in the caller's variable does not survive.
  if (error)
    *error = failure;
  return result;
}

// Lock guards Busy and also the fields of each call's TOutcome.
struct TDeadlineNetworkBrowser::TState {
  std::mutex Lock;
  std::condition_variable Done;
  bool Busy = false; // a call into the inner browser has not come back yet
};

TDeadlineNetworkBrowser::TDeadlineNetworkBrowser(std::shared_ptr<INetworkBrowser> inner, int deadlineMs)
    : FInner(std::move(inner)), FDeadlineMs(deadlineMs), FState(std::make_shared<TState>()) {}

// Does not wait for a running worker, which holds its own shares of FInner and the state.
TDeadlineNetworkBrowser::~TDeadlineNetworkBrowser() = default;

QList<TNetResource> TDeadlineNetworkBrowser::Children(const QString& container, QString* error) {
  TNetError failure;
  QList<TNetResource> result = Enumerate(container, &failure);
  if (error)
    *error = TextOf(failure);
  return result;
}

QList<TNetResource> TDeadlineNetworkBrowser::Enumerate(const QString& container, TNetError* error) {
  // One per call, shared by caller and worker: a late result lands in its own outcome and cannot
  // be taken for the answer to a later call.
  struct TOutcome {
    bool Finished = false;
    QList<TNetResource> Resources;
    TNetError Error;
  };
  const std::shared_ptr<TState> state = FState;
  // Held while the thread starts and released inside wait_for, so the worker can store its result
  // only once the caller is waiting.
  std::unique_lock<std::mutex> guard(state->Lock);
  // A hung call still holds the inner browser: fail at once instead of queueing another thread behind it.
  if (state->Busy) {
    if (error)
      *error = LocalError(EBUSY, QStringLiteral("A rede ainda não respondeu à consulta anterior"));
    return {};
  }
  state->Busy = true;
  auto outcome = std::make_shared<TOutcome>();
  // Captures copies and not this, because the worker may outlive the browser and the caller's
  // container string.
  std::thread([state, outcome, inner = FInner, container] {
    TNetError failure;
    QList<TNetResource> resources;
    // An exception that left the thread function would end the whole program, so it becomes an EIO
    // failure.
    try {
      resources = inner->Enumerate(container, &failure);
    } catch (...) {
      failure = LocalError(EIO);
    }
    // Taken only after the inner call is back; meanwhile another caller can get the lock, see Busy
    // and fail at once.
    std::lock_guard<std::mutex> done(state->Lock);
    outcome->Resources = std::move(resources);
    outcome->Error = std::move(failure);
    outcome->Finished = true;
    state->Busy = false;
    state->Done.notify_all();
  }).detach();

  // The predicate looks at this call's outcome, so a spurious wake-up does not end the wait. After
  // a time-out Busy stays true until the worker returns.
  if (!state->Done.wait_for(guard, std::chrono::milliseconds(FDeadlineMs), [&] { return outcome->Finished; })) {
    if (error)
      *error = LocalError(ETIMEDOUT, QStringLiteral("A rede não respondeu a tempo"));
    return {};
  }
  if (error)
    *error = outcome->Error;
  return outcome->Resources;
}

namespace {
INetworkBrowser* GInstalledBrowser = nullptr;
}

INetworkBrowser& NetworkBrowser() {
  if (GInstalledBrowser)
    return *GInstalledBrowser;
  // The inner time-out of 2000 ms is below the 4000 ms deadline, which leaves room for a failure
  // that libsmbclient reports itself.
  static TDeadlineNetworkBrowser browser(std::make_shared<TSmbNetworkBrowser>(2000), 4000);
  return browser;
}

void SetNetworkBrowser(INetworkBrowser* browser) { GInstalledBrowser = browser; }

} // namespace Platform
