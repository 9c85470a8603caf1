/*
 * Joins late answers from the messaging kit and the user look-up to a member grid and a settings
 * table. The type and target id must be set before the view loads, because loading requests the
 * members at once. Callbacks that touch the screen hold it weakly, so an answer after it is gone
 * changes nothing here. The members are kept twice, as the base class's ordered list for the grid
 * and as members_ by id for duplicate checks; a change to one has to reach the other. A rename
 * likewise has to reach the name row, discussTitle_ and conversationTitle_.
 */
#include "ZelDiscussGroupSettingViewController.h"

#include "ZeDataBaseManager.h"
#include "ZelAddFriendViewController.h"
#include "ZelChatBackgroundStore.h"
#include "ZelDiscussSettingCell.h"
#include "ZelDiscussSettingSwitchCell.h"
#include "ZelHttpTool.h"
#include "ZelIMDataSource.h"
#include "ZelPersonDetailViewController.h"
#include "ZelSelectPersonViewController.h"
#include "ZelStoryboard.h"
#include "ZelUpdateNameViewController.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Kits/MessagingKit.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "Other/VLServerBase.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

#include <algorithm>

namespace {

constexpr int kPrivateConversation = 1;
constexpr int kDiscussionConversationType = 2;
// Counterpart of kInviteOpen, which is 0, so the status cannot be read as a plain "is open" flag.
constexpr int kInviteClosed = 1;

MessagingKit& kit() { return MessagingKit::sharedKit(); }

}  // namespace

// Set-up

void ZelDiscussGroupSettingViewController::viewDidLoad() {
  ZelSettingBaseViewController::viewDidLoad();
  setHeaderHidden(false);
  members_.clear();
  loadMembers();
  installQuitFooter();
  // The subscription is kept in renames_, and the handler holds the screen weakly so that the
  // observer does not keep it alive.
  renames_ = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::discussionListReloadNotification, nullptr, [weak = weakSelf(this)](const Notification& notification) {
        if (auto self = weak.lock()) self->discussionChanged(notification);
      });
}

void ZelDiscussGroupSettingViewController::discussionChanged(const Notification& notification) {
  const QString name = notification.userInfo.value(QStringLiteral("name")).toString();
  // The notification can concern some other discussion or carry no name; both are dropped, as is
  // everything in a private chat.
  if (conversationType() != kDiscussionConversationType || name.isEmpty() ||
      notification.userInfo.value(QStringLiteral("discussionId")).toString() != targetId())
    return;
  // Both copies change: nameRow builds from conversationTitle_, and viewWillDisappear hands back
  // discussTitle_.
  conversationTitle_ = discussTitle_ = name;
  if (nameCell_) nameCell_->lblDiscussName()->setText(name);
}

// A private chat needs one card, the partner's, while a discussion must first be fetched for its
// member ids and its creator. Other conversation types load nobody.
void ZelDiscussGroupSettingViewController::loadMembers() {
  const auto weak = weakSelf(this);
  if (conversationType() == kPrivateConversation) {
    fetchMemberCard(targetId(), [weak](const MessagingUserInfo& partner) {
      if (auto self = weak.lock()) self->memberArrived(partner);
    });
    return;
  }
  if (conversationType() != kDiscussionConversationType) return;
  kit().getDiscussion(
      targetId(),
      [weak](const MessagingDiscussion& discussion) {
        if (auto self = weak.lock()) self->discussionAnswered(discussion);
      },
      [](int code) { NSLog(QStringLiteral("get discussion failed: %1").arg(code)); });
}

void ZelDiscussGroupSettingViewController::discussionAnswered(const MessagingDiscussion& discussion) {
  isOwner_ = discussion.creatorId == kit().currentUserId();
  disableDeleteMemberEvent(!isOwner_);
  // A closed invitation binds members other than the creator, who can still invite.
  if (!isOwner_ && discussion.inviteStatus == kInviteClosed) disableInviteMemberEvent(true);
  // Hands the grid its present list again, now that the delete and invite settings are known; no
  // member is added here.
  addUsers(users());
  // The row count depends on the owner, and the table may already have been built without it.
  if (isViewLoaded()) tableView()->reloadData();
  const auto weak = weakSelf(this);
  // The requests finish in their own order, so the grid follows the arrival of the cards and not
  // the order of memberIdList.
  for (const QString& memberId : discussion.memberIdList) {
    fetchMemberCard(memberId, [weak](const MessagingUserInfo& member) {
      if (auto self = weak.lock()) self->memberArrived(member);
    });
  }
}

