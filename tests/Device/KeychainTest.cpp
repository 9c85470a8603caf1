#include "Device/Keychain.h"
#include "Device/KeychainChoice.h"
#include "Device/KeychainFileStore.h"
#include "Device/SecretServiceStore.h"
#include "Foundation/MessageBus.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdlib>
#include <atomic>
#include <memory>
#include <sys/stat.h>

namespace {

mode_t permissions(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

bool anyFileBelowContains(const QString& directory, const QByteArray& needle) {
  QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle)) return true;
  }
  return false;
}

// Every item a case may leave, removed after it so that a real keyring starts each case empty.
const std::pair<const char*, const char*> kItems[] = {
    {"Vorla", "13800000000"}, {"Vorla", "wechat"}, {"Elsewhere", "13800000000"}, {"Vorla", "data"},
    {"Vorla/qq", "../../Documents/evil"}, {"Vorla", "x"}, {"Vorla", "a"}, {"Vorla", "moved"}};

// Whether a session keyring keeps an item here: it stores, reads back and deletes one (asked once).
bool sessionKeyringKeepsItems() {
  static const bool keeps = [] {
    if (!MessageBus::sessionMayBeReached()) return false;
    const QByteArray probe("probe");
    if (!SecretServiceStore::setData(probe, "keychain", "probe")) return false;
    const bool readBack = SecretServiceStore::dataForService("keychain", "probe") == probe;
    SecretServiceStore::deleteItem("keychain", "probe");
    return readBack;
  }();
  return keeps;
}

// The same cases for both stores. The secret service's run needs a session keyring: the ctest entry
// "Keychain.SessionKeyring" starts one (and sets VORLA_EXPECT_KEYRING, so that a missing one fails).
class KeychainTest : public testing::TestWithParam<KeychainStore> {
protected:
  void SetUp() override {
    const bool keyring = GetParam() == KeychainStore::SecretService;
    Settings::setValue("keychainStore", keyring ? "secretService" : "files");
    if (keyring && !sessionKeyringKeepsItems()) {
      if (qEnvironmentVariableIsSet("VORLA_EXPECT_KEYRING")) FAIL() << "the session keyring does not answer";
      GTEST_SKIP() << "no session keyring answers here; the ctest entry Keychain.SessionKeyring runs these cases";
    }
  }
  void TearDown() override {
    if (IsSkipped()) return;
    for (const auto& [service, account] : kItems) Keychain::deletePasswordForService(service, account);
  }
};

TEST_P(KeychainTest, ItemsByServiceAndAccount) {
  const QString service = QStringLiteral("Vorla");
  EXPECT_FALSE(Keychain::passwordForService(service, "13800000000"));

  ASSERT_TRUE(Keychain::setPassword("p@ss 密码", service, "13800000000"));
  ASSERT_TRUE(Keychain::setPassword("token-b", service, "wechat"));
  ASSERT_TRUE(Keychain::setPassword("other service", "Elsewhere", "13800000000"));
  EXPECT_EQ(Keychain::passwordForService(service, "13800000000"), QStringLiteral("p@ss 密码"));
  EXPECT_EQ(Keychain::passwordForService(service, "wechat"), QStringLiteral("token-b"));
  EXPECT_EQ(Keychain::passwordForService("Elsewhere", "13800000000"), QStringLiteral("other service"));

  ASSERT_TRUE(Keychain::setPassword("replaced", service, "13800000000"));
  EXPECT_EQ(Keychain::passwordForService(service, "13800000000"), QStringLiteral("replaced"));

  EXPECT_TRUE(Keychain::deletePasswordForService(service, "13800000000"));
  EXPECT_FALSE(Keychain::passwordForService(service, "13800000000"));
  EXPECT_FALSE(Keychain::deletePasswordForService(service, "13800000000"));
  EXPECT_EQ(Keychain::passwordForService(service, "wechat"), QStringLiteral("token-b"));

  const QByteArray binary("\0\x01\xff", 3);
  ASSERT_TRUE(Keychain::setData(binary, service, "data"));
  EXPECT_EQ(Keychain::dataForService(service, "data"), binary);
}

