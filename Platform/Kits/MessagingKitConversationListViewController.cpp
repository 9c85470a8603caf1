#include "Kits/MessagingKitConversationListViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/OutsideText.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitConversationViewController.h"
#include "Kits/MessagingKitStrings.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableViewRowAction.h"

#include <algorithm>

namespace {

QString nameKey(int conversationType, const QString& targetId) {
  switch (conversationType) {
    case 2: return u"d:" + targetId;
    case 3: return u"g:" + targetId;
    case 1:
    case 6: return u"u:" + targetId;
    default: break;
  }
  return u"t" + QString::number(conversationType) + u':' + targetId;
}

// A friend request's row keeps of its notification only whom it is from: the rows of thousands of requests hold
// no text of theirs.
MessagingMessage requestOnly(MessagingMessage notification) {
  const QJsonValue requester = notification.content.value(u"sourceUserId");
  notification.content = {{QStringLiteral("sourceUserId"), requester}};
  return notification;
}

// None for a friend request's row whose requester is no user id (a store written before the kit refused them).
std::optional<MessagingKitConversationModel> rowOf(const MessagingConversation& conversation) {
  MessagingKitConversationModel model;
  model.conversationType = conversation.conversationType;
  model.targetId = conversation.targetId;
  model.unreadMessageCount = conversation.unreadMessageCount;
  model.isTop = conversation.isTop;
  model.lastestMessage = conversation.lastestMessage;
  model.sentTime = conversation.sentTime;
  model.senderUserId = conversation.senderUserId;
  model.conversationTitle = conversation.conversationTitle;
  if (conversation.conversationType == 6 &&
      conversation.lastestMessage.kind() == MessagingMessageKind::ContactNotification) {
    if (MessagingKit::contactRequester(conversation.lastestMessage).isEmpty()) return std::nullopt;
    model.lastestMessage = requestOnly(conversation.lastestMessage);
    model.conversationModelType = MessagingKitConversationModelKind::Custom;
  }
  return model;
}

bool before(const MessagingKitConversationModel& a, const MessagingKitConversationModel& b) {
  if (a.isTop != b.isTop) return a.isTop;
  return a.sentTime > b.sentTime;
}

}  // namespace

MessagingKitConversationListViewController::MessagingKitConversationListViewController() {
  setEdgesForExtendedLayout(UIRectEdge::None);
  setTitle(MessagingKitStrings::text(QStringLiteral("ConversationList"), QStringLiteral("会话")));
}

MessagingKitConversationListViewController::MessagingKitConversationListViewController(const QList<int>& displayTypes,
                                                                                       const QList<int>& collectionTypes)
    : MessagingKitConversationListViewController() {
  displayTypes_ = displayTypes;
  collectionTypes_ = collectionTypes;
}

MessagingKitConversationListViewController::~MessagingKitConversationListViewController() = default;

void MessagingKitConversationListViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  table_ = std::make_shared<UITableView>(view()->bounds());
  table_->registerClass<MessagingKitConversationListCell>(MessagingKitConversationListCell::kReuseIdentifier);
  const auto self = sharedSelf(this);
  table_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
  table_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
  view()->addSubview(table_);
  emptyLabel_->setText(MessagingKitStrings::text(QStringLiteral("NoConversations"), QStringLiteral("暂无会话")));
  emptyLabel_->setTextColor(UIColor::colorWithRGB255(160, 160, 160));
  emptyLabel_->setTextAlignment(NSTextAlignment::Center);
  view()->addSubview(emptyLabel_);
  const auto weak = weakSelf(this);
  auto& center = NotificationCenter::defaultCenter();
  messageSubscription_ = center.addObserverForName(MessagingKit::dispatchMessageNotification, nullptr,
                                                   [weak](const Notification& notification) {
                                                     if (auto list = weak.lock()) list->didReceiveMessageNotification(notification);
                                                   });
  discussionSubscription_ = center.addObserverForName(MessagingKit::discussionListReloadNotification, nullptr,
                                                      [weak](const Notification& notification) {
                                                        if (auto list = weak.lock()) list->discussionChanged(notification);
                                                      });
  userSubscription_ = center.addObserverForName(
      MessagingKit::userInfoChangedNotification, nullptr, [weak](const Notification& notification) {
        if (auto list = weak.lock()) list->userChanged(notification.userInfo.value(QStringLiteral("userId")).toString());
      });
  connectedSubscription_ =
      center.addObserverForName(MessagingKit::connectedNotification, nullptr, [weak](const Notification&) {
        if (auto list = weak.lock()) list->didConnect();
      });
}