// Calls `arrived` once a reply came, with a placeholder name if the reply is not a usable card. A
// failed request or an id that is not a number is logged and `arrived` is not called, so callers
// must not count on one call per id.
void ZelDiscussGroupSettingViewController::fetchMemberCard(const QString& userId,
                                                           std::function<void(const MessagingUserInfo&)> arrived) {
  bool numeric = false;
  const qint64 id = userId.toLongLong(&numeric);
  if (!numeric) {
    NSLog(QStringLiteral("no member card for the id %1").arg(userId));
    return;
  }
  // Through the chat's look-up queue, a few at a time and each id once, however many members there are.
  ZelHttpTool::shareInstance().lookUpUser(id, [userId, arrived](const std::optional<QJsonValue>& reply) {
    if (!reply) {
      NSLog(QStringLiteral("member card of %1 failed").arg(userId));
      return;
    }
    const QJsonObject card = reply->toObject();
    // The id comes from the request and not from the reply, so even a placeholder can be tapped,
    // removed or matched like other members.
    if (!reply->isObject() || jsonInteger(card, u"code") != 1) return arrived({userId, kUnknownMemberName, QString()});
    arrived({userId, card.value(u"userName").toString(), card.value(u"userPhoto").toString()});
  });
}

void ZelDiscussGroupSettingViewController::memberArrived(const MessagingUserInfo& user) {
  // Entered in members_ at once although the grid shows the card later: the picker's duplicate
  // check already finds a member who is still waiting.
  members_.insert(user.userId, user);
  arrivedMembers_.append(user);
  // The first card of a batch starts the timer and later ones just join the list. Cards at 0, 0.04
  // and 0.12 s make two updates: the first two at 0.1 s, the third at about 0.22 s.
  if (gridUpdate_.isActive()) return;
  gridUpdate_ = RunLoop::main().schedule(kGridUpdateInterval, TimerModes::Common, [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->showArrivedMembers();
  });
}

void ZelDiscussGroupSettingViewController::showArrivedMembers() {
  // Cleared before the grid is updated, so the next card to arrive can start a new batch.
  gridUpdate_.reset();
  auto shown = users();
  shown.append(arrivedMembers_);
  arrivedMembers_.clear();
  addUsers(shown);
}

void ZelDiscussGroupSettingViewController::installQuitFooter() {
  const double width = view()->frame().width();
  auto footer = std::make_shared<UIView>(CGRect(0, 0, width, kFooterHeight));
  // The narrowing is split between both sides: a view 375 wide gives a button at x = 21 that is
  // 333 wide. A view narrower than 42 gives width 0 instead of a negative one.
  auto quit = std::make_shared<UIButton>(
      CGRect(kQuitButtonNarrowing / 2, 0, std::max(0.0, width - kQuitButtonNarrowing), kFooterHeight));
  quit->setBackgroundColor(VLPalette::Chat::kQuit);
  quit->setTitle(kQuitButtonTitle, UIControlState::Normal);
  quit->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto self = weak.lock()) self->buttonAction();
      },
      UIControlEvents::TouchUpInside);
  footer->addSubview(quit);
  tableView()->setTableFooterView(footer);
}

void ZelDiscussGroupSettingViewController::viewWillAppear(bool animated) {
  ZelSettingBaseViewController::viewWillAppear(animated);
  // Allows member taps again after didTipHeaderClicked blocked them, for instance on the way back
  // from a member's screen.
  isClick_ = true;
}

