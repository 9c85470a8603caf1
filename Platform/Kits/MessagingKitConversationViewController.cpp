/*
 * Shows one conversation as a list of message rows over an input bar, and keeps its rows in step
 * with the kit's store. Rows enter `models_` from the store, from arrivals gathered for a frame,
 * and from messages written here, which appear before they are sent. The answer to a send finds
 * its row through a local key, since rows move and get their final id late. `loadedCount_` tells a
 * pull how many of the store's newest messages to step over, and `behind_` says that newer ones
 * wait outside a full list. Changes to the rows end in `reloadList`, which must lay out before
 * anything scrolls by content size.
 */
#include "Kits/MessagingKitConversationViewController.h"

#include "Foundation/SystemLog.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitImageMessageCell.h"
#include "Kits/MessagingKitImagePreviewController.h"
#include "Kits/MessagingKitLocationShareMessageCell.h"
#include "Kits/MessagingKitStrings.h"
#include "Kits/MessagingKitTextMessageCell.h"
#include "Kits/MessagingKitTipMessageCell.h"
#include "Kits/MessagingKitUnknownMessageCell.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace {

// Used for the frames of both icons and, halved, for their corner radius, so that their ends stay
// round if it changes.
constexpr CGFloat kIconHeight = 32;
// How far in points past its top the list must be pulled when the finger lifts for older messages
// to load.
constexpr CGFloat kPullDistance = 50;

// Encodes in memory, with no file written. Base64 is plain ASCII, so the Latin-1 conversion loses
// nothing. A null image cannot be saved and gives an empty string.
QString encodedJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return QString::fromLatin1(bytes.toBase64());
}

// A picture sent from this screen carries its original as a received one does, so that its preview shows it.
QJsonObject ownPictureContent(const QImage& picture) {
  // The thumbnail keeps its proportions within 240 by 240: a 1200 by 800 picture becomes 240 by
  // 160. The original keeps its size and is only compressed, at the higher quality of 85.
  return {{QStringLiteral("thumbnail"),
           encodedJpeg(picture.scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation), 70)},
          {QStringLiteral("original"), encodedJpeg(picture, 85)}};
}

// Gives the identifier a kind's cell class was registered under in `buildViews`; a kind added here
// needs its registration there. Unknown gives an empty string, which must not reach the dequeue:
// `cellForItemAtIndexPath` takes the unknown kind another way first.
QString reuseIdentifierFor(MessagingMessageKind kind) {
  switch (kind) {
    case MessagingMessageKind::Text: return MessagingKitTextMessageCell::kReuseIdentifier;
    case MessagingMessageKind::Picture: return MessagingKitImageMessageCell::kReuseIdentifier;
    case MessagingMessageKind::LocationShareStart: return MessagingKitLocationShareMessageCell::kReuseIdentifier;
    case MessagingMessageKind::ContactNotification:
    case MessagingMessageKind::DiscussionNotice: return MessagingKitTipMessageCell::kReuseIdentifier;
    case MessagingMessageKind::Unknown: break;
  }
  return {};
}

// Icons start hidden. `showUnreadIcon` and `showArrivedMessages` bring them out when there is
// something to lead to.
void styleIcon(UIButton& icon, const QString& imageName) {
  icon.setImage(UIImage::imageNamed(imageName), UIControlState::Normal);
  icon.setTitleColor(UIColor::colorWithRGB255(0, 122, 255), UIControlState::Normal);
  icon.titleLabel()->setFont(UIFont::systemFontOfSize(13));
  icon.setBackgroundColor(Qt::white);
  icon.layer().setCornerRadius(kIconHeight / 2);
  icon.layer().setBorderWidth(0.5);
  icon.layer().setBorderColor(UIColor::colorWithRGB255(200, 200, 200));
  icon.setHidden(true);
}

// A tap anywhere on the message list puts the keyboard or panel away, a tap on a cell's bubble or portrait too,
// which the cell still takes; a long press keeps it up for its menu.
class ListTapEndsEditing : public UITapGestureRecognizer {
public:
  using UITapGestureRecognizer::UITapGestureRecognizer;
  // Another tap recognizer, such as one on a cell, cannot stop this one, so both act on the same
  // tap. Other recognizers, a long press among them, still can.
  bool canBePreventedByGestureRecognizer(const UIGestureRecognizer& preventing) const override {
    return !dynamic_cast<const UITapGestureRecognizer*>(&preventing);
  }
  // It stops no other recognizer, so the cell's own tap goes through.
  bool canPreventGestureRecognizer(const UIGestureRecognizer&) const override { return false; }
};

}  // namespace

// With no extended edges the view begins below the navigation bar, so the frames set in
// `viewDidLayoutSubviews` can start at 0.
MessagingKitConversationViewController::MessagingKitConversationViewController() {
  setEdgesForExtendedLayout(UIRectEdge::None);
  setHidesBottomBarWhenPushed(true);
}

MessagingKitConversationViewController::~MessagingKitConversationViewController() = default;

// Null until `buildViews` has made the input bar, so a caller before `viewDidLoad` must check.
std::shared_ptr<MessagingKitExtensionPanel> MessagingKitConversationViewController::pluginBoardView() const {
  return inputBar_ ? inputBar_->pluginBoardView() : nullptr;
}

std::shared_ptr<MessagingKitEmojiPanel> MessagingKitConversationViewController::emojiBoardView() const {
  return inputBar_ ? inputBar_->emojiBoardView() : nullptr;
}

// Loading and appearance