void MessagingKitConversationListViewController::didConnect() {
  auto& kit = MessagingKit::sharedKit();
  for (const auto& row : models_) {
    const QString key = nameKey(row.conversationType, row.targetId);
    const bool userRow = row.conversationType == 1 || row.conversationType == 6;
    if (names_.contains(key) && !kept_.contains(key) && !(userRow && !kit.isUserInfoCurrent(row.targetId))) continue;
    asked_.remove(key);
    requestTitle(row);
  }
}

void MessagingKitConversationListViewController::userChanged(const QString& userId) {
  bool shown = false;
  for (const int type : {1, 6}) {
    const QString key = nameKey(type, userId);
    shown = names_.remove(key) > 0 || shown;
    portraits_.remove(key);
    asked_.remove(key);
  }
  if (!shown) return;
  for (auto& row : models_)
    if ((row.conversationType == 1 || row.conversationType == 6) && row.targetId == userId)
      row.conversationTitle = titleFor(row);
  reloadAtNextFrame();
}

void MessagingKitConversationListViewController::discussionChanged(const Notification& notification) {
  setNeedsRefresh();
  const QString discussionId = notification.userInfo.value(QStringLiteral("discussionId")).toString();
  const QString name = notification.userInfo.value(QStringLiteral("name")).toString();
  if (discussionId.isEmpty() || name.isEmpty()) return;
  const QString key = nameKey(2, discussionId);
  names_.insert(key, name);
  kept_.remove(key);
  for (auto& row : models_)
    if (row.conversationType == 2 && row.targetId == discussionId) row.conversationTitle = name;
  reloadAtNextFrame();
}

void MessagingKitConversationListViewController::reloadAtNextFrame() {
  if (reloadFrame_.isActive()) return;
  reloadFrame_ = RunLoop::main().schedule(kArrivalInterval, TimerModes::Common, [weak = weakSelf(this)] {
    auto self = weak.lock();
    if (!self) return;
    self->reloadFrame_.reset();
    self->reloadTable();
  });
}

void MessagingKitConversationListViewController::viewWillAppear(bool) {
  needsRefresh_ = true;
  refreshConversationTableViewIfNeeded();
  notifyUpdateUnreadMessageCount();
}

void MessagingKitConversationListViewController::viewDidLayoutSubviews() {
  table_->setFrame(view()->bounds());
  emptyLabel_->setFrame(CGRectMake(0, 0, view()->bounds().width(), 120));
}

// Rows from the store

std::vector<MessagingKitConversationModel> MessagingKitConversationListViewController::readModels() {
  std::vector<MessagingKitConversationModel> rows;
  QHash<int, size_t> folded;
  for (const auto& conversation : MessagingKit::sharedKit().getConversationList(displayTypes_)) {
    auto made = rowOf(conversation);
    if (!made) continue;
    MessagingKitConversationModel model = std::move(*made);
    if (!collectionTypes_.contains(model.conversationType)) {
      rows.push_back(std::move(model));
      continue;
    }
    auto it = folded.find(model.conversationType);
    if (it == folded.end()) {
      model.conversationModelType = MessagingKitConversationModelKind::Folded;
      model.isTop = false;
      folded.insert(model.conversationType, rows.size());
      rows.push_back(std::move(model));
      continue;
    }
    auto& row = rows[*it];
    const int unread = row.unreadMessageCount + model.unreadMessageCount;
    if (model.sentTime > row.sentTime) {
      model.conversationModelType = MessagingKitConversationModelKind::Folded;
      model.isTop = false;
      row = std::move(model);
    }
    row.unreadMessageCount = unread;
  }
  for (auto& row : rows) row.conversationTitle = titleFor(row);
  std::stable_sort(rows.begin(), rows.end(), before);
  return rows;
}