TEST_P(KeychainTest, SecretsStayOutOfDocumentsAndTheLog) {
  SystemLog::Capture log;
  // Names with path syntax stay names.
  const QString account = QStringLiteral("../../Documents/evil");
  ASSERT_TRUE(Keychain::setPassword("s3cret-token", "Vorla/qq", account));
  EXPECT_EQ(Keychain::passwordForService("Vorla/qq", account), QStringLiteral("s3cret-token"));

  EXPECT_FALSE(anyFileBelowContains(Sandbox::documentsDirectory(), "s3cret-token"));
  for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("s3cret-token"));
  if (GetParam() == KeychainStore::SecretService) {
    EXPECT_FALSE(anyFileBelowContains(Sandbox::root(), "s3cret-token")) << "a keyring's secret is on no disk of ours";
  }
}

TEST_P(KeychainTest, EachSandboxKeepsItsOwnItems) {
  const QString first = Sandbox::root();
  QTemporaryDir second;
  ASSERT_TRUE(Keychain::setPassword("first-token", "Vorla", "x"));
  Sandbox::setRoot(second.path());
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "x")) << "another installation's item";
  ASSERT_TRUE(Keychain::setPassword("second-token", "Vorla", "x"));
  Sandbox::setRoot(first);
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("first-token"));
  Sandbox::setRoot(second.path());
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("second-token"));
  EXPECT_TRUE(Keychain::deletePasswordForService("Vorla", "x"));
  Sandbox::setRoot(first);
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("first-token"));
}

INSTANTIATE_TEST_SUITE_P(Stores, KeychainTest, testing::Values(KeychainStore::Files, KeychainStore::SecretService),
                         [](const testing::TestParamInfo<KeychainStore>& info) {
                           return info.param == KeychainStore::Files ? "OwnerOnlyFiles" : "SessionKeyring";
                         });

TEST(KeychainFiles, OwnerOnlyFilesInTheirOwnFolder) {
  const QString account = QStringLiteral("../../Documents/evil");
  ASSERT_TRUE(Keychain::setPassword("s3cret-token", "Vorla/qq", account));

  const QString item = KeychainFileStore::itemPath("Vorla/qq", account);
  EXPECT_EQ(QFileInfo(item).absolutePath(), QDir(KeychainFileStore::directory()).absolutePath());
  EXPECT_EQ(permissions(KeychainFileStore::directory()), mode_t(0700));
  EXPECT_EQ(permissions(item), mode_t(0600));
  EXPECT_FALSE(KeychainFileStore::directory().startsWith(Sandbox::documentsDirectory()));
  EXPECT_EQ(QDir(KeychainFileStore::directory()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // A directory opened up by someone else is closed again on the next write.
  ASSERT_EQ(::chmod(QFile::encodeName(KeychainFileStore::directory()).constData(), 0755), 0);
  ASSERT_TRUE(Keychain::setPassword("again", "Vorla", "x"));
  EXPECT_EQ(permissions(KeychainFileStore::directory()), mode_t(0700));
}

TEST(KeychainFiles, ADamagedItemReadsAsNothing) {
  ASSERT_TRUE(Keychain::setPassword("secret", "Vorla", "a"));
  QFile file(KeychainFileStore::itemPath("Vorla", "a"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("garbage");
  file.close();
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "a"));
}

TEST(Keychain, AutoChoosesAtTheFirstSaveAndReadsOnlyWhereTheSandboxRemembers) {
  Settings::setValue("keychainStore", "auto");
  // Nothing is chosen before a save: reads find only the files, and nothing is remembered.
  ASSERT_TRUE(KeychainFileStore::setData("left", "Vorla", "a"));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "a"), QStringLiteral("left"));
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "x"));
  EXPECT_FALSE(Keychain::deletePasswordForService("Vorla", "x"));
  EXPECT_FALSE(KeychainChoice::remembered());

  // A sandbox that chose the files keeps to them, whatever keyring the desktop has, until a login.
  KeychainChoice::remember(KeychainStore::Files);
  ASSERT_TRUE(Keychain::setPassword("pw", "Vorla", "x"));
  EXPECT_TRUE(QFile::exists(KeychainFileStore::itemPath("Vorla", "x")));
  EXPECT_EQ(Keychain::store(), KeychainStore::Files);
  EXPECT_EQ(KeychainChoice::remembered(), KeychainStore::Files);
  Keychain::reconsiderStore();
  EXPECT_FALSE(KeychainChoice::remembered()) << "the next save chooses again";
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("pw")) << "read from the files meanwhile";
  Keychain::deletePasswordForService("Vorla", "x");
  Keychain::deletePasswordForService("Vorla", "a");
}