void MessagingKitConversationViewController::viewDidLoad() {
  // The order matters: the panel filled next belongs to the input bar that `buildViews` creates,
  // and loading messages needs the list to exist.
  buildViews();
  fillExtensionPanel();
  // The screen holds the button, the picture store and the subscriptions made below, so their
  // closures take it weakly. A strong capture would make a cycle and keep the screen alive after
  // it is popped.
  const auto weak = weakSelf(this);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(
      UIImage::imageNamed(QStringLiteral("Imkit.bundle/navigator_back")), UIBarButtonItemStyle::Plain,
      [weak](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->leftBarButtonItemPressed();
      }));
  pictures_.setArrived([weak] {
    if (auto self = weak.lock()) self->thumbnailArrived();
  });
  auto& center = NotificationCenter::defaultCenter();
  messageSubscription_ = center.addObserverForName(MessagingKit::dispatchMessageNotification, nullptr,
                                                   [weak](const Notification& notification) {
                                                     if (auto self = weak.lock()) self->receive(notification);
                                                   });
  userSubscription_ = center.addObserverForName(MessagingKit::userInfoChangedNotification, nullptr,
                                                [weak](const Notification& notification) {
                                                  if (auto self = weak.lock()) self->userChanged(notification);
                                                });
  discussionSubscription_ = center.addObserverForName(MessagingKit::discussionListReloadNotification, nullptr,
                                                      [weak](const Notification& notification) {
                                                        if (auto self = weak.lock()) self->discussionChanged(notification);
                                                      });
  // One handler serves both showing and hiding; `layoutForKeyboard` tells them apart by the
  // notification's name.
  auto keyboard = [weak](const Notification& notification) {
    if (auto self = weak.lock()) self->layoutForKeyboard(notification);
  };
  keyboardShowSubscription_ = center.addObserverForName(UIKeyboardWillShowNotification, nullptr, keyboard);
  keyboardHideSubscription_ = center.addObserverForName(UIKeyboardWillHideNotification, nullptr, keyboard);
  // Loaded after the observers are in place, so that a message dispatched from here on is not
  // missed.
  loadLatestMessages();
  // Rows that were read as still sending get their answers routed to this screen. Without this
  // they would stay at Sending here.
  awaitKitSends();
}

void MessagingKitConversationViewController::buildViews() {
  view()->setBackgroundColor(UIColor::colorWithRGB255(235, 235, 235));
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  layout->setSectionInset(UIEdgeInsets{6, 0, 6, 0});
  collection_ = std::make_shared<UICollectionView>(view()->bounds(), layout);
  collection_->setBackgroundColor(UIColor::colorWithRGB255(235, 235, 235));
  // A list shorter than the screen must bounce as well, or it could not be pulled down to load
  // older messages.
  collection_->setAlwaysBounceVertical(true);
  collection_->registerClass<MessagingKitTextMessageCell>(MessagingKitTextMessageCell::kReuseIdentifier);
  collection_->registerClass<MessagingKitImageMessageCell>(MessagingKitImageMessageCell::kReuseIdentifier);
  collection_->registerClass<MessagingKitLocationShareMessageCell>(
      MessagingKitLocationShareMessageCell::kReuseIdentifier);
  collection_->registerClass<MessagingKitTipMessageCell>(MessagingKitTipMessageCell::kReuseIdentifier);
  collection_->registerClass<MessagingKitUnknownMessageCell>(MessagingKitUnknownMessageCell::kReuseIdentifier);
  // The list is owned by the screen and refers back to it weakly, which avoids an ownership cycle.
  const auto self = sharedSelf(this);
  collection_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
  collection_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
  view()->addSubview(collection_);
  auto endEditing = std::make_shared<ListTapEndsEditing>([weak = weakSelf(this)](UIGestureRecognizer&) {
    if (auto screen = weak.lock()) screen->inputBar_->dismiss();
  });
  // Touches still reach the cells below, so that a tap that puts the keyboard away can also open a
  // picture.
  endEditing->setCancelsTouchesInView(false);
  collection_->addGestureRecognizer(endEditing);

  // The width is the one known now; `viewDidLayoutSubviews` sets the real frame once the view has
  // its size.
  inputBar_ = MessagingKitInputBar::make(view()->bounds().width());
  const auto weak = weakSelf(this);
  inputBar_->onSend = [weak](const QString& text) {
    if (auto screen = weak.lock()) screen->sendTextMessage(text);
  };
  view()->addSubview(inputBar_);

  styleIcon(*newMessageIcon_, QStringLiteral("Imkit.bundle/new_message_down"));
  newMessageIcon_->setTitle(MessagingKitStrings::text(QStringLiteral("NewMessageIcon"), QStringLiteral("新消息")),
                            UIControlState::Normal);
  // Scrolling to the bottom also hides the icon and reads in messages that were held back, so the
  // handler needs no more than this.
  newMessageIcon_->addTarget(
      [weak](UIControl&) {
        if (auto screen = weak.lock()) screen->scrollToBottomAnimated(true);
      },
      UIControlEvents::TouchUpInside);
  styleIcon(*unreadIcon_, QStringLiteral("Imkit.bundle/unread_message_up"));
  unreadIcon_->addTarget(
      [weak](UIControl&) {
        if (auto screen = weak.lock()) screen->scrollToFirstUnreadMessage();
      },
      UIControlEvents::TouchUpInside);
  // The icons are added after the list and the bar, and so are drawn over them.
  view()->addSubview(newMessageIcon_);
  view()->addSubview(unreadIcon_);
}

void MessagingKitConversationViewController::fillExtensionPanel() {
  auto panel = pluginBoardView();
  const MessagingKitExtensionPanel::Item items[] = {
      {MessagingKitStrings::text(QStringLiteral("Photo"), QStringLiteral("照片")),
       QStringLiteral("Imkit.bundle/actionbar_picture_icon"), kPluginPhoto},
      {MessagingKitStrings::text(QStringLiteral("TakePhoto"), QStringLiteral("拍摄")),
       QStringLiteral("Imkit.bundle/actionbar_camera_icon"), kPluginCamera},
      {MessagingKitStrings::text(QStringLiteral("LocationShare"), QStringLiteral("位置共享")),
       QStringLiteral("Imkit.bundle/actionbar_location_icon"), kPluginLocationShare},
      {MessagingKitStrings::text(QStringLiteral("VoiceCall"), QStringLiteral("语音通话")),
       QStringLiteral("Imkit.bundle/actionbar_voip_icon"), kPluginVoiceCall},
  };
  // The index is the panel's present size, so each item is appended and the order of the array is
  // the order shown.
  for (const auto& item : items) panel->insertItem(item, qint64(panel->items().size()));
  const auto weak = weakSelf(this);
  panel->onSelect = [weak](int tag) {
    if (auto self = weak.lock()) self->pluginBoardViewDidSelect(tag);
  };
}

// Runs on each appearance, also on coming back from a picker or a preview, so it must not disturb
// what the user has typed.
void MessagingKitConversationViewController::viewWillAppear(bool) {
  auto& kit = MessagingKit::sharedKit();
  const QString draft = kit.getTextMessageDraft(conversationType_, targetId_);
  // The draft fills only an empty field; otherwise returning from a covering screen would
  // overwrite newer text with the saved one.
  if (!draft.isEmpty() && inputBar_->inputTextField()->text().isEmpty())
    inputBar_->inputTextField()->setText(draft);
  // Clears the count in the kit alone. The screen's own `unreadCount_` stays, as the unread icon
  // shown next is made from it.
  kit.clearMessagesUnreadStatus(conversationType_, targetId_);
  showUnreadIcon();
}