std::optional<MessagingKitConversationModel> MessagingKitConversationListViewController::modelFor(
    int conversationType, const QString& targetId) {
  if (collectionTypes_.contains(conversationType)) {
    for (const auto& row : readModels())
      if (row.conversationType == conversationType) return row;
    return std::nullopt;
  }
  const auto conversation = MessagingKit::sharedKit().getConversation(conversationType, targetId);
  if (!conversation) return std::nullopt;
  auto model = rowOf(*conversation);
  if (model) model->conversationTitle = titleFor(*model);
  return model;
}

QString MessagingKitConversationListViewController::titleFor(const MessagingKitConversationModel& model) {
  const QString key = nameKey(model.conversationType, model.targetId);
  if (const auto it = names_.constFind(key); it != names_.constEnd()) return *it;
  // The name the kit kept shows until the hub answers, also while it cannot be asked.
  if ((model.conversationType == 2 || model.conversationType == 3) && !model.conversationTitle.isEmpty()) {
    names_.insert(key, model.conversationTitle);
    kept_.insert(key);
    requestTitle(model);
    return model.conversationTitle;
  }
  if ((model.conversationType == 1 || model.conversationType == 6)) {
    auto& kit = MessagingKit::sharedKit();
    if (const auto user = kit.getUserInfoCache(model.targetId); user && !user->name.isEmpty()) {
      names_.insert(key, user->name);
      portraits_.insert(key, user->portraitUri);
      if (!kit.isUserInfoCurrent(model.targetId)) requestTitle(model);
      return user->name;
    }
  }
  requestTitle(model);
  if (model.conversationType == 6)
    return MessagingKitStrings::text(QStringLiteral("SystemConversation"), QStringLiteral("系统消息"));
  return model.targetId;
}

void MessagingKitConversationListViewController::requestTitle(const MessagingKitConversationModel& model) {
  const QString key = nameKey(model.conversationType, model.targetId);
  if (asked_.contains(key)) return;
  asked_.insert(key);
  const auto weak = weakSelf(this);
  auto named = [weak, key](const QString& answered, const QString& portrait) {
    auto self = weak.lock();
    if (!self || answered.isEmpty()) return;
    // A group's own record comes from the application's provider, unbounded.
    const QString name = OutsideText::title(answered);
    self->names_.insert(key, name);
    self->kept_.remove(key);
    self->portraits_.insert(key, portrait);
    for (auto& row : self->models_)
      if (nameKey(row.conversationType, row.targetId) == key) row.conversationTitle = name;
    self->reloadAtNextFrame();
  };
  auto& kit = MessagingKit::sharedKit();
  const QString id = model.targetId;
  switch (model.conversationType) {
    case 1:
    case 6:
      kit.requestUserInfo(id, [named, id](const MessagingUserInfo& user) {
        MessagingKit::sharedKit().refreshUserInfoCache(user, id);
        named(user.name, user.portraitUri);
      });
      return;
    case 2:
      kit.getDiscussion(
          id, [named](const MessagingDiscussion& discussion) { named(discussion.discussionName, {}); }, {});
      return;
    case 3:
      // The hub holds every group's name; the application's own record, where it gives one, names it as well.
      kit.getGroup(
          id, [named](const MessagingGroupInfo& group) { named(group.groupName, group.portraitUri); }, {});
      if (auto groups = kit.groupInfoDataSource())
        groups->getGroupInfoWithGroupId(id, [named](const MessagingGroupInfo& group) {
          named(group.groupName, group.portraitUri);
        });
      return;
    default:
      return;
  }
}

QString MessagingKitConversationListViewController::portraitFor(const MessagingKitConversationModel& model) const {
  return portraits_.value(nameKey(model.conversationType, model.targetId));
}

// Operations

void MessagingKitConversationListViewController::refreshConversationTableViewIfNeeded() {
  if (!needsRefresh_) return;
  needsRefresh_ = false;
  models_ = readModels();
  reloadTable();
}

void MessagingKitConversationListViewController::reloadTable() {
  if (!table_) return;
  emptyLabel_->setHidden(!models_.empty());
  table_->reloadData();
}

std::optional<size_t> MessagingKitConversationListViewController::indexOf(
    const MessagingKitConversationModel& model) const {
  for (size_t i = 0; i < models_.size(); ++i) {
    const auto& row = models_[i];
    const bool sameFold = row.conversationModelType == MessagingKitConversationModelKind::Folded &&
                          model.conversationModelType == MessagingKitConversationModelKind::Folded;
    if (row.conversationType == model.conversationType && (sameFold || row.targetId == model.targetId)) return i;
  }
  return std::nullopt;
}

