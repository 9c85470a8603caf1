#pragma once
// The kit's conversation list, usable as it is and the base of the application's list. It shows the kit's
// conversations of the displayed types, pinned first, then newest first; every conversation of a folded type
// shares one folded row (its type, the target id and title of the newest, the unread counts added up), and a
// system conversation (6) whose last message is a contact notification becomes a custom row (no `extend`), also
// for a request stored before the list opened; a request from no user id has no row. Rows show the portrait, the
// title (a discussion's or group's name, the last the kit kept until the hub answers, or the user's from the
// provider), the last message, its time and the unread badge. The list refreshes on every appearance and follows
// arriving messages; names that answer, users' new names and discussions' new names reach the table once a frame
// however many come. Titles that could not be asked for (the kit not connected, no provider yet) or whose question
// failed, and kept ones, are asked again each time the kit connects. Rows stay where they are while a finger is on
// the list, so that a tap opens the row it came down on; arrivals meanwhile move them once it lifts.
//
// Hooks, virtual with the kit's behaviour as default: a received message (at the next frame, the rows of the
// conversations that received messages since the last one are refreshed and move, and the unread count is read
// once; when "left" reaches 0 after a batch, or many conversations changed, the table reloads once); a portrait tapped (nothing); before a kit row shows
// (nothing); the height (kRowHeight) and cell (a kit cell) of a custom row; a row tapped (a normal row opens the
// kit's conversation screen, a folded row the kit's list of that type); the row edit actions ("删除", and
// "置顶" or "取消置顶"), can-edit and editing style; the kit connected (asks again for the titles above).

#include "Foundation/Subscription.h"
#include "Kits/MessagingKitConversationListCell.h"
#include "Kits/MessagingKitConversationModel.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct Notification;

class MessagingKitConversationListViewController : public UIViewController,
                                                   public UITableViewDataSource,
                                                   public UITableViewDelegate {
public:
  // Received messages change the list at most once in this many seconds (a frame).
  static constexpr double kArrivalInterval = 1.0 / 60;
  // Past this many conversations changed in one frame, the table is read again instead of moving each row.
  static constexpr int kMovedRowsAtMost = 16;

  MessagingKitConversationListViewController();
  // A list of the given types, none folded (the kit's list behind a folded row).
  MessagingKitConversationListViewController(const QList<int>& displayTypes, const QList<int>& collectionTypes);
  ~MessagingKitConversationListViewController() override;

  QList<int> displayConversationTypeArray() const { return displayTypes_; }
  void setDisplayConversationTypes(const QList<int>& types) { displayTypes_ = types; }
  QList<int> collectionConversationTypeArray() const { return collectionTypes_; }
  void setCollectionConversationType(const QList<int>& types) { collectionTypes_ = types; }
  std::vector<MessagingKitConversationModel>& conversationListDataSource() { return models_; }
  std::shared_ptr<UITableView> conversationListTableView() const { return table_; }
  // The unread count of the displayed types, as last updated.
  int unreadCount() const { return unreadCount_; }
  // The title a row shows (names known so far; asked of the provider otherwise).
  QString titleFor(const MessagingKitConversationModel& model);

  // Operations.
  // Puts the model in the list, replacing the row of its conversation, and moves the row into order.
  void refreshConversationTableViewWithConversationModel(const MessagingKitConversationModel& model);
  // Reads the list again from the kit's store and reloads the table, when something changed since the last read.
  virtual void refreshConversationTableViewIfNeeded();
  virtual void notifyUpdateUnreadMessageCount();
  void setNeedsRefresh() { needsRefresh_ = true; }

  // Hooks.
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  virtual void didReceiveMessageNotification(const Notification& notification);
  virtual void didTapCellPortrait(const MessagingKitConversationModel& model) {}
  virtual void willDisplayConversationTableCell(MessagingKitConversationListCell& cell, const NSIndexPath& indexPath) {}
  virtual CGFloat heightForCustomRow(UITableView& tableView, const NSIndexPath& indexPath);
  virtual std::shared_ptr<UITableViewCell> cellForCustomRow(UITableView& tableView, const NSIndexPath& indexPath);
  virtual void onSelectedTableRow(MessagingKitConversationModelKind kind, const MessagingKitConversationModel& model,
                                  const NSIndexPath& indexPath);
  virtual void didConnect();

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  bool canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return true; }
  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView,
                                                            const NSIndexPath& indexPath) override;
  std::vector<std::shared_ptr<UITableViewRowAction>> editActionsForRowAtIndexPath(
      UITableView& tableView, const NSIndexPath& indexPath) override;

  QString className() const override { return QStringLiteral("MessagingKitConversationListViewController"); }

protected:
  // The rows of the kit's store now, in order.
  std::vector<MessagingKitConversationModel> readModels();
  // The row model of one conversation as the store holds it (folded types give their folded row); an arriving
  // message's row is made here. None for a conversation the list shows no row of.
  virtual std::optional<MessagingKitConversationModel> modelFor(int conversationType, const QString& targetId);
  // The table reads its rows again at the next frame, once however often this is asked within it.
  void reloadAtNextFrame();

private:
  void reloadTable();
  void showArrivedMessages();
  void sortModels();
  void requestTitle(const MessagingKitConversationModel& model);
  // A user's new name and portrait, from the kit's cache, on the rows of the user's conversations.
  void userChanged(const QString& userId);
  // A discussion changed: the rows are read again at the next appearance, and a new name shows at once.
  void discussionChanged(const Notification& notification);
  QString portraitFor(const MessagingKitConversationModel& model) const;
  std::optional<size_t> indexOf(const MessagingKitConversationModel& model) const;

  QList<int> displayTypes_{1, 2, 3, 6, 7, 8};
  QList<int> collectionTypes_;
  std::vector<MessagingKitConversationModel> models_;
  std::shared_ptr<UITableView> table_;
  std::shared_ptr<UILabel> emptyLabel_ = std::make_shared<UILabel>();
  int unreadCount_ = 0;
  bool needsRefresh_ = true;
  bool batchPending_ = false;
  std::vector<std::pair<int, QString>> touched_;  // conversations that received messages since the last frame
  Subscription arrivalFrame_;
  Subscription reloadFrame_;
  QHash<QString, QString> names_;
  QHash<QString, QString> portraits_;
  QSet<QString> asked_;
  QSet<QString> kept_;  // names shown as the kit kept them, until the hub answers
  Subscription messageSubscription_;
  Subscription discussionSubscription_;
  Subscription userSubscription_;
  Subscription connectedSubscription_;
};