// Against an unlocked session keyring (the ctest entry Keychain.SessionKeyring): the first save goes there and the
// sandbox remembers it; an item the files kept from before joins it at its first read.
TEST(KeychainAuto, TheFirstSaveGoesToAWorkingKeyringAndTheSandboxRemembersIt) {
  if (!qEnvironmentVariableIsSet("VORLA_EXPECT_KEYRING")) {
    GTEST_SKIP() << "the ctest entry Keychain.SessionKeyring runs this";
  }
  Settings::setValue("keychainStore", "auto");
  ASSERT_TRUE(KeychainFileStore::setData("from-files", "Vorla", "moved"));
  ASSERT_TRUE(Keychain::setPassword("pw", "Vorla", "x"));
  EXPECT_EQ(KeychainChoice::remembered(), KeychainStore::SecretService);
  EXPECT_FALSE(QFile::exists(KeychainFileStore::itemPath("Vorla", "x")));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("pw"));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "moved"), QStringLiteral("from-files"));
  EXPECT_FALSE(QFile::exists(KeychainFileStore::itemPath("Vorla", "moved")));
  Keychain::deletePasswordForService("Vorla", "x");
  Keychain::deletePasswordForService("Vorla", "moved");
}

class KeychainKeyringTest : public KeychainTest {};

TEST_P(KeychainKeyringTest, AnItemLeftInTheFilesMovesIntoTheKeyringAtItsFirstRead) {
  ASSERT_TRUE(KeychainFileStore::setData("from-files", "Vorla", "moved"));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "moved"), QStringLiteral("from-files"));
  EXPECT_FALSE(QFile::exists(KeychainFileStore::itemPath("Vorla", "moved")));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "moved"), QStringLiteral("from-files"));
}

TEST_P(KeychainKeyringTest, AnItemUnderTheNameEverySandboxSharedMovesToTheFirstSandboxThatClaimsIt) {
  // As a run before installations had names of their own left it.
  ASSERT_TRUE(SecretServiceStore::setData("old-token", "Vorla userToken", "userToken"));
  EXPECT_FALSE(Keychain::passwordForService("Vorla userToken", "userToken"));
  EXPECT_EQ(Keychain::adoptSharedPassword("Vorla userToken", "userToken"), QStringLiteral("old-token"));
  EXPECT_EQ(Keychain::passwordForService("Vorla userToken", "userToken"), QStringLiteral("old-token"));
  EXPECT_FALSE(SecretServiceStore::dataForService("Vorla userToken", "userToken")) << "gone from the shared name";

  const QString first = Sandbox::root();
  QTemporaryDir second;
  Sandbox::setRoot(second.path());
  EXPECT_FALSE(Keychain::adoptSharedPassword("Vorla userToken", "userToken")) << "found once";
  EXPECT_FALSE(Keychain::passwordForService("Vorla userToken", "userToken"));
  Sandbox::setRoot(first);
  Keychain::deletePasswordForService("Vorla userToken", "userToken");
}

INSTANTIATE_TEST_SUITE_P(Stores, KeychainKeyringTest, testing::Values(KeychainStore::SecretService));

// Owns the secret service's name on the session bus and never answers a call, as a keyring stuck on a prompt.
class SilentSecretService : public QDBusVirtualObject {
public:
  bool start() {
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "silent"));
    return bus_->registerService("org.freedesktop.secrets") &&
           bus_->registerVirtualObject("/", this, QDBusConnection::SubPath);
  }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
  QString introspect(const QString&) const override { return {}; }

