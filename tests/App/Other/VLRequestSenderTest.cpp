/*
 * Exercises a request's path from VLRequestSender to a screen's handlers. A request is built by
 * chaining: judge names the reply key that decides between onAccepted and onRefused, guard adds a
 * waiting overlay, and send starts it. ProbeScreen owns the sender and records which handler ran;
 * answer sets the server's reply, and settle turns the run loop until no request is pending. An
 * error status or an unreadable body takes a separate path, to onFailed or a toast.
 */
#include "Other/VLRequestGuard.h"
#include "Other/VLRequestSender.h"
#include "Other/VLToast.h"

#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIViewController.h"

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("/probe");

// The screen a request belongs to, with what its handlers saw.
class ProbeScreen : public UIViewController {
public:
  QStringList outcomes;
  QJsonObject reply;
  // As a member the sender ends with its screen, which the test of a gone screen relies on.
  VLRequestSender requests{this};

  VLRequest probe() {
    return requests.get(TestServer::shared().baseUrl() + kPath)
        .judge(u"result")
        .onAccepted([this](const QJsonObject& r) { record("accepted", r); })
        .onRefused([this](const QJsonObject& r) { record("refused", r); });
  }

private:
  void record(const QString& outcome, const QJsonObject& r) {
    outcomes << outcome;
    reply = r;
  }
};

QStringList hudTexts(const UIView& view) {
  QStringList texts;
  for (const auto& subview : view.subviews())
    if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview); hud && !hud->isHidden()) texts << hud->labelText();
  return texts;
}

class VLRequestSenderTest : public DevServerFixture {
protected:
  void answer(const DevServerReply& reply) { server().setOverride(DevServer::longBasePath() + kPath, reply); }
  void settle(const ProbeScreen& screen) {
    RunLoop::main().runUntil([&] { return screen.requests.pendingCount() == 0; }, 30.0);
  }

  std::shared_ptr<ProbeScreen> screen_ = std::make_shared<ProbeScreen>();
};

}  // namespace

TEST_F(VLRequestSenderTest, TheKeyRoutesEachReplyToOneHandler) {
  struct Case {
    const char* body;
    const char* outcome;
  };
  // The accepted value is 1 unless judge is given another, and the text "1" counts as equal. A
  // missing key and replies that are not objects, such as null or an array, go to the refused
  // handler instead of counting as failures.
  const Case cases[] = {{R"({"result":1,"name":"a"})", "accepted"},
                        {R"({"result":0})", "refused"},
                        {R"({"result":"1"})", "accepted"},
                        {R"({"other":1})", "refused"},
                        {R"(null)", "refused"},
                        {R"([1])", "refused"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    screen_->outcomes.clear();
    answer(DevServerReply::data("application/json", c.body));
    screen_->probe().send();
    EXPECT_TRUE(screen_->outcomes.isEmpty()) << "a handler ran before send returned";
    settle(*screen_);
    EXPECT_EQ(screen_->outcomes, QStringList{c.outcome});
  }
}

TEST_F(VLRequestSenderTest, AnotherAcceptedValueAndNoKeyAtAll) {
  answer(DevServerReply::data("application/json", R"({"result":2})"));
  QStringList seen;
  screen_->requests.get(baseUrl() + kPath).judge(u"result", 2).onAccepted([&](const QJsonObject&) { seen << "2"; }).send();
  // Without judge a reply is accepted whatever result holds.
  screen_->requests.get(baseUrl() + kPath).onAccepted([&](const QJsonObject&) { seen << "any"; }).send();
  settle(*screen_);
  seen.sort();
  EXPECT_EQ(seen, QStringList({"2", "any"}));
}

TEST_F(VLRequestSenderTest, FailuresToastTheNetworkTextUnlessTheScreenHandlesThem) {
  for (const auto& reply : {DevServerReply::error(500), DevServerReply::data("application/json", "{not json")}) {
    answer(reply);
    // A new screen for each reply, so a toast from the round before cannot count for this one.
    auto screen = std::make_shared<ProbeScreen>();
    screen->probe().send();
    settle(*screen);
    EXPECT_TRUE(screen->outcomes.isEmpty());
    EXPECT_EQ(hudTexts(*screen->view()), QStringList{VLToast::kNetworkFailure});
  }
  bool failed = false;
  // A failure handler replaces the toast; it does not add to it.
  screen_->probe().onFailed([&] { failed = true; }).send();
  settle(*screen_);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(hudTexts(*screen_->view()).isEmpty());
}

TEST_F(VLRequestSenderTest, GuardShowsItsLabelUntilTheAnswerOrTimesOutAfterItsSeconds) {
  answer(DevServerReply::data("application/json", R"({"result":1})"));
  screen_->probe().guard(QStringLiteral("更新中...")).send();
  // The overlay is up as soon as send returns, before the run loop turns.
  EXPECT_EQ(hudTexts(*screen_->view()), QStringList{"更新中..."});
  settle(*screen_);
  RunLoop::main().runFor(1.0);
  EXPECT_TRUE(hudTexts(*screen_->view()).isEmpty()) << "the answer ends the overlay";

  answer(DevServerReply::silence());
  screen_->outcomes.clear();
  screen_->probe().guard(QStringLiteral("登录中..."), 8.0).send();
  // The limit of 8 seconds is bracketed: at 7.9 the label still stands, at 8.1 the time-out text
  // shows.
  RunLoop::main().runFor(7.9);
  EXPECT_EQ(hudTexts(*screen_->view()), QStringList{"登录中..."});
  RunLoop::main().runFor(0.2);
  EXPECT_EQ(hudTexts(*screen_->view()).last(), VLRequestGuard::kTimeOut);
  EXPECT_TRUE(screen_->outcomes.isEmpty());
}

TEST_F(VLRequestSenderTest, AnAnswerForAScreenThatHasGoneIsDropped) {
  answer(DevServerReply::data("application/json", R"({"result":1})"));
  auto screen = std::make_shared<ProbeScreen>();
  bool ran = false;
  screen->requests.get(baseUrl() + kPath).guard(QStringLiteral("更新中...")).onAccepted([&](const QJsonObject&) {
    ran = true;
  }).send();
  std::weak_ptr<UIView> view = screen->view();
  // This drops the screen while its request is still out; view is held weakly so that the test
  // does not keep it alive.
  screen.reset();
  const auto sent = [] { return server().requestCount(DevServer::longBasePath() + kPath); };
  // Waiting for the server's count and for the end of outside work gives the answer its chance to
  // arrive before ran is checked.
  RunLoop::main().runUntil([&] { return sent() > 0 && RunLoop::main().externalWork() == 0; }, 30.0);
  RunLoop::main().runFor(10.0);
  EXPECT_EQ(sent(), 1) << "the request itself was sent, not cancelled";
  EXPECT_TRUE(view.expired()) << "no time-out kept the screen's view alive";
  EXPECT_FALSE(ran);
}
