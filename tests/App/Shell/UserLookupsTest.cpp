// The messaging kit's user look-ups through the program's own data source (the application delegate): a launch
// that meets two thousand unknown senders asks a few at a time, asks each id once, names every one when the server
// answers and names none when it fails.
#include "ShellTestFixture.h"

#include "Chat/ZelLookupQueue.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"

#include "AccountStore.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Kits/MessagingKit.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

constexpr int kSenders = 2000;

const QString kLookupPattern = DevServer::longBasePath() + QStringLiteral("/thirdPart/user/getUserInfo/%d");

class UserLookupsTest : public ShellTestFixture {
protected:
  static bool waitFor(const std::function<bool()>& predicate, double seconds = 10.0) {
    RunLoop::main().beginExternalWork();  // the server's answers are real input
    const bool met = RunLoop::main().runUntil(predicate, seconds);
    RunLoop::main().endExternalWork();
    return met;
  }
  // A logged-in launch: the kit connects and takes the delegate as its source of users.
  void launchLoggedIn() {
    VLSessionFiles::saveUserToken(server().accounts()->issueToken(1001));
    VLLoginSingle::newinstance()->userID = 1001;
    launch();
    ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().userInfoDataSource() != nullptr; }));
  }
  // The look-ups of this case's senders that reached the server (the ids differ between cases, so that a request
  // the previous case left behind does not count).
  int lookupsSent() const {
    int sent = 0;
    for (const auto& request : server().requests()) {
      if (!request.path.contains(u"/thirdPart/user/getUserInfo/")) continue;
      const qint64 id = request.path.section(u'/', -1).toLongLong();
      if (id >= firstSender_ && id < firstSender_ + kSenders) ++sent;
    }
    return sent;
  }
  // Every sender asked for twice, as the conversation list and an open chat would.
  void askForEverySender() {
    auto& kit = MessagingKit::sharedKit();
    for (int round = 0; round < 2; ++round)
      for (qint64 id = firstSender_; id < firstSender_ + kSenders; ++id)
        kit.requestUserInfo(QString::number(id), [this, id](const MessagingUserInfo& user) { names_[id] = user.name; });
  }

  qint64 firstSender_ = 500000;
  QHash<qint64, QString> names_;
};

}  // namespace

TEST_F(UserLookupsTest, TwoThousandUnknownSendersAreAskedForAFewAtATimeAndFailedOnesStayUnnamed) {
  server().setOverrideHandler("GET", kLookupPattern, [](const DevServerRequest&) { return DevServerReply::silence(); });
  launchLoggedIn();
  askForEverySender();
  ASSERT_TRUE(waitFor([this] { return lookupsSent() >= ZelLookupQueue::kMaxInFlight; }));
  waitFor([] { return false; }, 0.5);
  EXPECT_EQ(lookupsSent(), ZelLookupQueue::kMaxInFlight) << "the others wait for a place";

  // The silent look-ups time out and give their places to the next ones; none names its sender.
  RunLoop::main().runFor(16.0);
  ASSERT_TRUE(waitFor([this] { return lookupsSent() >= 2 * ZelLookupQueue::kMaxInFlight; }));
  waitFor([] { return false; }, 0.5);
  EXPECT_EQ(lookupsSent(), 2 * ZelLookupQueue::kMaxInFlight);
  EXPECT_TRUE(names_.isEmpty()) << "a failed look-up leaves the row with the id";
}

TEST_F(UserLookupsTest, TwoThousandSendersAreAllNamedEachAskedForOnce) {
  firstSender_ = 600000;
  server().setOverrideHandler("GET", kLookupPattern, [](const DevServerRequest& request) {
    const QString id = request.arguments.value(0);
    return DevServerReply(QJsonObject{{QStringLiteral("code"), 1},
                                      {QStringLiteral("userName"), QString(QStringLiteral("陌生人") + id)},
                                      {QStringLiteral("userPhoto"), QString()}});
  });
  launchLoggedIn();
  askForEverySender();
  ASSERT_TRUE(waitFor([this] { return names_.size() == kSenders; }, 60.0)) << names_.size();
  waitFor([] { return false; }, 0.2);
  EXPECT_EQ(lookupsSent(), kSenders) << "each id is asked for once";
  for (qint64 id = firstSender_; id < firstSender_ + kSenders; ++id)
    ASSERT_EQ(names_.value(id), QStringLiteral("陌生人%1").arg(id));
}
