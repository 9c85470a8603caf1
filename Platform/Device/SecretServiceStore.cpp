#include "SecretServiceStore.h"

#include "SecretServicePrompt.h"

#include "Foundation/RunLoop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <utility>
#include <qt6keychain/keychain.h>

namespace {

const QString kSecretsService = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kNoObject = QStringLiteral("/");
const QString kNoReply = QStringLiteral("org.freedesktop.DBus.Error.NoReply");

std::atomic<int> boundForTests{0};

using Reach = SecretServiceStore::Reach;

int answerBoundMs() {
  const int shortened = boundForTests;
  return shortened > 0 ? shortened : SecretServiceStore::kAnswerSeconds * 1000;
}

// A prompt can be seen only where there is a display for its window.
bool promptsCanBeSeen() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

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

// The prompt of a preparation, on the keychain's thread only.
struct PromptWatch {
  SecretServicePrompt* prompt = nullptr;
};

// How making the keyring ready went: Refused also where the service failed.
enum class Made { Ready, Refused, Locked, Silent };
using MadeReady = std::function<void(Made)>;

QDBusMessage serviceCall(const QString& path, const QString& interface, const QString& method,
                         const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(kSecretsService, path, interface, method);
  call.setArguments(arguments);
  return QDBusConnection::sessionBus().call(call, QDBus::Block, answerBoundMs());
}

bool unanswered(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == kNoReply;
}

QString objectPathAt(const QDBusMessage& reply, int index) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() <= index) return {};
  return reply.arguments().at(index).value<QDBusObjectPath>().path();
}

// The prompt a call answered with ("/": none was needed) and its outcome for `ready`. A call never shows one
// (`mayPrompt` false): the keyring waits for a person.
void followPrompt(const QDBusMessage& reply, bool mayPrompt, const std::shared_ptr<PromptWatch>& watch,
                  const MadeReady& ready) {
  if (unanswered(reply)) return ready(Made::Silent);
  const QString promptPath = objectPathAt(reply, 1);
  if (promptPath.isEmpty()) return ready(Made::Refused);
  if (promptPath == kNoObject) return ready(Made::Ready);
  if (!mayPrompt) return ready(Made::Locked);
  watch->prompt = SecretServicePrompt::show(promptPath, answerBoundMs(), [watch, ready](bool accepted) {
    watch->prompt = nullptr;
    ready(accepted ? Made::Ready : Made::Refused);
  });
}

// Makes the default keyring ready for a job, on the keychain's thread: created for a store where there is none,
// unlocked where it is locked. A read or a delete where there is none goes ahead: it finds nothing.
void prepareKeyring(bool forStore, bool mayPrompt, const std::shared_ptr<PromptWatch>& watch, const MadeReady& ready) {
  const QDBusMessage alias = serviceCall(kSecretsPath, kServiceInterface, QStringLiteral("ReadAlias"),
                                         {QStringLiteral("default")});
  if (unanswered(alias)) return ready(Made::Silent);
  const QString collection = objectPathAt(alias, 0);
  // A service without aliases leaves the keyring to the library.
  if (collection.isEmpty()) return ready(Made::Ready);
  if (collection == kNoObject) {
    if (!forStore) return ready(Made::Ready);
    const QVariantMap properties{
        {QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("Default keyring")}};
    const QDBusMessage created = serviceCall(kSecretsPath, kServiceInterface, QStringLiteral("CreateCollection"),
                                             {properties, QStringLiteral("default")});
    return followPrompt(created, mayPrompt, watch, ready);
  }
  const QDBusMessage locked = serviceCall(collection, QStringLiteral("org.freedesktop.DBus.Properties"),
                                          QStringLiteral("Get"), {kCollectionInterface, QStringLiteral("Locked")});
  if (unanswered(locked)) return ready(Made::Silent);
  if (locked.type() != QDBusMessage::ReplyMessage || locked.arguments().isEmpty() ||
      !locked.arguments().first().value<QDBusVariant>().variant().toBool())
    return ready(Made::Ready);
  const QDBusMessage unlocked = serviceCall(kSecretsPath, kServiceInterface, QStringLiteral("Unlock"),
                                            {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(collection)})});
  followPrompt(unlocked, mayPrompt, watch, ready);
}

