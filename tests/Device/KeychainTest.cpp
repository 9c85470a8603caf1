#include "Device/Keychain.h"
#include "Device/KeychainChoice.h"
#include "Device/KeychainFileStore.h"
#include "Device/SecretServiceStore.h"
#include "Foundation/InstallationId.h"
#include "Foundation/MessageBus.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Subscription.h"
#include "Foundation/SystemLog.h"
#include "TestResets.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <cstdlib>
#include <atomic>
#include <memory>
#include <optional>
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
    if (!SecretServiceStore::setData(probe, "keychain", "probe").value) return false;
    const bool readBack = SecretServiceStore::dataForService("keychain", "probe").value == probe;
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

// A logout's deletes: nobody waits for the keyring's part, yet every later call comes after it, so a login that
// follows at once keeps its new secret.
TEST_P(KeychainTest, ADeleteInTheBackgroundIsGoneForTheNextCallAndASaveAfterItStays) {
  ASSERT_TRUE(Keychain::setPassword("old-token", "Vorla", "x"));
  Keychain::deletePasswordInBackground("Vorla", "x");
  ASSERT_TRUE(Keychain::setPassword("new-token", "Vorla", "x"));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("new-token"));

  Keychain::deletePasswordInBackground("Vorla", "x");
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "x"));
  EXPECT_FALSE(Keychain::deletePasswordForService("Vorla", "x"));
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
  EXPECT_FALSE(KeychainChoice::read().chosen);

  // A sandbox that chose the files keeps to them, whatever keyring the desktop has, until a login.
  KeychainChoice::write({}, {KeychainStore::Files});
  ASSERT_TRUE(Keychain::setPassword("pw", "Vorla", "x"));
  EXPECT_TRUE(QFile::exists(KeychainFileStore::itemPath("Vorla", "x")));
  EXPECT_EQ(Keychain::store(), KeychainStore::Files);
  EXPECT_EQ(KeychainChoice::read().chosen, KeychainStore::Files);
  Keychain::reconsiderStore();
  EXPECT_FALSE(KeychainChoice::read().chosen) << "the next save chooses again";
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
  EXPECT_EQ(KeychainChoice::read().chosen, KeychainStore::SecretService);
  EXPECT_FALSE(QFile::exists(KeychainFileStore::itemPath("Vorla", "x")));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("pw"));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "moved"), QStringLiteral("from-files"));
  EXPECT_FALSE(QFile::exists(KeychainFileStore::itemPath("Vorla", "moved")));
  Keychain::deletePasswordForService("Vorla", "x");
  Keychain::deletePasswordForService("Vorla", "moved");
}

// The session keyring's default collection, locked as a person or a screen lock does it, and unlocked again with its
// password (what the keyring's own unlock prompt does), over the session bus.
struct MasterSecret {
  QDBusObjectPath session;
  QByteArray parameters;
  QByteArray value;
  QString contentType;
};

QDBusArgument& operator<<(QDBusArgument& argument, const MasterSecret& secret) {
  argument.beginStructure();
  argument << secret.session << secret.parameters << secret.value << secret.contentType;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MasterSecret& secret) {
  argument.beginStructure();
  argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
  argument.endStructure();
  return argument;
}

}  // namespace

Q_DECLARE_METATYPE(MasterSecret)

