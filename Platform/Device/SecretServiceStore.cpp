#include "SecretServiceStore.h"

#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>
#include <utility>
#include <qt6keychain/keychain.h>

namespace {

const QString kProbeService = QStringLiteral("keychain");
const QString kProbeAccount = QStringLiteral("probe");

std::atomic<bool> silent{false};

QString serviceName(const QString& service) { return QStringLiteral("Vorla/") + service; }

// QtKeychain's backends keep state for the thread that first used them, so every job runs on one thread of
// its own, for the program's whole life, where its D-Bus traffic is served while the caller waits.
QObject& keychainWorker() {
  static QObject* worker = [] {
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("keychain"));
    thread->start();
    auto* object = new QObject;
    object->moveToThread(thread);
    return object;
  }();
  return *worker;
}

// Runs the job on the keychain's thread and waits for its result, at most kAnswerSeconds; a result made by its
// default constructor (false, nothing) when the keyring is silent. A job still running then ends on its own: what
// it shares with its caller is kept alive by the job, not by the caller's frame.
template <typename Job, typename Prepare, typename Collect>
auto runJob(const QString& service, const QString& account, Prepare prepare, Collect collect) {
  using Result = decltype(collect(std::declval<const Job&>()));
  struct Call {
    QSemaphore done;
    Result result{};
  };
  if (silent) return Result{};
  auto call = std::make_shared<Call>();
  QMetaObject::invokeMethod(&keychainWorker(), [call, service, account, prepare, collect] {
    auto* job = new Job(serviceName(service));  // deletes itself once finished
    job->setKey(account);
    prepare(*job);
    QObject::connect(job, &QKeychain::Job::finished, job, [call, collect, job] {
      call->result = collect(*job);
      call->done.release();
    });
    job->start();
  });
  if (!call->done.tryAcquire(1, SecretServiceStore::kAnswerSeconds * 1000)) {
    silent = true;
    return Result{};
  }
  return call->result;
}

void nothingToPrepare(QKeychain::Job&) {}

bool succeeded(const QKeychain::Job& job) { return job.error() == QKeychain::NoError; }

}  // namespace

bool SecretServiceStore::answers() {
  // A locked keyring answers reads ("no such item") and still refuses to store: only a stored item read back
  // counts.
  const QByteArray probe = QByteArrayLiteral("probe");
  if (!setData(probe, kProbeService, kProbeAccount)) return false;
  const bool readBack = dataForService(kProbeService, kProbeAccount) == probe;
  deleteItem(kProbeService, kProbeAccount);
  return readBack;
}

bool SecretServiceStore::isSilent() { return silent; }

bool SecretServiceStore::setData(const QByteArray& data, const QString& service, const QString& account) {
  return runJob<QKeychain::WritePasswordJob>(
      service, account, [data](QKeychain::WritePasswordJob& job) { job.setBinaryData(data); },
      [](const QKeychain::WritePasswordJob& job) { return succeeded(job); });
}

std::optional<QByteArray> SecretServiceStore::dataForService(const QString& service, const QString& account) {
  return runJob<QKeychain::ReadPasswordJob>(
      service, account, nothingToPrepare,
      [](const QKeychain::ReadPasswordJob& job) -> std::optional<QByteArray> {
        if (!succeeded(job)) return std::nullopt;
        return job.binaryData();
      });
}

bool SecretServiceStore::deleteItem(const QString& service, const QString& account) {
  // QtKeychain reports a missing item as deleted; the phone reports it as not found.
  if (!dataForService(service, account)) return false;
  return runJob<QKeychain::DeletePasswordJob>(service, account, nothingToPrepare,
                                              [](const QKeychain::DeletePasswordJob& job) { return succeeded(job); });
}
