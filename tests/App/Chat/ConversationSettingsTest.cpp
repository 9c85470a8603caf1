// The member grid, the settings base bound to a conversation of the kit, and renaming a discussion: against the
// hub as the demo user, through the screens' own set-up.
#include "ChatFixture.h"

#include "AlertDriver.h"
#include "ScreenDriver.h"

#include "Chat/ZelConversationSettingTableViewHeader.h"
#include "Chat/ZelSettingBaseViewController.h"
#include "Chat/ZelUpdateNameViewController.h"
#include "MessagingHub.h"
#include "UIKit/DeviceOrientation.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

namespace {

// Builds a member from an id: "1101" gets the name 同学1101 and an empty portrait address.
MessagingUserInfo user(const char* id) { return {QString::fromUtf8(id), QStringLiteral("同学%1").arg(id), {}}; }

class GridDelegate : public ZelConversationSettingTableViewHeaderDelegate {
public:
  // The parameter has the same name as the list, hence this-> to reach the list.
  void deleteTipButtonClicked(const NSIndexPath&, const MessagingUserInfo& removed) override { this->removed.push_back(removed.userId); }
  void didTipHeaderClicked(const QString& userId) override { opened.push_back(userId); }
  QStringList removed;
  QStringList opened;
};

// The helpers put a grid or a settings screen on a driven screen and let it run for half a second,
// so that cells exist before a case touches them. Opening another screen replaces navigation_,
// while delegate_ collects what the grid reports for the whole case.
class ConversationSettingsTest : public ChatFixture {
protected:
  // Members, rights and delegate are set before reloadData, so the items are built from the final
  // state. The invite right keeps the grid's own default.
  std::shared_ptr<ZelConversationSettingTableViewHeader> showGrid(const QList<MessagingUserInfo>& users, bool remove) {
    auto grid = ZelConversationSettingTableViewHeader::create();
    grid->setUsers(users);
    grid->setIsAllowedDeleteMember(remove);
    grid->setSettingTableViewHeaderDelegate(delegate_);
    grid->setFrame(CGRect(0, 0, 320, 200));
    screen_.show(std::static_pointer_cast<UIView>(grid));
    grid->reloadData();
    screen_.runFor(0.5);
    return grid;
  }
  // Gives null when no item is shown at the index. The pointer belongs to the grid's cell, so the
  // cases ask again after a reload instead of keeping it.
  ZelConversationSettingTableViewHeaderItem* item(ZelConversationSettingTableViewHeader& grid, qint64 index) {
    return dynamic_cast<ZelConversationSettingTableViewHeaderItem*>(
        grid.cellForItemAtIndexPath(NSIndexPath::indexPathForRow(index, 0)).get());
  }
  // The type and target are set before the push, because the screen reads the conversation's state
  // as it opens. The plain controller beneath gives the navigation a screen to go back to.
  std::shared_ptr<ZelSettingBaseViewController> openSettings(int type, const QString& targetId) {
    auto settings = std::make_shared<ZelSettingBaseViewController>();
    settings->setConversationType(type);
    settings->setTargetId(targetId);
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    screen_.show(navigation_);
    navigation_->pushViewController(settings, false);
    screen_.runFor(0.5);
    return settings;
  }
  // The notification switch is in the second row of the base settings. The reference stays good
  // only as long as the table keeps that cell.
  static UISwitch& notifySwitch(ZelSettingBaseViewController& settings) {
    auto cell = std::dynamic_pointer_cast<ZelConversationSettingTableViewCell>(
        settings.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    return *cell->swich();
  }

  ScreenDriver screen_;
  std::shared_ptr<GridDelegate> delegate_ = std::make_shared<GridDelegate>();
  std::shared_ptr<UINavigationController> navigation_;
};

TEST_F(ConversationSettingsTest, TheGridCountsMembersAndTheItemsTheRightsAllow) {
  // The remove right brings both tools, whatever the invite right says: 3 members with remove
  // alone make 3 + 2 = 5. Invite alone adds one, so 3 become 4, and without either right the
  // members stand alone.
  const struct {
    int users;
    bool invite;
    bool remove;
    qint64 items;
  } cases[] = {{0, true, false, 1}, {0, true, true, 2}, {3, true, false, 4},
               {3, false, false, 3}, {3, false, true, 5}, {0, false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.users << c.invite << c.remove);
    auto grid = ZelConversationSettingTableViewHeader::create();
    QList<MessagingUserInfo> users;
    // The temporary string lasts until the end of the statement, and user() copies the text out of
    // it before then.
    for (int index = 0; index < c.users; ++index) users.append(user(std::to_string(1101 + index).c_str()));
    grid->setUsers(users);
    grid->setIsAllowedInviteMember(c.invite);
    grid->setIsAllowedDeleteMember(c.remove);
    EXPECT_EQ(grid->numberOfItemsInSection(*grid, 0), c.items);
  }
}

TEST_F(ConversationSettingsTest, DeleteModeNeedsTheRightAndATapOnlyLeavesIt) {
  auto grid = showGrid({user("1101"), user("1102")}, false);
  // The gesture's handler is called directly, so the refusal comes from the missing right and not
  // from the touch.
  grid->showDeleteTipGesture();
  EXPECT_FALSE(grid->showDeleteTip()) << "a long press while removing is not allowed";
  // Outside delete mode the same call opens the member; the last check of this case relies on that
  // by expecting no second entry.
  grid->hidesDeleteTip(QStringLiteral("1101"));
  EXPECT_EQ(delegate_->opened, QStringList{QStringLiteral("1101")});

  grid->setIsAllowedDeleteMember(true);
  // Items already on screen were built without the right, so the grid is reloaded before the long
  // press.
  grid->reloadData();
  screen_.runFor(0.5);
  screen_.longPress(item(*grid, 1), 0.5);
  screen_.runFor(0.5);
  ASSERT_TRUE(grid->showDeleteTip());
  // The press was on the second item, yet the first shows its badge too: the mode belongs to the
  // grid.
  EXPECT_FALSE(item(*grid, 0)->btnImg()->isHidden());
  screen_.tap(item(*grid, 1));
  screen_.runFor(0.5);
  EXPECT_FALSE(grid->showDeleteTip());
  EXPECT_EQ(delegate_->opened.size(), 1) << "the tap in delete mode opened nobody";
}

// The red badges are the items' own buttons: a tap on one removes its member rather than leaving the mode.
TEST_F(ConversationSettingsTest, TheOwnBadgeAlertsAndKeepsTheItemAnotherIsRemoved) {
  // The kit has to know who is signed in, since the grid compares a member's id with the current
  // user, here 1001.
  connectKit();
  auto grid = showGrid({user("1001"), user("1102")}, true);
  screen_.longPress(item(*grid, 1), 0.5);
  screen_.runFor(0.5);
  ASSERT_TRUE(grid->showDeleteTip());
  screen_.tap(item(*grid, 0)->btnImg().get());
  screen_.runFor(0.5);
  EXPECT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("不能删除自己"));
  // The alert is dismissed by its first button, so the next tap reaches the grid again.
  AlertDriver::pressButton(AlertDriver::buttonTitles().value(0));
  EXPECT_EQ(grid->users().size(), 2);
  EXPECT_TRUE(delegate_->removed.isEmpty());

