/*
 * Adds a title label, navigation buttons, a background picture and the way into the settings to
 * the kit's conversation screen. viewDidLoad builds these parts from the conversation type, target
 * id and user name, so the opener must set them before the view loads. Later changes come in
 * through callbacks: a discussion's member list decides on the settings button, a new unread count
 * rebuilds the back button, and the settings screen reports a new title or a cleared history. The
 * title is held both by the controller and by the label, so both are set together.
 */
#include "ZelChatViewController.h"

#include "ZelChatBackgroundStore.h"
#include "ZelDiscussGroupSettingViewController.h"
#include "ZelPrivateSettingViewController.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitImagePreviewController.h"
#include "Kits/MessagingKitMessageLayout.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"

namespace {

constexpr int kMostCountedUnread = 999;
constexpr CGFloat kSettingsButtonSide = 25;
const CGRect kBackButtonFrame = CGRectMake(0, 6, 87, 23);
const CGRect kBackArrowFrame = CGRectMake(0, 2, 11, 19);
// The label starts one point after the arrow, which ends at x = 11.
const CGRect kBackLabelFrame = CGRectMake(12, 0, 85, 22);
const CGRect kTitleLabelFrame = CGRectMake(0, 0, 100, 50);
constexpr double kTitleFontSize = 20;

}  // namespace

QString ZelChatViewController::backButtonText(int unreadCount) {
  if (unreadCount > kMostCountedUnread) return QStringLiteral(" 会话(...)");
  if (unreadCount > 0) return QStringLiteral(" 会话(%1)").arg(unreadCount);
  return QStringLiteral(" 会话");
}

void ZelChatViewController::showName(const QString& name) {
  setUserName(name);
  setTitle(name);
  // The label is made at the end of viewDidLoad. A name that comes earlier is not lost, as
  // installTitleLabel takes its text from the user name.
  if (titleLabel_) titleLabel_->setText(name);
}

// Set-up

void ZelChatViewController::viewDidLoad() {
  MessagingKitConversationViewController::viewDidLoad();
  setEnableSaveNewPhotoToLocalSystem(true);
  applyBackgroundImage();
  installSettingsButton();
  notifyUpdateUnreadMessageCount();
  if (conversationType() == 1) setDisplayUserNameInCell(false);
  // Removal goes by position, so another order of the kit's panel items would take out a different
  // one.
  pluginBoardView()->removeItemAtIndex(kRemovedPluginIndex);
  installTitleLabel();
}

void ZelChatViewController::viewWillAppear(bool animated) {
  MessagingKitConversationViewController::viewWillAppear(animated);
  applyBackgroundImage();
}

void ZelChatViewController::applyBackgroundImage() {
  // The settings above this screen may have picked a new one since the last appearance.
  if (auto stored = ZelChatBackgroundStore::load(MessagingKit::sharedKit().currentUserId(), conversationType(),
                                                 targetId()))
    backgroundImage_ = std::move(stored);
  // With nothing stored, a picture set earlier stays in use. With no picture at all the list keeps
  // its background and the rows keep the kit's captions.
  if (!backgroundImage_) return;
  // The picture lies beneath the message list, which would cover it if it kept a solid background.
  conversationMessageCollectionView()->setBackgroundColor(UIColor::clearColor());
  // Must be read before show, which makes isShown true. Only the first picture causes a reload; a
  // later one just swaps the image, since the rows already have their plates.
  const bool captionsPlated = background_.isShown();
  background_.show(*view(), backgroundImage_);
  // Rows drawn before the picture showed carry the kit's plain captions.
  if (!captionsPlated) conversationMessageCollectionView()->reloadData();
}

void ZelChatViewController::viewDidLayoutSubviews() {
  MessagingKitConversationViewController::viewDidLayoutSubviews();
  background_.fill(*view());
}

