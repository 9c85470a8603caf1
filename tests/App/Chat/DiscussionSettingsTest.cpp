// The discussion, private and room settings against the hub and the content server as the demo user, opened by
// the chat screen's settings button: rows and grid by ownership and invitation, member cards, adding, removing,
// quitting, the invitation switch, opening a member and the picked background.
#include "ChatFixture.h"

#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include "Chat/ZelAddFriendViewController.h"
#include "Chat/ZelChatBackgroundStore.h"
#include "Chat/ZelDiscussGroupSettingViewController.h"
#include "Chat/ZelDiscussSettingCell.h"
#include "Chat/ZelDiscussSettingSwitchCell.h"
#include "Chat/ZelPrivateSettingViewController.h"
#include "Chat/ZelRoomSettingViewController.h"
#include "Chat/ZelSelectPersonViewController.h"
#include "AccountRoutes.h"
#include "DevServerReply.h"
#include "MessagingDirectory.h"
#include "MessagingHub.h"
#include "Kits/MessagingKitMessageBaseCell.h"
#include "Other/VLRoutes.h"
#include "Tour/ScreenLegibility.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"

#include <QDir>
#include <QHash>
#include <QJsonObject>
#include <algorithm>
#include <sys/resource.h>

namespace {

// The soft limit on open files lowered to `files` for a while, as a launch under a low "ulimit -n" has it.
class OpenFileLimit {
public:
  // Lowers the soft limit alone; the hard limit is copied unchanged, so the old value can be
  // restored without special rights. Taking the smaller of the two values means that a limit
  // already below `files` is never raised.
  explicit OpenFileLimit(rlim_t files) {
    set_ = getrlimit(RLIMIT_NOFILE, &before_) == 0;
    rlimit lowered = before_;
    lowered.rlim_cur = std::min(files, before_.rlim_cur);
    // The && stops at a failed read, so setrlimit is not called with the zeros that before_ starts
    // with.
    set_ = set_ && setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }
  // Restores the limit when the scope ends, also when an ASSERT leaves the case early. Nothing is
  // restored if nothing was changed.
  ~OpenFileLimit() {
    if (set_) setrlimit(RLIMIT_NOFILE, &before_);
  }
  // A copy would restore the limit a second time, perhaps while the original still wants it low.
  OpenFileLimit(const OpenFileLimit&) = delete;
  OpenFileLimit& operator=(const OpenFileLimit&) = delete;
  bool isSet() const { return set_; }

private:
  rlimit before_{};
  bool set_ = false;
};

// Counts the process's open descriptors on Linux, where each one is an entry in this directory.
// The System filter is needed for sockets and pipes, which Files alone would leave out. The
// listing may count the descriptor it opens itself.
rlim_t openFiles() { return rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }

// The demo user owns this one, so it offers the invitation switch and both grid tools. It starts
// with four members.
const QString kOwnDiscussion = QStringLiteral("周末出游讨论组");
// The demo user is a plain member here and invitations are closed, so it offers neither. It starts
// with five members.
const QString kClosedDiscussion = QStringLiteral("图书馆占座小组");

// The helpers follow a user's way in: find the seeded discussion, open its chat, tap the settings
// button, and from there the picker. They return null, false or an empty id when a step fails, so
// a case asserts on the result before using it. chat_ and navigation_ always mean the screens
// opened last.
class DiscussionSettingsTest : public ChatFixture {
protected:
  // The seeded discussion of that name, once the hub's history has reached the kit.
  static QString discussionNamed(const QString& name) {
    // The kit lists conversations by id while the hub knows the name, so the two are matched here.
    // The id stays empty if no discussion of that name turns up in time.
    QString found;
    waitFor([&] {
      for (const auto& conversation : MessagingKit::sharedKit().getConversationList({2})) {
        const auto discussion = server().messagingHub()->discussion(conversation.targetId);
        if (discussion && discussion->name == name) found = conversation.targetId;
      }
      return !found.isEmpty();
    });
    return found;
  }
  // The chat screen over `below` screens, its settings opened by its button.
  template <class Settings>
  std::shared_ptr<Settings> openFromChat(int type, const QString& targetId, const QString& name, int below = 1) {
    // The chat is made through its route, as elsewhere in the app, and kept in chat_ so that cases
    // can read its target id and come back to it.
    chat_ = std::dynamic_pointer_cast<ZelChatViewController>(
        VLRoutes::make(VLChatRoute{.conversationType = type, .targetId = targetId, .userName = name, .title = name}));
    std::vector<std::shared_ptr<UIViewController>> stack;
    // With `below` at 0 the chat itself becomes the root. With 2 the stack is two plain screens
    // and then the chat, to which the settings are added.
    for (int screen = 0; screen < below; ++screen) stack.push_back(std::make_shared<UIViewController>());
    stack.push_back(chat_);
    navigation_ = std::make_shared<UINavigationController>(stack.front());
    screen_.show(navigation_);
    for (std::size_t screen = 1; screen < stack.size(); ++screen) navigation_->pushViewController(stack[screen], false);
    // The kit's answer about the discussion settles the button.
    EXPECT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
    screen_.runFor(0.5);
    auto button = chat_->navigationItem()->rightBarButtonItem();
    // No button means that the chat offers no settings. The cast at the end gives null as well
    // when a screen of another type opened.
    if (!button) return nullptr;
    screen_.tap(button->customView().get());
    screen_.runFor(0.5);
    return std::dynamic_pointer_cast<Settings>(navigation_->topViewController());
  }
  std::shared_ptr<ZelDiscussGroupSettingViewController> openDiscussion(const QString& name, int below = 1) {
    const QString id = discussionNamed(name);
    return id.isEmpty() ? nullptr : openFromChat<ZelDiscussGroupSettingViewController>(2, id, name, below);
  }
  // Members arrive after the screen opens, so their number is waited for. It must match exactly,
  // so duplicates fail too.
  static bool membersShown(ZelDiscussGroupSettingViewController& settings, int count) {
    return waitFor([&] { return settings.header()->users().size() == count; });
  }
  static qint64 rowCount(ZelDiscussGroupSettingViewController& settings) {
    return settings.tableView()->numberOfRowsInSection(0);
  }
  // Read from the grid, which is what the user sees; members() on the settings is a separate list.
  static QStringList shownIds(ZelDiscussGroupSettingViewController& settings) {
    QStringList ids;
    for (const auto& user : settings.header()->users()) ids.append(user.userId);
    return ids;
  }
  // A member who is not shown gives an empty user, so a comparison with an expected name fails
  // instead of reading past the list.
  static MessagingUserInfo shown(ZelDiscussGroupSettingViewController& settings, const QString& id) {
    for (const auto& user : settings.header()->users())
      if (user.userId == id) return user;
    return {};
  }
  // The add item's picker, with its friends loaded.
  std::shared_ptr<ZelSelectPersonViewController> openPicker(ZelDiscussGroupSettingViewController& settings) {
    // The add item comes right after the members, so its index equals their number: with four
    // members at 0 to 3 it is item 4.
    auto& header = *settings.header();
    settings.settingTableViewHeaderIndexPathOfSelectedItem(header, NSIndexPath::indexPathForRow(header.users().size(), 0),
                                                           header.users());
    screen_.runFor(0.5);
    auto picker = std::dynamic_pointer_cast<ZelSelectPersonViewController>(navigation_->topViewController());
    // The friends load after the picker opens, and picking before that would find no rows.
    if (picker) waitFor([&] { return !picker->allKeys().isEmpty(); });
    screen_.runFor(0.5);
    return picker;
  }
  // Selects the friend with this id in the picker.
  static bool pick(ZelSelectPersonViewController& picker, const QString& userId) {
    // The picker groups its friends under keys, one table section per key, so the search needs
    // both section and row.
    for (qint64 section = 0; section < picker.allKeys().size(); ++section) {
      const auto& friends = picker.allFriends().value(picker.allKeys().at(section));
      for (qint64 row = 0; row < friends.size(); ++row) {
        if (friends.at(row).userId != userId) continue;
        picker.tableView()->selectRowAtIndexPath(NSIndexPath(section, row), false, UITableViewScrollPosition::None);
        return true;
      }
    }
    // False means that the friend is not listed, and the callers assert on it.
    return false;
  }