// The text is saved as it stands, also when empty, so that a draft the user has deleted does not
// come back at the next appearance.
void MessagingKitConversationViewController::viewWillDisappear(bool) {
  MessagingKit::sharedKit().saveTextMessageDraft(conversationType_, targetId_, inputBar_->inputTextField()->text());
  inputBar_->dismiss();
}

void MessagingKitConversationViewController::viewDidLayoutSubviews() {
  const CGRect area = view()->bounds();
  // The bar sits on the keyboard, or on the view's bottom when there is none. With a view of 600,
  // a keyboard of 250 and a bar of 50, its top is at 300 and the list takes the 300 above it.
  const CGFloat barTop = area.height() - keyboardHeight_ - MessagingKitInputBar::kHeight;
  // Must be read before the frames change: `isScrolledUp` depends on the list's height, and a list
  // made shorter by the keyboard could read as scrolled up by the user.
  const bool wasAtBottom = !isScrolledUp();
  inputBar_->setFrame(CGRectMake(0, barTop, area.width(), MessagingKitInputBar::kHeight));
  collection_->setFrame(CGRectMake(0, 0, area.width(), barTop));
  newMessageIcon_->setFrame(CGRectMake(area.width() - 110, barTop - kIconHeight - 10, 100, kIconHeight));
  // The icon is 140 wide but starts 130 from the right, so its rounded right end lies 10 points
  // outside the view and it looks attached to the edge.
  unreadIcon_->setFrame(CGRectMake(area.width() - 130, 14, 140, kIconHeight));
  if (wasAtBottom) scrollToBottomAnimated(false);
  // A new height can bring the first unread message into view without any scrolling.
  hideUnreadIconOnceItsMessageIsInView();
}

void MessagingKitConversationViewController::layoutForKeyboard(const Notification& notification) {
  const bool showing = notification.name == UIKeyboardWillShowNotification;
  const QRectF end = notification.userInfo.value(UIKeyboardFrameEndUserInfoKey).toRectF();
  // Only the part of the keyboard over this view lifts the bar (a tab bar below the view is covered anyway).
  const CGFloat viewBottom = view()->convertRectToView(view()->bounds(), nullptr).bottom();
  // For example, a view ending at 618 above a 49-point tab bar, with a keyboard whose top is at
  // 409, gives 209 rather than the 258 the keyboard covers of the window. A keyboard that starts
  // below the view gives 0.
  keyboardHeight_ = showing ? std::max(0.0, viewBottom - end.top()) : 0;
  // The layout is forced now, so that the scroll below works with the list's new height and not
  // the one before the keyboard moved.
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  scrollToBottomAnimated(false);
}

// Messages in the list

void MessagingKitConversationViewController::loadLatestMessages() {
  auto& kit = MessagingKit::sharedKit();
  // The unread messages matter here only for the icon, which leads to the first of them; the cap
  // keeps a huge count from loading as many rows.
  const int unread = unreadIconEnabled_ ? std::min(unreadCount_, kMaximumUnreadLoad) : 0;
  // At least a page, and more when the unread ones need it: with a page of 20, 35 unread messages
  // load 35, while 5 unread still load 20.
  loadedCount_ = std::max(kPageSize, unread);
  // Must be cleared before the scroll at the end of this method: scrolling calls `catchUp`, which
  // calls this method again while the flag is set.
  behind_ = false;
  arrived_.clear();  // the store holds them: they are among the newest read now
  models_.clear();
  for (const auto& message : kit.getLatestShownMessages(conversationType_, targetId_, loadedCount_))
    models_.push_back(storedModel(message));
  // What the list shows of the store: a pull asks for the page above exactly these.
  loadedCount_ = int(models_.size());
  // Sent from a screen of before, not answered yet: the store holds them once the hub answers.
  for (auto& message : kit.sendingMessages(conversationType_, targetId_))
    models_.push_back({std::move(message), MessagingKitSentStatus::Sending, false, nextLocalKey_++});
  // What is loaded is on the screen, so the kit need not count it as unread any longer.
  kit.clearMessagesUnreadStatus(conversationType_, targetId_);
  reloadList();
  scrollToBottomAnimated(false);
}

// Adds the page above the rows shown and keeps the view where it was. Returns false, leaving the
// rows as they are, when the store holds nothing older.
bool MessagingKitConversationViewController::loadOlderMessages() {
  showArrivedMessages();  // the store's newest include them: they must be shown to count
  const auto stored = MessagingKit::sharedKit().getLatestShownMessages(conversationType_, targetId_,
                                                                        loadedCount_ + kPageSize);
  // The store may now hold fewer messages than were counted, hence the smaller of the two. With 20
  // loaded, a page of 20 and 27 stored, all 27 come back, 20 count as shown and 7 are older.
  const qsizetype shownStored = std::min<qsizetype>(loadedCount_, stored.size());
  const qsizetype older = stored.size() - shownStored;
  if (older <= 0) return false;
  // Raised by what really came, not by a full page, so that the next pull steps over the right
  // number.
  loadedCount_ += int(older);
  std::vector<MessagingKitMessageModel> added;
  // The store's list runs from oldest to newest, so the older messages are its first ones and go
  // in front in the same order.
  for (qsizetype i = 0; i < older; ++i) added.push_back(storedModel(stored[i]));
  models_.insert(models_.begin(), added.begin(), added.end());
  // An older page can hold a message that the kit is still resending; its answer has to reach the
  // new row.
  awaitKitSends();
  // Taken before the reload. The distance to the end does not change when rows are added above: a
  // content of 1000 at offset -60 gives 1060, and once it has grown to 1800 the offset becomes
  // 740, 60 above the old first row as before.
  const CGFloat fromBottom = collection_->contentSize().height() - collection_->contentOffset().y();
  reloadList();
  // Keep the message that was on top where it was.
  collection_->setContentOffset(CGPointMake(0, std::max(0.0, collection_->contentSize().height() - fromBottom)));
  return true;
}