private:
  std::unique_ptr<QDBusConnection> bus_;
};

// Whether anything started the keyring or spoke to it on this session bus.
bool keyringServiceRuns() {
  return QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.secrets");
}

// A keyring that is there but keeps nothing: the ctest entries Keychain.LockedKeyring (gnome-keyring started on
// demand with no keyring of its own, and no display for its prompt) and Keychain.SilentKeyring (a service that
// never answers) run these cases in a session of their own.
class KeychainWithoutAWorkingKeyring : public testing::Test {
protected:
  void SetUp() override {
    kind_ = qgetenv("VORLA_KEYRING_CASE");
    if (kind_ != "locked" && kind_ != "silent") {
      GTEST_SKIP() << "the ctest entries Keychain.LockedKeyring and Keychain.SilentKeyring run this";
    }
    if (kind_ == "silent") {
      ASSERT_TRUE(silent_.start());
    }
    Settings::setValue("keychainStore", "auto");
    // gnome-keyring started on demand takes the bound it would take in the program to answer on a loaded machine;
    // a service that never answers needs no more than a short one.
    if (kind_ == "silent") SecretServiceStore::setAnswerBoundForTests(kSilentBoundMs);
  }
  void TearDown() override { SecretServiceStore::setAnswerBoundForTests(0); }

  static constexpr int kSilentBoundMs = 500;
  QByteArray kind_;
  SilentSecretService silent_;
};

TEST_F(KeychainWithoutAWorkingKeyring, NothingAsksTheKeyringBeforeTheFirstSave) {
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "x"));
  EXPECT_FALSE(Keychain::deletePasswordForService("Vorla", "x"));
  EXPECT_FALSE(KeychainChoice::remembered());
  if (kind_ == "locked") {
    EXPECT_FALSE(keyringServiceRuns()) << "the keyring was started, and could prompt";
  }
}

TEST_F(KeychainWithoutAWorkingKeyring, TheFirstSaveGoesToTheFilesWithinTheBoundAndTheLogSaysSoOnce) {
  SystemLog::Capture log;
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(Keychain::setPassword("pw", "Vorla", "x"));
  ASSERT_TRUE(Keychain::setPassword("pw2", "Vorla", "a"));
  // Far below the session bus's own time-out of 25 s a call would otherwise wait.
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("pw"));
  EXPECT_EQ(Keychain::store(), KeychainStore::Files);
  EXPECT_EQ(KeychainChoice::remembered(), KeychainStore::Files) << "later runs read the files without asking";
  EXPECT_TRUE(QFile::exists(KeychainFileStore::itemPath("Vorla", "x")));
  EXPECT_EQ(SecretServiceStore::isSilent(), kind_ == "silent");
  int notes = 0;
  for (const QString& line : log.lines()) notes += line.startsWith("keychain:") && line.contains("owner-only files");
  EXPECT_EQ(notes, 1);
}

// Takes the secret service's name as a keyring with no keyring of its own: a store must create one, and its prompt
// stays on screen until it is dismissed or, after `answerAfterMs`, the person answers. Anything else is refused.
// Served on a thread of its own, while the caller's thread waits.
class PromptingSecretService : public QDBusVirtualObject {
public:
  explicit PromptingSecretService(int answerAfterMs) : answerAfterMs_(answerAfterMs) {}
  ~PromptingSecretService() override {
    if (bus_) QDBusConnection::disconnectFromBus(bus_->name());
    thread_.quit();
    thread_.wait();
  }
  bool start() {
    thread_.start();
    moveToThread(&thread_);
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "prompting"));
    return bus_->registerService("org.freedesktop.secrets") &&
           bus_->registerVirtualObject(kRoot, this, QDBusConnection::SubPath);
  }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString member = message.member();
    if (member == "ReadAlias") {
      connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath("/"))));
    } else if (member == "CreateCollection") {
      connection.send(message.createReply(
          {QVariant::fromValue(QDBusObjectPath("/")), QVariant::fromValue(QDBusObjectPath(kPrompt))}));
    } else if (member == "Prompt") {
      ++shown;
      connection.send(message.createReply());
      if (answerAfterMs_ > 0) {
        QTimer::singleShot(answerAfterMs_, this, [this] { complete(false); });
      }
    } else if (member == "Dismiss") {
      ++dismissed;
      connection.send(message.createReply());
      complete(true);
    } else {
      connection.send(message.createErrorReply(QDBusError::NotSupported, "not here"));
    }
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

  std::atomic<int> shown{0};
  std::atomic<int> dismissed{0};