  ScreenDriver screen_;
  std::shared_ptr<UINavigationController> navigation_;
  std::shared_ptr<ZelChatViewController> chat_;
};

TEST_F(DiscussionSettingsTest, RowsAndGridToolsFollowOwnershipAndTheClosedInvitation) {
  signIn();
  // The owner has five rows because the invitation switch takes one; a plain member has four. The
  // grid shows 4 + 1 + 1 = 6 items in the first case and 5 + 0 + 0 = 5 in the second.
  const struct {
    QString name;
    qint64 rows;
    bool invite;
    bool remove;
    int members;
  } cases[] = {{kOwnDiscussion, 5, true, true, 4}, {kClosedDiscussion, 4, false, false, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    auto settings = openDiscussion(c.name);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(membersShown(*settings, c.members));
    EXPECT_EQ(rowCount(*settings), c.rows);
    EXPECT_EQ(settings->header()->isAllowedInviteMember(), c.invite);
    EXPECT_EQ(settings->header()->isAllowedDeleteMember(), c.remove);
    EXPECT_EQ(settings->header()->numberOfItemsInSection(*settings->header(), 0),
              c.members + int(c.invite) + int(c.remove));
    auto name = std::dynamic_pointer_cast<ZelDiscussSettingCell>(
        settings->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->lblDiscussName()->text(), c.name);
    EXPECT_EQ(shown(*settings, QStringLiteral("1102")).name, QStringLiteral("林小夕")) << "the member's card";
    EXPECT_TRUE(screen_.findByText(ZelDiscussGroupSettingViewController::kQuitButtonTitle));
  }
}

TEST_F(DiscussionSettingsTest, ALateOwnerAnswerReloadsTheTable) {
  signIn();
  const QString id = discussionNamed(kOwnDiscussion);
  // Delayed after the id was found. The half second that the helper runs after its tap ends well
  // before the 1.5 seconds, so the table is first seen without the owner's row.
  server().messagingHub()->setDelay(QStringLiteral("discussion.get"), 1.5);
  auto settings = openFromChat<ZelDiscussGroupSettingViewController>(2, id, kOwnDiscussion);
  ASSERT_TRUE(settings);
  EXPECT_EQ(rowCount(*settings), 4) << "built before the answer";
  ASSERT_TRUE(waitFor([&] { return rowCount(*settings) == 5; }));
  // The added row is the second one, which shifts the rows beneath it; code that addresses rows by
  // number has to allow for both layouts.
  EXPECT_TRUE(std::dynamic_pointer_cast<ZelDiscussSettingSwitchCell>(
      settings->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
}

TEST_F(DiscussionSettingsTest, AnUnknownCardIsAVorlaFriendAndANonNumericIdAsksNothing) {
  signIn();
  // The look-up succeeds but carries no card, which is the case the substitute name is for.
  server().setOverride(DevServer::longBasePath() + QStringLiteral("/thirdPart/user/getUserInfo/1107"),
                       DevServerReply(QJsonObject{{QStringLiteral("code"), 0}}));
  std::optional<MessagingDiscussion> made;
  // The second id holds a slash, so putting it into a request path would ask for a different
  // address.
  MessagingKit::sharedKit().createDiscussion(QStringLiteral("卡片"), {QStringLiteral("1107"), QStringLiteral("a/b")},
                                             [&](const MessagingDiscussion& d) { made = d; }, {});
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  auto settings = openFromChat<ZelDiscussGroupSettingViewController>(2, made->discussionId, made->discussionName);
  ASSERT_TRUE(settings);
  // The creator and 1107 are shown. The id that is no number is left out rather than given the
  // substitute name.
  ASSERT_TRUE(membersShown(*settings, 2));
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the cards' look-ups answered";
  EXPECT_EQ(shown(*settings, QStringLiteral("1107")).name, ZelDiscussGroupSettingViewController::kUnknownMemberName);
  EXPECT_TRUE(shown(*settings, QStringLiteral("1107")).portraitUri.isEmpty());
  EXPECT_FALSE(shownIds(*settings).contains(QStringLiteral("a/b")));
  // Looks through the recorded requests, since a wrongly asked card might still have been answered
  // without a trace on the screen.
  for (const auto& request : server().requests())
    EXPECT_FALSE(request.path.contains(QStringLiteral("getUserInfo/a"))) << request.path.toStdString();
}

TEST_F(DiscussionSettingsTest, PickingShownMembersStillAsksTheKit) {
  signIn();
  auto settings = openDiscussion(kOwnDiscussion);
  ASSERT_TRUE(settings && membersShown(*settings, 4));
  // Taken before the picker opens, because the hub may hold earlier notices for this member.
  const int heldBefore = server().messagingHub()->heldCount(QStringLiteral("1103"));
  auto picker = openPicker(*settings);
  ASSERT_TRUE(picker);
  picker->clickedDone();  // only the members, shown selected
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController(), settings) << "the picker closes";
  // The members were already there, so neither the grid nor the settings' own list may grow.
  EXPECT_EQ(settings->header()->users().size(), 4);
  EXPECT_EQ(settings->members().size(), 4);
  // The hub tells the members (1103 is offline, so it holds the notice) of every addition it accepts.
  EXPECT_TRUE(waitFor([&] { return server().messagingHub()->heldCount(QStringLiteral("1103")) > heldBefore; }));
}

TEST_F(DiscussionSettingsTest, APrivateChatBecomesADiscussionOnlyWithAFriendBesidesThePartner) {
  signIn();
  const QString partner = QString::number(kSecondUser);
  // Two screens lie beneath the chat, so that the new chat's place in the stack can be told from a
  // plain push.
  auto settings = openFromChat<ZelPrivateSettingViewController>(1, partner, QStringLiteral("阿杰"), 2);
  ASSERT_TRUE(settings);
  // A private chat shows the partner alone, without the demo user.
  ASSERT_TRUE(membersShown(*settings, 1));
  EXPECT_EQ(rowCount(*settings), 3);
  EXPECT_FALSE(settings->header()->isAllowedDeleteMember());
  EXPECT_FALSE(screen_.findByText(ZelDiscussGroupSettingViewController::kQuitButtonTitle));

  auto picker = openPicker(*settings);
  ASSERT_TRUE(picker);
  picker->clickedDone();
  // Nothing is expected to happen, so the case waits until no work is left before it looks.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "a discussion it made would be answered";
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController(), settings) << "picker closed, nothing made";

  // The earlier picker is closed, so a new one is opened from the same settings screen.
  picker = openPicker(*settings);
  ASSERT_TRUE(picker && pick(*picker, QStringLiteral("1105")));
  picker->clickedDone();
  // Type 2 is a discussion, so this waits for the new chat and not for the private one beneath the
  // settings.
  ASSERT_TRUE(waitFor([&] {
    auto chat = std::dynamic_pointer_cast<ZelChatViewController>(navigation_->topViewController());
    return chat && chat->conversationType() == 2;
  }));
  screen_.runFor(0.5);
  const auto chat = std::dynamic_pointer_cast<ZelChatViewController>(navigation_->topViewController());
  // The settings, the private chat and the second plain screen are gone: the root and the new chat
  // make two.
  EXPECT_EQ(navigation_->viewControllers().size(), 2u) << "opened on the first screen";
  // The title joins the partner's name and the picked friend's with a comma, in the order of the
  // members below.
  EXPECT_EQ(chat->title(), QStringLiteral("阿杰,吉他少年"));
  const auto discussion = server().messagingHub()->discussion(chat->targetId());
  ASSERT_TRUE(discussion);
  // The order matters in this comparison: the creator, then the partner, then the picked friend.
  EXPECT_EQ(discussion->memberIds, (QStringList{QStringLiteral("1001"), partner, QStringLiteral("1105")}));
}

TEST_F(DiscussionSettingsTest, TheSampleMemberWhoIsNoFriendOffersTheFriendRequest) {
  signIn();
  auto settings = openDiscussion(kClosedDiscussion);
  ASSERT_TRUE(settings && membersShown(*settings, 5));
  // This user belongs to the discussion but is not a friend of the demo user, so the screen for
  // adding a friend opens instead of a member's details.
  settings->didTipHeaderClicked(QString::number(AccountRoutes::kPlatformUserId));
  ASSERT_TRUE(waitFor([&] { return navigation_->topViewController() != settings; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZelAddFriendViewController>(navigation_->topViewController()));
}

TEST_F(DiscussionSettingsTest, ASecondMemberTapBeforeReappearingOpensNothing) {
  signIn();
  auto settings = openDiscussion(kOwnDiscussion);
  ASSERT_TRUE(settings && membersShown(*settings, 4));
  // Both taps come before the loop runs, so the second arrives while the first is still waiting
  // for its answer.
  settings->didTipHeaderClicked(QStringLiteral("1102"));
  settings->didTipHeaderClicked(QStringLiteral("1103"));
  ASSERT_TRUE(waitFor([&] { return navigation_->topViewController() != settings; }));
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "a second member's card would be answered";
  // One plain screen, the chat, the settings and one member screen make four. A second member
  // screen would make five.
  EXPECT_EQ(navigation_->viewControllers().size(), 4u) << "one member screen";
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);
  // isClick is what lets a tap through. It is set again when the settings reappear; without that,
  // no member could be opened after the first.
  EXPECT_TRUE(settings->isClick());
}

TEST_F(DiscussionSettingsTest, QuittingReturnsBelowTheChatOrToTheRoot) {
  signIn();
  // With two screens below, quitting lands on the second plain one, at index 1. With none, the
  // chat is the root and there is nothing beneath it, so quitting lands on the chat.
  const struct {
    QString name;
    int below;
  } cases[] = {{kClosedDiscussion, 2}, {kOwnDiscussion, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.below);
    auto settings = openDiscussion(c.name, c.below);
    ASSERT_TRUE(settings);
    // Worked out before quitting, because the stack shrinks afterwards.
    const auto expected = navigation_->viewControllers().at(c.below > 0 ? std::size_t(c.below - 1) : 0);
    settings->buttonAction();
    ASSERT_TRUE(settings->quitActionSheet());
    settings->quitActionSheet()->buttonTapped(settings->quitActionSheet()->cancelButtonIndex());
    screen_.runFor(0.5);
    EXPECT_EQ(navigation_->topViewController(), settings) << "cancel stays";
    settings->buttonAction();
    // Button 0 confirms. The screen changes after the hub's answer, hence the wait.
    settings->quitActionSheet()->buttonTapped(0);
    ASSERT_TRUE(waitFor([&] { return navigation_->topViewController() == expected; }));
    EXPECT_FALSE(server().messagingHub()->discussion(chat_->targetId())->memberIds.contains(QStringLiteral("1001")));
  }
}

TEST_F(DiscussionSettingsTest, ARefusedRemovalPutsTheMemberBackAndTheNextRemovesTheOneTapped) {
  signIn();
  auto settings = openDiscussion(kOwnDiscussion);
  ASSERT_TRUE(settings && membersShown(*settings, 4));
  auto& hub = *server().messagingHub();
  const QString id = chat_->targetId();
  // Does what the grid does on a badge tap: takes the member out of its own list first, then tells
  // the settings.
  const auto removeFromGrid = [&](const QString& userId) {
    // A copy, so that the iterator found in it stays valid when the header's own list loses the
    // entry.
    const auto users = settings->header()->users();
    const auto at = std::find_if(users.cbegin(), users.cend(), [&](const auto& user) { return user.userId == userId; });
    ASSERT_NE(at, users.cend());
    settings->header()->users().removeAt(at - users.cbegin());
    settings->deleteTipButtonClicked(NSIndexPath::indexPathForRow(at - users.cbegin(), 0), *at);
  };

  hub.forceCode(QStringLiteral("discussion.remove"), 500);
  removeFromGrid(QStringLiteral("1102"));
  // The member disappears at once, before the hub has answered.
  EXPECT_FALSE(shownIds(*settings).contains(QStringLiteral("1102")));
  // The refusal arrives later and restores the member, bringing the list back to four.
  ASSERT_TRUE(waitFor([&] { return settings->users().size() == 4; })) << "put back";
  EXPECT_TRUE(shownIds(*settings).contains(QStringLiteral("1102")));
  // Code 0 lifts the forced refusal, so the next removal is carried out.
  hub.forceCode(QStringLiteral("discussion.remove"), 0);

  removeFromGrid(QStringLiteral("1103"));
  ASSERT_TRUE(waitFor([&] { return !hub.discussion(id)->memberIds.contains(QStringLiteral("1103")); }));
  // The refused member must not be removed along with the next one: nothing of the first attempt
  // may remain in the settings.
  EXPECT_TRUE(hub.discussion(id)->memberIds.contains(QStringLiteral("1102")));
  EXPECT_FALSE(settings->members().contains(QStringLiteral("1103")));

  // An addition builds the shown members anew, so a list that still held 1103 would bring that
  // member back here.
  auto picker = openPicker(*settings);
  ASSERT_TRUE(picker && pick(*picker, QStringLiteral("1105")));
  picker->clickedDone();
  screen_.runFor(0.5);
  EXPECT_TRUE(shownIds(*settings).contains(QStringLiteral("1105")));
  EXPECT_FALSE(shownIds(*settings).contains(QStringLiteral("1103"))) << "a removed member stays out after an addition";
}

TEST_F(DiscussionSettingsTest, ARefusedInvitationChangePutsTheSwitchBack) {
  signIn();
  auto settings = openDiscussion(kOwnDiscussion);
  ASSERT_TRUE(settings && membersShown(*settings, 4));
  // The invitation row appears with the owner's answer; before that, row 1 is a different cell.
  ASSERT_TRUE(waitFor([&] { return rowCount(*settings) == 5; }));
  auto invite = std::dynamic_pointer_cast<ZelDiscussSettingSwitchCell>(
      settings->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
  ASSERT_TRUE(invite);
  // The switch has to be seen on first, otherwise finding it on after the refusal would prove
  // nothing.
  ASSERT_TRUE(waitFor([&] { return invite->swich()->isOn(); })) << "open";
  server().messagingHub()->forceCode(QStringLiteral("discussion.invite"), 500);
  // Setting the switch and calling its action stands in for a flip by the user.
  invite->swich()->setOn(false);
  settings->openMemberInv(*invite->swich());
  EXPECT_TRUE(waitFor([&] { return invite->swich()->isOn(); }));
  // Status 0 on the hub goes with the switch being on, so the refused change has altered nothing
  // there.
  EXPECT_EQ(server().messagingHub()->discussion(chat_->targetId())->inviteStatus, 0);
}

// The picture fills the chat, cut to its shape, and every time and sender's name over it stands on its plate: over
// the album's blue the kit's greys read at 1.2:1 and 1.3:1.
TEST_F(DiscussionSettingsTest, APickedBackgroundIsKeptAndFillsTheChatUnderReadableCaptions) {
  signIn();
  auto settings = openDiscussion(kClosedDiscussion);
  ASSERT_TRUE(settings);
  EXPECT_FALSE(chat_->backgroundImage());
  // The demo user does not own this discussion, so it has no invitation row and the background is
  // row 1.
  settings->didSelectRowAtIndexPath(*settings->tableView(), NSIndexPath::indexPathForRow(1, 0));
  screen_.runFor(0.5);
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(navigation_->presentedViewController());
  ASSERT_TRUE(picker) << "row 1 picks a background";
  // A single strong colour makes it easy to tell the picture from a plate when pixels are read
  // back.
  const QColor blue(58, 134, 255);
  QImage pixels(600, 600, QImage::Format_ARGB32);
  pixels.fill(blue);
  UIImagePickerMediaInfo info;
  // At scale 2 the 600 pixels are 300 points wide, so both the pixels and the scale can be checked
  // after loading.
  info.editedImage = UIImage::imageWithQImage(pixels, 2.0);
  // The picker's answer is delivered by hand; the settings store the picture and close the picker.
  settings->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
  screen_.runFor(0.5);
  EXPECT_FALSE(navigation_->presentedViewController());
  // The settings table tiles the picture as a pattern, while the chat stretches one image over its
  // whole view.
  EXPECT_EQ(settings->tableView()->backgroundPatternImage(), info.editedImage);
  // The chat loads its background when it appears, so it has to come back to the front first.
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);
  ASSERT_TRUE(chat_->backgroundImage()) << "on appearance";
  auto shown = chat_->backgroundView();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->image(), chat_->backgroundImage());
  EXPECT_EQ(shown->contentMode(), UIViewContentMode::ScaleAspectFill);
  EXPECT_EQ(shown->frame(), chat_->view()->bounds()) << "the picture fills the chat";
  EXPECT_FALSE(chat_->view()->backgroundPatternImage()) << "not tiled at its own size";

  const QImage screen = Renderer::renderScreen();
  // Pixels per point of the rendered screen, needed because label positions are in points and the
  // image is read in pixels.
  const double scale = screen.width() / UIScreen::mainScreen().bounds().width();
  int captions = 0;
  for (const auto& item : chat_->conversationMessageCollectionView()->visibleCells()) {
    auto cell = std::dynamic_pointer_cast<MessagingKitMessageBaseCell>(item);
    // The list may also show cells of other kinds, which have no time or name label to check.
    if (!cell) continue;
    for (const auto& caption : {cell->timeLabel(), cell->nameLabel()}) {
      // A cell without a time or a name hides or empties that label, so there is no plate to look
      // for.
      if (caption->isHidden() || caption->text().isEmpty()) continue;
      SCOPED_TRACE(caption->text().toStdString());
      ++captions;
      // The plate beside the text, inside its margin.
      const CGPoint plate = caption->convertPointToView(CGPoint(2, caption->bounds().height() / 2), nullptr);
      // Reads the colour just beside the text, where the plate shows and no letter covers it.
      const QRgb behind = screen.pixel(int(plate.x() * scale), int(plate.y() * scale));
      EXPECT_NE(QColor(behind), blue) << "a plate of its own";
      // Measured against the plate that was actually drawn, so a change to the plate's colour or
      // to the text's can fail here.
      EXPECT_GE(ScreenLegibility::contrast(caption->textColor().rgb(), behind), 4.5);
    }
  }
  // Without this count the loop would pass even if it had found no caption at all.
  EXPECT_GT(captions, 1) << "a time and a name over the picture";

  // A later launch: a new chat screen of the same conversation, and none for another user or conversation.
  const QString id = chat_->targetId();
  // This replaces chat_ with a new screen, so the picture it shows was loaded and not kept in
  // memory by the old one.
  ASSERT_TRUE(openDiscussion(kClosedDiscussion));
  ASSERT_TRUE(chat_->backgroundImage());
  // An exact match of the colour, so the picture has to be stored without loss.
  EXPECT_EQ(chat_->backgroundImage()->qImage().pixelColor(0, 0), blue);
  EXPECT_DOUBLE_EQ(chat_->backgroundImage()->scale(), 2.0);
  // The store tells pictures apart by user, conversation type and target. This line changes the
  // user and the next one the type, and neither finds a picture.
  EXPECT_FALSE(ZelChatBackgroundStore::load(QStringLiteral("1101"), 2, id));
  EXPECT_FALSE(ZelChatBackgroundStore::load(QStringLiteral("1001"), 1, id));
}

// A discussion as full as the hub takes it (500 members), opened with room for only a hundred more open files than
// the test holds already: a network manager per card took a thread, sockets and pipes each and ended the program
// at 1,024 files. The cards come a few at a time through the program's one manager, each asked for once, and the
// grid makes the items on screen alone, wherever the table is scrolled.
TEST_F(DiscussionSettingsTest, AFullDiscussionOpensAtALowFileLimitThroughOneNetworkManager) {
  signIn();
  constexpr int kMembers = MessagingDirectory::kMaxDiscussionMembers - 1;  // besides the creator
  // Registered students, under numbers no other test registers: one case's accounts stay for the next.
  QStringList ids;
  // The number is padded to eight digits after 166, so member 7 registers as 16600000007 and no
  // two members share one.
  for (int member = 0; member < kMembers; ++member) {
    const auto id = server().accounts()->add(QStringLiteral("166%1").arg(member, 8, 10, QLatin1Char('0')),
                                             QStringLiteral("vorla123"));
    ASSERT_TRUE(id);
    ids.append(QString::number(*id));
  }
  std::optional<MessagingDiscussion> made;
  MessagingKit::sharedKit().createDiscussion(QStringLiteral("满员讨论组"), ids,
                                             [&](const MessagingDiscussion& d) { made = d; }, {});
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  // Checked before opening, so a hub that turned some members away is not mistaken for a grid that
  // shows too few.
  ASSERT_EQ(server().messagingHub()->discussion(made->discussionId)->memberIds.size(), kMembers + 1);
  // Set after the accounts and the discussion exist, so the hundred spare files are there for
  // opening the screen. It lasts until the end of the case.
  const OpenFileLimit limit(openFiles() + 100);
  ASSERT_TRUE(limit.isSet());
  auto settings = openFromChat<ZelDiscussGroupSettingViewController>(2, made->discussionId, made->discussionName);
  ASSERT_TRUE(settings);
  // The cards come a few at a time, so this wait gets a full minute.
  ASSERT_TRUE(waitFor([&] { return settings->header()->users().size() == kMembers + 1; }, 60.0))
      << settings->header()->users().size() << " members shown";
  // The last part of the path is the member's id. The requests are counted per id, so one card
  // asked for twice cannot make up for one never asked for.
  QHash<QString, int> cardsAsked;
  for (const auto& request : server().requests())
    if (request.path.contains(QStringLiteral("/thirdPart/user/getUserInfo/")))
      ++cardsAsked[request.path.section(u'/', -1)];
  EXPECT_TRUE(std::all_of(ids.cbegin(), ids.cend(), [&](const QString& id) { return cardsAsked.value(id) == 1; }))
      << "each member's card asked for once";
  // Each network manager runs a thread of this name, so one thread means one manager.
  EXPECT_EQ(TestEnvironment::threadsNamed("QNetworkAccess"), 1);

  // A screen holds five columns of some eight rows of the grid.
  constexpr std::size_t kItemsOnScreen = 5 * 10;
  auto& grid = *settings->header();
  const auto table = settings->tableView();
  // Scrolling belongs to the table; the grid is its header, so the grid has to work out which of
  // its items lie within the table's window.
  const auto atTheTop = grid.indexPathsForVisibleItems();
  EXPECT_LE(atTheTop.size(), kItemsOnScreen);
  ASSERT_FALSE(atTheTop.empty());
  EXPECT_EQ(atTheTop.front().item(), 0);
  // The content's height less the visible height is the furthest offset, which puts the end of the
  // table at the lower edge.
  table->setContentOffset(CGPoint(0, table->contentSize().height() - table->bounds().height()));
  screen_.runFor(0.1);
  const auto atTheEnd = grid.indexPathsForVisibleItems();
  EXPECT_LE(atTheEnd.size(), kItemsOnScreen);
  ASSERT_FALSE(atTheEnd.empty());
  // The 500 members take the indexes 0 to 499 and kMembers is 499, so the last visible item is the
  // last member or a tool after it.
  EXPECT_GE(atTheEnd.back().item(), kMembers) << "the last members and the tools, at the end of the table";
  EXPECT_FALSE(screen_.saveScreenshot("discussion-settings-full.png").isEmpty());
}

TEST_F(DiscussionSettingsTest, TheRoomHasThePinRowAloneAndTheNameRowKeepsItsLayout) {
  signIn();
  // Opened directly as the root, since this check needs neither a chat nor a seeded room.
  auto room = std::make_shared<ZelRoomSettingViewController>();
  room->setConversationType(4);
  room->setTargetId(QStringLiteral("room1"));
  navigation_ = std::make_shared<UINavigationController>(room);
  screen_.show(navigation_);
  screen_.runFor(0.5);
  EXPECT_EQ(room->tableView()->numberOfRowsInSection(0), 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<ZelConversationSettingTableViewCell>(
      room->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));

  // Two widths, so that a name cell with fixed measures cannot pass by fitting just one of them.
  for (const double width : {320.0, 414.0}) {
    SCOPED_TRACE(width);
    auto cell = std::make_shared<ZelDiscussSettingCell>();
    cell->lblTitle()->setText(ZelDiscussGroupSettingViewController::kNameTitle);
    cell->lblDiscussName()->setText(kOwnDiscussion);
    cell->setFrame(CGRect(0, 0, width, 44));
    // The cell is not on any screen, so its layout has to be asked for before the frames are read.
    cell->layoutIfNeeded();
    const CGRect title = cell->lblTitle()->frame();
    const CGRect name = cell->lblDiscussName()->frame();
    EXPECT_DOUBLE_EQ(title.x(), ZelDiscussSettingCell::kTitleLeft);
    EXPECT_GT(title.width(), 0);
    // The name starts where the title ends, so a longer title pushes it to the right instead of
    // running under it.
    EXPECT_DOUBLE_EQ(name.x(), title.right() + ZelDiscussSettingCell::kNameGap);
    // The name reaches the edge of the content view, which is narrower than the cell because the
    // indicator takes its share.
    EXPECT_DOUBLE_EQ(name.right(), cell->contentView()->bounds().width());
    EXPECT_LT(cell->contentView()->bounds().width(), width) << "the disclosure indicator";
    // Half of the row's 44 points, so the name is centred vertically.
    EXPECT_DOUBLE_EQ(name.center().y(), 22);
    EXPECT_DOUBLE_EQ(title.height(), ZelDiscussSettingCell::kLabelHeight);
  }
}

}  // namespace
