/*
 * Plays users who join activities, check in and enter body data against the fixture's server, then
 * checks what the pages they fetch next say. Each request goes through one blocking helper that
 * issues a token for the user, waits for the outcome and hands back the reply's JSON. The server
 * outlives a case, so the cases write under different user ids, and the steps within a case build
 * on each other in order.
 */
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "DevServerFixture.h"
#include "Foundation/RunLoop.h"
#include "Network/HTTPClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Requests over HTTP with a token the account set issued to the user they name (the logged-out user -1 has none).
class ActivityRoutesTest : public DevServerFixture {
protected:
  static QJsonObject get(const QString& path, qint64 user) { return send(path, user, true, std::nullopt); }
  static QJsonObject post(const QString& path, qint64 user, const std::optional<QJsonObject>& body = std::nullopt) {
    return send(path, user, false, body);
  }
  // Turns the client's callbacks into a plain return value. A failed request gives an empty
  // object, whose missing fields read as 0, so an expected 0 covers a refusal by error as well as
  // one in the reply.
  static QJsonObject send(const QString& path, qint64 user, bool get, const std::optional<QJsonObject>& body) {
    HTTPClient client;
    if (user > 0) client.setValue(server().accounts()->issueToken(user), AccountRoutes::kUserTokenField);
    QJsonObject answer;
    bool done = false;
    auto answered = [&](const QJsonValue& reply, const HTTPResponse&) {
      answer = reply.toObject();
      done = true;
    };
    // Failure must set the flag too, or the wait below would not see the request end.
    auto failed = [&](const NSError&, const HTTPResponse&) { done = true; };
    if (get) {
      client.GET(shortBaseUrl() + path, std::nullopt, answered, failed);
    } else {
      client.POST(shortBaseUrl() + path, body, answered, failed);
    }
    // Both callbacks write to locals by reference, so the function must not return before one of
    // them has run.
    RunLoop::main().runUntil([&] { return done; });
    return answer;
  }
  // An activity the page does not list gives an empty object, so its "hasJoined" reads 0 like that
  // of a listed activity not joined.
  static QJsonObject card(const QJsonObject& hub, qint64 id) {
    for (const auto& value : hub.value("activities").toArray()) {
      if (value.toObject().value("activityID").toInteger() == id) return value.toObject();
    }
    return {};
  }
};

}  // namespace

TEST_F(ActivityRoutesTest, AJoinAndACheckInChangeWhatTheUsersNextPagesShow) {
  const qint64 user = 4711;
  EXPECT_EQ(card(get(QStringLiteral("/activity/main/%1").arg(user), user), 12).value("hasJoined").toInt(), 0);
  EXPECT_EQ(post(QStringLiteral("/activity/joinActivity/-1/12"), -1).value("joinActivityResult").toInt(), 0)
      << "nobody logged in joins nothing";
  EXPECT_EQ(
      post(QStringLiteral("/activity/launch"), user, QJsonObject{{"activityId", 12}, {"userId", user}, {"data", 5.0}})
          .value("launchResult")
          .toInt(),
      0)
      << "no check-in before joining";
  EXPECT_EQ(post(QStringLiteral("/activity/joinActivity/%1/12").arg(user), user).value("joinActivityResult").toInt(),
            1);
  EXPECT_EQ(card(get(QStringLiteral("/activity/main/%1").arg(user), user), 12).value("hasJoined").toInt(), 1);
  // User 4712 also runs the steps case below, but joins activity 11 there and not 12, so this
  // holds in either order of the cases.
  EXPECT_EQ(card(get(QStringLiteral("/activity/main/%1").arg(user + 1), user + 1), 12).value("hasJoined").toInt(), 0);

  const auto launch = [&](double km) {
    return post(QStringLiteral("/activity/launch"), user,
                QJsonObject{{"activityId", 12}, {"userId", user}, {"data", km}});
  };
  // The day's kilometres add up over the accepted check-ins: 75 is taken, 6 more would make 81 and
  // is refused, 5 more makes 80 and is taken.
  const QJsonObject first = launch(75);
  EXPECT_EQ(first.value("launchResult").toInt(), 1);
  EXPECT_EQ(first.value("currMileNumber").toDouble(), 75);
  EXPECT_EQ(launch(6).value("launchResult").toInt(), 0) << "81 km in a day";
  EXPECT_EQ(launch(5).value("launchResult").toInt(), 1);
  // A total of 80 rather than 86 shows that the refused 6 km left nothing behind.
  EXPECT_EQ(get(QStringLiteral("/activity/activityPage/12/%1").arg(user), user).value("currMileNumber").toDouble(), 80);
  const QJsonArray mine = get(QStringLiteral("/activity/myActivity/%1").arg(user), user).value("activities").toArray();
  // Two accepted check-ins still make one entry, since the list is per joined activity.
  ASSERT_EQ(mine.size(), 1);
  EXPECT_EQ(mine.at(0).toObject().value("hasLaunched").toInt(), 1);
  EXPECT_EQ(get(QStringLiteral("/user/accumulate/%1").arg(user), user).value("activityLaunchCardCoin").toInt(), 10);
}