// Gaps are measured from the last time shown, not from the previous message, so a steady flow of
// messages still gets a time now and then. With a gap of 5 minutes, messages at 0, 3 and 6 minutes
// show it at 0 and 6.
void MessagingKitConversationViewController::markSeparators() {
  // Far enough back that the first row gets its time, yet halved, because subtracting the full
  // minimum from a present-day time would overflow.
  qint64 lastShown = std::numeric_limits<qint64>::min() / 2;
  for (auto& model : models_) {
    model.isDisplayMessageTime = model.message.sentTime - lastShown >= kSeparatorGapMs;
    if (model.isDisplayMessageTime) lastShown = model.message.sentTime;
  }
}

// Separators come first because they are part of a row's layout and height.
void MessagingKitConversationViewController::reloadList() {
  markSeparators();
  requestMissingUsers();
  if (!collection_) return;
  collection_->reloadData();
  // Laid out at once, so that callers can read the new content size and scroll by it straight
  // away.
  collection_->layoutIfNeeded();
}

void MessagingKitConversationViewController::userChanged(const Notification& notification) {
  const QString userId = notification.userInfo.value(QStringLiteral("userId")).toString();
  // Reloaded whoever the user is, since the person may have written in this discussion or group;
  // the checks below concern only the title.
  if (collection_) collection_->reloadData();
  if (conversationType_ != 1 || targetId_ != userId) return;
  // A title the opener gave otherwise ("单聊", "系统消息") stays.
  if (userName_ != notification.userInfo.value(QStringLiteral("previousName")).toString()) return;
  // A cached record with an empty name would blank the title, so the present one stays.
  const auto user = MessagingKit::sharedKit().getUserInfoCache(userId);
  if (user && !user->name.isEmpty()) showName(user->name);
}

// Acts for this discussion alone (type 2). A notice without a name, or with the name already
// shown, leaves the title as it is.
void MessagingKitConversationViewController::discussionChanged(const Notification& notification) {
  const QString name = notification.userInfo.value(QStringLiteral("name")).toString();
  if (conversationType_ != 2 || name.isEmpty() || name == userName_ ||
      notification.userInfo.value(QStringLiteral("discussionId")).toString() != targetId_)
    return;
  showName(name);
}

// Both are set together: the stored name is what `userChanged` compares later and what the picture
// preview takes as its title.
void MessagingKitConversationViewController::showName(const QString& name) {
  setUserName(name);
  setTitle(name);
}

// A thumbnail decoded in the background gives its message its size: the rows are laid out again, at the bottom
// still when they were.
void MessagingKitConversationViewController::thumbnailArrived() {
  if (!collection_) return;
  // Asked before the heights change, as the larger rows would move the end away and make a list at
  // its bottom look scrolled up.
  const bool atBottom = !isScrolledUp();
  // `layoutFor` does not compare the size of a thumbnail, so a layout kept from before it was
  // decoded would be used again with the old height.
  layouts_.clear();
  collection_->reloadData();
  collection_->layoutIfNeeded();
  if (atBottom) scrollToBottomAnimated(false);
}

void MessagingKitConversationViewController::requestMissingUsers() {
  auto& kit = MessagingKit::sharedKit();
  for (const auto& model : models_) {
    const QString& id = model.message.senderUserId;
    if (id.isEmpty() || requestedUsers_.contains(id)) continue;
    // Each sender is looked at once a screen; a record from before the last connect is asked for again.
    requestedUsers_.insert(id);
    // The sender stays marked as looked at even when the record is current, so later reloads skip
    // this check.
    if (kit.isUserInfoCurrent(id)) continue;
    // The answer goes into the kit's cache even if the screen has closed meanwhile; only the
    // reload needs the screen.
    kit.requestUserInfo(id, [weak = weakSelf(this), id](const MessagingUserInfo& info) {
      MessagingKit::sharedKit().refreshUserInfoCache(info, id);
      if (auto self = weak.lock(); self && self->collection_) self->collection_->reloadData();
    });
  }
}

// Only collects; the rows change in `showArrivedMessages`. A burst of 50 messages within a frame
// thus costs one reload instead of 50.
void MessagingKitConversationViewController::receive(const Notification& notification) {
  MessagingMessage message = MessagingKit::dispatchedMessage(notification);
  const bool ours = message.conversationType == conversationType_ && message.targetId == targetId_;
  // Other conversations only change the unread count, counted once a frame as well.
  otherArrived_ = otherArrived_ || !ours;
  if (ours) arrived_.push_back(std::move(message));
  // A frame is already waiting and will take this message along. Scheduling again would push it
  // back with each arrival.
  if (arrivalFrame_.isActive()) return;
  // The common modes let the timer fire while a finger is scrolling the list too.
  arrivalFrame_ = RunLoop::main().schedule(kArrivalInterval, TimerModes::Common, [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->showArrivedMessages();
  });
}

// Runs from the frame timer, and directly before older messages are loaded or an own message is
// added. The pending frame is dropped first, as its work is done here.
void MessagingKitConversationViewController::showArrivedMessages() {
  arrivalFrame_.reset();
  if (std::exchange(otherArrived_, false)) notifyUpdateUnreadMessageCount();
  if (arrived_.empty()) return;
  // The queue is emptied before the rows change, so that a nested call finds nothing and cannot
  // add the same messages twice.
  std::vector<MessagingMessage> arrived = std::exchange(arrived_, {});
  // Each once: a message the list shows already (one's own, sent from here) is not added again.
  QSet<qint64> shown;
  for (const auto& message : arrived) shown.insert(message.messageId);
  // Starts with the arrivals already shown and takes in each one as it is added, so a message
  // delivered twice in one frame also gives one row. Rows without an id yet are left out, because
  // 0 identifies no message.
  QSet<qint64> skipped;
  for (const auto& model : models_)
    if (model.message.messageId != 0 && shown.contains(model.message.messageId)) skipped.insert(model.message.messageId);
  MessagingKit::sharedKit().clearMessagesUnreadStatus(conversationType_, targetId_);
  // Read before rows are added: afterwards the end has moved and a user who was at the bottom
  // would seem to have scrolled up.
  const bool scrolledUp = isScrolledUp();
  for (auto& message : arrived) {
    if (skipped.contains(message.messageId)) continue;
    skipped.insert(message.messageId);
    // A full list is not trimmed under a user reading further up, as the rows would shift. The
    // loop stops at the first message that does not fit, so that no gap forms between those shown;
    // `catchUp` reads the remainder from the store.
    if (scrolledUp && qsizetype(models_.size()) >= kMaximumShownMessages) {
      behind_ = true;
      break;
    }
    models_.push_back(storedModel(std::move(message)));
    ++loadedCount_;
  }
  // At the bottom the rows taken away are far above the screen.
  if (!scrolledUp) trimOldestRows();
  reloadList();
  if (!scrolledUp) {
    // Not animated: a scroll still moving when the next frame's messages come would read as the user's.
    scrollToBottomAnimated(false);
  } else if (newMessageIconEnabled_) {
    newMessageIcon_->setHidden(false);
  }
}

