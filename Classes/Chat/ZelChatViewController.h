#pragma once
// The chat screen of one conversation, on the messaging kit's conversation screen. The opener sets the
// conversation type, target id, user name and title, then pushes it (the chat route does it all). Over the kit it
// adds: a title label showing the user name; a back button " 会话(n)" carrying the unread count of the private,
// discussion, public-service and group conversations, rebuilt at load and whenever a message of another
// conversation arrives; a settings button by conversation type and, in a discussion, by membership (none in a chat
// room), which opens the private or the discussion settings; sent photos saved to the album; one's own portrait in
// a private chat opening the personal data screen; the picture preview "图片预览"; a location-share start 66
// points high; the unknown-message cell; an optional background picture filling the screen behind the messages
// (ZelChatBackgroundPicture), which the one the user picked in the settings (kept per messaging user and
// conversation) replaces at load and on every appearance.
//
// Threads: the kit's callbacks may come on another thread; views change only on the main queue, and blocks hold
// the screen weakly.

#include "ZelChatBackgroundPicture.h"

#include "Kits/MessagingDiscussion.h"
#include "Kits/MessagingKitConversationModel.h"
#include "Kits/MessagingKitConversationViewController.h"

#include <QList>
#include <QString>
#include <memory>

class UIButton;
class UIImage;
class UILabel;

class ZelChatViewController : public MessagingKitConversationViewController {
public:
  // The conversation types whose unread messages the back button counts.
  static inline const QList<int> kBackButtonCountedTypes{1, 2, 7, 8, 3};
  static constexpr CGFloat kLocationShareStartHeight = 66;
  static inline const QString kPrivateSettingsImage = QStringLiteral("发现");
  static inline const QString kSettingsImage = QStringLiteral("删除小灰");
  static inline const QString kImagePreviewTitle = QStringLiteral("图片预览");
  // The extension panel's item this screen leaves out.
  static constexpr qint64 kRemovedPluginIndex = 3;

  ZelChatViewController() = default;

  // " 会话(n)" for 1 to 999, " 会话(...)" from 1000, " 会话" otherwise.
  static QString backButtonText(int unreadCount);

  std::shared_ptr<UIImage> backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::shared_ptr<UIImage> image) { backgroundImage_ = std::move(image); }
  // The view showing the background picture behind the messages; none before a picture shows.
  std::shared_ptr<UIImageView> backgroundView() const { return background_.view(); }
  const MessagingKitConversationModel& conversation() const { return conversation_; }
  void setConversation(const MessagingKitConversationModel& conversation) { conversation_ = conversation; }

  // A name that arrived after the push, or the other user's new one: the user name, the title and the title label
  // follow it.
  void showName(const QString& name) override;
  // The settings button's action: the settings of a private chat or a discussion; nothing for other types.
  void settingsAction();

  // MessagingKitConversationViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  void presentImagePreviewController(const MessagingKitMessageModel& model) override;
  void didLongTouchMessageCell(const MessagingKitMessageModel& model, UIView& view) override;
  void notifyUpdateUnreadMessageCount() override;
  void didTapCellPortrait(const QString& userId) override;
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                               const NSIndexPath& indexPath) override;
  std::shared_ptr<MessagingKitMessageBaseCell> unknownMessageCell(UICollectionView& collectionView,
                                                                  const NSIndexPath& indexPath) override;
  QString className() const override { return QStringLiteral("ZelChatViewController"); }

private:
  friend class ZelChatViewControllerTestAPI;

  void applyBackgroundImage();
  void installSettingsButton();
  // A 25 x 25 button with the picture, sending the settings action; it becomes the right item.
  void showSettingsButton(const QString& imageName);
  void discussionAnswered(const MessagingDiscussion& discussion);
  void showBackButton(int unreadCount);
  // A renamed discussion: the title and the title label.
  void showTitle(const QString& title);
  void historyCleared();
  void installTitleLabel();

  std::shared_ptr<UIImage> backgroundImage_;
  ZelChatBackgroundPicture background_;
  MessagingKitConversationModel conversation_;
  std::shared_ptr<UILabel> titleLabel_;
};
