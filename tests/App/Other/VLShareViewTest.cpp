/*
 * Drives the share sheet through a simulated screen and a fake share backend. VLShareView is one
 * shared object: share() stores a success block, shareViewWithVc() stores the content and starts
 * the opening animation, and a platform button closes the sheet and hands the content to
 * ShareLoginKit. The backend's answer arrives later and leads to the block and an analytics event
 * on success, or to a toast on refusal. Nothing moves until the test runs the clock, so each step
 * is followed by a runFor() long enough for it. The kits hold static state, which the fixture
 * resets.
 */
#include "Other/VLShareData.h"
#include "Other/VLShareView.h"
#include "TestResets.h"
#include "VLShareViewTestAPI.h"

#include "Foundation/RunLoop.h"
#include "Kits/AnalyticsKit.h"
#include "Kits/KitKeys.h"
#include "Kits/ShareLoginBackend.h"
#include "Kits/ShareLoginKit.h"
#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewController.h"

#include <gtest/gtest.h>

namespace {

// Dimming and sliding run one after the other, so their times add up. The tests wait as long for
// the sheet to close.
constexpr double kOpenSeconds = VLShareView::kDimSeconds + VLShareView::kSlideSeconds;

// Collects the buttons in subview order, which the layout tests take as left to right. The cancel
// button sits in the same panel and is left out. The pointers are borrowed from the sheet and hold
// only while it keeps its subviews.
std::vector<UIButton*> platformButtons(const VLShareView& sheet) {
  std::vector<UIButton*> buttons;
  for (const auto& view : sheet.bottomView()->subviews()) {
    auto* button = dynamic_cast<UIButton*>(view.get());
    if (button && button != sheet.cancelBtn().get()) buttons.push_back(button);
  }
  return buttons;
}

// Ids of the logged events in order; records of other kinds are skipped.
QStringList analyticsEvents() {
  QStringList events;
  for (const QJsonObject& record : AnalyticsKit::loggedRecords())
    if (record.value("kind").toString() == "event") events << record.value("id").toString();
  return events;
}

class ShareSheet : public ::testing::Test {
protected:
  // The sheet is forgotten so that the next shareInstance() builds a new one under the settings of
  // that test. The outcome test also calls this before each of its rows.
  void SetUp() override {
    VLShareViewTestAPI::forgetInstance();
    ShareLoginKit::reset(TestResets::key());
    ShareLoginBackend::reset(TestResets::key());
    AnalyticsKit::reset(TestResets::key());
  }
  // Runs before the fixture's members are destroyed, so the static sheet is let go while the
  // screen and controller still exist.
  void TearDown() override { VLShareViewTestAPI::forgetInstance(); }

  // Opens the sheet as a screen does: success block first, then the content.
  std::shared_ptr<VLShareView> open(std::function<void(bool)> success) {
    auto sheet = VLShareView::shareInstance();
    sheet->share(std::move(success));
    sheet->shareViewWithVc(controller, "http://img.example/a.png", nullptr, "一篇好文章", "标题",
                           "http://vorla.example/page/7");
    // Lets the opening finish, so the buttons are in place before a tap.
    screen.runFor(kOpenSeconds);
    return sheet;
  }
  void tapPlatform(const VLShareView& sheet, qint64 tag) {
    UIView* button = sheet.bottomView()->viewWithTag(tag);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(button) << tag;
    screen.tap(button);
  }

  ScreenDriver screen;
  std::shared_ptr<UIViewController> controller = std::make_shared<UIViewController>();
};

}  // namespace