private:
  static constexpr const char* kRoot = "/org/freedesktop/secrets";
  static constexpr const char* kPrompt = "/org/freedesktop/secrets/prompt/p1";

  void complete(bool wasDismissed) {
    QDBusMessage completed = QDBusMessage::createSignal(kPrompt, "org.freedesktop.Secret.Prompt", "Completed");
    completed << wasDismissed << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath("/"))));
    bus_->send(completed);
  }

  int answerAfterMs_;
  QThread thread_;
  std::unique_ptr<QDBusConnection> bus_;
};

// A keyring whose store takes a prompt (the ctest entry Keychain.PromptingKeyring runs these in a session of their
// own, without a display).
class KeychainPrompt : public testing::Test {
protected:
  void SetUp() override {
    if (qgetenv("VORLA_KEYRING_CASE") != "prompting") {
      GTEST_SKIP() << "the ctest entry Keychain.PromptingKeyring runs this";
    }
    SecretServiceStore::setAnswerBoundForTests(kBoundMs);
  }
  void TearDown() override {
    SecretServiceStore::setAnswerBoundForTests(0);
    qunsetenv("DISPLAY");
  }
  static constexpr int kBoundMs = 1000;
};

TEST_F(KeychainPrompt, APromptNobodyCanSeeIsDismissedWhenTheBoundIsOver) {
  PromptingSecretService service(0);
  ASSERT_TRUE(service.start());
  EXPECT_FALSE(SecretServiceStore::setData("pw", "Vorla", "x"));
  EXPECT_EQ(service.shown, 1);
  EXPECT_EQ(service.dismissed, 1) << "dismissed before the call returned";
  EXPECT_FALSE(SecretServiceStore::isSilent()) << "the keyring answered; the prompt was given up on";
}

TEST_F(KeychainPrompt, APromptOnADisplayIsWaitedForUntilThePersonAnswers) {
  PromptingSecretService service(kBoundMs * 2);
  ASSERT_TRUE(service.start());
  qputenv("DISPLAY", ":0");
  QElapsedTimer clock;
  clock.start();
  SecretServiceStore::setData("pw", "Vorla", "x");
  // The answer comes 2 bounds after the prompt shows: past 1.5 bounds the call cannot have given up at the bound.
  EXPECT_GE(clock.elapsed(), kBoundMs * 3 / 2) << "the call waited for the answer, not for the bound";
  EXPECT_EQ(service.shown, 1);
  EXPECT_EQ(service.dismissed, 0);
  EXPECT_FALSE(SecretServiceStore::isSilent());
}

}  // namespace

namespace {

bool secretLibraryMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libsecret");
}

// In a process of its own, with no session bus to be found: the items go to the files without libsecret being
// loaded to ask a keyring that cannot answer.
void useTheKeychainWithoutASessionBus() {
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  qunsetenv("XDG_RUNTIME_DIR");
  qunsetenv("DISPLAY");
  Settings::setValue("keychainStore", "auto");
  if (!Keychain::setPassword("pw", "Vorla", "x")) std::_Exit(2);
  if (Keychain::passwordForService("Vorla", "x") != QStringLiteral("pw")) std::_Exit(3);
  if (Keychain::store() != KeychainStore::Files) std::_Exit(4);
  if (KeychainChoice::remembered() != KeychainStore::Files) std::_Exit(6);
  std::_Exit(secretLibraryMapped() ? 5 : 0);
}

}  // namespace

TEST(KeychainDeathTest, WithoutASessionBusNoKeyringIsAsked) {
  EXPECT_EXIT(useTheKeychainWithoutASessionBus(), ::testing::ExitedWithCode(0), "");
}
