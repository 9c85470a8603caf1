/*
 * Shows the conversation list and turns friend requests into custom rows whose names come from
 * look-ups. An arriving request passes didReceiveMessageNotification, which starts the look-up,
 * and modelFor, which marks the row Custom; cellForCustomRow draws it from the row's extend, then
 * from the stored record, then with a fallback name. An answer goes to the user defaults if it
 * holds a real name, and to the row standing for the request at that moment. lookedUp_ keeps a
 * requester from being asked twice, and unnamed_ remembers failures so that a reconnect can
 * release them.
 */
#include "ChatListViewController.h"

#include "PmMenu.h"
#include "ZelAddressBookViewController.h"
#include "ZelChatListCell.h"
#include "ZelContactsSession.h"
#include "ZelHttpTool.h"
#include "ZelSearchFriendViewController.h"
#include "ZelSelectPersonViewController.h"
#include "ZelUserInfo.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitStrings.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableViewRowAction.h"

namespace {
const QList<int> kDisplayedTypes{1, 2, 7, 8, 3, 6};
const QList<int> kFoldedTypes{3};
constexpr int kRequesterChatType = 1;  // private
constexpr int kSystemConversation = 6;
constexpr int kDiscussionConversation = 2;
constexpr double kMenuDrop = 15;
constexpr double kMenuButtonSide = 25;
constexpr double kTitleWidth = 180;

QString requesterIdOf(const MessagingMessage& message) { return MessagingKit::contactRequester(message); }

// Both conditions count: other messages of a system conversation are no friend requests, and
// cellForCustomRow starts no look-up for them.
bool isFriendRequest(const MessagingKitConversationModel& model) {
  return model.conversationType == kSystemConversation &&
         model.lastestMessage.kind() == MessagingMessageKind::ContactNotification;
}

void storeRequester(const QString& userId, const QVariantMap& record) {
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setObject(record, ChatListViewController::kRequesterKeyPrefix + userId);
  defaults.synchronize();
}

// The two keys are read back by storedRequester, modelFor, cellForCustomRow and requesterName, so
// a renamed key has to change in all of them, and records already stored would then read as empty.
QVariantMap requesterRecord(const MessagingUserInfo& user) {
  return {{QStringLiteral("username"), user.name}, {QStringLiteral("portraitUri"), user.portraitUri}};
}

// A row's extend must hold exactly this type: the readers use std::any_cast<ZelUserInfo>, which
// finds nothing when any other type is stored there.
ZelUserInfo userInfoOf(const MessagingUserInfo& user) {
  ZelUserInfo info;
  info.userId = user.userId;
  info.name = user.name;
  info.portraitUri = user.portraitUri;
  return info;
}
}  // namespace

ChatListViewController::ChatListViewController() = default;

QVariantMap ChatListViewController::storedRequester(const QString& userId) {
  const QVariantMap stored = UserDefaults::standardUserDefaults().objectForKey(kRequesterKeyPrefix + userId).toMap();
  // An earlier version stored an empty record while a look-up ran, and a failed look-up's fallback for good.
  const QString name = stored.value(QStringLiteral("username")).toString();
  // An empty result means "not known yet" to the callers, so a fallback left in the defaults leads
  // to a new look-up instead of being shown as a real name.
  if (name.isEmpty() || ZelHttpTool::isFallbackName(userId, name)) return {};
  return stored;
}

QString ChatListViewController::ConvertMessageTime(qint64 seconds) {
  // The kit's formatter takes milliseconds while this method takes seconds. A sentTime of
  // 1500000000999 is passed in as 1500000000 and goes on as 1500000000000; the lost fraction does
  // not matter to a text that shows minutes at the finest.
  return MessagingKitStrings::timeText(seconds * 1000, QDateTime::currentDateTime());
}