void ZelDiscussGroupSettingViewController::viewWillDisappear(bool animated) {
  ZelSettingBaseViewController::viewWillDisappear(animated);
  // Runs on every disappearance, also when the rename screen or a picker covers this one, so the
  // receiver may hear the same name several times.
  if (setDiscussTitleCompletion_) setDiscussTitleCompletion_(discussTitle_);
}

// Rows

qint64 ZelDiscussGroupSettingViewController::numberOfRowsInSection(UITableView&, qint64) {
  // The base class's rows follow the name row and, for the creator, the invitation row. With three
  // base rows that makes 4 rows for a member and 5 for the creator.
  return qint64(rows().size()) + 1 + (isOwner_ ? 1 : 0);
}

std::shared_ptr<UITableViewCell> ZelDiscussGroupSettingViewController::cellForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  const qint64 row = indexPath.row();
  if (row == 0) return nameRow();
  if (isOwner_ && row == 1) return inviteRow();
  // Shifts past the rows added in front: the first base row is row 1 for a member and row 2 for
  // the creator. This has to agree with numberOfRowsInSection, or `at` throws for an index past
  // the end.
  return rows().at(std::size_t(row - (isOwner_ ? 2 : 1)));
}

std::shared_ptr<ZelDiscussSettingCell> ZelDiscussGroupSettingViewController::nameRow() {
  // A new cell is built on each request, and nameCell_ moves to it so that later renames reach the
  // row now in the table.
  nameCell_ = std::make_shared<ZelDiscussSettingCell>();
  nameCell_->lblTitle()->setText(kNameTitle);
  nameCell_->lblDiscussName()->setText(conversationTitle_);
  // Keeps the name handed back equal to the one shown. It also overwrites discussTitle_ on every
  // rebuild, which is why a rename must be stored in conversationTitle_ too.
  discussTitle_ = conversationTitle_;
  return nameCell_;
}

std::shared_ptr<ZelDiscussSettingSwitchCell> ZelDiscussGroupSettingViewController::inviteRow() {
  inviteCell_ = std::make_shared<ZelDiscussSettingSwitchCell>();
  inviteCell_->label()->setText(kInviteTitle);
  // Off is just the starting position until the kit answers showInviteState.
  inviteCell_->swich()->setOn(false);
  inviteCell_->swich()->addTarget(
      this,
      [weak = weakSelf(this)](UIControl& sender) {
        // The cast holds because this handler is registered on a UISwitch and on nothing else.
        if (auto self = weak.lock()) self->openMemberInv(static_cast<UISwitch&>(sender));
      },
      UIControlEvents::ValueChanged);
  showInviteState();
  return inviteCell_;
}

// Sets the invitation switch to what the kit holds now.
void ZelDiscussGroupSettingViewController::showInviteState() {
  kit().getDiscussion(
      targetId(),
      [weak = weakSelf(this)](const MessagingDiscussion& discussion) {
        auto self = weak.lock();
        // Writes to the cell held when the answer arrives, which after a reload may be a newer one
        // than the cell that asked. If the request fails, the switch stays as it is.
        if (self && self->inviteCell_) self->inviteCell_->swich()->setOn(discussion.inviteStatus == kInviteOpen);
      },
      [](int) {});
}

// The switch has already moved when this runs. On means open to the kit, and a refusal reads the
// state back from the kit instead of merely flipping the switch, since it may have changed
// meanwhile.
void ZelDiscussGroupSettingViewController::openMemberInv(UISwitch& sender) {
  kit().setDiscussionInviteStatus(
      targetId(), sender.isOn(), [] { NSLog(QStringLiteral("invite status set")); },
      [weak = weakSelf(this)](int code) {
        NSLog(QStringLiteral("invite status refused: %1").arg(code));
        if (auto self = weak.lock()) self->showInviteState();
      });
}

void ZelDiscussGroupSettingViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row() == 0) renameRowSelected();
  else if (indexPath.row() == 1) selectBackImage();
}

