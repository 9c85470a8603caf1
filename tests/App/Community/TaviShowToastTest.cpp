/*
 * Calls the toast helpers and then looks for the result on the application's windows, where a
 * toast is a tagged button with a label of its own. The fixture shows an empty controller so that
 * there is a window to appear on, and finds, reads and counts toasts by that tag. A table sends
 * error codes and outcomes through the helpers and expects a text or no toast; the remaining tests
 * cover replacement, position, size, fading and touch. The driver's runFor lets timers and fades
 * run between checks.
 */
#include "Community/Feeds/TaviShowToast.h"
#include "Community/Feeds/TaviiToast.h"

#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// The domain matters as much as the code: 20003 in NSURLErrorDomain gives the network failure
// text, while 20003 in this domain says the post is already liked.
const QString kServiceDomain = QStringLiteral("CommunityErrorDomain");

class TaviShowToastTest : public ::testing::Test {
protected:
  void SetUp() override { screen_.show(std::make_shared<UIViewController>()); }

  // The toast, on whichever window the application shows.
  UIButton* toast() const {
    // Takes the first match over all windows; the cast drops a tagged view that is not a button.
    for (const auto& window : UIWindow::windows())
      if (auto* found = dynamic_cast<UIButton*>(window->viewWithTag(TaviiToast::kViewTag))) return found;
    return nullptr;
  }

  // Gives an empty string when there is no toast, which is what the table of outcomes expects for
  // cases that show nothing.
  QString toastText() const {
    UIButton* button = toast();
    if (!button) return {};
    // The toast's own label, not the button's empty title label.
    for (const auto& subview : button->subviews())
      if (auto label = std::dynamic_pointer_cast<UILabel>(subview); label && !label->text().isEmpty())
        return label->text();
    return {};
  }

  // Counts the direct subviews of each window instead of using viewWithTag, which stops at its
  // first match and would hide a second toast.
  int toastCount() const {
    int count = 0;
    for (const auto& window : UIWindow::windows())
      for (const auto& subview : window->subviews()) count += subview->tag() == TaviiToast::kViewTag;
    return count;
  }

  ScreenDriver screen_;
};

TEST_F(TaviShowToastTest, EachOutcomeShowsItsMessageOrNothing) {
  struct Case {
    const char* name;
    std::function<void()> show;
    QString expected;  // empty: no toast
  };
  const auto service = [](qint64 code) { return NSError(kServiceDomain, code); };
  const Case cases[] = {
      {"network failure", [] { TaviShowToast::showFetchResultTipWithError(NSError(NSURLErrorDomain, 20003)); },
       QStringLiteral("网络请求失败")},
      {"comment length", [&] { TaviShowToast::showFetchResultTipWithError(service(20007)); },
       QStringLiteral("评论内容只能在1到300个字符之间")},
      {"liked twice", [&] { TaviShowToast::hanelerErrorWithError(service(20003)); }, QStringLiteral("你已经赞过啦")},
      {"no key", [&] { TaviShowToast::hanelerErrorWithError(service(10020)); }, QStringLiteral("你还没有收藏过啦")},
      {"community closed", [&] { TaviShowToast::hanelerErrorWithError(service(70017)); },
       QStringLiteral("社区已经被强制关闭，暂时无法访问请见谅。")},
      {"unknown code", [&] { TaviShowToast::hanelerErrorWithError(service(99999)); }, QStringLiteral("请求失败")},
      {"log only", [&] { TaviShowToast::hanelerErrorWithError(service(10006)); }, QString()},
      {"log only token", [&] { TaviShowToast::showFetchResultTipWithError(service(50003)); }, QString()},
      {"repeated while pending", [&] { TaviShowToast::showFetchResultTipWithError(service(121212)); }, QString()},
      {"no error", [] { TaviShowToast::showFetchResultTipWithError(NSError()); }, QString()},
      {"user spammed twice", [&] { TaviShowToast::spamUser(service(40002)); }, QStringLiteral("该用户已经被举报过了")},
      {"post spammed twice", [&] { TaviShowToast::spamSuccess(service(40002)); },
       QStringLiteral("该内容已经被举报过了")},
      {"user spammed", [] { TaviShowToast::spamUser(NSError()); }, QStringLiteral("举报用户成功")},
      {"favourite taken back", [] { TaviShowToast::favouriteFeedFail(NSError(), false); },
       QStringLiteral("取消收藏成功")},
      {"favourite", [] { TaviShowToast::favouriteFeedFail(NSError(), true); }, QStringLiteral("收藏成功")},
      {"comment too long", [] { TaviShowToast::commentMoreWord(); }, QStringLiteral("评论内容不能超过300个字")},
  };
  // Five seconds let each toast leave before the next case starts. Without that wait a case
  // expecting nothing could read the text of the case before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    EXPECT_EQ(toastText(), c.expected);
    screen_.runFor(5);
    EXPECT_EQ(toast(), nullptr);
  }
}