void ChatListViewController::viewDidLoad() {
  MessagingKitConversationListViewController::viewDidLoad();
  // Taken once, when the view loads; willDisplayConversationTableCell gives this width to the
  // kit's cells and does not follow a later change of the view's size.
  screenWidth_ = view()->bounds().width();
  setDisplayConversationTypes(kDisplayedTypes);
  setCollectionConversationType(kFoldedTypes);
  titleLabel_ = VLNavigationBarStyle::titleView(QString(), 20, 50);
  // Wide enough for "我的会话(99)" in the Chinese face.
  titleLabel_->setFrame(CGRect(0, 0, kTitleWidth, 50));
  navigationItem()->setTitleView(titleLabel_);
  // The controller holds the button through its navigation item, so a strong reference in the
  // handler would form a cycle and keep the list alive. The handlers below hold it weakly for the
  // same reason.
  auto back = VLNavigationBarStyle::backButton([weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->backToMenu();
  });
  back->setContentMode(UIViewContentMode::ScaleAspectFit);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
  menuButton_ = std::make_shared<UIButton>(CGRect(0, 0, kMenuButtonSide, kMenuButtonSide));
  menuButton_->setImage(UIImage::imageNamed(QStringLiteral("发现")), UIControlState::Normal);
  menuButton_->setAccessibilityLabel(QStringLiteral("发现"));
  menuButton_->addTarget(this, [weak = weakSelf(this)](UIControl&) {
    if (auto self = weak.lock()) self->showMenu();
  }, UIControlEvents::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(menuButton_));
  // An empty footer keeps the table from drawing separator lines for empty rows below the last
  // conversation.
  conversationListTableView()->setTableFooterView(std::make_shared<UIView>());
  // cellForCustomRow relies on this registration: it uses the dequeued cell without a null check
  // and casts it statically, so this identifier must yield a ZelChatListCell and nothing else.
  conversationListTableView()->registerClass([](const QString&) { return std::make_shared<ZelChatListCell>(); },
                                             ZelChatListCell::kReuseIdentifier);
  // Fills in the title at once instead of at the next change of the unread count. It has to come
  // after titleLabel_ is made, or updateTitle would return without setting a text.
  notifyUpdateUnreadMessageCount();
  contactsSignedIn_ = NotificationCenter::defaultCenter().addObserverForName(
      ZelContactsSession::signedInNotification, nullptr, [weak = weakSelf(this)](const Notification&) {
        if (auto self = weak.lock()) self->lookUpUnnamedRequestersAgain();
      });
  discussionReload_ = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::discussionListReloadNotification, nullptr, [weak = weakSelf(this)](const Notification&) {
        auto self = weak.lock();
        // The whole list of types is compared, so only a list showing discussions alone is
        // refreshed; one that displays further types ignores the notification.
        if (self && self->displayConversationTypeArray() == QList<int>{kDiscussionConversation})
          self->refreshConversationTableViewIfNeeded();
      });
}

void ChatListViewController::notifyUpdateUnreadMessageCount() {
  MessagingKitConversationListViewController::notifyUpdateUnreadMessageCount();
  updateTitle();
}

void ChatListViewController::updateTitle() {
  // The kit's viewDidLoad runs before the label exists, and an unread update may come before the
  // view has loaded; there is no title to set then.
  if (!titleLabel_) return;
  const int unread = MessagingKit::sharedKit().getTotalUnreadCount();
  // Three unread messages give "我的会话(3)"; at zero the brackets are left out.
  titleLabel_->setText(unread != 0 ? QStringLiteral("我的会话(%1)").arg(unread) : QStringLiteral("我的会话"));
}

void ChatListViewController::backToMenu() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Messages

void ChatListViewController::didReceiveMessageNotification(const Notification& notification) {
  const auto message = MessagingKit::dispatchedMessage(notification);
  if (message.kind() == MessagingMessageKind::ContactNotification) {
    // Only logged: a request carried by another type of conversation is still looked up and passed
    // on below.
    if (message.conversationType != kSystemConversation) NSLog(QStringLiteral("好友消息要发系统消息！！！"));
    const QString requesterId = requesterIdOf(message);
    // Returns before the kit's handler is called, so a request that names no requester is not
    // passed on to the list at all.
    if (requesterId.isEmpty()) return;
    lookUpRequester(message.conversationType, message.targetId, requesterId);
  }
  // The row, its badge and the title follow at the next frame, with whatever else arrived by then.
  MessagingKitConversationListViewController::didReceiveMessageNotification(notification);
}