// Keeps the list within `kMaximumShownMessages` by dropping from the top: with a limit of 500 and
// 503 rows, the first 3 go. The count goes down with them, so that a pull can read them from the
// store again.
void MessagingKitConversationViewController::trimOldestRows() {
  const qsizetype over = qsizetype(models_.size()) - kMaximumShownMessages;
  if (over <= 0) return;
  models_.erase(models_.begin(), models_.begin() + over);
  loadedCount_ = std::max(0, loadedCount_ - int(over));
}

// Replaces the rows with the store's newest when messages were held back, and carries over the
// rows still sending or failed. It costs nothing when none wait, so each scroll to the bottom can
// call it.
void MessagingKitConversationViewController::catchUp() {
  if (!behind_) return;
  std::vector<MessagingKitMessageModel> unsent;
  QSet<qint64> kept;
  for (auto& model : models_) {
    if (model.sentStatus != MessagingKitSentStatus::Sending && model.sentStatus != MessagingKitSentStatus::Failed)
      continue;
    // Asked before the move on the next step, which leaves the model without its contents.
    if (model.message.isUnsent()) kept.insert(model.message.messageId);
    unsent.push_back(std::move(model));
  }
  // Set to 0 for the load, so that it reads a plain page and not as far back as the first unread
  // message, then restored for the icon.
  const int unread = std::exchange(unreadCount_, 0);
  loadLatestMessages();
  unreadCount_ = unread;
  // A failed send is in the store too: it shows once, as it stood here.
  std::erase_if(models_, [&kept](const MessagingKitMessageModel& model) {
    return model.message.isUnsent() && kept.contains(model.message.messageId);
  });
  // They go back with their local keys, so answers on their way still find them, and at the end,
  // below the newest stored messages.
  for (auto& model : unsent) models_.push_back(std::move(model));
  awaitKitSends();
  // The vector keeps its size although its models were moved out, so this still tells whether rows
  // were added. With none, the reload made by `loadLatestMessages` stands.
  if (!unsent.empty()) reloadList();
}

// Brings the list up to date before adding, so that an own message goes below what arrived
// earlier. The model is moved in: callers must take its local key first, and scroll afterwards
// themselves.
void MessagingKitConversationViewController::appendModel(MessagingKitMessageModel model) {
  catchUp();
  showArrivedMessages();
  models_.push_back(std::move(model));
  ++loadedCount_;
  trimOldestRows();
  reloadList();
}

// Up to a third of a screen above the end still counts as the bottom. With a content of 2000 in a
// height of 600 the end is 1400, so an offset of 1199 is scrolled up and 1200 is not. Content
// shorter than the screen at offset 0 is at the bottom.
bool MessagingKitConversationViewController::isScrolledUp() const {
  if (!collection_) return false;
  const CGFloat end = collection_->contentSize().height() - collection_->bounds().height();
  return collection_->contentOffset().y() < end - collection_->bounds().height() / 3;
}

void MessagingKitConversationViewController::scrollToBottomAnimated(bool animated) {
  if (!collection_) return;
  // Comes first, since rows that were held back move the end.
  catchUp();
  collection_->layoutIfNeeded();
  // Content shorter than the list would give a negative offset and hang below the top, so 0 is the
  // least.
  const CGFloat end = std::max(0.0, collection_->contentSize().height() - collection_->bounds().height());
  collection_->setContentOffset(CGPointMake(0, end), animated);
  newMessageIcon_->setHidden(true);
}

void MessagingKitConversationViewController::showUnreadIcon() {
  // With no rows there is nothing to lead to, even if the opener gave an unread count.
  const bool shows = unreadIconEnabled_ && unreadCount_ > 0 && qsizetype(models_.size()) > 0;
  unreadIcon_->setHidden(!shows);
  if (!shows) return;
  const QString format =
      MessagingKitStrings::text(QStringLiteral("NewMsgNotification"), QStringLiteral("%d条新消息"));
  // The marker is replaced as text, so a translation may put it anywhere: 12 unread messages give
  // "12条新消息" with the default wording.
  unreadIcon_->setTitle(QString(format).replace(QStringLiteral("%d"), QString::number(unreadCount_)),
                        UIControlState::Normal);
  // If the first unread message is on the screen already, the icon goes again at once.
  hideUnreadIconOnceItsMessageIsInView();
}

// The icon leads to unread messages above the screen: once the first of them is on the screen it has nothing to
// lead to.
void MessagingKitConversationViewController::hideUnreadIconOnceItsMessageIsInView() {
  // With more unread messages than rows the first of them is not in the list, so there is no row
  // to check and the icon stays. Otherwise, of 50 rows with 8 unread, the first unread one is row
  // 42.
  if (unreadIcon_->isHidden() || unreadCount_ > qsizetype(models_.size())) return;
  const CGFloat shownTop = collection_->contentOffset().y();
  const CGFloat shownBottom = shownTop + collection_->bounds().height();
  const qint64 first = qint64(models_.size()) - unreadCount_;
  const auto attributes = collection_->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(first, 0));
  // The top edge of the row decides: it must lie on the screen. A row that begins above it does
  // not count, as its start has yet to be reached.
  if (!attributes || attributes->frame().top() < shownTop || attributes->frame().top() >= shownBottom) return;
  unreadIcon_->setHidden(true);
}

void MessagingKitConversationViewController::scrollToFirstUnreadMessage() {
  unreadIcon_->setHidden(true);
  if (models_.empty()) return;
  // When more are unread than there are rows, the subtraction goes below 0 and the list goes to
  // its first row instead.
  const qint64 first = std::max<qint64>(0, qint64(models_.size()) - unreadCount_);
  collection_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(first, 0), UICollectionViewScrollPosition::Top,
                                       true);
  // Forgotten once followed; otherwise `viewWillAppear` would bring the icon back on return from
  // another screen.
  unreadCount_ = 0;
}