void MessagingKitConversationListViewController::sortModels() {
  std::stable_sort(models_.begin(), models_.end(), before);
}

void MessagingKitConversationListViewController::refreshConversationTableViewWithConversationModel(
    const MessagingKitConversationModel& model) {
  const auto old = indexOf(model);
  if (old) models_[*old] = model;
  else models_.push_back(model);
  sortModels();
  const auto now = indexOf(model);
  if (!table_ || !now) return;
  emptyLabel_->setHidden(true);
  const NSIndexPath to = NSIndexPath::indexPathForRow(qint64(*now), 0);
  if (!old) {
    table_->insertRowsAtIndexPaths({to}, UITableViewRowAnimation::Automatic);
    return;
  }
  const NSIndexPath from = NSIndexPath::indexPathForRow(qint64(*old), 0);
  if (from != to) table_->moveRowAtIndexPath(from, to);
  table_->reloadRowsAtIndexPaths({to}, UITableViewRowAnimation::None);
}

void MessagingKitConversationListViewController::notifyUpdateUnreadMessageCount() {
  unreadCount_ = MessagingKit::sharedKit().unreadCount(displayTypes_);
}

// Hooks

void MessagingKitConversationListViewController::didReceiveMessageNotification(const Notification& notification) {
  const auto message = MessagingKit::dispatchedMessage(notification);
  const int left = notification.userInfo.value(QStringLiteral("left")).toInt();
  // Within a batch rows wait; its last message (left 0) brings one reload. Lone messages are taken a frame at a
  // time: one moved row per conversation they touched, and the count once.
  if (left > 0) {
    batchPending_ = true;
    return;
  }
  if (!batchPending_ && !displayTypes_.contains(message.conversationType)) return;
  const std::pair<int, QString> conversation{message.conversationType, message.targetId};
  if (std::find(touched_.begin(), touched_.end(), conversation) == touched_.end()) touched_.push_back(conversation);
  if (arrivalFrame_.isActive()) return;
  arrivalFrame_ = RunLoop::main().schedule(kArrivalInterval, TimerModes::Common, [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->showArrivedMessages();
  });
}

void MessagingKitConversationListViewController::showArrivedMessages() {
  arrivalFrame_.reset();
  // Rows moving under a finger would make its tap open whichever row came under it: they move once it lifts.
  if (table_ && table_->isTracking()) {
    arrivalFrame_ = RunLoop::main().schedule(kArrivalInterval, TimerModes::Common, [weak = weakSelf(this)] {
      if (auto self = weak.lock()) self->showArrivedMessages();
    });
    return;
  }
  const auto touched = std::exchange(touched_, {});
  if (batchPending_ || qsizetype(touched.size()) > kMovedRowsAtMost) {
    batchPending_ = false;
    needsRefresh_ = true;
    refreshConversationTableViewIfNeeded();
  } else {
    for (const auto& [type, targetId] : touched)
      if (const auto model = modelFor(type, targetId)) refreshConversationTableViewWithConversationModel(*model);
  }
  notifyUpdateUnreadMessageCount();
}

