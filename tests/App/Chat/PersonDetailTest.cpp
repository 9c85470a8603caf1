// The person detail against the hub: the menu entry follows the blacklist status (or the cache when the hub cannot
// answer), blacklist changes succeed quietly or fail with an alert and the former state, the chat and the call.
#include "ChatFixture.h"

#include "AlertDriver.h"
#include "ScreenDriver.h"

#include "Chat/ZelPersonDetailViewController.h"
#include "Chat/ZelStoryboard.h"
#include "MessagingHub.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

namespace {

// Checks the person detail against a scripted messaging hub and the local blacklist cache. A test
// connects the kit, opens the detail for one person, waits until the hub's status is handled, then
// reads or picks entries of the action sheet that the bar button opens. Hub codes forced for one
// operation produce the refusals. That wait matters: the status arrives after the scene is shown,
// so a state read or set too early may not be the final one.
class PersonDetailTest : public ChatFixture {
protected:
  // Returns without waiting for the hub's status; the tests wait for it themselves where they
  // depend on it.
  std::shared_ptr<ZelPersonDetailViewController> open(const QString& userId = "1101", const QString& name = "阿杰") {
    auto detail = std::dynamic_pointer_cast<ZelPersonDetailViewController>(
        ZelStoryboard::instantiateViewControllerWithIdentifier("ZelPersonDetailViewController"));
    detail->setUserInfo({userId, name, ""});
    screen_.show(std::make_shared<UINavigationController>(detail));
    return detail;
  }
  // The blacklist entry of the menu as it opens now.
  QString menuEntry(ZelPersonDetailViewController& detail) {
    detail.rightBarButtonItemClicked();
    auto sheet = UIActionSheet::visibleActionSheet();
    if (!sheet) return {};
    QStringList titles;
    for (qint64 index = 0; index < sheet->numberOfButtons(); ++index) titles.append(sheet->buttonTitleAtIndex(index));
    EXPECT_TRUE(titles.contains(ZelPersonDetailViewController::kDeleteFriend));
    // Cancelling closes the sheet without a choice, so reading the menu leaves the blacklist as it
    // was and the next opening starts afresh.
    sheet->buttonTapped(sheet->cancelButtonIndex());
    screen_.runFor(1);
    // The remove title alone decides: a menu without it is reported as kAddToBlacklist.
    return titles.contains(ZelPersonDetailViewController::kRemoveFromBlacklist)
               ? ZelPersonDetailViewController::kRemoveFromBlacklist
               : ZelPersonDetailViewController::kAddToBlacklist;
  }
  // Opens the menu and taps the first button with this title; a title that is not there is
  // recorded as a failure. The ASSERT ends this helper, not the test that called it.
  void choose(ZelPersonDetailViewController& detail, const QString& title) {
    detail.rightBarButtonItemClicked();
    auto sheet = UIActionSheet::visibleActionSheet();
    ASSERT_TRUE(sheet);
    for (qint64 index = 0; index < sheet->numberOfButtons(); ++index) {
      if (sheet->buttonTitleAtIndex(index) == title) return sheet->buttonTapped(index);
    }
    ADD_FAILURE() << "no menu entry " << title.toStdString();
  }
  // Waits for the blacklist change to end (the overlay gone).
  bool changed(ZelPersonDetailViewController& detail) {
    // Also true when no overlay was up at all, so callers first wait for the new state or the
    // alert and then call this.
    return waitFor([&] { return !ProgressHUD::HUDForView(detail.view()); });
  }

  ScreenDriver screen_;
};

}  // namespace