  // Neither the refusal here nor the removal below ends delete mode, so several members can be
  // removed in a row.
  EXPECT_TRUE(grid->showDeleteTip());
  screen_.tap(item(*grid, 1)->btnImg().get());
  screen_.runFor(0.5);
  EXPECT_EQ(grid->users().size(), 1);
  // The grid has dropped the member from its own list and named the same one to the delegate.
  EXPECT_EQ(delegate_->removed, QStringList{QStringLiteral("1102")});
  EXPECT_TRUE(grid->showDeleteTip());
}

TEST_F(ConversationSettingsTest, TheSwitchesFollowTheKitAndARefusalPutsTheNotificationSwitchBack) {
  connectKit();
  auto& kit = MessagingKit::sharedKit();
  const QString partner = QString::number(kSecondUser);
  // Pinned before the screen opens, as the pin is read when the screen loads.
  kit.setConversationToTop(1, partner, true);
  auto settings = openSettings(1, partner);
  EXPECT_TRUE(settings->switchIsTop());
  // The notification status arrives from the kit after the screen is up, so it is waited for,
  // while the pin above is checked at once.
  ASSERT_TRUE(waitFor([&] { return settings->switchNewMessageNotify(); })) << "a late status lands on the switch";
  EXPECT_TRUE(notifySwitch(*settings).isOn());

  server().messagingHub()->forceCode(QStringLiteral("notify.set"), 500);
  // Setting the switch and then calling its handler stands in for a user's flip.
  notifySwitch(*settings).setOn(false);
  settings->onClickNewMessageNotificationSwitch(notifySwitch(*settings));
  // The hub refuses with the forced code, and the screen undoes the flip when that answer arrives.
  ASSERT_TRUE(waitFor([&] { return notifySwitch(*settings).isOn(); })) << "back to the kit's state";

  auto unknown = openSettings(1, QStringLiteral("424242"));
  EXPECT_FALSE(unknown->switchIsTop()) << "no record, no pin";
}

TEST_F(ConversationSettingsTest, ClearingAsksFirstAndOnlyOKClears) {
  connectKit();
  auto& kit = MessagingKit::sharedKit();
  const QString partner = QString::number(kSecondUser);
  // Waits until there is history, otherwise the empty list at the end would prove nothing.
  ASSERT_TRUE(waitFor([&] { return !kit.getLatestMessages(1, partner, 5).isEmpty(); }));
  auto settings = openSettings(1, partner);
  // A list rather than a flag, so it shows both how often the completion ran and with what.
  std::vector<bool> answers;
  settings->setClearHistoryCompletion([&](bool cleared) { answers.push_back(cleared); });
  settings->onClickClearMessageHistory();
  auto sheet = settings->clearMsgHistoryActionSheet();
  ASSERT_TRUE(sheet);
  // Cancel must leave the messages and also keep the completion silent.
  sheet->buttonTapped(sheet->cancelButtonIndex());
  screen_.runFor(0.5);
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(kit.getLatestMessages(1, partner, 5).isEmpty());

  settings->onClickClearMessageHistory();
  // A sheet is made for each request, so it is fetched again. Button 0 is the one that confirms.
  settings->clearMsgHistoryActionSheet()->buttonTapped(0);
  screen_.runFor(0.5);
  // Exactly one entry: the confirmed clearing reported true and the cancelled one added nothing.
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(kit.getLatestMessages(1, partner, 5).isEmpty());
}

TEST_F(ConversationSettingsTest, TheHiddenHeaderGoesOnAppearanceAndTurnsAndComesWithMembers) {
  connectKit();
  auto settings = openSettings(1, QString::number(kSecondUser));
  // The base hides the header when it appears, so a screen without members starts at its rows.
  EXPECT_FALSE(settings->tableView()->tableHeaderView());
  settings->addUsers({user("1101"), user("1102")});
  ASSERT_TRUE(settings->tableView()->tableHeaderView());
  // Taller than a single item, so the header was sized for its contents before the table took it.
  EXPECT_GT(settings->headerView()->frame().height(), ZelConversationSettingTableViewHeader::kItemHeight);
  // Orientation changes are announced only between the begin and end calls, so the screen would
  // not hear the turn without this.
  DeviceOrientation::beginGeneratingDeviceOrientationNotifications();
  DeviceOrientation::setOrientation(UIDeviceOrientation::LandscapeLeft);
  EXPECT_FALSE(settings->tableView()->tableHeaderView());
  // Back to upright before the notifications end, so the device does not stay turned for what
  // follows.
  DeviceOrientation::setOrientation(UIDeviceOrientation::Portrait);
  DeviceOrientation::endGeneratingDeviceOrientationNotifications();
  settings->addUsers({user("1101")});
  ASSERT_TRUE(settings->tableView()->tableHeaderView());
  // Called by hand to show that appearing alone removes a header that members had brought.
  settings->viewWillAppear(false);
  EXPECT_FALSE(settings->tableView()->tableHeaderView());
}

// Adds the rename screen to the settings helpers. The names it reports are collected in a list
// that the case owns, so a missing report and a repeated one both show.
class RenameTest : public ConversationSettingsTest {
protected:
  // The completion writes through a reference, so the case's list has to outlive the screen.
  std::shared_ptr<ZelUpdateNameViewController> openRename(const QString& discussion, std::vector<QString>& named) {
    auto rename = std::make_shared<ZelUpdateNameViewController>();
    rename->setTargetId(discussion);
    rename->setDisplayText(QStringLiteral("旧名字"));
    rename->setDisplayTextCompletion([&named](const QString& name) { named.push_back(name); });
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    screen_.show(navigation_);
    navigation_->pushViewController(rename, false);
    screen_.runFor(0.5);
    return rename;
  }
  // The seeded discussion, once the hub's history has reached the kit.
  static QString seededDiscussion() {
    auto& kit = MessagingKit::sharedKit();
    waitFor([&] { return !kit.getConversationList({2}).isEmpty(); });
    // value(0) gives an empty conversation when the wait ran out, so the id is empty and a caller
    // can test for it.
    return kit.getConversationList({2}).value(0).targetId;
  }
};

TEST_F(RenameTest, EmptyIsRefusedSpacesAreSavedAndBackSaysNothing) {
  connectKit();
  const QString discussion = seededDiscussion();
  ASSERT_FALSE(discussion.isEmpty());
  std::vector<QString> named;
  auto rename = openRename(discussion, named);
  EXPECT_EQ(rename->tfName()->text(), QStringLiteral("旧名字"));
  EXPECT_TRUE(rename->tfName()->isFirstResponder());

  // An empty name is stopped on the screen itself: the alert shows, the screen stays and the
  // completion is not called.
  rename->tfName()->setText(QString());
  rename->rightBarButtonItemClicked();
  screen_.runFor(0.2);
  EXPECT_TRUE(screen_.findByText(ZelUpdateNameViewController::kEmptyName));
  EXPECT_EQ(AlertDriver::message(), ZelUpdateNameViewController::kEmptyName);
  AlertDriver::pressButton(QStringLiteral("确定"));
  EXPECT_EQ(navigation_->topViewController(), rename);
  EXPECT_TRUE(named.empty());

  // Three spaces are not trimmed and count as a name, both in the completion and on the hub.
  rename->tfName()->setText(QStringLiteral("   "));
  rename->rightBarButtonItemClicked();
  ASSERT_TRUE(waitFor([&] { return !named.empty(); }));
  EXPECT_EQ(named, std::vector<QString>{QStringLiteral("   ")});
  // The completion comes before the pop has finished, so the animation gets time before the top
  // screen is compared.
  screen_.runFor(1);
  EXPECT_NE(navigation_->topViewController(), rename);
  EXPECT_EQ(server().messagingHub()->discussion(discussion)->name, QStringLiteral("   "));

  // Cleared so that the back button is judged by itself, on a newly opened screen.
  named.clear();
  rename = openRename(discussion, named);
  rename->backBarButtonItemClicked();
  screen_.runFor(1);
  EXPECT_NE(navigation_->topViewController(), rename);
  EXPECT_TRUE(named.empty());
}

TEST_F(RenameTest, TheKitsRefusalKeepsTheScreenAndSaysSo) {
  connectKit();
  // The rename is refused by the hub, so the screen has already passed its own check for an empty
  // name.
  server().messagingHub()->forceCode(QStringLiteral("discussion.rename"), 500);
  std::vector<QString> named;
  auto rename = openRename(seededDiscussion(), named);
  rename->tfName()->setText(QStringLiteral("新名字"));
  rename->rightBarButtonItemClicked();
  ASSERT_TRUE(waitFor([&] { return screen_.findByText(ZelUpdateNameViewController::kRenameRefused) != nullptr; }));
  EXPECT_TRUE(named.empty());
  EXPECT_EQ(navigation_->topViewController(), rename);
}

TEST_F(RenameTest, AClickAtOneInstantOnTheNameStartsEditingIt) {
  std::vector<QString> named;
  // The kit is not connected here: nothing is saved, so any target id will do.
  auto rename = openRename(QStringLiteral("d1"), named);
  const auto& field = rename->tfName();
  // The field is already being edited when the screen opens, so editing has to end before a tap
  // can start it again.
  screen_.tap(CGPoint(200, 300));
  ASSERT_FALSE(field->isEditing()) << "a tap elsewhere ends editing";
  // Converting to a null view gives window coordinates, which the driver's touches use. The loop
  // does not run between down and up, so both reach it in the same pass.
  auto touch = screen_.touchDown(field->convertPointToView(field->bounds().center(), nullptr));
  screen_.touchUp(touch);
  screen_.runFor(0);
  EXPECT_TRUE(field->isEditing());
}

}  // namespace