std::optional<MessagingKitConversationModel> ChatListViewController::modelFor(int conversationType,
                                                                              const QString& targetId) {
  auto model = MessagingKitConversationListViewController::modelFor(conversationType, targetId);
  // A missing model gives an empty id too, so the next line returns it before anything is read
  // through the empty optional.
  const QString requesterId = model ? requesterIdOf(model->lastestMessage) : QString();
  if (requesterId.isEmpty() || model->conversationModelType == MessagingKitConversationModelKind::Folded) return model;
  // An arriving request is a row of its own, whichever conversation carried it.
  model->conversationModelType = MessagingKitConversationModelKind::Custom;
  // A requester answered before the row came keeps its name on the row.
  const QVariantMap stored = storedRequester(requesterId);
  // With no stored record extend stays unset, which is what makes cellForCustomRow start the
  // look-up when the row shows.
  if (stored.isEmpty()) return model;
  ZelUserInfo requester;
  requester.userId = requesterId;
  requester.name = stored.value(QStringLiteral("username")).toString();
  requester.portraitUri = stored.value(QStringLiteral("portraitUri")).toString();
  model->extend = requester;
  return model;
}

// Rows

void ChatListViewController::willDisplayConversationTableCell(MessagingKitConversationListCell& cell,
                                                              const NSIndexPath&) {
  cell.setFrame(CGRect(0, 0, screenWidth_, 100));
  cell.conversationTitle()->setTextColor(VLPalette::kLabelText);
}

CGFloat ChatListViewController::heightForCustomRow(UITableView&, const NSIndexPath&) { return kCustomRowHeight; }

std::shared_ptr<UITableViewCell> ChatListViewController::cellForCustomRow(UITableView& tableView,
                                                                       const NSIndexPath& indexPath) {
  // Reused: a list that reloads at every name that answers would otherwise make cells faster than they go.
  auto cell =
      std::static_pointer_cast<ZelChatListCell>(tableView.dequeueReusableCellWithIdentifier(ZelChatListCell::kReuseIdentifier));
  // Custom rows share one index space with the kit's rows, so the table and the data source must
  // agree on their rows whenever a cell is asked for; the index is not checked.
  const auto& model = conversationListDataSource()[std::size_t(indexPath.row())];
  QString name, portrait;
  // The pointer form of any_cast gives null for an empty extend or another type, where the
  // reference form would throw. A filled extend wins over the defaults, even when it holds a
  // fallback name.
  if (const auto* user = std::any_cast<ZelUserInfo>(&model.extend)) {
    name = user->name;
    portrait = user->portraitUri;
  } else if (isFriendRequest(model)) {
    const QString requesterId = requesterIdOf(model.lastestMessage);
    const QVariantMap stored = storedRequester(requesterId);
    if (!stored.isEmpty()) {
      name = stored.value(QStringLiteral("username")).toString();
      portrait = stored.value(QStringLiteral("portraitUri")).toString();
    } else {
      // After a failed look-up was released for another try, the fallback name stays visible until
      // the new answer comes. A requester asked for the first time has no name yet, and the row
      // shows an empty one.
      if (unnamed_.contains(requesterId)) name = ZelHttpTool::fallbackUser(requesterId).name;
      lookUpRequester(model.conversationType, model.targetId, requesterId);
    }
  }
  cell->showRequest(name, portrait, ConvertMessageTime(model.sentTime / 1000), model.unreadMessageCount);
  return cell;
}