void ZelDiscussGroupSettingViewController::renameRowSelected() {
  auto navigation = navigationController();
  // Without the name row there is no current text to start the rename from, so the tap is ignored.
  if (!navigation || !nameCell_) return;
  nameCell_->lblTitle()->setText(kNameTitle);
  auto rename = std::make_shared<ZelUpdateNameViewController>();
  rename->setTargetId(targetId());
  rename->setDisplayText(nameCell_->lblDiscussName()->text());
  rename->setDisplayTextCompletion([weak = weakSelf(this)](const QString& name) {
    auto self = weak.lock();
    if (!self) return;
    if (self->nameCell_) self->nameCell_->lblDiscussName()->setText(name);
    self->discussTitle_ = name;
    // A row built again later shows the new name, not the one the screen opened with.
    self->conversationTitle_ = name;
  });
  navigation->pushViewController(rename, true);
}

// The chat background

void ZelDiscussGroupSettingViewController::selectBackImage() {
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  // Editing has to be on, because the handler for the finished pick uses the edited image alone.
  picker->setAllowsEditing(true);
  picker->setDelegate(weakSelf(this));
  picker->navigationBar()->setBarTintColor(VLPalette::Chat::kBlue);
  VLNavigationBarStyle::whiteItemsAndTitle(*picker->navigationBar());
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  presentViewController(picker, true);
}

void ZelDiscussGroupSettingViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& info) {
  // A pick without an edited image, such as a video, changes nothing, but the picker still closes
  // below.
  if (info.mediaType == kUTTypeImage && info.editedImage) {
    tableView()->setBackgroundPatternImage(info.editedImage);
    // Stored under user, conversation type and target, so two accounts on one device keep separate
    // backgrounds for the same chat.
    ZelChatBackgroundStore::save(info.editedImage, kit().currentUserId(), conversationType(), targetId());
  }
  picker.dismissViewControllerAnimated(true);
}

void ZelDiscussGroupSettingViewController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

// Quitting

void ZelDiscussGroupSettingViewController::buttonAction() {
  quitActionSheet_ = std::make_shared<UIActionSheet>(kQuitSheetTitle,
                                                     std::weak_ptr<UIActionSheetDelegate>(sharedSelf(this)),
                                                     QStringLiteral("取消"), QStringLiteral("确定"));
  quitActionSheet_->showInView(view().get());
}

// Answers for both the quit sheet and the base class's clear-history sheet, told apart by address.
// Without the first test, confirming the clearing of the history with button 0 would quit the
// discussion.
void ZelDiscussGroupSettingViewController::clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) {
  if (&actionSheet == clearMsgHistoryActionSheet().get()) {
    ZelSettingBaseViewController::clickedButtonAtIndex(actionSheet, buttonIndex);
    return;
  }
  if (buttonIndex == 0) quitDiscussion();
}

void ZelDiscussGroupSettingViewController::quitDiscussion() {
  // The screen is left after the kit has confirmed; on a failure the user stays here and the code
  // is logged.
  kit().quitDiscussion(
      targetId(),
      [weak = weakSelf(this)](const MessagingDiscussion&) {
        NSLog(QStringLiteral("退出讨论组成功"));
        if (auto self = weak.lock()) self->popBelowChat();
      },
      [](int code) { NSLog(QStringLiteral("quit discussion status is %1").arg(code)); });
}

// Below this screen lies the chat of the discussion just left; the screen under that one, or the root.
void ZelDiscussGroupSettingViewController::popBelowChat() {
  auto navigation = navigationController();
  if (!navigation) return;
  const auto& stack = navigation->viewControllers();
  const auto self = std::find(stack.begin(), stack.end(), sharedSelf(this));
  const auto index = std::distance(stack.begin(), self);
  // In a stack of list, chat and settings this screen has index 2, so the target is index 0, the
  // list. With just the chat below, the index is 1 and the front is taken. The comparison with
  // end() matters because a screen that is not in the stack yields the stack's size as its index,
  // which can also be 2 or more.
  const auto target = index >= 2 && self != stack.end() ? stack[std::size_t(index - 2)] : stack.front();
  navigation->popToViewController(target, true);
}

// The grid