std::shared_ptr<UICollectionViewCell> ZelChatViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                    const NSIndexPath& indexPath) {
  auto cell = MessagingKitConversationViewController::cellForItemAtIndexPath(collectionView, indexPath);
  // Plating works from the labels' texts and frames, so it follows the kit's own set-up of the
  // cell. Cells of another class fail the cast and are returned as they are.
  if (auto message = std::dynamic_pointer_cast<MessagingKitMessageBaseCell>(cell)) background_.plateCaptions(*message);
  return cell;
}

void ZelChatViewController::installTitleLabel() {
  titleLabel_ = std::make_shared<UILabel>(kTitleLabelFrame);
  titleLabel_->setTextColor(Qt::white);
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), kTitleFontSize));
  titleLabel_->setText(userName());
  navigationItem()->setTitleView(titleLabel_);
}

// The settings button

void ZelChatViewController::installSettingsButton() {
  // Shown first for every type, so that a discussion has a button while its details are being
  // fetched. Type 4 takes it away again, and the default case puts up a button with the picture
  // for its type.
  showSettingsButton(kSettingsImage);
  switch (conversationType()) {
    case 4:
      navigationItem()->setRightBarButtonItem(nullptr);
      return;
    case 2:
      // A failed request runs the empty error block, so the button shown above stays.
      MessagingKit::sharedKit().getDiscussion(
          targetId(),
          [weak = weakSelf(this)](const MessagingDiscussion& discussion) {
            // The discussion is captured by value because the reference may not outlive the
            // callback, while the block runs later.
            dispatchAsyncMain([weak, discussion] {
              if (auto self = weak.lock()) self->discussionAnswered(discussion);
            });
          },
          [](int) {});
      return;
    default:
      showSettingsButton(conversationType() == 1 ? kPrivateSettingsImage : kSettingsImage);
      return;
  }
}

void ZelChatViewController::discussionAnswered(const MessagingDiscussion& discussion) {
  // An empty member list tells nothing of membership: the first button stays.
  if (discussion.memberIdList.isEmpty()) return;
  // A non-empty list without the current user means no membership, and the button goes away.
  if (discussion.memberIdList.contains(MessagingKit::sharedKit().currentUserId()))
    showSettingsButton(kSettingsImage);
  else
    navigationItem()->setRightBarButtonItem(nullptr);
}

void ZelChatViewController::showSettingsButton(const QString& imageName) {
  auto button = std::make_shared<UIButton>(CGRectMake(0, 0, kSettingsButtonSide, kSettingsButtonSide));
  button->setImage(UIImage::imageNamed(imageName), UIControlState::Normal);
  // The screen's navigation item holds the button and the button holds this block, so a strong
  // capture would keep the screen alive in a cycle.
  button->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto self = weak.lock()) self->settingsAction();
      },
      UIControlEvents::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

void ZelChatViewController::settingsAction() {
  // One pointer serves both screens because the private settings class derives from the discussion
  // one. Types other than 1 and 2 leave it null, and the check before the push then returns.
  std::shared_ptr<ZelDiscussGroupSettingViewController> settings;
  if (conversationType() == 1) {
    settings = std::make_shared<ZelPrivateSettingViewController>();
  } else if (conversationType() == 2) {
    settings = std::make_shared<ZelDiscussGroupSettingViewController>();
    settings->setConversationTitle(userName());
    settings->setSetDiscussTitleCompletion([weak = weakSelf(this)](const QString& name) {
      if (auto self = weak.lock()) self->showTitle(name);
    });
  }
  auto navigation = navigationController();
  if (!settings || !navigation) return;
  settings->setConversationType(conversationType());
  settings->setTargetId(targetId());
  // The type and target set above tell the settings which conversation they act on. A clear
  // reported as false leaves the rows on screen.
  settings->setClearHistoryCompletion([weak = weakSelf(this)](bool cleared) {
    if (!cleared) return;
    dispatchAsyncMain([weak] {
      if (auto self = weak.lock()) self->historyCleared();
    });
  });
  navigation->pushViewController(settings, true);
}

void ZelChatViewController::showTitle(const QString& title) {
  setTitle(title);
  if (titleLabel_) titleLabel_->setText(title);
}