// An answer takes three steps: store a real name, update unnamed_, then put the user on the
// request's row and reload it. A fallback answer also lands in extend, so the row shows something,
// but it never reaches the defaults.
void ChatListViewController::lookUpRequester(int conversationType, const QString& targetId,
                                             const QString& requesterId) {
  if (lookedUp_.contains(requesterId)) return;
  // Marked before the request goes out, so the calls made by every redraw of the row while the
  // answer is pending return early.
  lookedUp_.insert(requesterId);
  ZelHttpTool::shareInstance().getUserInfoByUserID(
      requesterId, [weak = weakSelf(this), conversationType, targetId, requesterId](const MessagingUserInfo& user) {
        const bool named = !ZelHttpTool::isFallbackName(requesterId, user.name);
        // Stored before the list is checked for, so a name that arrives after the screen has
        // closed is still there the next time it opens.
        if (named) storeRequester(requesterId, requesterRecord(user));
        auto self = weak.lock();
        if (!self) return;
        if (named) self->unnamed_.remove(requesterId);
        else self->unnamed_.insert(requesterId);
        // Searched for only now, because rows may have been added, moved or deleted since the
        // look-up began; an index remembered from then could point at another conversation.
        const auto row = self->rowOfRequest(conversationType, targetId);
        if (!row) return;
        self->conversationListDataSource()[*row].extend = userInfoOf(user);
        self->conversationListTableView()->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(qint64(*row), 0)},
                                                                   UITableViewRowAnimation::Automatic);
      });
}

// A failed look-up may have been due to the lost connection, so connecting is a moment to try the
// failed ones again.
void ChatListViewController::didConnect() {
  MessagingKitConversationListViewController::didConnect();
  lookUpUnnamedRequestersAgain();
}

void ChatListViewController::lookUpUnnamedRequestersAgain() {
  if (unnamed_.isEmpty()) return;
  // Each row still showing a fallback asks again as it shows.
  for (const QString& requesterId : std::as_const(unnamed_)) lookedUp_.remove(requesterId);
  // cellForCustomRow prefers extend, so a fallback left there would keep the row from ever asking
  // again. unnamed_ itself is not cleared: it supplies the name shown meanwhile, and each id
  // leaves it when a real name arrives.
  for (auto& row : conversationListDataSource())
    if (const auto* user = std::any_cast<ZelUserInfo>(&row.extend); user && unnamed_.contains(user->userId))
      row.extend.reset();
  reloadAtNextFrame();
}

std::optional<std::size_t> ChatListViewController::rowOfRequest(int conversationType, const QString& targetId) const {
  // The cast is needed because the data source's accessor is not const; the rows are only read
  // here.
  auto& rows = const_cast<ChatListViewController*>(this)->conversationListDataSource();
  for (std::size_t index = 0; index < rows.size(); ++index)
    if (rows[index].conversationModelType == MessagingKitConversationModelKind::Custom &&
        rows[index].conversationType == conversationType && rows[index].targetId == targetId)
      return index;
  return std::nullopt;
}

void ChatListViewController::onSelectedTableRow(MessagingKitConversationModelKind kind,
                                                const MessagingKitConversationModel& model, const NSIndexPath&) {
  // A request row opens its requester's chat or nothing: never the system conversation, which takes no messages.
  if (kind == MessagingKitConversationModelKind::Custom) {
    // The result is dropped on purpose: when no chat could be opened, the tap ends here and does
    // not fall through to the route below.
    openRequestersChat(model);
    return;
  }
  VLChatRoute route{model.conversationType, model.targetId, model.conversationTitle, model.conversationTitle};
  // Only a normal row hands its conversation to the chat; any other kind passes just the type, id
  // and title.
  if (kind == MessagingKitConversationModelKind::Normal) route.conversation = model;
  if (kind == MessagingKitConversationModelKind::Normal && model.conversationType == kSystemConversation)
    route.userName = route.title = QStringLiteral("系统消息");
  VLRoutes::push(*this, route);
}

// Needs a contact notification with a requester and a name to title the chat with; the unread
// count is cleared only once all three are there, so a tap that opens nothing leaves the request
// unread.
bool ChatListViewController::openRequestersChat(const MessagingKitConversationModel& model) {
  const QString requesterId = requesterIdOf(model.lastestMessage);
  if (model.lastestMessage.kind() != MessagingMessageKind::ContactNotification || requesterId.isEmpty()) return false;
  const QString name = requesterName(model, requesterId);
  // Nobody to title it with (the row's own title is the system conversation's): nothing opens until a name comes.
  if (name.isEmpty()) {
    // Repeated taps send no further requests: lookUpRequester returns at once while the id is in
    // lookedUp_.
    lookUpRequester(model.conversationType, model.targetId, requesterId);
    return false;
  }
  // A system conversation takes no messages: the requester is answered in a private chat, and the request counts
  // as read, as it did when its own conversation opened.
  MessagingKit::sharedKit().clearMessagesUnreadStatus(model.conversationType, model.targetId);
  // The route goes to the requester's own id, not to model.targetId, which names the conversation
  // that carried the request.
  VLRoutes::push(*this, VLChatRoute{kRequesterChatType, requesterId, name, name});
  return true;
}