TEST_F(ShareSheet, FiveButtonsInARowWhenQQIsInstalled) {
  // Set before the first shareInstance(), because the row of buttons is laid out when the sheet is
  // built.
  ShareLoginBackend::setQQInstalled(true);
  auto sheet = VLShareView::shareInstance();
  EXPECT_EQ(sheet->frame(), CGRect(0, 0, 375, 667));
  // Five buttons with six gaps of 30 fill the width: (375 - 180) / 5 = 39. The panel is 130 higher
  // than a button, which gives 169.
  EXPECT_DOUBLE_EQ(sheet->width(), 39);
  // The closed panel rests at y = 836, a full panel height below the screen's bottom edge. Open,
  // it stands at 667 - 169 = 498.
  EXPECT_EQ(sheet->bottomView()->frame(), CGRect(0, 667 + 169, 375, 169));
  EXPECT_EQ(sheet->topLabel()->text(), "分享");
  EXPECT_EQ(sheet->topLabel()->frame(), CGRect(0, 10, 375, 20));
  EXPECT_EQ(sheet->cancelBtn()->titleForState(UIControlState::Normal), "取消");
  EXPECT_EQ(sheet->cancelBtn()->frame(), CGRect(15, 109, 345, 40));
  EXPECT_DOUBLE_EQ(sheet->cancelBtn()->layer().cornerRadius(), 5);

  const auto buttons = platformButtons(*sheet);
  ASSERT_EQ(buttons.size(), 5u);
  // Each button starts 39 + 30 = 69 after the one before, and the last ends at 345, leaving the
  // same gap of 30 on the right.
  const double xs[] = {30, 99, 168, 237, 306};
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->tag(), qint64(10 + i));
    EXPECT_EQ(buttons[i]->frame(), CGRect(xs[i], 50, 39, 39));
    auto* icon = dynamic_cast<UIImageView*>(buttons[i]->subviews().back().get());
    ASSERT_TRUE(icon && icon->image()) << "shareimage_" << i;
    EXPECT_EQ(icon->frame(), CGRect(0, 0, 39, 39));
    EXPECT_EQ(icon->contentMode(), UIViewContentMode::ScaleAspectFill);
  }
  EXPECT_EQ(VLShareView::shareInstance(), sheet);  // built once
}

TEST_F(ShareSheet, WithoutQQOnlySinaAndWeChatShowInTheirPlaces) {
  ShareLoginBackend::setQQInstalled(false);
  UIScreen::mainScreen().setSize(CGSize(320, 568));
  auto sheet = VLShareView::shareInstance();
  // The width is still divided among five places though three buttons show, so they keep their
  // positions and leave the right side free. Here w = 28, the buttons start at 30, 88 and 146, and
  // the panel is 158 high.
  const double w = (320.0 - 180) / 5;
  const auto buttons = platformButtons(*sheet);
  ASSERT_EQ(buttons.size(), 3u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->tag(), qint64(10 + i));
    EXPECT_DOUBLE_EQ(buttons[i]->frame().x(), 30 + i * (w + 30));
  }
  EXPECT_DOUBLE_EQ(sheet->bottomView()->frame().height(), w + 130);
  EXPECT_FALSE(sheet->bottomView()->viewWithTag(VLShareView::kQQTag));
  EXPECT_FALSE(sheet->bottomView()->viewWithTag(VLShareView::kQzoneTag));
}

TEST_F(ShareSheet, OpensOverADimmedScreenAndATapOutsideTheButtonsClosesIt) {
  auto sheet = VLShareView::shareInstance();
  sheet->shareViewWithVc(controller, "", nullptr, "正文", "标题", "http://vorla.example/p");
  // The sheet joins the window at once, while isShow() turns true only when the opening has
  // finished. The two can differ during an animation.
  EXPECT_EQ(sheet->superview(), screen.window().get());
  EXPECT_FALSE(sheet->isShow());
  screen.runFor(kOpenSeconds);
  EXPECT_TRUE(sheet->isShow());
  EXPECT_DOUBLE_EQ(sheet->bottomView()->frame().y(), 667 - 169);
  // A tolerance is needed because a colour stores its alpha in limited steps.
  EXPECT_NEAR(sheet->backgroundColor().alphaF(), 0.4, 0.01);

  // The second point is at y = 659. The open panel starts at 498 and its cancel button ends at 498
  // + 109 + 40 = 647, so the tap lands in the panel but below every button.
  for (const CGPoint& where : {CGPoint(180, 100), CGPoint(180, 667 - 8)}) {  // dimmed area, panel's free space
    SCOPED_TRACE(where.y());
    // The sheet is already open in the first round; the second round opens it again after the
    // first tap closed it.
    if (!sheet->superview()) sheet->shareViewWithVc(controller, "", nullptr, "正文", "标题", "http://vorla.example/p");
    screen.runFor(kOpenSeconds);
    screen.tap(where);
    EXPECT_TRUE(sheet->superview());  // the closing animation runs first
    screen.runFor(kOpenSeconds);
    EXPECT_FALSE(sheet->superview());
    EXPECT_FALSE(sheet->isShow());
    EXPECT_DOUBLE_EQ(sheet->bottomView()->frame().y(), 667 + 169);
    EXPECT_EQ(sheet->backgroundColor().alpha(), 0);
  }
  // Neither tap may count as choosing a platform.
  EXPECT_TRUE(ShareLoginKit::sinaEditorTexts().isEmpty());
}