void ZelDiscussGroupSettingViewController::settingTableViewHeaderIndexPathOfSelectedItem(
    ZelConversationSettingTableViewHeader& header, const NSIndexPath& indexPath, const QList<MessagingUserInfo>&) {
  auto navigation = navigationController();
  // The add item sits directly after the last member: with 5 members it is row 5. Other rows are
  // not handled here.
  if (!navigation || indexPath.row() != header.users().size()) return;
  auto picker = std::make_shared<ZelSelectPersonViewController>();
  picker->setSeletedUsers(header.users());
  picker->setClickDoneCompletion(
      [weak = weakSelf(this)](ZelSelectPersonViewController&, const QList<MessagingUserInfo>& picked) {
        auto self = weak.lock();
        if (!self) return;
        if (!picked.isEmpty()) {
          auto shown = self->users();
          for (const auto& user : picked) {
            // Someone already known is not shown twice, and the entry made just below also catches
            // a person who occurs twice in the pick.
            if (self->members_.contains(user.userId)) continue;
            self->members_.insert(user.userId, user);
            shown.append(user);
          }
          self->addUsers(shown);
          // The whole pick goes on, including people skipped above, because createDiscussion has
          // to see whether the partner is among them.
          self->createDiscussionOrInvokeMemberWithSelectedUsers(picked);
        }
        // Also reached with an empty pick, which simply returns here without changing the members.
        if (auto navigation = self->navigationController()) navigation->popToViewController(self, true);
      });
  navigation->pushViewController(picker, true);
}

void ZelDiscussGroupSettingViewController::createDiscussionOrInvokeMemberWithSelectedUsers(
    const QList<MessagingUserInfo>& users) {
  // Put off to a later turn of the main queue, so the picker's handler finishes and starts its
  // return to this screen before the kit is asked. The list is captured by copy because the
  // reference would not last that long.
  dispatchAsyncMain([weak = weakSelf(this), users] {
    auto self = weak.lock();
    if (!self) return;
    if (self->conversationType() == kDiscussionConversationType) self->addMembersToDiscussion(users);
    else if (self->conversationType() == kPrivateConversation) self->createDiscussion(users);
  });
}

void ZelDiscussGroupSettingViewController::addMembersToDiscussion(const QList<MessagingUserInfo>& users) {
  QStringList ids;
  for (const auto& user : users) ids.append(user.userId);
  if (ids.isEmpty()) return;
  kit().addMemberToDiscussion(
      targetId(), ids, [](const MessagingDiscussion&) { NSLog(QStringLiteral("成功")); }, [](int) {});
}

void ZelDiscussGroupSettingViewController::createDiscussion(const QList<MessagingUserInfo>& picked) {
  // The partner is fixed in the picker: a friend picked besides makes a discussion of the three.
  QList<MessagingUserInfo> users = picked;
  const bool partnerPicked = std::any_of(users.cbegin(), users.cend(),
                                         [this](const MessagingUserInfo& user) { return user.userId == targetId(); });
  // The partner can be added only if the card has arrived. With partner A loaded and B picked, the
  // list becomes A, B.
  if (!partnerPicked && members_.contains(targetId())) users.prepend(members_.value(targetId()));
  // The partner alone, or one friend while the partner's card is absent, is too few for a
  // discussion, so nothing is created.
  if (users.size() < 2) return;
  QStringList names, ids;
  for (const auto& user : users) {
    names.append(user.name);
    ids.append(user.userId);
  }
  // The picked names joined by commas become the name, so Ann and Bo give "Ann,Bo".
  const QString name = names.join(QLatin1Char(','));
  conversationTitle_ = name;
  kit().createDiscussion(
      name, ids,
      [weak = weakSelf(this), name](const MessagingDiscussion& discussion) {
        auto self = weak.lock();
        auto navigation = self ? self->navigationController() : nullptr;
        if (!navigation || navigation->viewControllers().empty()) return;
        // Taken before the pop, which removes this screen from the stack. The new chat is then
        // pushed from the root, so going back from it does not lead to the old private chat or its
        // settings.
        const auto first = navigation->viewControllers().front();
        navigation->popToRootViewControllerAnimated(false);
        VLRoutes::push(*first, VLChatRoute{kDiscussionConversationType, discussion.discussionId,
                                           discussion.discussionName, name});
      },
      [](int code) { NSLog(QStringLiteral("create discussion failed: %1").arg(code)); });
}