QString ChatListViewController::requesterName(const MessagingKitConversationModel& model, const QString& requesterId) {
  // A fallback name on the row counts as a name here, so after a failed look-up the chat can still
  // be opened, titled with that fallback.
  if (const auto* user = std::any_cast<ZelUserInfo>(&model.extend); user && !user->name.isEmpty()) return user->name;
  if (const QString stored = storedRequester(requesterId).value(QStringLiteral("username")).toString();
      !stored.isEmpty())
    return stored;
  const auto kept = MessagingKit::sharedKit().getUserInfoCache(requesterId);
  return kept ? kept->name : QString();
}

// Row actions

std::vector<std::shared_ptr<UITableViewRowAction>> ChatListViewController::editActionsForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  // Copied, not referenced: the handlers run later, when the vector may have been reordered or
  // reallocated. They find the row again by type and target id.
  const auto model = conversationListDataSource()[std::size_t(indexPath.row())];
  const auto weak = weakSelf(this);
  auto remove = UITableViewRowAction::rowActionWithStyle(
      UITableViewRowActionStyle::Destructive, QStringLiteral("删除"),
      [weak, model](UITableViewRowAction&, const NSIndexPath&) {
        if (auto self = weak.lock()) self->remove(model);
      });
  auto pinAction = UITableViewRowAction::rowActionWithStyle(
      UITableViewRowActionStyle::Normal, model.isTop ? QStringLiteral("取消置顶") : QStringLiteral("置顶"),
      [weak, model](UITableViewRowAction&, const NSIndexPath&) {
        if (auto self = weak.lock()) self->pin(model);
      });
  // The phone's grey of a normal action is too light under its white title.
  pinAction->setBackgroundColor(VLPalette::Chat::kPinAction);
  return {remove, pinAction};
}

// Moves the row in the data source and in the table together, then has the kit's list refresh. The
// kit is told of the change only if the conversation still has a row.
void ChatListViewController::pin(const MessagingKitConversationModel& model) {
  auto& rows = conversationListDataSource();
  const auto from = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
    return row.conversationType == model.conversationType && row.targetId == model.targetId;
  });
  if (from == rows.end()) return;
  // Counted before the change, so when a row is being unpinned the count includes the row itself.
  const auto pinned = std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.isTop; });
  MessagingKit::sharedKit().setConversationToTop(model.conversationType, model.targetId, !model.isTop);
  const std::size_t fromRow = std::size_t(from - rows.begin());
  // A newly pinned row goes to the top. An unpinned one goes right below the rows still pinned:
  // with A, B and C pinned above D, unpinning A gives 3 - 1 = 2, and the order becomes B, C, A, D.
  const std::size_t toRow = model.isTop ? std::size_t(std::max<qint64>(pinned - 1, 0)) : 0;
  // Copied before the erase, which invalidates the iterator and shifts the rows behind it.
  auto moved = *from;
  moved.isTop = !model.isTop;
  rows.erase(from);
  rows.insert(rows.begin() + qint64(std::min(toRow, rows.size())), moved);
  auto table = conversationListTableView();
  table->moveRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(fromRow), 0),
                            NSIndexPath::indexPathForRow(qint64(toRow), 0));
  table->setEditing(false);
  table->reloadData();
  refreshConversationTableViewIfNeeded();
}

// Deletes the conversation and its messages in the kit first, whether or not a row is still found,
// then takes the row out of the list.
void ChatListViewController::remove(const MessagingKitConversationModel& model) {
  auto& kit = MessagingKit::sharedKit();
  kit.removeConversation(model.conversationType, model.targetId);
  kit.clearMessages(model.conversationType, model.targetId);
  auto& rows = conversationListDataSource();
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (rows[index].conversationType != model.conversationType || rows[index].targetId != model.targetId) continue;
    // The data source must shrink before the table is told, since the table expects the row count
    // to match the deletion it animates.
    rows.erase(rows.begin() + qint64(index));
    conversationListTableView()->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(qint64(index), 0)},
                                                        UITableViewRowAnimation::Automatic);
    return;
  }
}