namespace {

QDBusMessage keyringCall(const QString& path, const QString& interface, const QString& method,
                         const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.secrets", path, interface, method);
  call.setArguments(arguments);
  return QDBusConnection::sessionBus().call(call);
}

QDBusObjectPath defaultCollection() {
  const QDBusMessage alias = keyringCall("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "ReadAlias",
                                         {QStringLiteral("default")});
  return alias.arguments().value(0).value<QDBusObjectPath>();
}

bool lockKeyring() {
  const QDBusMessage locked = keyringCall("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
                                          {QVariant::fromValue(QList<QDBusObjectPath>{defaultCollection()})});
  return locked.type() == QDBusMessage::ReplyMessage;
}

// The test session's keyring was made with this password, line end included (tests/support/with-session-keyring.sh
// echoes it).
bool unlockKeyring() {
  qDBusRegisterMetaType<MasterSecret>();
  const QDBusMessage opened = keyringCall("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                                          {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
  const MasterSecret secret{opened.arguments().value(1).value<QDBusObjectPath>(), {}, "keyring-password\n", "text/plain"};
  const QDBusMessage unlocked =
      keyringCall("/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                  "UnlockWithMasterPassword", {QVariant::fromValue(defaultCollection()), QVariant::fromValue(secret)});
  return unlocked.type() == QDBusMessage::ReplyMessage;
}

// Without a display gnome-keyring ends a prompt itself once its prompter fails to start, which under load takes
// seconds; a dismissal before that ends the daemon (gnome-keyring 42). The bound leaves the keyring that time.
constexpr int kPromptNobodySeesMs = 10000;

// Against the session keyring (the ctest entry Keychain.SessionKeyring), without a display for a prompt: a login's
// password goes to the keyring; a cookie written after the keyring was locked again cannot be kept there (nobody
// can answer its prompt), so it goes to the files and the sandbox moves to them. The next launch, with the keyring
// unlocked, still finds the password where it is; a logout removes both.
TEST(KeychainAuto, ASaveTheKeyringRefusesAfterEarlierSavesStrandsNoSecret) {
  if (!qEnvironmentVariableIsSet("VORLA_EXPECT_KEYRING")) {
    GTEST_SKIP() << "the ctest entry Keychain.SessionKeyring runs this";
  }
  Settings::setValue("keychainStore", "auto");
  SecretServiceStore::setAnswerBoundForTests(kPromptNobodySeesMs);
  ASSERT_TRUE(Keychain::setPassword("pw", "Vorla", "x"));
  EXPECT_EQ(KeychainChoice::read().chosen, KeychainStore::SecretService);

  ASSERT_TRUE(lockKeyring());
  ASSERT_TRUE(Keychain::setPassword("cookie", "Vorla", "a")) << "kept at once, in the files";
  EXPECT_TRUE(QFile::exists(KeychainFileStore::itemPath("Vorla", "a")));
  ASSERT_TRUE(RunLoop::main().runUntil([] { return !Keychain::isWaitingForKeyring(); }, 20.0));
  EXPECT_EQ(KeychainChoice::read().chosen, KeychainStore::Files) << "the refused save moved the sandbox";

  // The next launch.
  Keychain::reset(TestResets::key());
  ASSERT_TRUE(unlockKeyring());
  std::optional<QString> password;
  std::optional<QString> cookie;
  bool read = false;
  Keychain::holdReads();
  Keychain::whenReadable([&] {
    password = Keychain::passwordForService("Vorla", "x");
    cookie = Keychain::passwordForService("Vorla", "a");
    read = true;
  });
  Keychain::releaseReads();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return read; }, 20.0));
  EXPECT_EQ(password, QStringLiteral("pw")) << "read from the keyring, where it was kept";
  EXPECT_EQ(cookie, QStringLiteral("cookie"));

  // A logout: gone from both stores.
  EXPECT_TRUE(Keychain::deletePasswordForService("Vorla", "x"));
  EXPECT_TRUE(Keychain::deletePasswordForService("Vorla", "a"));
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "x"));
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "a"));
  SecretServiceStore::setAnswerBoundForTests(0);
}

// Against the session keyring: a launch whose unlock prompt is cancelled (nobody can answer it here) logs the sandbox
// out, and the logout's deletes cannot reach the locked keyring. Once it is unlocked, the next launch carries them
// out, though nothing in it reads a secret and nobody is asked.
TEST(KeychainAuto, DeletesALockedKeyringKeptWaitingAreCarriedOutByALaunchThatFindsItUnlocked) {
  if (!qEnvironmentVariableIsSet("VORLA_EXPECT_KEYRING")) {
    GTEST_SKIP() << "the ctest entry Keychain.SessionKeyring runs this";
  }
  Keychain::reset(TestResets::key());
  Settings::setValue("keychainStore", "auto");
  SecretServiceStore::setAnswerBoundForTests(kPromptNobodySeesMs);
  const std::pair<QString, QString> login[] = {{"Vorla", "x"}, {"Vorla", "a"}, {"Vorla", "data"}, {"Vorla", "wechat"}};
  for (const auto& [service, account] : login) ASSERT_TRUE(Keychain::setPassword("secret", service, account));
  ASSERT_EQ(KeychainChoice::read().chosen, KeychainStore::SecretService);
  ASSERT_TRUE(lockKeyring());

  Keychain::reset(TestResets::key());
  bool loggedOut = false;
  Keychain::holdReads();
  Keychain::whenReadable([&] {
    for (const auto& [service, account] : login) Keychain::deletePasswordInBackground(service, account);
    loggedOut = true;
  });
  Keychain::releaseReads();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loggedOut; }, 20.0));
  EXPECT_EQ(KeychainChoice::read().removals.size(), 4) << "every item of the login waits for the keyring";

  ASSERT_TRUE(unlockKeyring());
  Keychain::reset(TestResets::key());
  Keychain::holdReads();
  Keychain::releaseReads();
  ASSERT_TRUE(RunLoop::main().runUntil([] { return KeychainChoice::read().removals.isEmpty(); }, 20.0));
  for (const auto& [service, account] : login)
    EXPECT_FALSE(Keychain::passwordForService(service, account)) << "left in the keyring: " << account.toStdString();
  SecretServiceStore::setAnswerBoundForTests(0);
}

