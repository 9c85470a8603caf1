#include "SecretServiceStore.h"

#include "SecretServicePrompt.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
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
constexpr int kWaitSliceMs = 20;

std::atomic<bool> silent{false};
std::atomic<int> boundForTests{0};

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

// What a caller and the keychain's thread share about the prompt of a call. `prompt` is touched on the keychain's
// thread only.
struct PromptWatch {
  std::atomic<bool> onScreen{false};
  SecretServicePrompt* prompt = nullptr;
};

QDBusMessage serviceCall(const QString& path, const QString& interface, const QString& method,
                         const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(kSecretsService, path, interface, method);
  call.setArguments(arguments);
  return QDBusConnection::sessionBus().call(call, QDBus::Block, answerBoundMs());
}

QString objectPathAt(const QDBusMessage& reply, int index) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() <= index) return {};
  return reply.arguments().at(index).value<QDBusObjectPath>().path();
}

bool isLocked(const QString& collection) {
  const QDBusMessage reply = serviceCall(collection, QStringLiteral("org.freedesktop.DBus.Properties"),
                                         QStringLiteral("Get"), {kCollectionInterface, QStringLiteral("Locked")});
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

// Shows the prompt a call answered with ("/": none was needed) and tells `ready` its outcome.
void followPrompt(const QString& promptPath, const std::shared_ptr<PromptWatch>& watch,
                  const std::function<void(bool)>& ready) {
  if (promptPath.isEmpty()) return ready(false);
  if (promptPath == kNoObject) return ready(true);
  watch->prompt = SecretServicePrompt::show(promptPath, answerBoundMs(), [watch, ready](bool accepted) {
    watch->prompt = nullptr;
    watch->onScreen = false;
    ready(accepted);
  });
  if (watch->prompt) watch->onScreen = true;
}

// Makes the default keyring ready for a job, on the keychain's thread: created for a store where there is none,
// unlocked where it is locked. A read or a delete where there is none goes ahead: it finds nothing.
void prepareKeyring(bool forStore, const std::shared_ptr<PromptWatch>& watch, const std::function<void(bool)>& ready) {
  const QDBusMessage alias = serviceCall(kSecretsPath, kServiceInterface, QStringLiteral("ReadAlias"),
                                         {QStringLiteral("default")});
  const QString collection = objectPathAt(alias, 0);
  // A service without aliases leaves the keyring to the library.
  if (collection.isEmpty()) return ready(true);
  if (collection == kNoObject) {
    if (!forStore) return ready(true);
    const QVariantMap properties{
        {QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("Default keyring")}};
    const QDBusMessage created = serviceCall(kSecretsPath, kServiceInterface, QStringLiteral("CreateCollection"),
                                             {properties, QStringLiteral("default")});
    return followPrompt(objectPathAt(created, 1), watch, ready);
  }
  if (!isLocked(collection)) return ready(true);
  const QDBusMessage unlocked = serviceCall(kSecretsPath, kServiceInterface, QStringLiteral("Unlock"),
                                            {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(collection)})});
  followPrompt(objectPathAt(unlocked, 1), watch, ready);
}

enum class Wait { Answered, Unanswered, PromptGivenUp };

// Waits for the call's end: without limit while its prompt is on a display (a person deciding), else at most the
// bound since the last step began. A prompt nobody can see is dismissed when the bound is over.
Wait awaitAnswer(QSemaphore& done, const std::shared_ptr<PromptWatch>& watch) {
  QDeadlineTimer deadline(answerBoundMs());
  while (!done.tryAcquire(1, kWaitSliceMs)) {
    if (watch->onScreen && promptsCanBeSeen()) {
      deadline.setRemainingTime(answerBoundMs());
      continue;
    }
    if (!deadline.hasExpired()) continue;
    if (!watch->onScreen) return Wait::Unanswered;
    QMetaObject::invokeMethod(&keychainWorker(), [watch] {
      if (watch->prompt) watch->prompt->dismiss();
    });
    // The call ends with the prompt: gone from the screen before the caller goes on.
    done.tryAcquire(1, answerBoundMs());
    return Wait::PromptGivenUp;
  }
  return Wait::Answered;
}

// Runs the job on the keychain's thread once the keyring is ready, and waits for its result; a result made by its
// default constructor (false, nothing) when the keyring is silent, refused or its prompt was given up on. A job
// still running then ends on its own: what it shares with its caller is kept alive by the job, not by the caller's
// frame.
template <typename Job, typename Prepare, typename Collect>
auto runJob(bool forStore, const QString& service, const QString& account, Prepare prepare, Collect collect) {
  using Result = decltype(collect(std::declval<const Job&>()));
  struct Call {
    QSemaphore done;
    Result result{};
  };
  if (silent) return Result{};
  auto call = std::make_shared<Call>();
  auto watch = std::make_shared<PromptWatch>();
  QMetaObject::invokeMethod(&keychainWorker(), [call, watch, forStore, service, account, prepare, collect] {
    prepareKeyring(forStore, watch, [call, service, account, prepare, collect](bool ready) {
      if (!ready) return call->done.release();
      auto* job = new Job(serviceName(service));  // deletes itself once finished
      job->setKey(account);
      prepare(*job);
      QObject::connect(job, &QKeychain::Job::finished, job, [call, collect, job] {
        call->result = collect(*job);
        call->done.release();
      });
      job->start();
    });
  });
  const Wait wait = awaitAnswer(call->done, watch);
  if (wait == Wait::Unanswered) silent = true;
  return wait == Wait::Answered ? call->result : Result{};
}

void nothingToPrepare(QKeychain::Job&) {}

bool succeeded(const QKeychain::Job& job) { return job.error() == QKeychain::NoError; }

}  // namespace

bool SecretServiceStore::isSilent() { return silent; }

void SecretServiceStore::setAnswerBoundForTests(int milliseconds) { boundForTests = milliseconds; }

bool SecretServiceStore::setData(const QByteArray& data, const QString& service, const QString& account) {
  return runJob<QKeychain::WritePasswordJob>(
      true, service, account, [data](QKeychain::WritePasswordJob& job) { job.setBinaryData(data); },
      [](const QKeychain::WritePasswordJob& job) { return succeeded(job); });
}

std::optional<QByteArray> SecretServiceStore::dataForService(const QString& service, const QString& account) {
  return runJob<QKeychain::ReadPasswordJob>(
      false, service, account, nothingToPrepare,
      [](const QKeychain::ReadPasswordJob& job) -> std::optional<QByteArray> {
        if (!succeeded(job)) return std::nullopt;
        return job.binaryData();
      });
}

bool SecretServiceStore::deleteItem(const QString& service, const QString& account) {
  // QtKeychain reports a missing item as deleted; the phone reports it as not found.
  if (!dataForService(service, account)) return false;
  return runJob<QKeychain::DeletePasswordJob>(false, service, account, nothingToPrepare,
                                              [](const QKeychain::DeletePasswordJob& job) { return succeeded(job); });
}