// The kit keeps its own finish toast on: a share the service refuses says so when its answer comes; one that
// succeeds or that the user cancels does not.
TEST_F(ShareSheet, EachPlatformsOutcomeReachesTheSuccessBlockOnlyOnSuccess) {
  using Code = ShareLoginResponseCode;
  struct Case {
    qint64 tag;
    const char* platform;
    Code code;
    bool weChatInstalled;
    const char* event;  // empty: no success
  };
  const Case cases[] = {
      {11, "wxsession", Code::Success, true, "weChatFriend"},
      {12, "wxtimeline", Code::Success, true, "weChatCircle"},
      {13, "qq", Code::Success, true, "qqFriend"},
      {14, "qzone", Code::Success, true, "qqZone"},
      {12, "wxtimeline", Code::Cancel, true, ""},
      {13, "qq", Code::NetworkError, true, ""},
      {14, "qzone", Code::AccessTokenExpired, true, ""},
      {11, "wxsession", Code::Success, false, ""},  // WeChat missing: the kit answers "not installed"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.platform).arg(int(c.code)).toStdString());
    // The rows share one fixture, so the sheet and the kits are reset by hand. This has to come
    // before the backend settings, which a reset would otherwise undo.
    SetUp();
    ShareLoginBackend::setQQInstalled(true);
    ShareLoginBackend::setWeChatInstalled(c.weChatInstalled);
    ShareLoginBackend::setShareOutcome(c.platform, c.code);
    // The delay must be longer than kOpenSeconds: the check that no call has come yet is made once
    // the sheet has closed, and the answer has to be still on its way then.
    ShareLoginBackend::setResponseDelay(2.0);  // the user comes back from the other app
    QList<bool> calls;
    const qsizetype eventsBefore = analyticsEvents().size();
    auto sheet = open([&](bool success) { calls << success; });
    tapPlatform(*sheet, c.tag);
    screen.runFor(kOpenSeconds);
    EXPECT_FALSE(sheet->superview());  // a platform button closes the sheet
    EXPECT_TRUE(calls.isEmpty());
    screen.runFor(2.0);
    // The expected event doubles as the flag for success.
    const bool succeeded = *c.event != '\0';
    EXPECT_EQ(calls, succeeded ? QList<bool>{true} : QList<bool>{});
    EXPECT_EQ(analyticsEvents().mid(eventsBefore), succeeded ? QStringList{c.event} : QStringList{});
    EXPECT_TRUE(ShareLoginKit::sinaEditorTexts().isEmpty());
    // Cancelling is neither a success nor a refusal, so it shows no toast. The last row counts as
    // refused although its code is Success, because WeChat is not installed.
    const bool refused = !succeeded && c.code != Code::Cancel;
    EXPECT_EQ(screen.findByText(ShareLoginKit::kShareFailedText) != nullptr, refused);
    screen.runFor(3.0);
    EXPECT_FALSE(screen.findByText(ShareLoginKit::kShareFailedText)) << "the toast goes by itself";
  }
}

