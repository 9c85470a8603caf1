#include "Device/Keychain.h"
#include "Device/KeychainFileStore.h"
#include "Device/SecretServiceStore.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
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

// The same cases for both stores. The secret service's run needs a session keyring: the ctest entry
// "Keychain.SessionKeyring" starts one (and sets VORLA_EXPECT_KEYRING, so that a missing one fails).
class KeychainTest : public testing::TestWithParam<KeychainStore> {
protected:
  void SetUp() override {
    const bool keyring = GetParam() == KeychainStore::SecretService;
    Settings::setValue("keychainStore", keyring ? "secretService" : "files");
    if (keyring && !Keychain::sessionKeyringAnswers()) {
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

TEST(Keychain, WithoutASessionKeyringTheFilesServeAndTheLogSaysSoOnce) {
  SystemLog::Capture log;
  Settings::setValue("keychainStore", "auto");
  const bool keyring = Keychain::sessionKeyringAnswers();
  EXPECT_EQ(Keychain::store(), keyring ? KeychainStore::SecretService : KeychainStore::Files);
  if (!keyring) {
    ASSERT_TRUE(Keychain::setPassword("pw", "Vorla", "x"));
    EXPECT_TRUE(QFile::exists(KeychainFileStore::itemPath("Vorla", "x")));
    Keychain::deletePasswordForService("Vorla", "x");
  }
  // The question is asked once a run: a later look neither asks again nor says it again.
  Keychain::store();
  int notes = 0;
  for (const QString& line : log.lines()) notes += line.contains("no session keyring answers");
  EXPECT_LE(notes, 1);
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

// A keyring that is there but keeps nothing: the ctest entries Keychain.LockedKeyring (gnome-keyring started on
// demand, locked, with nobody to unlock it) and Keychain.SilentKeyring (a service that never answers) run this
// case in a session of their own.
TEST(KeychainWithoutAWorkingKeyring, TheFilesTakeTheSecretsWithinTheTimeBoundAndTheLogSaysSoOnce) {
  const QByteArray kind = qgetenv("VORLA_KEYRING_CASE");
  if (kind.isEmpty()) {
    GTEST_SKIP() << "the ctest entries Keychain.LockedKeyring and Keychain.SilentKeyring run this";
  }
  SilentSecretService silent;
  if (kind == "silent") {
    ASSERT_TRUE(silent.start());
  }
  SystemLog::Capture log;
  Settings::setValue("keychainStore", "auto");
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(Keychain::setPassword("pw", "Vorla", "x"));
  EXPECT_EQ(Keychain::passwordForService("Vorla", "x"), QStringLiteral("pw"));
  EXPECT_LT(clock.elapsed(), (SecretServiceStore::kAnswerSeconds + 2) * 1000);
  EXPECT_EQ(Keychain::store(), KeychainStore::Files);
  EXPECT_TRUE(QFile::exists(KeychainFileStore::itemPath("Vorla", "x")));
  int notes = 0;
  for (const QString& line : log.lines()) notes += line.startsWith("keychain:") && line.contains("owner-only files");
  EXPECT_EQ(notes, 1);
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
  std::_Exit(secretLibraryMapped() ? 5 : 0);
}

}  // namespace

TEST(KeychainDeathTest, WithoutASessionBusNoKeyringIsAsked) {
  EXPECT_EXIT(useTheKeychainWithoutASessionBus(), ::testing::ExitedWithCode(0), "");
}