TEST_F(ActivityRoutesTest, BodyDataOutsideItsRangesIsRefused) {
  const auto body = [](qint64 user, qint64 height, qint64 weight) {
    return post(QStringLiteral("/activity/setBodyInfo"), user,
                QJsonObject{{"userId", user}, {"height", height}, {"weight", weight}})
        .value("setBodyInfoResult")
        .toInt();
  };
  // The server's accounts outlive a case: the number is registered once.
  const QString phone = QStringLiteral("13700004800");
  if (!server().accounts()->account(phone)) server().accounts()->add(phone, QStringLiteral("secret12"));
  // The default account stands in if the lookup finds nothing; the check after it then ends the
  // case before requests go out for no real user.
  const qint64 user = server().accounts()->account(phone).value_or(AccountStore::Account{}).userId;
  ASSERT_GT(user, 0);
  // Each refusal puts one value out of range and keeps the other acceptable, so it can be pinned
  // to that value: height 99 with weight 60, then weight 151 with height 170.
  EXPECT_EQ(body(user, 99, 60), 0);
  EXPECT_EQ(body(user, 170, 151), 0);
  EXPECT_EQ(body(user, 170, 60), 1);
  EXPECT_EQ(body(4800, 170, 60), 0) << "a user without an account keeps nothing";
  EXPECT_EQ(get(QStringLiteral("/user/accumulate/%1").arg(user), user).value("completeUserInfo").toInt(), 0)
      << "height and weight are not the personal data";
}

TEST_F(ActivityRoutesTest, TheRunsStepsAddUpPerUserWithTheirDistanceAndCalories) {
  const qint64 user = 4712;
  // Joining comes first because a check-in without it is refused, which would make each later
  // check fail for the wrong reason.
  ASSERT_EQ(post(QStringLiteral("/activity/joinActivity/%1/11").arg(user), user).value("joinActivityResult").toInt(),
            1);
  const auto launch = [&](qint64 steps) {
    return post(QStringLiteral("/activity/launch"), user,
                QJsonObject{{"activityId", 11}, {"userId", user}, {"data", steps}});
  };
  EXPECT_EQ(launch(1000).value("launchResult").toInt(), 1);
  const QJsonObject second = launch(500);
  EXPECT_EQ(second.value("launchResult").toInt(), 1);
  EXPECT_EQ(second.value("currStepNumber").toDouble(), 1500);
  EXPECT_EQ(second.value("stepsCount").toDouble(), 1500);
  // Distance and calories follow from the summed steps, not from the last report: 1500 × 0.0007 =
  // 1.05 and 1500 × 0.04 = 60. The tolerance allows for rounding in the floating-point products.
  EXPECT_NEAR(second.value("todayCount").toDouble(), 1.05, 1e-9);
  EXPECT_NEAR(second.value("calorie").toDouble(), 60, 1e-9);
  EXPECT_EQ(launch(0).value("launchResult").toInt(), 0) << "no steps, no check-in";
  EXPECT_EQ(
      get(QStringLiteral("/activity/activityPage/11/%1").arg(user + 1), user + 1).value("currStepNumber").toDouble(), 0)
      << "another user's page";
}