TEST_F(ShareSheet, SinaWeiboOpensTheEditPageAndNeverReportsSuccess) {
  // The backend would answer with success, yet neither the block nor analytics may hear of it for
  // this platform.
  ShareLoginBackend::setShareOutcome("sina", ShareLoginResponseCode::Success);
  int calls = 0;
  auto sheet = open([&](bool) { ++calls; });
  tapPlatform(*sheet, VLShareView::kSinaTag);
  screen.runFor(5.0);
  // The post is built from the title in brackets, a fixed phrase and the link. The content passed
  // to the sheet does not appear in it.
  EXPECT_EQ(ShareLoginKit::sinaEditorTexts(), QStringList{"[标题]详情请见:http://vorla.example/page/7"});
  EXPECT_EQ(ShareLoginKit::followWeiboUids(), (QVariantMap{{"sina", "Vorla App"}}));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(analyticsEvents().isEmpty());
  EXPECT_FALSE(sheet->superview());
  EXPECT_FALSE(screen.findByText(ShareLoginKit::kShareFailedText));

  // A post the edit page could not send says so.
  ShareLoginBackend::setShareOutcome("sina", ShareLoginResponseCode::NetworkError);
  // An empty block takes the place of the counting one, and the share has to cope with having
  // nothing to call.
  sheet = open({});
  tapPlatform(*sheet, VLShareView::kSinaTag);
  screen.runFor(1.0);
  EXPECT_TRUE(screen.findByText(ShareLoginKit::kShareFailedText));
}

TEST_F(ShareSheet, SharingSetsUpTheKitWithTheLinkAndTheRegistrations) {
  ShareLoginBackend::setWeChatInstalled(true);
  ShareLoginBackend::setShareOutcome("wxsession", ShareLoginResponseCode::Success);
  // No block is given, so the event checked at the end cannot depend on one.
  auto sheet = open({});
  tapPlatform(*sheet, VLShareView::kWeChatSessionTag);
  screen.runFor(1.0);
  EXPECT_EQ(ShareLoginKit::weChatAppId(), KitKeys::weChatAppId());
  EXPECT_EQ(ShareLoginKit::qqAppId(), KitKeys::qqAppId());
  EXPECT_EQ(ShareLoginKit::shareURL(), "http://vorla.example/page/7");
  // Without a success block a success still counts in analytics.
  EXPECT_EQ(analyticsEvents(), QStringList{"weChatFriend"});
}