// Runs the job on the keychain's thread once the keyring is ready, and waits for its reply, at most the bound. A
// job still running then ends on its own: what it shares with its caller is kept alive by the job, not by the
// caller's frame.
template <typename Job, typename Prepare, typename Collect>
auto runJob(bool forStore, const QString& service, const QString& account, Prepare prepare, Collect collect) {
  using Reply = SecretServiceStore::Reply<decltype(collect(std::declval<const Job&>()))>;
  struct Call {
    QSemaphore done;
    Reply reply;
  };
  auto call = std::make_shared<Call>();
  QMetaObject::invokeMethod(&keychainWorker(), [call, forStore, service, account, prepare, collect] {
    prepareKeyring(forStore, false, std::make_shared<PromptWatch>(), [call, service, account, prepare, collect](Made made) {
      if (made != Made::Ready) {
        call->reply.reach = made == Made::Locked ? Reach::Locked : made == Made::Silent ? Reach::Silent : Reach::Answered;
        return call->done.release();
      }
      auto* job = new Job(serviceName(service));  // deletes itself once finished
      job->setKey(account);
      prepare(*job);
      QObject::connect(job, &QKeychain::Job::finished, job, [call, collect, job] {
        call->reply.value = collect(*job);
        call->done.release();
      });
      job->start();
    });
  });
  if (!call->done.tryAcquire(1, answerBoundMs())) return Reply{Reach::Silent, {}};
  return call->reply;
}

void nothingToPrepare(QKeychain::Job&) {}

bool succeeded(const QKeychain::Job& job) { return job.error() == QKeychain::NoError; }

}  // namespace

void SecretServiceStore::prepare(bool forStore, std::function<void(Readiness)> done) {
  RunLoop::main().beginExternalWork();
  // Any thread, once.
  auto finish = [done = std::move(done)](Made made) {
    RunLoop::main().post([done, made] {
      RunLoop::main().endExternalWork();
      done(made == Made::Ready ? Readiness::Ready : made == Made::Silent ? Readiness::Silent : Readiness::Refused);
    });
  };
  QMetaObject::invokeMethod(&keychainWorker(), [forStore, finish] {
    auto watch = std::make_shared<PromptWatch>();
    prepareKeyring(forStore, true, watch, finish);
    // Nobody can see it: given up on after the bound, never left on screen.
    if (watch->prompt && !promptsCanBeSeen()) {
      QTimer::singleShot(answerBoundMs(), watch->prompt, [watch] {
        if (watch->prompt) watch->prompt->dismiss();
      });
    }
  });
}

void SecretServiceStore::setAnswerBoundForTests(int milliseconds) { boundForTests = milliseconds; }

SecretServiceStore::Reply<bool> SecretServiceStore::setData(const QByteArray& data, const QString& service,
                                                        const QString& account) {
  return runJob<QKeychain::WritePasswordJob>(
      true, service, account, [data](QKeychain::WritePasswordJob& job) { job.setBinaryData(data); },
      [](const QKeychain::WritePasswordJob& job) { return succeeded(job); });
}

SecretServiceStore::Reply<std::optional<QByteArray>> SecretServiceStore::dataForService(const QString& service,
                                                                                      const QString& account) {
  return runJob<QKeychain::ReadPasswordJob>(
      false, service, account, nothingToPrepare,
      [](const QKeychain::ReadPasswordJob& job) -> std::optional<QByteArray> {
        if (!succeeded(job)) return std::nullopt;
        return job.binaryData();
      });
}

SecretServiceStore::Reply<bool> SecretServiceStore::deleteItem(const QString& service, const QString& account) {
  // QtKeychain reports a missing item as deleted; the phone reports it as not found.
  const auto found = dataForService(service, account);
  if (!found.value) return {found.reach, false};
  return runJob<QKeychain::DeletePasswordJob>(false, service, account, nothingToPrepare,
                                              [](const QKeychain::DeletePasswordJob& job) { return succeeded(job); });
}