// Against the session keyring: a logout while it is locked leaves its deletes owed, and the next login's save finds
// it locked; its prompt is cancelled (nobody can answer it here), so the sandbox keeps its secrets in the files.
// Launches with the keyring still locked read the files at once and ask nobody, the deletes staying owed; the first
// launch that finds it unlocked carries them out, again asking nobody.
TEST(KeychainAuto, ASandboxThatDeclinedTheKeyringIsNotAskedAtItsLaunchesAndItsLeftoversGoOnceItIsUnlocked) {
  if (!qEnvironmentVariableIsSet("VORLA_EXPECT_KEYRING")) {
    GTEST_SKIP() << "the ctest entry Keychain.SessionKeyring runs this";
  }
  Keychain::reset(TestResets::key());
  Settings::setValue("keychainStore", "auto");
  SecretServiceStore::setAnswerBoundForTests(kPromptNobodySeesMs);
  const std::pair<QString, QString> login[] = {{"Vorla", "x"}, {"Vorla", "a"}};
  for (const auto& [service, account] : login) ASSERT_TRUE(Keychain::setPassword("old", service, account));
  ASSERT_EQ(KeychainChoice::read().chosen, KeychainStore::SecretService);
  ASSERT_TRUE(lockKeyring());

  for (const auto& [service, account] : login) Keychain::deletePasswordInBackground(service, account);
  Keychain::reconsiderStore();
  ASSERT_TRUE(Keychain::setPassword("new", "Vorla", "x"));
  ASSERT_TRUE(RunLoop::main().runUntil([] { return !Keychain::isWaitingForKeyring(); }, 20.0));
  ASSERT_EQ(KeychainChoice::read().chosen, KeychainStore::Files) << "the cancel moved the sandbox";
  ASSERT_EQ(KeychainChoice::read().removals.size(), 2);

  // A launch: what the work that reads found when the reads were released; kept alive for work that waited.
  struct LaunchRead {
    bool atRelease = false;
    std::optional<QString> password;
  };
  const auto launch = [] {
    Keychain::reset(TestResets::key());
    auto found = std::make_shared<LaunchRead>();
    Keychain::holdReads();
    Keychain::whenReadable([found] {
      found->atRelease = true;
      found->password = Keychain::passwordForService("Vorla", "x");
    });
    Keychain::releaseReads();
    return *found;
  };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const LaunchRead read = launch();
    ASSERT_TRUE(read.atRelease) << "the launch's reads waited for the keyring";
    EXPECT_FALSE(Keychain::isWaitingForKeyring()) << "a person was asked for the keyring";
    EXPECT_EQ(read.password, QStringLiteral("new"));
    EXPECT_EQ(KeychainChoice::read().removals.size(), 2) << "a locked keyring keeps the deletes owed";
  }

  ASSERT_TRUE(unlockKeyring());
  const LaunchRead read = launch();
  EXPECT_EQ(read.password, QStringLiteral("new"));
  EXPECT_FALSE(Keychain::isWaitingForKeyring());
  ASSERT_TRUE(RunLoop::main().runUntil([] { return KeychainChoice::read().removals.isEmpty(); }, 20.0));
  const QString keyringName = QString::fromLatin1(InstallationId::value("keychain", 16).toHex());
  for (const auto& [service, account] : login) {
    const auto left = SecretServiceStore::dataForService(keyringName + u'/' + service, account);
    EXPECT_EQ(left.reach, SecretServiceStore::Reach::Answered);
    EXPECT_FALSE(left.value) << "left in the keyring: " << account.toStdString();
  }
  Keychain::deletePasswordForService("Vorla", "x");
  SecretServiceStore::setAnswerBoundForTests(0);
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
  ASSERT_TRUE(SecretServiceStore::setData("old-token", "Vorla userToken", "userToken").value);
  EXPECT_FALSE(Keychain::passwordForService("Vorla userToken", "userToken"));
  EXPECT_EQ(Keychain::adoptSharedPassword("Vorla userToken", "userToken"), QStringLiteral("old-token"));
  EXPECT_EQ(Keychain::passwordForService("Vorla userToken", "userToken"), QStringLiteral("old-token"));
  EXPECT_FALSE(SecretServiceStore::dataForService("Vorla userToken", "userToken").value) << "gone from the shared name";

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
  EXPECT_FALSE(KeychainChoice::read().chosen);
  if (kind_ == "locked") {
    EXPECT_FALSE(keyringServiceRuns()) << "the keyring was started, and could prompt";
  }
}