TEST_F(ShareSheet, ALaterOpenerTakesOverContentAndSuccessBlock) {
  ShareLoginBackend::setWeChatInstalled(true);
  ShareLoginBackend::setShareOutcome("wxtimeline", ShareLoginResponseCode::Success);
  int first = 0, second = 0;
  auto sheet = open([&](bool) { ++first; });
  // Closing without a choice must not call the first block, now or after the second opener's
  // share.
  sheet->cancelBtnAction();
  screen.runFor(kOpenSeconds);

  sheet = VLShareView::shareInstance();
  sheet->share([&](bool) { ++second; });
  sheet->shareViewWithVc(controller, "", nullptr, "活动", "跑步打卡", "http://vorla.example/run/3");
  screen.runFor(kOpenSeconds);
  // The edit page shows its text directly, which makes it the simplest way to see whose content
  // the sheet now holds.
  tapPlatform(*sheet, VLShareView::kSinaTag);
  screen.runFor(kOpenSeconds);
  EXPECT_EQ(ShareLoginKit::sinaEditorTexts(), QStringList{"[跑步打卡]详情请见:http://vorla.example/run/3"});

  // Opened again without share(): the second block stays in force after the earlier close and is
  // the one called below.
  sheet->shareViewWithVc(controller, "", nullptr, "活动", "跑步打卡", "http://vorla.example/run/3");
  screen.runFor(kOpenSeconds);
  tapPlatform(*sheet, VLShareView::kWeChatTimelineTag);
  screen.runFor(1.0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(ShareSheet, TheSheetDoesNotKeepTheOpeningScreenAlive) {
  auto sheet = open({});
  sheet->cancelBtnAction();
  screen.runFor(kOpenSeconds);
  std::weak_ptr<UIViewController> opener = controller;
  // This was the test's only strong reference. The sheet itself is still alive, so the controller
  // can expire only if the sheet holds no strong reference to it.
  controller.reset();
  EXPECT_TRUE(opener.expired());
}

TEST_F(ShareSheet, ATapWhileClosingSharesNothingMore) {
  ShareLoginBackend::setWeChatInstalled(true);
  ShareLoginBackend::setShareOutcome("wxsession", ShareLoginResponseCode::Success);
  int calls = 0;
  auto sheet = open([&](bool) { ++calls; });
  UIView* button = sheet->bottomView()->viewWithTag(VLShareView::kWeChatSessionTag);
  auto* control = dynamic_cast<UIControl*>(button);
  ASSERT_TRUE(control);
  // The action is called directly, without the clock moving between the two calls, so the second
  // surely arrives while the sheet is closing. If it were let through, the block and the event
  // would each come twice.
  sheet->shareBtnAction(*control);
  sheet->shareBtnAction(*control);  // a second tap before the panel has left
  screen.runFor(1.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(analyticsEvents(), QStringList{"weChatFriend"});
}

TEST_F(ShareSheet, ClosingWhileOpeningLeavesTheSheetClosed) {
  auto sheet = VLShareView::shareInstance();
  sheet->shareViewWithVc(controller, "", nullptr, "正文", "标题", "http://vorla.example/p");
  screen.runFor(0.1);  // still dimming
  sheet->cancelBtnAction();
  // Long enough for the rest of the opening to have run if the cancel had not stopped it, which
  // would slide the panel back up.
  screen.runFor(2.0);
  EXPECT_FALSE(sheet->superview());
  EXPECT_FALSE(sheet->isShow());
  EXPECT_DOUBLE_EQ(sheet->bottomView()->frame().y(), 667 + 169);

  // And opening again right after a close keeps it open.
  sheet->shareViewWithVc(controller, "", nullptr, "正文", "标题", "http://vorla.example/p");
  screen.runFor(0.1);
  sheet->cancelBtnAction();
  // No time passes between closing and opening, so the end of the interrupted close must not take
  // the reopened sheet off the window.
  sheet->shareViewWithVc(controller, "", nullptr, "正文", "标题", "http://vorla.example/p");
  screen.runFor(2.0);
  EXPECT_TRUE(sheet->superview());
  EXPECT_TRUE(sheet->isShow());
  EXPECT_DOUBLE_EQ(sheet->bottomView()->frame().y(), 667 - 169);
}

TEST(VLShareData, PlatformNamesEventsAndTypesOutsideTheRow) {
  // The types are the button tags 10 to 14. The neighbours 9 and 15 test both edges and give an
  // empty name instead of reading past the row.
  const std::pair<qint64, const char*> names[] = {
      {10, "sina"}, {11, "wxsession"}, {12, "wxtimeline"}, {13, "qq"}, {14, "qzone"}, {9, ""}, {15, ""}};
  for (const auto& [type, name] : names) EXPECT_EQ(VLShareData::platformName(type), name) << type;
  EXPECT_EQ(VLShareData::analyticsEvent("douban"), "");
  // Clears the app ids left by earlier shares; otherwise the check for an empty id would say
  // nothing about this call.
  ShareLoginKit::reset(TestResets::key());
  // An unknown type has to be turned away before the kit is set up, and the null controller must
  // not matter on that path.
  VLShareData::sharewithType(99, nullptr, "", nullptr, "正文", "标题", "http://vorla.example/p");
  EXPECT_TRUE(ShareLoginKit::weChatAppId().isEmpty());  // nothing set up, nothing sent
  EXPECT_TRUE(ShareLoginKit::sinaEditorTexts().isEmpty());
}