// Sending

MessagingKitMessageModel MessagingKitConversationViewController::newOwnModel(const QString& objectName,
                                                                             const QJsonObject& content) {
  MessagingMessage message;
  message.conversationType = conversationType_;
  message.targetId = targetId_;
  message.senderUserId = MessagingKit::sharedKit().currentUserId();
  message.objectName = objectName;
  message.content = content;
  // The local clock serves for the row's place among the time separators until the message is read
  // from the store.
  message.sentTime = QDateTime::currentMSecsSinceEpoch();
  message.messageDirection = MessagingMessageDirection::Send;
  // The key names the row until an id is known. An index or pointer would not do, as rows are
  // added and removed while the send is on its way.
  return {message, MessagingKitSentStatus::Sending, false, nextLocalKey_++};
}

// Gives a stored message its state: an unsent one is sending or failed as the kit knows it, the
// others are sent or received by their direction. Only unsent ones take a local key, because only
// they can still get an answer.
MessagingKitMessageModel MessagingKitConversationViewController::storedModel(MessagingMessage message) {
  if (message.isUnsent()) {
    // A resend of before may still be on its way: that one answers for it.
    const bool sending = MessagingKit::sharedKit().isSending(message.messageId);
    return {std::move(message), sending ? MessagingKitSentStatus::Sending : MessagingKitSentStatus::Failed, false,
            nextLocalKey_++};
  }
  const auto status = message.messageDirection == MessagingMessageDirection::Send ? MessagingKitSentStatus::Sent
                                                                                  : MessagingKitSentStatus::Received;
  return {std::move(message), status};
}

// Text of nothing but white space is ignored, but other text is sent as typed, with the spaces
// around it.
void MessagingKitConversationViewController::sendTextMessage(const QString& text) {
  if (text.trimmed().isEmpty()) return;
  auto model = newOwnModel(MessagingMessage::kText, {{QStringLiteral("text"), text}});
  // Copied here because the model is moved away on the next step.
  const quint64 key = model.localKey;
  appendModel(std::move(model));
  inputBar_->clearText();
  // Emptied together with the field, or the text just sent would come back as a draft at the next
  // appearance.
  MessagingKit::sharedKit().saveTextMessageDraft(conversationType_, targetId_, {});
  scrollToBottomAnimated(true);
  // Last, since `send` looks the row up by its key and does nothing if it is not in the list yet.
  send(key);
}

void MessagingKitConversationViewController::sendPickedPicture(const QString& path,
                                                               const std::shared_ptr<UIImage>& picture) {
  const auto prepared = MessagingKitPicture::prepare(path, picture);
  // A picture that cannot be prepared ends here with the reason shown, before a row or a pending
  // entry exists.
  if (prepared.image.isNull()) {
    showTip(prepared.error);
    return;
  }
  auto model = newOwnModel(MessagingMessage::kPicture, ownPictureContent(prepared.image));
  const quint64 key = model.localKey;
  // The full picture is held until the send succeeds: `send` hands it to the kit, and `sent` may
  // save it to the photo album.
  pendingPictures_.insert(key, prepared.image);
  // Stored under the row's key before the row is added, so that its first layout already has the
  // right size and need not wait for a decode.
  pictures_.insert(key, prepared.image.scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  appendModel(std::move(model));
  scrollToBottomAnimated(true);
  send(key);
}

void MessagingKitConversationViewController::resendMessage(const MessagingKitMessageModel& model) {
  // `model` may be the tapped cell's, which the reload gives another row.
  const quint64 localKey = model.localKey;
  auto* shown = modelWithLocalKey(localKey);
  // Of two quick taps the second finds the row sending and does nothing, so the message goes out
  // once.
  if (!shown || shown->sentStatus != MessagingKitSentStatus::Failed) return;
  shown->sentStatus = MessagingKitSentStatus::Sending;
  collection_->reloadData();
  send(localKey);
}

void MessagingKitConversationViewController::awaitKitSends() {
  // The keys are gathered first, so that the walk over `models_` is over before `send` works on
  // its rows. `awaited_` leaves out those whose answer this screen already expects.
  std::vector<quint64> keys;
  for (const auto& model : models_)
    if (model.sentStatus == MessagingKitSentStatus::Sending && model.message.isUnsent() &&
        !awaited_.contains(model.localKey))
      keys.push_back(model.localKey);
  // The kit sends none of them again: each waits for the answer of the send on its way.
  for (const quint64 key : keys) send(key);
}

// Starts a send, a resend or the wait for one under way, and ties its answer to the row by key. A
// key whose row has gone does nothing.
void MessagingKitConversationViewController::send(quint64 localKey) {
  auto* model = modelWithLocalKey(localKey);
  if (!model) return;
  // Marked before the kit is called, so that it is in place whenever the answer comes; `sent` and
  // `failed` take it away.
  awaited_.insert(localKey);
  const auto weak = weakSelf(this);
  auto done = [weak, localKey](qint64 messageId) {
    if (auto self = weak.lock()) self->sent(localKey, messageId);
  };
  auto error = [weak, localKey](int code) {
    NSLog(QStringLiteral("Messaging: a message could not be sent (%1)").arg(code));
    if (auto self = weak.lock()) self->failed(localKey);
  };
  auto& kit = MessagingKit::sharedKit();
  // The store already keeps this message from an earlier try, so it is resent under its id.
  // Sending it as new would make a second one.
  if (model->message.isUnsent()) {
    kit.resendMessage(model->message.messageId, done, error);
    return;
  }
  // The id the store keeps the message under should the send fail.
  if (model->kind() == MessagingMessageKind::Picture)
    model->message.messageId =
        kit.sendImageMessage(conversationType_, targetId_, pendingPictures_.value(localKey), done, error);
  else
    model->message.messageId = kit.sendTextMessage(conversationType_, targetId_, model->message.text(), done, error);
}

// The id given here replaces the one from the start of the send. `showArrivedMessages` recognizes
// the message by it and does not add it a second time.
void MessagingKitConversationViewController::sent(quint64 localKey, qint64 messageId) {
  awaited_.remove(localKey);
  auto* model = modelWithLocalKey(localKey);
  // The row may have been trimmed from the list before the answer came.
  if (!model) return;
  model->message.messageId = messageId;
  model->sentStatus = MessagingKitSentStatus::Sent;
  // Taken out as well as read, which frees the full picture. For a text, or a picture sent from an
  // earlier screen, there is no entry and the result is a null image.
  const QImage picture = pendingPictures_.take(localKey);
  collection_->reloadData();
  if (!picture.isNull() && savesSentPhotos_)
    saveNewPhotoToLocalSystemAfterSendingSuccess(UIImage::imageWithQImage(picture));
}

// The pending picture is left in place, in case a resend has to hand it to the kit again.
void MessagingKitConversationViewController::failed(quint64 localKey) {
  awaited_.remove(localKey);
  auto* model = modelWithLocalKey(localKey);
  if (!model) return;
  model->sentStatus = MessagingKitSentStatus::Failed;
  collection_->reloadData();
}

// The pointer is good only until `models_` next changes, so it must not be kept across an append,
// a trim or a reload from the store. Key 0 stands for no key and matches no row.
MessagingKitMessageModel* MessagingKitConversationViewController::modelWithLocalKey(quint64 localKey) {
  if (localKey == 0) return nullptr;
  auto it = std::find_if(models_.begin(), models_.end(),
                         [localKey](const MessagingKitMessageModel& model) { return model.localKey == localKey; });
  return it == models_.end() ? nullptr : &*it;
}

// The extension panel and taps

void MessagingKitConversationViewController::pluginBoardViewDidSelect(int tag) {
  switch (tag) {
    case kPluginPhoto:
    case kPluginCamera: {
      const auto source = tag == kPluginCamera ? UIImagePickerControllerSourceType::Camera
                                               : UIImagePickerControllerSourceType::PhotoLibrary;
      // Checked before the picker is made: a device without the source gets a tip instead of an
      // empty screen.
      if (!UIImagePickerController::isSourceTypeAvailable(source)) {
        showTip(QStringLiteral("相机不可用"));
        return;
      }
      auto picker = std::make_shared<UIImagePickerController>();
      picker->setSourceType(source);
      picker->setDelegate(std::weak_ptr<UIImagePickerControllerDelegate>(sharedSelf(this)));
      // A dark bar with white titles of its own: the application's bar appearance may give every title a colour
      // that the picker's light default bar would not show.
      auto bar = picker->navigationBar();
      bar->setBarStyle(UIBarStyle::Black);
      bar->setTintColor(Qt::white);
      bar->setTitleTextAttributes(UITextAttributes{std::nullopt, QColor(Qt::white)});
      presentViewController(picker, true);
      return;
    }
    case kPluginLocationShare:
      showTip(MessagingKitStrings::text(QStringLiteral("LocationShareUnsupported"), QStringLiteral("暂不支持位置共享")));
      return;
    case kPluginVoiceCall:
      MessagingKit::sharedKit().startVoiceCall(targetId_);
      return;
    // Other tags, such as those of items added to the panel elsewhere, do nothing here.
    default:
      return;
  }
}

void MessagingKitConversationViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& info) {
  // Dismissed before the type is checked, so that the picker also closes when the choice is not an
  // image.
  picker.dismissViewControllerAnimated(true);
  if (info.mediaType != kUTTypeImage) return;
  // A picture the user cropped or changed in the picker is preferred to the original.
  sendPickedPicture(info.referenceURL, info.editedImage ? info.editedImage : info.originalImage);
}