// No time passes between the two calls, so the first toast is still up when the second arrives and
// must be removed at once, not left to fade.
TEST_F(TaviShowToastTest, ANewToastReplacesTheShownOne) {
  TaviShowToast::fetchFailWithNoticeMessage(QStringLiteral("第一条"));
  TaviShowToast::fetchFailWithNoticeMessage(QStringLiteral("第二条"));
  EXPECT_EQ(toastCount(), 1);
  EXPECT_EQ(toastText(), QStringLiteral("第二条"));
}

// The position outlives a single toast: commentMoreWord is centred at first, but after showNoMore
// the same call lands at the bottom.
TEST_F(TaviShowToastTest, CommentLengthShowsInTheCentreUntilAnotherToastMovedThemAllToTheBottom) {
  ASSERT_FALSE(UIWindow::windows().empty());
  // Falls back to the first window when none is key; the assertion above makes front() valid.
  const CGRect bounds = UIWindow::keyWindow() ? UIWindow::keyWindow()->bounds() : UIWindow::windows().front()->bounds();
  TaviShowToast::commentMoreWord();
  ASSERT_TRUE(toast());
  EXPECT_DOUBLE_EQ(toast()->center().y(), bounds.height() / 2);
  TaviShowToast::showNoMore();
  EXPECT_DOUBLE_EQ(toast()->center().y(), bounds.height() - TaviiToast::kEdgeInset);
  TaviShowToast::commentMoreWord();
  EXPECT_DOUBLE_EQ(toast()->center().y(), bounds.height() - TaviiToast::kEdgeInset);
  EXPECT_DOUBLE_EQ(toast()->center().x(), bounds.width() / 2);
}

// Four hundred wide characters cannot fit, so the limits decide the size: at most 320 points wide
// and 76 high.
TEST_F(TaviShowToastTest, ALongTextIsCutToItsBox) {
  TaviShowToast::fetchFailWithNoticeMessage(QString(400, QChar(0x8BC4)));
  ASSERT_TRUE(toast());
  EXPECT_LE(toast()->frame().width(), 280 + 40);
  EXPECT_LE(toast()->frame().height(), 60 + 16);
}

// Adds up the waits: still opaque at 0.99 s, still present at 1.44 s, gone at 1.54 s. That
// brackets one second of display plus half a second until removal.
TEST_F(TaviShowToastTest, ToastFadesAfterItsDurationAndLeavesHalfASecondLater) {
  TaviShowToast::showNoMore();
  screen_.runFor(0.99);
  ASSERT_TRUE(toast());
  EXPECT_DOUBLE_EQ(toast()->alpha(), 1);
  screen_.runFor(0.45);
  ASSERT_TRUE(toast());
  screen_.runFor(0.1);
  EXPECT_EQ(toast(), nullptr);
}

// In tracking mode the fade does not start, even after five seconds, and it runs once the default
// mode is back. The main run loop is shared, so the mode must be set back for later tests too.
TEST_F(TaviShowToastTest, ToastDoesNotFadeWhileTheUserDrags) {
  TaviShowToast::showNoMore();
  RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
  screen_.runFor(5);
  ASSERT_TRUE(toast());
  EXPECT_DOUBLE_EQ(toast()->alpha(), 1);
  RunLoop::main().setCurrentMode(RunLoopMode::Default);
  screen_.runFor(2);
  EXPECT_EQ(toast(), nullptr);
}

// The touch comes at 0.3 s, when an untouched toast would still be fully opaque, so its early
// removal can only come from the touch.
TEST_F(TaviShowToastTest, TouchingTheToastFadesItAtOnce) {
  TaviShowToast::showNoMore();
  screen_.runFor(0.3);
  screen_.tap(toast());
  screen_.runFor(TaviiToast::kRemovalDelay + 0.05);
  EXPECT_EQ(toast(), nullptr);
}

// The setting is made before show() and checked with no wait, so the toast must not be added even
// for a moment.
TEST_F(TaviShowToastTest, HiddenSettingsShowNothing) {
  auto toastObject = TaviiToast::makeText(QStringLiteral("看不见"));
  toastObject->theSettings()->setHidden(true);
  toastObject->show();
  EXPECT_EQ(toast(), nullptr);
}

}  // namespace