CGFloat MessagingKitConversationListViewController::heightForCustomRow(UITableView&, const NSIndexPath&) {
  return MessagingKitConversationListCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> MessagingKitConversationListViewController::cellForCustomRow(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<MessagingKitConversationListCell>(
      tableView.dequeueReusableCellWithIdentifier(MessagingKitConversationListCell::kReuseIdentifier));
  const auto& model = models_[size_t(indexPath.row())];
  cell->setDataModel(model, titleFor(model), portraitFor(model));
  cell->messageContentLabel()->setText(
      MessagingKitStrings::text(QStringLiteral("Request_Friends_extra"), QStringLiteral("你好，我想加你为好友")));
  return cell;
}

void MessagingKitConversationListViewController::onSelectedTableRow(MessagingKitConversationModelKind kind,
                                                                    const MessagingKitConversationModel& model,
                                                                    const NSIndexPath&) {
  auto navigation = navigationController();
  if (!navigation) return;
  if (kind == MessagingKitConversationModelKind::Folded) {
    auto list = std::make_shared<MessagingKitConversationListViewController>(QList<int>{model.conversationType},
                                                                             QList<int>{});
    list->setTitle(MessagingKitStrings::text(QStringLiteral("GroupConversations"), QStringLiteral("群组")));
    navigation->pushViewController(list, true);
    return;
  }
  if (kind != MessagingKitConversationModelKind::Normal) return;
  auto chat = std::make_shared<MessagingKitConversationViewController>();
  chat->setConversationType(model.conversationType);
  chat->setTargetId(model.targetId);
  chat->setUserName(model.conversationTitle);
  chat->setTitle(model.conversationTitle);
  chat->setUnReadMessage(model.unreadMessageCount);
  chat->setEnableUnreadMessageIcon(true);
  chat->setEnableNewComingMessageIcon(true);
  navigation->pushViewController(chat, true);
}

// Table

qint64 MessagingKitConversationListViewController::numberOfRowsInSection(UITableView&, qint64) {
  return qint64(models_.size());
}

std::optional<CGFloat> MessagingKitConversationListViewController::heightForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (models_[size_t(indexPath.row())].conversationModelType == MessagingKitConversationModelKind::Custom)
    return heightForCustomRow(tableView, indexPath);
  return MessagingKitConversationListCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> MessagingKitConversationListViewController::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  const auto& model = models_[size_t(indexPath.row())];
  if (model.conversationModelType == MessagingKitConversationModelKind::Custom)
    return cellForCustomRow(tableView, indexPath);
  auto cell = std::static_pointer_cast<MessagingKitConversationListCell>(
      tableView.dequeueReusableCellWithIdentifier(MessagingKitConversationListCell::kReuseIdentifier));
  cell->setDataModel(model, model.conversationTitle.isEmpty() ? titleFor(model) : model.conversationTitle,
                     portraitFor(model));
  return cell;
}

void MessagingKitConversationListViewController::willDisplayCell(UITableView&, UITableViewCell& cell,
                                                                 const NSIndexPath& indexPath) {
  auto* kitCell = dynamic_cast<MessagingKitConversationListCell*>(&cell);
  if (!kitCell) return;
  // Custom rows built on the kit's cell report their portrait too.
  kitCell->onPortraitTapped = [weak = weakSelf(this)](const MessagingKitConversationModel& tapped) {
    if (auto self = weak.lock()) self->didTapCellPortrait(tapped);
  };
  if (models_[size_t(indexPath.row())].conversationModelType != MessagingKitConversationModelKind::Custom)
    willDisplayConversationTableCell(*kitCell, indexPath);
}

void MessagingKitConversationListViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  const auto model = models_[size_t(indexPath.row())];
  onSelectedTableRow(model.conversationModelType, model, indexPath);
}

UITableViewCellEditingStyle MessagingKitConversationListViewController::editingStyleForRowAtIndexPath(
    UITableView&, const NSIndexPath&) {
  return UITableViewCellEditingStyle::Delete;
}

std::vector<std::shared_ptr<UITableViewRowAction>> MessagingKitConversationListViewController::editActionsForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  const auto model = models_[size_t(indexPath.row())];
  const auto weak = weakSelf(this);
  auto remove = UITableViewRowAction::rowActionWithStyle(
      UITableViewRowActionStyle::Destructive,
      MessagingKitStrings::text(QStringLiteral("Delete"), QStringLiteral("删除")),
      [weak, model](UITableViewRowAction&, const NSIndexPath&) {
        auto self = weak.lock();
        if (!self) return;
        MessagingKit::sharedKit().removeConversation(model.conversationType, model.targetId);
        self->needsRefresh_ = true;
        self->refreshConversationTableViewIfNeeded();
      });
  auto pin = UITableViewRowAction::rowActionWithStyle(
      UITableViewRowActionStyle::Normal,
      model.isTop ? MessagingKitStrings::text(QStringLiteral("CancelTop"), QStringLiteral("取消置顶"))
                  : MessagingKitStrings::text(QStringLiteral("SetToTop"), QStringLiteral("置顶")),
      [weak, model](UITableViewRowAction&, const NSIndexPath&) {
        auto self = weak.lock();
        if (!self) return;
        MessagingKit::sharedKit().setConversationToTop(model.conversationType, model.targetId, !model.isTop);
        self->table_->setEditing(false);
        self->needsRefresh_ = true;
        self->refreshConversationTableViewIfNeeded();
      });
  return {remove, pin};
}