// A keyring that does not answer in time holds up a waiting delete for the whole bound, and the window with it: a
// delete handed to the background leaves its caller at once, and the next call waits for it instead. Declared
// before the cases that find the keyring silent for the rest of the run.
TEST_F(KeychainWithoutAWorkingKeyring, ADeleteInTheBackgroundLeavesItsCallerBeforeTheKeyringAnswers) {
  if (kind_ != "silent") GTEST_SKIP() << "a service that never answers shows it";
  Settings::setValue("keychainStore", "secretService");
  ASSERT_EQ(RunLoop::main().externalWork(), 0);
  Keychain::deletePasswordInBackground("Vorla", "x");
  EXPECT_GT(RunLoop::main().externalWork(), 0) << "the caller waited for the keyring";
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "x"));
  EXPECT_EQ(RunLoop::main().externalWork(), 0) << "the read came before the delete had ended";
}

TEST_F(KeychainWithoutAWorkingKeyring, TheFirstSaveGoesToTheFilesWithinTheBoundAndTheLogSaysSoOnce) {
  SystemLog::Capture log;
  ASSERT_TRUE(Keychain::setPassword("pw", "Vorla", "x"));
  ASSERT_TRUE(Keychain::setPassword("pw2", "Vorla", "a"));
  // A keyring that needs a prompt nobody can answer here is asked in the background; the choice waits for it.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return !Keychain::isWaitingForKeyring(); }, 20.0));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("pw"));
  EXPECT_EQ(Keychain::store(), KeychainStore::Files);
  EXPECT_EQ(KeychainChoice::read().chosen, KeychainStore::Files) << "later runs read the files without asking";
  EXPECT_TRUE(QFile::exists(KeychainFileStore::itemPath("Vorla", "x")));
  // Our own bound ended the wait, not the session bus's time-out: a keyring that needs a prompt answered.
  const QString reason = kind_ == "silent" ? "did not answer in time" : "did not store an item";
  QStringList notes;
  for (const QString& line : log.lines())
    if (line.startsWith("keychain:") && line.contains("owner-only files")) notes.append(line);
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes.first().contains(reason)) << notes.first().toStdString();
}

// Takes the secret service's name as a keyring that takes a prompt: one with no keyring of its own (a store must
// create one) or a locked one (any call must unlock it). The prompt stays on screen until it is dismissed or the
// person answers (answer()): goes through with it, or cancels. Anything else is refused. Served on a thread of its
// own, while the caller's thread waits or turns its loop.
class PromptingSecretService : public QDBusVirtualObject {
public:
  enum class Keyring { None, Locked };
  enum class Answer { Accept, Cancel };
  explicit PromptingSecretService(Keyring keyring) : keyring_(keyring) {}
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
    const QVariant noObject = QVariant::fromValue(QDBusObjectPath("/"));
    const QVariant prompt = QVariant::fromValue(QDBusObjectPath(kPrompt));
    if (member == "ReadAlias") {
      connection.send(message.createReply(
          keyring_ == Keyring::None ? noObject : QVariant::fromValue(QDBusObjectPath(kCollection))));
    } else if (member == "Get") {
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(bool(locked_)))));
    } else if (member == "CreateCollection" || member == "Unlock") {
      connection.send(message.createReply({member == "Unlock" ? QVariant::fromValue(QList<QDBusObjectPath>{}) : noObject,
                                           prompt}));
    } else if (member == "Prompt") {
      ++shown;
      connection.send(message.createReply());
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

  // The person answers the prompt on screen.
  void answer(Answer answer) {
    QMetaObject::invokeMethod(this, [this, answer] {
      if (answer == Answer::Accept) locked_ = false;
      ++answered;
      complete(answer == Answer::Cancel);
    });
  }

  std::atomic<int> shown{0};
  std::atomic<int> dismissed{0};
  std::atomic<int> answered{0};

private:
  static constexpr const char* kRoot = "/org/freedesktop/secrets";
  static constexpr const char* kCollection = "/org/freedesktop/secrets/collection/login";
  static constexpr const char* kPrompt = "/org/freedesktop/secrets/prompt/p1";

  void complete(bool wasDismissed) {
    QDBusMessage completed = QDBusMessage::createSignal(kPrompt, "org.freedesktop.Secret.Prompt", "Completed");
    completed << wasDismissed << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath("/"))));
    bus_->send(completed);
  }

  Keyring keyring_;
  std::atomic<bool> locked_{true};
  QThread thread_;
  std::unique_ptr<QDBusConnection> bus_;
};

