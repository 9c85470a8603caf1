#include "DevServerFixture.h"

#include "AccountStore.h"
#include "HTTPClientTestAPI.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QList>
#include <chrono>
#include <utility>

namespace {

constexpr std::chrono::hours kRunTime{1};
constexpr int kRunConnections = 1 << 20;

DevServer*& instance() {
  static DevServer* server = nullptr;
  return server;
}

// The accounts a case renamed, as they were before.
QList<AccountStore::Account>& renamedAccounts() {
  static QList<AccountStore::Account> accounts;
  return accounts;
}

void restoreRenamedAccounts(AccountStore& store) {
  for (const auto& account : std::exchange(renamedAccounts(), {}))
    store.setProfile(account.userId, account.name, account.sex, account.school, account.schoolYear);
}

// Stopped while the application object still exists: the server thread needs it.
void stopShared() {
  delete instance();
  instance() = nullptr;
}

const bool registered = [] {
  TestEnvironment::registerPerTestReset([] {
    // A request left in flight by the previous case must not call into this one.
    HTTPClientTestAPI::abandonRunningRequests();
    if (!instance()) return;
    restoreRenamedAccounts(*instance()->accounts());
    instance()->reset();
  });
  return true;
}();

}  // namespace

namespace TestServer {

DevServer& shared() {
  if (!instance()) {
    instance() = new DevServer(DevServer::Scripting::On);
    // The clients of a test binary keep their connections for its run, read only while a case runs: neither
    // their number nor the time between two cases is a client's misuse here.
    instance()->setIdleTimeout(kRunTime);
    instance()->setConnectionLimit(kRunConnections);
    if (!instance()->start()) ADD_FAILURE() << "the DevServer could not listen on a loopback port";
    qAddPostRoutine(stopShared);
  }
  return *instance();
}

}  // namespace TestServer

void DevServerFixture::renameForTheCase(const QString& phone, const QString& name) {
  const auto account = server().accounts()->account(phone);
  ASSERT_TRUE(account) << phone.toStdString();
  renamedAccounts().append(*account);
  ASSERT_TRUE(server().accounts()->setProfile(account->userId, name, account->sex, account->school, account->schoolYear));
}