// The menu

void ChatListViewController::showMenu() {
  auto navigation = navigationController();
  if (!navigation) return;
  auto bar = navigation->navigationBar();
  // The menu is placed in the view that contains the navigation bar, so it can extend below the
  // bar; without such a view nothing is shown.
  UIView* host = bar->superview();
  if (!host) return;
  const std::weak_ptr<const void> target = weakSelf(this);
  // Capturing target by reference is fine because item is used only inside this call; the action
  // that outlives it holds its own weak reference.
  auto item = [this, &target](const QString& title, const QString& image, void (ChatListViewController::*action)()) {
    return PmMenuItem::menuItem(title, UIImage::imageNamed(image), target, [weak = weakSelf(this), action](PmMenuItem&) {
      if (auto self = weak.lock()) ((*self).*action)();
    });
  };
  PmMenu::setTintColor(VLPalette::Chat::kMenuTint);
  // The button's bounds are in its own coordinates, so they are converted to the host's before
  // being moved 15 points down.
  const CGRect source = menuButton_->convertRectToView(menuButton_->bounds(), host).translated(0, kMenuDrop);
  PmMenu::showMenuInView(*host, source,
                         {item(QStringLiteral("发起聊天"), QStringLiteral("chat_icon"), &ChatListViewController::pushChat),
                          item(QStringLiteral("讨论组"), QStringLiteral("addfriend_icon"), &ChatListViewController::pushDiscuss),
                          item(QStringLiteral("添加好友"), QStringLiteral("contact_icon"), &ChatListViewController::pushAddFriend),
                          item(QStringLiteral("公众账号"), QStringLiteral("public_account"),
                               &ChatListViewController::pushPublicService),
                          item(QStringLiteral("添加公众号"), QStringLiteral("add_public_account"),
                               &ChatListViewController::pushAddPublicService)});
}

void ChatListViewController::pushChat() {
  if (auto navigation = navigationController())
    navigation->pushViewController(std::make_shared<ZelAddressBookViewController>(), true);
}

void ChatListViewController::pushDiscuss() {
  auto navigation = navigationController();
  if (!navigation) return;
  auto picker = std::make_shared<ZelSelectPersonViewController>();
  picker->setClickDoneCompletion([weak = weakSelf(this)](ZelSelectPersonViewController& chosen,
                                                         const QList<MessagingUserInfo>& friends) {
    if (auto self = weak.lock()) self->makeDiscussion(chosen, friends);
  });
  navigation->pushViewController(picker, true);
}

void ChatListViewController::makeDiscussion(ZelSelectPersonViewController&, const QList<MessagingUserInfo>& friends) {
  // Comes before the count is checked, so the picker closes and the list returns even when too few
  // friends were chosen.
  if (auto navigation = navigationController()) navigation->popToViewController(sharedSelf(this), true);
  if (friends.size() < 2) return;
  // Both lists keep the order of the selection. The names joined by commas become the discussion's
  // name: friends A and B give "A,B".
  QStringList names, ids;
  for (const auto& user : friends) {
    names.append(user.name);
    ids.append(user.userId);
  }
  MessagingKit::sharedKit().createDiscussion(
      names.join(QLatin1Char(',')), ids,
      [weak = weakSelf(this)](const MessagingDiscussion& discussion) {
        NSLog(QStringLiteral("create discussion ssucceed!"));
        // The discussion exists by now whether or not the list does; only opening its chat depends
        // on the list being alive.
        if (auto self = weak.lock())
          VLRoutes::push(*self, VLChatRoute{kDiscussionConversation, discussion.discussionId,
                                            discussion.discussionName, QStringLiteral("讨论组")});
      },
      [](int code) { NSLog(QStringLiteral("create discussion Failed > %1!").arg(code)); });
}

void ChatListViewController::pushAddFriend() {
  if (auto navigation = navigationController())
    navigation->pushViewController(std::make_shared<ZelSearchFriendViewController>(), true);
}