// A keyring that takes a prompt (the ctest entry Keychain.PromptingKeyring runs these in a session of their own,
// without a display).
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
  static std::optional<SecretServiceStore::Readiness> prepare(bool forStore) {
    std::optional<SecretServiceStore::Readiness> outcome;
    SecretServiceStore::prepare(forStore, [&](SecretServiceStore::Readiness readiness) { outcome = readiness; });
    EXPECT_FALSE(outcome) << "told on the main loop, after the call";
    RunLoop::main().runUntil([&] { return outcome.has_value(); }, 20.0);
    return outcome;
  }
  static constexpr int kBoundMs = 1000;
};

TEST_F(KeychainPrompt, ACallAsksNobodyAndAPromptNobodyCanSeeIsDismissedWhenTheBoundIsOver) {
  PromptingSecretService service(PromptingSecretService::Keyring::None);
  ASSERT_TRUE(service.start());
  EXPECT_EQ(SecretServiceStore::setData("pw", "Vorla", "x").reach, SecretServiceStore::Reach::Locked)
      << "the store waits for a person";
  EXPECT_EQ(service.shown, 0) << "a call never shows a prompt";

  EXPECT_EQ(prepare(true), SecretServiceStore::Readiness::Refused);
  EXPECT_EQ(service.shown, 1);
  EXPECT_EQ(service.dismissed, 1) << "dismissed, not left on screen";
}

// What a locked keyring at a launch looks like: the reads the launch held wait for one unlock prompt, which a
// person answers after a while; meanwhile the loop keeps turning, and the window's frame ticks with it. One answer,
// or one cancel, settles every read, and a cancel is not asked again.
TEST_F(KeychainPrompt, HeldReadsShareOnePromptOfALockedKeyringWhileTheLoopKeepsTurning) {
  constexpr int kFramesWhileAsked = 15;
  const std::pair<const char*, PromptingSecretService::Answer> cases[] = {
      {"unlocked", PromptingSecretService::Answer::Accept}, {"cancelled", PromptingSecretService::Answer::Cancel}};
  for (const auto& [name, answer] : cases) {
    SCOPED_TRACE(name);
    Keychain::reset(TestResets::key());
    PromptingSecretService service(PromptingSecretService::Keyring::Locked);
    ASSERT_TRUE(service.start());
    Settings::setValue("keychainStore", "secretService");
    qputenv("DISPLAY", ":0");  // a person sees the prompt: it is waited for past the bound

    Keychain::holdReads();
    int reads = 0;
    for (int i = 0; i < 3; ++i) Keychain::whenReadable([&] { ++reads; });
    Keychain::releaseReads();
    int framesWhileAsked = 0;
    Subscription frameTick;
    std::function<void()> tick = [&] {
      framesWhileAsked += service.shown == 1;
      frameTick = RunLoop::main().schedule(1.0 / 60, TimerModes::Common, tick);
    };
    tick();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return framesWhileAsked >= kFramesWhileAsked; }, 20.0))
        << "the loop stood still while the prompt was up";
    EXPECT_EQ(reads, 0) << "no read before the keyring is ready";
    service.answer(answer);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return reads == 3; }, 20.0));
    frameTick.reset();
    EXPECT_EQ(service.shown, 1) << "one prompt for every read";
    EXPECT_FALSE(Keychain::isWaitingForKeyring());

    Keychain::whenReadable([&] { ++reads; });
    EXPECT_EQ(reads, 4) << "settled: a later read runs at once";
    RunLoop::main().runFor(0.1);
    EXPECT_EQ(service.shown, 1) << "nobody is asked again";
  }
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
  if (KeychainChoice::read().chosen != KeychainStore::Files) std::_Exit(6);
  std::_Exit(secretLibraryMapped() ? 5 : 0);
}

}  // namespace

TEST(KeychainDeathTest, WithoutASessionBusNoKeyringIsAsked) {
  EXPECT_EXIT(useTheKeychainWithoutASessionBus(), ::testing::ExitedWithCode(0), "");
}
