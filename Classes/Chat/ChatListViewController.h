#pragma once
// "我的会话": the user's conversations on the kit's list (private, discussion, public service, group, system;
// the groups folded in one row), the unread total in the title, friend requests as rows of their own
// (ZelChatListCell), "删除" and "置顶" / "取消置顶" on each row, a tapped row opening its chat (a friend request's
// row the private chat with its requester, where a message reaches them), and the
// shortcut menu behind the right button: "发起聊天" (the address book), "讨论组" (the contact picker; two friends or
// more make a discussion), "添加好友" (the friend search) and two public-service entries that do nothing.
//
// A requester's name and portrait are kept in the user defaults under kRequesterKeyPrefix + the id, so that no
// id can overwrite a setting of the application; only a name the server gave is kept: the fallback of a failed
// look-up ("name" + id) shows on the row and is asked for again each time the chat connects or signs in to the
// contacts server, and one stored by an earlier version counts as none. A lookup that answers after its row moved reloads the row where the request is
// now, and nothing once it is gone. Arriving messages, friend requests among them, reach their rows, their unread
// badges and the title's count with the kit's list, once a frame however many arrive; each requester is looked up
// once while the list lives. A request whose requester is no user id has no row (the kit's list drops it).

#include "Kits/MessagingKitConversationListViewController.h"
#include "Kits/MessagingUserInfo.h"

#include <QDateTime>
#include <QSet>
#include <QVariantMap>

class UIButton;
class ZelSelectPersonViewController;

class ChatListViewController : public MessagingKitConversationListViewController {
public:
  static inline const QString kRequesterKeyPrefix = QStringLiteral("chatRequester.");
  static constexpr CGFloat kCustomRowHeight = 67;

  ChatListViewController();

  // The stored {"username", "portraitUri"} of a requester; empty before a look-up answered with a real name.
  static QVariantMap storedRequester(const QString& userId);
  // "HH:mm" today, the kit's "Yesterday", else "yyyy-MM-dd"; `seconds` since 1970.
  static QString ConvertMessageTime(qint64 seconds);

  void showMenu();
  void pushChat();
  void pushDiscuss();
  void pushAddFriend();
  void pushPublicService() {}
  void pushAddPublicService() {}
  void rightBarButtonItemPressed() { pushChat(); }
  void backToMenu();

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("ChatListViewController"); }

  // The kit's list:
  void didReceiveMessageNotification(const Notification& notification) override;
  void notifyUpdateUnreadMessageCount() override;
  void willDisplayConversationTableCell(MessagingKitConversationListCell& cell, const NSIndexPath& indexPath) override;
  CGFloat heightForCustomRow(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> cellForCustomRow(UITableView& tableView, const NSIndexPath& indexPath) override;
  void onSelectedTableRow(MessagingKitConversationModelKind kind, const MessagingKitConversationModel& model,
                          const NSIndexPath& indexPath) override;
  void didConnect() override;
  std::vector<std::shared_ptr<UITableViewRowAction>> editActionsForRowAtIndexPath(
      UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
  std::optional<MessagingKitConversationModel> modelFor(int conversationType, const QString& targetId) override;

private:
  void updateTitle();
  // Looks the requester up once; the answer lands on the request's row wherever it is then.
  void lookUpRequester(int conversationType, const QString& targetId, const QString& requesterId);
  // The requesters whose look-ups failed are looked up again as their rows show.
  void lookUpUnnamedRequestersAgain();
  std::optional<std::size_t> rowOfRequest(int conversationType, const QString& targetId) const;
  // A friend request's row opens a private chat with its requester, titled with the requester's name; false for
  // any other row, and while no name is known (the look-up is asked again).
  bool openRequestersChat(const MessagingKitConversationModel& model);
  // The name the row shows, else the one kept at an earlier look-up or by the kit; empty when none is known.
  static QString requesterName(const MessagingKitConversationModel& model, const QString& requesterId);
  void pin(const MessagingKitConversationModel& model);
  void remove(const MessagingKitConversationModel& model);
  void makeDiscussion(ZelSelectPersonViewController& picker, const QList<MessagingUserInfo>& friends);

  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIButton> menuButton_;
  CGFloat screenWidth_ = 0;
  Subscription discussionReload_;
  Subscription contactsSignedIn_;
  QSet<QString> lookedUp_;  // requesters asked for while the list lives
  QSet<QString> unnamed_;   // requesters whose last look-up failed
};