void MessagingKitConversationViewController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

void MessagingKitConversationViewController::didTapMessageCellContent(const MessagingKitMessageModel& model) {
  // Goes by what the row shows, not by what the message claims: a picture without a usable
  // thumbnail is shown as unknown and so opens no preview.
  switch (displayKind(model)) {
    case MessagingMessageKind::Picture:
      presentImagePreviewController(model);
      return;
    case MessagingMessageKind::LocationShareStart:
      showTip(MessagingKitStrings::text(QStringLiteral("LocationShareUnsupported"), QStringLiteral("暂不支持位置共享")));
      return;
    default:
      return;
  }
}

void MessagingKitConversationViewController::showTip(const QString& message) {
  auto alert = std::make_shared<UIAlertView>(MessagingKitStrings::text(QStringLiteral("Tip"), QStringLiteral("提示")),
                                             message, std::weak_ptr<UIAlertViewDelegate>(),
                                             MessagingKitStrings::text(QStringLiteral("OK"), QStringLiteral("确定")));
  alert->show();
}

// Default hooks

void MessagingKitConversationViewController::presentImagePreviewController(const MessagingKitMessageModel& model) {
  auto preview = std::make_shared<MessagingKitImagePreviewController>();
  preview->setMessageModel(model);
  preview->setTitle(userName_);
  // The navigation controller around the preview provides the bar that carries its title.
  presentViewController(std::make_shared<UINavigationController>(preview), true);
}

void MessagingKitConversationViewController::didLongTouchMessageCell(const MessagingKitMessageModel& model, UIView&) {
  // Other kinds have no text to copy, so no menu appears.
  if (displayKind(model) != MessagingMessageKind::Text) return;
  auto sheet = UIAlertController::alertControllerWithTitle({}, {}, UIAlertControllerStyle::ActionSheet);
  // A long text was read only to its start for its bubble: the store holds it whole.
  const auto stored = MessagingKit::sharedKit().getMessage(model.message.messageId);
  // The row's own text serves when the store has no such message, as for one not yet stored. The
  // action keeps a copy, so the menu still works after the row has changed.
  const QString text = stored ? stored->text() : model.message.text();
  sheet->addAction(UIAlertAction::actionWithTitle(MessagingKitStrings::text(QStringLiteral("Copy"), QStringLiteral("复制")),
                                                  UIAlertActionStyle::Default, [text](UIAlertAction&) {
                                                    QGuiApplication::clipboard()->setText(text);
                                                  }));
  sheet->addAction(UIAlertAction::actionWithTitle(
      MessagingKitStrings::text(QStringLiteral("Cancel"), QStringLiteral("取消")), UIAlertActionStyle::Cancel, {}));
  presentViewController(sheet, true);
}

void MessagingKitConversationViewController::saveNewPhotoToLocalSystemAfterSendingSuccess(
    const std::shared_ptr<UIImage>& image) {
  // The result comes later, and a failure is only logged: the message itself has been sent by
  // then.
  UIImageWriteToSavedPhotosAlbum(image, [](const QString& error) {
    if (!error.isEmpty()) NSLog(QStringLiteral("Messaging: a sent photo was not saved: %1").arg(error));
  });
}

