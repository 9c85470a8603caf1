#pragma once
// The messaging kit against the in-process content server's hub: the server root set, tokens the account set
// issued at a login, a second client object with a store of its own, and a wait that lets frames from the hub
// arrive (they are real input, so the virtual clock follows real time while it waits). MessagingRoundTrip tells
// when a kit has handled everything the hub sent it.

#include "AccountStore.h"
#include "DevServerFixture.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Kits/MessagingKit.h"
#include "MessagingHub.h"
#include "MessagingRoundTrip.h"
#include "TestEnvironment.h"

#include <QStringList>
#include <memory>

class MessagingKitFixture : public DevServerFixture {
protected:
  // Sample students with no seeded conversations.
  static constexpr qint64 kUserA = 1105;
  static constexpr qint64 kUserB = 1106;
  static constexpr qint64 kDemoUser = 1001;

  void SetUp() override { Settings::setValue(QStringLiteral("serverRoot"), rootUrl()); }

  static QString token(qint64 userId) { return server().accounts()->issueToken(userId); }
  static MessagingHub& hub() { return *server().messagingHub(); }

  static bool waitFor(const std::function<bool()>& predicate, double seconds = 5.0) {
    return TestEnvironment::waitInRealTime(predicate, seconds);
  }

  // What a connect answered: "success:<id>", "error:<code>" or "incorrect", in order of arrival.
  static std::shared_ptr<QStringList> connect(MessagingKit& kit, const QString& token) {
    auto answers = std::make_shared<QStringList>();
    kit.connectWithToken(
        token, [answers](const QString& id) { answers->append("success:" + id); },
        [answers](int code) { answers->append("error:" + QString::number(code)); },
        [answers] { answers->append("incorrect"); });
    return answers;
  }

  static bool connected(MessagingKit& kit, qint64 userId) {
    const auto answers = connect(kit, token(userId));
    return waitFor([&] { return !answers->isEmpty(); }) && answers->value(0) == "success:" + QString::number(userId);
  }

  // Another device or user beside the shared kit.
  static std::unique_ptr<MessagingKit> otherClient(const QString& name) {
    return std::make_unique<MessagingKit>(Sandbox::temporaryDirectory() + QStringLiteral("/messaging-") + name);
  }
};