TEST_F(PersonDetailTest, TheMenuFollowsTheHubsStatusOrTheCachedBlacklist) {
  connectKit();
  bool listed = false;
  // Listed through the kit before the detail opens, so the status the hub reports for 1101 is
  // already "listed".
  MessagingKit::sharedKit().addToBlacklist("1101", [&] { listed = true; }, {});
  ASSERT_TRUE(waitFor([&] { return listed; }));
  auto detail = open();
  ASSERT_TRUE(waitFor([&] { return detail->inBlackList(); }));
  EXPECT_EQ(menuEntry(*detail), ZelPersonDetailViewController::kRemoveFromBlacklist);
  EXPECT_EQ(detail->lblName()->text(), "阿杰");

  struct Case {
    bool cached;
    QString entry;
  } const offline[] = {{true, ZelPersonDetailViewController::kRemoveFromBlacklist},
                       {false, ZelPersonDetailViewController::kAddToBlacklist}};
  for (const auto& c : offline) {
    // With the status request refused, the cache alone decides the entry: 1102 cached gives the
    // remove entry, an empty cache the add entry.
    server().messagingHub()->forceCode("blacklist.status", 30002);
    // Removes the row the first round cached; otherwise the second round would still find 1102
    // listed.
    cache().clearBlackListData();
    if (c.cached) cache().insertBlackListToDB({"1102", "林小夕", ""});
    auto offlineDetail = open("1102", "林小夕");
    screen_.runFor(2);
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the hub's refusal handled";
    EXPECT_EQ(menuEntry(*offlineDetail), c.entry);
  }
}

TEST_F(PersonDetailTest, ABlacklistChangeFlipsTheEntryQuietlyAndTheCacheFollows) {
  connectKit();
  auto detail = open();
  // Before the answer is handled, a false state could just mean that nothing has arrived yet.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the hub's status handled";
  ASSERT_FALSE(detail->inBlackList());
  choose(*detail, ZelPersonDetailViewController::kAddToBlacklist);
  // The state is awaited before the overlay, which shows that the change took effect and not just
  // that no overlay is up.
  ASSERT_TRUE(waitFor([&] { return detail->inBlackList(); }));
  ASSERT_TRUE(changed(*detail));
  EXPECT_FALSE(AlertDriver::isShowing());
  ASSERT_EQ(cache().getBlackList().size(), 1);
  EXPECT_EQ(cache().getBlackList().first().userId, "1101");
  EXPECT_EQ(menuEntry(*detail), ZelPersonDetailViewController::kRemoveFromBlacklist);

  choose(*detail, ZelPersonDetailViewController::kRemoveFromBlacklist);
  ASSERT_TRUE(waitFor([&] { return !detail->inBlackList(); }));
  ASSERT_TRUE(changed(*detail));
  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_TRUE(cache().getBlackList().isEmpty());
}

TEST_F(PersonDetailTest, AFailedChangeKeepsTheFormerStateAndSaysSo) {
  struct Case {
    bool listedBefore;
    QString op;
    QString alert;
  } const cases[] = {{false, "blacklist.add", "加入黑名单失败"}, {true, "blacklist.remove", "从黑名单移除失败"}};
  connectKit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op.toStdString());
    // Refuses this one operation; the status request is still answered, so the detail opens as
    // usual.
    server().messagingHub()->forceCode(c.op, 30002);
    auto detail = open();
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the hub's status handled";
    // Set by hand, since the hub does not list 1101 here. It comes after the status is handled, so
    // that answer cannot replace it. The second case thus starts as listed and picks the remove
    // entry.
    detail->setInBlackList(c.listedBefore);
    choose(*detail, c.listedBefore ? ZelPersonDetailViewController::kRemoveFromBlacklist
                                   : ZelPersonDetailViewController::kAddToBlacklist);
    ASSERT_TRUE(waitFor([] { return AlertDriver::isShowing(); }));
    EXPECT_EQ(AlertDriver::message(), c.alert);
    EXPECT_TRUE(changed(*detail));
    // The refused change must leave the state where it began: false after a failed add, true after
    // a failed removal.
    EXPECT_EQ(detail->inBlackList(), c.listedBefore);
    AlertDriver::pressButton("确定");
    // Lifts the forced code, so the refusal of "blacklist.add" does not carry over into the
    // removal round.
    server().messagingHub()->clearScripts();
  }
}

TEST_F(PersonDetailTest, TheChatButtonAsksForAChatNamedAfterThePersonAndTheCallButtonExplains) {
  connectKit();
  auto detail = open("1105", "吉他少年");
  screen_.tapText("语音聊天");
  screen_.runFor(1);
  EXPECT_TRUE(AlertDriver::isShowing());
  EXPECT_FALSE(openedChat(*detail));
  // The call button's alert is closed first, so the next tap reaches the chat button on the detail
  // itself.
  AlertDriver::pressButton("确定");

  screen_.tapText("发起会话");
  screen_.runFor(1);
  const auto chat = openedChat(*detail);
  ASSERT_TRUE(chat);
  expectPrivateChat(*chat, "1105", "吉他少年");
}