void ZelDiscussGroupSettingViewController::deleteTipButtonClicked(const NSIndexPath&, const MessagingUserInfo& user) {
  // The user's own badge has no effect; leaving the discussion goes through quitDiscussion.
  if (user.userId == kit().currentUserId()) return;
  // Looked up by id rather than by index path, since the grid may have changed by then. An id that
  // is not in the list gives a position equal to its size, and nothing is removed.
  const auto position = std::find_if(users().cbegin(), users().cend(),
                                     [&user](const MessagingUserInfo& shown) { return shown.userId == user.userId; }) -
                        users().cbegin();
  if (position < users().size()) users().removeAt(position);
  // Out of `members` at once, so that an addition before the kit answers does not show the member again.
  members_.remove(user.userId);
  kit().removeMemberFromDiscussion(
      targetId(), user.userId, [](const MessagingDiscussion&) { NSLog(QStringLiteral("踢人成功")); },
      [weak = weakSelf(this), user, position](int) {
        NSLog(QStringLiteral("踢人失败"));
        if (auto self = weak.lock()) self->putBack(user, position);
      });
}

void ZelDiscussGroupSettingViewController::putBack(const MessagingUserInfo& user, qint64 position) {
  auto shown = users();
  // The list may have changed while the kit was deciding. A member removed from position 4 goes to
  // position 2, the end, if just two members are left; otherwise the old place is restored.
  shown.insert(std::clamp<qint64>(position, 0, shown.size()), user);
  members_.insert(user.userId, user);
  addUsers(shown);
}

void ZelDiscussGroupSettingViewController::didTipHeaderClicked(const QString& userId) {
  // Several quick taps open one member screen, because further ones are ignored until this screen
  // appears again. The flag is cleared before the look-up starts, since its answer may take a
  // while.
  if (!isClick_) return;
  isClick_ = false;
  ZelIMDataSource::shareInstance().getUserInfoWithUserId(userId, [weak = weakSelf(this)](const MessagingUserInfo& known) {
    if (auto self = weak.lock()) self->openMember(known);
  });
}

// Fetches the member's current data before choosing a screen: a friend gets the detail screen,
// someone else the add-friend screen. If the fetch fails, no screen opens.
void ZelDiscussGroupSettingViewController::openMember(const MessagingUserInfo& known) {
  ZelHttpTool::shareInstance().updateUserInfo(
      known.userId,
      [weak = weakSelf(this), known](const MessagingUserInfo& fresh) {
        auto self = weak.lock();
        auto navigation = self ? self->navigationController() : nullptr;
        if (!navigation) return;
        // The kit's cached entry is replaced when the name differs; a new photo alone does not
        // trigger it.
        if (fresh.name != known.name) kit().refreshUserInfoCache(fresh, fresh.userId);
        const auto friends = ZeDataBaseManager::shareInstance().getAllFriends();
        const bool isFriend = std::any_of(friends.cbegin(), friends.cend(), [&](const MessagingUserInfo& person) {
          return known.userId == person.userId || known.userId == kit().currentUserId();
        });
        const QString scene = isFriend ? QStringLiteral("ZelPersonDetailViewController")
                                           : QStringLiteral("ZelAddFriendViewController");
        auto screen = ZelStoryboard::instantiateViewControllerWithIdentifier(scene);
        // The two casts find out which screen was really created. The detail screen gets the fresh
        // data, the add-friend screen the data known before the fetch.
        if (auto detail = std::dynamic_pointer_cast<ZelPersonDetailViewController>(screen)) detail->setUserInfo(fresh);
        if (auto add = std::dynamic_pointer_cast<ZelAddFriendViewController>(screen)) add->setTargetUserInfo(known);
        if (screen) navigation->pushViewController(screen, true);
      },
      [](const NSError&) {});
}
