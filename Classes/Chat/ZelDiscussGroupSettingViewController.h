#pragma once
// The settings of a discussion (type 2), and the base of the private chat's (type 1): the member grid filled with
// the members' cards from the content server ("%@/thirdPart/user/getUserInfo/%lld" through the chat's look-up
// queue, a few at a time; "code" other than 1 shows "Vorla小伙伴", a failed card or a member id that is not a
// number leaves the member out; the cards that arrive within kGridUpdateInterval join the grid together), then the
// rows: the name ("讨论组名称", opening the rename screen), for the creator "开放成员邀请", then the pin,
// notification and clear-history rows. The creator may remove members; others may invite unless the invitation is closed. Row 1
// picks a chat background, kept for this messaging user and conversation (ZelChatBackgroundStore) and shown by
// the chat screen. "删除并退出" quits the discussion and returns below the chat screen.
//
// The opener sets `conversationType`, `targetId` and, for a discussion, `conversationTitle` and
// `setDiscussTitleCompletion`, which hears the shown name when the screen disappears.
// A rename by another member shows in the name row at once. The kit's answers may come late: an owner answer after the table was built reloads it; a refused removal puts
// the member back; a refused invitation change puts the switch back to the kit's state.

#include "ZelSettingBaseViewController.h"

#include "Foundation/Subscription.h"
#include "Kits/MessagingDiscussion.h"
#include "UIKit/UIImagePickerControllerDelegate.h"

#include <QHash>
#include <functional>

class ZelDiscussSettingCell;
class ZelDiscussSettingSwitchCell;
struct Notification;

class ZelDiscussGroupSettingViewController : public ZelSettingBaseViewController,
                                             public UIImagePickerControllerDelegate {
public:
  using TitleCompletion = std::function<void(const QString& name)>;

  static inline const QString kUnknownMemberName = QStringLiteral("Vorla小伙伴");
  static inline const QString kNameTitle = QStringLiteral("讨论组名称");
  static inline const QString kInviteTitle = QStringLiteral("开放成员邀请");
  static inline const QString kQuitButtonTitle = QStringLiteral("删除并退出");
  static inline const QString kQuitSheetTitle = QStringLiteral("删除并且退出讨论组");
  static constexpr double kFooterHeight = 45;
  static constexpr double kQuitButtonNarrowing = 42;
  static constexpr int kInviteOpen = 0;
  // Cards that arrive within this many seconds join the grid together.
  static constexpr double kGridUpdateInterval = 0.1;

  const QString& conversationTitle() const { return conversationTitle_; }
  void setConversationTitle(const QString& title) { conversationTitle_ = title; }
  const QString& discussTitle() const { return discussTitle_; }
  void setSetDiscussTitleCompletion(TitleCompletion completion) { setDiscussTitleCompletion_ = std::move(completion); }
  const QHash<QString, MessagingUserInfo>& members() const { return members_; }
  bool isOwner() const { return isOwner_; }
  bool isClick() const { return isClick_; }
  const std::shared_ptr<UIActionSheet>& quitActionSheet() const { return quitActionSheet_; }

  // The quit button: asks first.
  void buttonAction();
  // After the picker: adds the picked ids to the discussion, or turns the private chat into a new discussion.
  void createDiscussionOrInvokeMemberWithSelectedUsers(const QList<MessagingUserInfo>& users);
  void openMemberInv(UISwitch& sender);
  void selectBackImage();

  // UIActionSheetDelegate:
  void clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) override;
  // ZelConversationSettingTableViewHeaderDelegate:
  void settingTableViewHeaderIndexPathOfSelectedItem(ZelConversationSettingTableViewHeader& header,
                                                     const NSIndexPath& indexPath,
                                                     const QList<MessagingUserInfo>& allTheSeletedUsers) override;
  void deleteTipButtonClicked(const NSIndexPath& indexPath, const MessagingUserInfo& user) override;
  void didTipHeaderClicked(const QString& userId) override;
  // UIImagePickerControllerDelegate:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("ZelDiscussGroupSettingViewController"); }
  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // UITableViewDelegate:
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
  // The grid's first members: the partner's card in a private chat, the members' cards in a discussion.
  void loadMembers();

private:
  void discussionAnswered(const MessagingDiscussion& discussion);
  // Another member renamed the discussion: the name row and the name handed back show it.
  void discussionChanged(const Notification& notification);
  void fetchMemberCard(const QString& userId, std::function<void(const MessagingUserInfo& user)> arrived);
  void memberArrived(const MessagingUserInfo& user);
  void showArrivedMembers();
  void installQuitFooter();
  std::shared_ptr<ZelDiscussSettingCell> nameRow();
  std::shared_ptr<ZelDiscussSettingSwitchCell> inviteRow();
  void showInviteState();
  void renameRowSelected();
  void quitDiscussion();
  void popBelowChat();
  void putBack(const MessagingUserInfo& user, qint64 position);
  void openMember(const MessagingUserInfo& known);
  void createDiscussion(const QList<MessagingUserInfo>& users);
  void addMembersToDiscussion(const QList<MessagingUserInfo>& users);

  QString conversationTitle_;
  QString discussTitle_;
  TitleCompletion setDiscussTitleCompletion_;
  QHash<QString, MessagingUserInfo> members_;
  // Cards arrived since the grid last showed them, in the order they came.
  QList<MessagingUserInfo> arrivedMembers_;
  // Shows them: a grid laid out once per arrival took seconds for a discussion of thousands.
  Subscription gridUpdate_;
  bool isOwner_ = false;
  bool isClick_ = true;
  bool tableBuilt_ = false;
  std::shared_ptr<ZelDiscussSettingCell> nameCell_;
  std::shared_ptr<ZelDiscussSettingSwitchCell> inviteCell_;
  std::shared_ptr<UIActionSheet> quitActionSheet_;
  Subscription renames_;
};