void ZelChatViewController::historyCleared() {
  // This empties only the rows the screen holds. The reload must follow at once, or the list could
  // ask for items the repository no longer has.
  conversationDataRepository().clear();
  conversationMessageCollectionView()->reloadData();
}

// The back button

void ZelChatViewController::notifyUpdateUnreadMessageCount() {
  // The count is read on the calling thread and only the number travels to the main queue. As the
  // block is queued, the back button appears after viewDidLoad has returned.
  const int count = MessagingKit::sharedKit().unreadCount(kBackButtonCountedTypes);
  dispatchAsyncMain([weak = weakSelf(this), count] {
    if (auto self = weak.lock()) self->showBackButton(count);
  });
}

void ZelChatViewController::showBackButton(int unreadCount) {
  // The button is built anew for each count and replaces the previous left item, so no label has
  // to be kept for updates.
  auto button = std::make_shared<UIButton>(kBackButtonFrame);
  auto arrow = std::make_shared<UIImageView>(kBackArrowFrame);
  arrow->setImage(UIImage::imageNamed(QStringLiteral("返回")));
  button->addSubview(arrow);
  auto label = std::make_shared<UILabel>(kBackLabelFrame);
  label->setText(backButtonText(unreadCount));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextColor(Qt::white);
  button->addSubview(label);
  button->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto self = weak.lock()) self->leftBarButtonItemPressed();
      },
      UIControlEvents::TouchUpInside);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

// The kit's hooks

void ZelChatViewController::presentImagePreviewController(const MessagingKitMessageModel& model) {
  auto preview = std::make_shared<MessagingKitImagePreviewController>();
  preview->setMessageModel(model);
  preview->setTitle(kImagePreviewTitle);
  // The navigation controller around the preview supplies the bar that shows its title.
  presentViewController(std::make_shared<UINavigationController>(preview), true);
}

void ZelChatViewController::didLongTouchMessageCell(const MessagingKitMessageModel& model, UIView& view) {
  MessagingKitConversationViewController::didLongTouchMessageCell(model, view);
  NSLog(QStringLiteral("didLongTouchMessageCell:inView:"));
}

void ZelChatViewController::didTapCellPortrait(const QString& userId) {
  // Only one's own portrait in a private chat leads anywhere: to one's own data.
  if (conversationType() != 1) return;
  // The login's id is a number and the kit's is text, so they are compared as text: 42 matches
  // "42" but not "042".
  if (userId != QString::number(VLLoginSingle::newinstance()->userID)) return;
  VLRoutes::push(*this, VLPersonalDataRoute{});
}

std::optional<CGSize> ZelChatViewController::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                    UICollectionViewLayout& layout,
                                                                    const NSIndexPath& indexPath) {
  const auto& models = conversationDataRepository();
  const qint64 item = indexPath.item();
  // The bounds are checked before the conversion to size_t, which would turn -1 into a huge index.
  if (item >= 0 && item < qint64(models.size()) &&
      models[size_t(item)].kind() == MessagingMessageKind::LocationShareStart) {
    // The time row above the bubble comes on top of the message's own height; without it the next row's grey
    // label was drawn under the bubble.
    const bool timed = models[size_t(item)].isDisplayMessageTime;
    // An untimed row is 66 points high; a timed one adds kTimeHeight to that.
    return CGSizeMake(collectionView.bounds().width(),
                      kLocationShareStartHeight + (timed ? MessagingKitMessageLayout::kTimeHeight : 0));
  }
  return MessagingKitConversationViewController::sizeForItemAtIndexPath(collectionView, layout, indexPath);
}

std::shared_ptr<MessagingKitMessageBaseCell> ZelChatViewController::unknownMessageCell(UICollectionView& collectionView,
                                                                                       const NSIndexPath& indexPath) {
  const auto& models = conversationDataRepository();
  // An index outside the repository only skips the log line; the kit still supplies the cell.
  if (indexPath.item() >= 0 && indexPath.item() < qint64(models.size()))
    NSLog(QStringLiteral("message objectName = %1").arg(models[size_t(indexPath.item())].message.objectName));
  return MessagingKitConversationViewController::unknownMessageCell(collectionView, indexPath);
}
