#include "SecretServiceStore.h"

#include <QSemaphore>
#include <QThread>
#include <memory>
#include <utility>
#include <qt6keychain/keychain.h>

namespace {

const QString kProbeAccount = QStringLiteral("probe");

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

template <typename Job, typename Prepare, typename Collect>
auto runJob(const QString& service, const QString& account, Prepare prepare, Collect collect) {
  decltype(collect(std::declval<Job&>())) result{};
  QSemaphore done;
  QMetaObject::invokeMethod(&keychainWorker(), [&] {
    auto* job = new Job(serviceName(service));  // deletes itself once finished
    job->setKey(account);
    prepare(*job);
    QObject::connect(job, &QKeychain::Job::finished, job, [&, job] {
      result = collect(*job);
      done.release();
    });
    job->start();
  });
  done.acquire();
  return result;
}

void nothingToPrepare(QKeychain::Job&) {}

}  // namespace

bool SecretServiceStore::answers() {
  return runJob<QKeychain::ReadPasswordJob>(QStringLiteral("keychain"), kProbeAccount, nothingToPrepare,
                                            [](const QKeychain::ReadPasswordJob& job) {
                                              return job.error() == QKeychain::NoError ||
                                                     job.error() == QKeychain::EntryNotFound;
                                            });
}

bool SecretServiceStore::setData(const QByteArray& data, const QString& service, const QString& account) {
  return runJob<QKeychain::WritePasswordJob>(
      service, account, [&data](QKeychain::WritePasswordJob& job) { job.setBinaryData(data); },
      [](const QKeychain::WritePasswordJob& job) { return job.error() == QKeychain::NoError; });
}

std::optional<QByteArray> SecretServiceStore::dataForService(const QString& service, const QString& account) {
  return runJob<QKeychain::ReadPasswordJob>(
      service, account, nothingToPrepare, [](const QKeychain::ReadPasswordJob& job) -> std::optional<QByteArray> {
        if (job.error() != QKeychain::NoError) return std::nullopt;
        return job.binaryData();
      });
}

bool SecretServiceStore::deleteItem(const QString& service, const QString& account) {
  // QtKeychain reports a missing item as deleted; the phone reports it as not found.
  if (!dataForService(service, account)) return false;
  return runJob<QKeychain::DeletePasswordJob>(
      service, account, nothingToPrepare,
      [](const QKeychain::DeletePasswordJob& job) { return job.error() == QKeychain::NoError; });
}