void MessagingKitConversationViewController::leftBarButtonItemPressed() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Makes the row for a message that has no usable display. The index must be that of a present row;
// it is not checked here. The delegate is set by `cellForItemAtIndexPath`, whichever cell this
// returns.
std::shared_ptr<MessagingKitMessageBaseCell> MessagingKitConversationViewController::unknownMessageCell(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<MessagingKitMessageBaseCell>(collectionView.dequeueReusableCellWithReuseIdentifier(
      MessagingKitUnknownMessageCell::kReuseIdentifier, indexPath));
  const auto& model = models_[size_t(indexPath.item())];
  cell->setDataModel(model, layoutFor(model));
  return cell;
}

// The list's data

MessagingMessageKind MessagingKitConversationViewController::displayKind(const MessagingKitMessageModel& model) {
  const auto kind = model.kind();
  // A text message whose content has no string under "text" has nothing to put in a bubble and
  // becomes an unknown row.
  if (kind == MessagingMessageKind::Text && !model.message.content.value(u"text").isString())
    return MessagingMessageKind::Unknown;
  // A picture shows as one while its thumbnail is decoded, and as an unknown message when it has none.
  if (kind == MessagingMessageKind::Picture && !pictures_.thumbnail(model.message, model.localKey) &&
      !pictures_.isDecoding(model.message, model.localKey))
    return MessagingMessageKind::Unknown;
  return kind;
}

// Both the row's height and its cell come from here, so the two agree. A layout is kept per
// message and used again only while what it was made from (kind, separator, names, width and
// portrait size) is unchanged.
MessagingKitMessageLayout MessagingKitConversationViewController::layoutFor(const MessagingKitMessageModel& model) {
  const auto kind = displayKind(model);
  const CGFloat width = collection_ ? collection_->bounds().width() : view()->bounds().width();
  const bool names = showsNames();
  const CGFloat portrait = MessagingKit::sharedKit().globalConversationPortraitSize().width();
  // Ids and local keys share one table, and the top bit keeps them apart: id 7 is stored under 7,
  // local key 7 under 2^63 + 7. A row that receives its id gets a new entry.
  const quint64 key = model.message.messageId != 0 ? quint64(model.message.messageId) : model.localKey | (1ULL << 63);
  // A model with neither id nor key would share its entry with others like it, so its layout is
  // made afresh each time.
  const bool keyed = model.message.messageId != 0 || model.localKey != 0;
  if (keyed) {
    const auto kept = layouts_.constFind(key);
    if (kept != layouts_.constEnd() && kept->kind == kind && kept->time == model.isDisplayMessageTime &&
        kept->names == names && kept->width == width && kept->portrait == portrait)
      return kept->layout;
  }
  MessagingKitMessageModel shown = model;
  // Done on a copy: the emptied name makes it lay out as the unknown row it is shown as, while the
  // model in the list keeps its own.
  if (kind == MessagingMessageKind::Unknown) shown.message.objectName.clear();
  const auto layout = MessagingKitMessageLayout::make(shown, width, names, pictures_);
  if (!keyed) return layout;
  // Rows that left the list leave their layouts behind: forget them all now and then.
  if (layouts_.size() > 4 * kMaximumShownMessages) layouts_.clear();
  layouts_.insert(key, {kind, model.isDisplayMessageTime, names, width, portrait, layout});
  return layout;
}

bool MessagingKitConversationViewController::showsNames() const {
  // A private chat has only two people: names show in discussions and groups.
  return displayUserNameInCell_ && conversationType_ != 1;
}

qint64 MessagingKitConversationViewController::numberOfItemsInSection(UICollectionView&, qint64) {
  return qint64(models_.size());
}

std::optional<CGSize> MessagingKitConversationViewController::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                                     UICollectionViewLayout&,
                                                                                     const NSIndexPath& indexPath) {
  // An index outside the rows gets no size of its own instead of reading past the end of
  // `models_`.
  if (indexPath.item() < 0 || indexPath.item() >= qint64(models_.size())) return std::nullopt;
  // As wide as the list, so that each message takes a line to itself.
  return CGSizeMake(collectionView.bounds().width(), layoutFor(models_[size_t(indexPath.item())]).height);
}

std::shared_ptr<UICollectionViewCell> MessagingKitConversationViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  const auto& model = models_[size_t(indexPath.item())];
  const auto kind = displayKind(model);
  std::shared_ptr<MessagingKitMessageBaseCell> cell;
  if (kind == MessagingMessageKind::Unknown) {
    cell = unknownMessageCell(collectionView, indexPath);
  } else {
    cell = std::static_pointer_cast<MessagingKitMessageBaseCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(reuseIdentifierFor(kind), indexPath));
    cell->setDataModel(model, layoutFor(model));
    // Set on each use, since a reused cell would otherwise keep the picture of the row it showed
    // before. It may be null while the thumbnail is being decoded; `thumbnailArrived` then
    // reloads.
    if (auto picture = std::dynamic_pointer_cast<MessagingKitImageMessageCell>(cell))
      picture->setThumbnail(pictures_.thumbnail(model.message, model.localKey));
  }
  if (cell) cell->setDelegate(std::weak_ptr<MessagingKitMessageCellDelegate>(sharedSelf(this)));
  return cell;
}

void MessagingKitConversationViewController::scrollViewDidScroll(UIScrollView&) {
  hideUnreadIconOnceItsMessageIsInView();
  if (isScrolledUp()) return;
  newMessageIcon_->setHidden(true);
  // Left to the next turn of the run loop, because catching up replaces the rows and reloads the
  // list, which must not happen within the list's own scroll callback.
  if (behind_) {
    // At the end of what the list holds: the messages that waited follow.
    catchUpTask_ = RunLoop::main().schedule(0, TimerModes::Common, [weak = weakSelf(this)] {
      if (auto self = weak.lock()) self->scrollToBottomAnimated(false);
    });
  }
}

// Taking hold of the list puts the keyboard or panel away, to leave room for reading.
void MessagingKitConversationViewController::scrollViewWillBeginDragging(UIScrollView&) { inputBar_->dismiss(); }

void MessagingKitConversationViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  // Judged once the finger lifts, and only beyond the limit: released at -51 it loads a page, at
  // -50 it does not.
  if (scrollView.contentOffset().y() < -kPullDistance) loadOlderMessages();
}
