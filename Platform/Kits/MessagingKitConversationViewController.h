#pragma once
// The kit's conversation screen, usable as it is and the base of the application's chat screen. The opener sets
// the conversation type, target id, user name and title, then pushes it. It lists the newest messages of the
// kit's store (older ones on a pull past the top), sends text and pictures (sending, sent, failed; a failed one
// stays in the store with its mark, and a tap on the mark sends the same message again; what the kit is still
// sending, from this screen or one of before, shows as sending and takes no tap), appends arriving messages of its
// conversation and marks them read,
// keeps the typed text as the conversation's draft (saved on leaving, restored on appearing), and shows time
// separators, portraits (round with message avatar style 1) and, in discussions and groups, sender names.
// Messages arriving together (a burst, a flood) are added at the next frame as one update, each row laid out once
// and its layout kept. A tap on the list or a drag of it ends editing: the keyboard or panel goes away.
// With the new-message icon on, a message arriving while the list is scrolled up shows it; with the unread icon
// on and `unReadMessage` set, "%d条新消息" shows and a tap scrolls to the first of them.
//
// Hooks, each virtual with the kit's behaviour as its default: viewDidLoad and viewWillAppear; a picture tapped
// (the preview); a long press on a cell (text: "复制"); the unread count of other conversations changed
// (nothing); a picture sent while saving is on (into the album); a portrait tapped (nothing); the size of a cell
// (the flow layout's sizeForItemAtIndexPath); the cell of an unknown message; back (pops); the other user of a
// private chat renamed while it shows their name, or the discussion renamed (takes the new name as the user name
// and title).
// A user whose name or portrait changes (MessagingKit's user-changed notification) is drawn anew in the cells.
// The extension panel holds "照片", "拍摄", "位置共享" and, at index 3, "语音通话"; there is no service for
// location shares and calls, so those say so.

#include "Foundation/Subscription.h"
#include "Kits/MessagingKitInputBar.h"
#include "Kits/MessagingKitMessageBaseCell.h"
#include "Kits/MessagingKitMessageCellDelegate.h"
#include "Kits/MessagingKitMessageLayout.h"
#include "Kits/MessagingKitMessageModel.h"
#include "Kits/MessagingKitPicture.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"
#include "UIKit/UIImagePickerControllerDelegate.h"
#include "UIKit/UIViewController.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <vector>

struct Notification;

class MessagingKitConversationViewController : public UIViewController,
                                               public UICollectionViewDataSource,
                                               public UICollectionViewDelegateFlowLayout,
                                               public MessagingKitMessageCellDelegate,
                                               public UIImagePickerControllerDelegate {
public:
  static constexpr int kPageSize = 20;
  // The most messages loaded at once for an unread icon.
  static constexpr int kMaximumUnreadLoad = 500;
  // The most messages the list holds: following the newest, older rows leave its top (a pull brings them back);
  // scrolled up, newer messages wait in the store behind the new-message icon once it holds this many.
  static constexpr int kMaximumShownMessages = 1000;
  // Arriving messages are added to the list together, at most once in this many seconds (a frame).
  static constexpr double kArrivalInterval = 1.0 / 60;
  // A time separator shows above a message sent this long after the last one that showed one.
  static constexpr qint64 kSeparatorGapMs = 3 * 60 * 1000;
  // Extension panel tags.
  static constexpr int kPluginPhoto = 1001;
  static constexpr int kPluginCamera = 1002;
  static constexpr int kPluginLocationShare = 1003;
  static constexpr int kPluginVoiceCall = 1004;

  MessagingKitConversationViewController();
  ~MessagingKitConversationViewController() override;

  // What the opener sets.
  int conversationType() const { return conversationType_; }
  void setConversationType(int type) { conversationType_ = type; }
  QString targetId() const { return targetId_; }
  void setTargetId(const QString& targetId) { targetId_ = targetId; }
  QString userName() const { return userName_; }
  void setUserName(const QString& name) { userName_ = name; }

  // The open conversation's message models, oldest first; a subclass may change them and reload the list.
  std::vector<MessagingKitMessageModel>& conversationDataRepository() { return models_; }
  std::shared_ptr<UICollectionView> conversationMessageCollectionView() const { return collection_; }
  std::shared_ptr<MessagingKitInputBar> chatSessionInputBarControl() const { return inputBar_; }
  std::shared_ptr<MessagingKitExtensionPanel> pluginBoardView() const;
  std::shared_ptr<MessagingKitEmojiPanel> emojiBoardView() const;

  // The four switches and the unread count the unread icon shows.
  bool displayUserNameInCell() const { return displayUserNameInCell_; }
  void setDisplayUserNameInCell(bool shows) { displayUserNameInCell_ = shows; }
  bool enableSaveNewPhotoToLocalSystem() const { return savesSentPhotos_; }
  void setEnableSaveNewPhotoToLocalSystem(bool saves) { savesSentPhotos_ = saves; }
  bool enableNewComingMessageIcon() const { return newMessageIconEnabled_; }
  void setEnableNewComingMessageIcon(bool enabled) { newMessageIconEnabled_ = enabled; }
  bool enableUnreadMessageIcon() const { return unreadIconEnabled_; }
  void setEnableUnreadMessageIcon(bool enabled) { unreadIconEnabled_ = enabled; }
  int unReadMessage() const { return unreadCount_; }
  void setUnReadMessage(int count) { unreadCount_ = count; }

  std::shared_ptr<UIButton> newMessageIcon() const { return newMessageIcon_; }
  std::shared_ptr<UIButton> unreadMessageIcon() const { return unreadIcon_; }

  // Operations.
  void sendTextMessage(const QString& text);
  // A picked picture: refused with a message when it is no picture or too large (see MessagingKitPicture).
  void sendPickedPicture(const QString& path, const std::shared_ptr<UIImage>& picture);
  void resendMessage(const MessagingKitMessageModel& model);
  void pluginBoardViewDidSelect(int tag);
  // Loads a page of older messages above the shown ones; false when there are none.
  bool loadOlderMessages();
  void scrollToBottomAnimated(bool animated);
  void scrollToFirstUnreadMessage();
  // The list is scrolled up from its end by more than a screenful's tail.
  bool isScrolledUp() const;

  // Hooks.
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  virtual void presentImagePreviewController(const MessagingKitMessageModel& model);
  virtual void didLongTouchMessageCell(const MessagingKitMessageModel& model, UIView& view);
  virtual void notifyUpdateUnreadMessageCount() {}
  virtual void saveNewPhotoToLocalSystemAfterSendingSuccess(const std::shared_ptr<UIImage>& image);
  virtual void didTapCellPortrait(const QString& userId) {}
  virtual void showName(const QString& name);
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                               const NSIndexPath& indexPath) override;
  virtual std::shared_ptr<MessagingKitMessageBaseCell> unknownMessageCell(UICollectionView& collectionView,
                                                                          const NSIndexPath& indexPath);
  virtual void leftBarButtonItemPressed();

  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  // UIScrollViewDelegate (through the collection view's delegate):
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
  // MessagingKitMessageCellDelegate:
  void didTapMessageCellPortrait(const QString& userId) override { didTapCellPortrait(userId); }
  void didTapMessageCellContent(const MessagingKitMessageModel& model) override;
  void didLongPressMessageCellContent(const MessagingKitMessageModel& model, UIView& view) override {
    didLongTouchMessageCell(model, view);
  }
  void didTapFailedMark(const MessagingKitMessageModel& model) override { resendMessage(model); }
  // UIImagePickerControllerDelegate:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

  QString className() const override { return QStringLiteral("MessagingKitConversationViewController"); }

protected:
  // The kind a model is drawn as: unknown for a kind the kit does not know or content it cannot read.
  MessagingMessageKind displayKind(const MessagingKitMessageModel& model);
  MessagingKitMessageLayout layoutFor(const MessagingKitMessageModel& model);

private:
  void buildViews();
  void fillExtensionPanel();
  void loadLatestMessages();
  void receive(const Notification& notification);
  // Adds the messages that arrived since the last frame, as one update of the list.
  void showArrivedMessages();
  // Leaves the rows past kMaximumShownMessages out of the top of the list.
  void trimOldestRows();
  // Shows the newest messages again after newer ones waited in the store, keeping own messages not yet sent.
  void catchUp();
  void appendModel(MessagingKitMessageModel model);
  void markSeparators();
  void reloadList();
  void thumbnailArrived();
  void requestMissingUsers();
  void userChanged(const Notification& notification);
  void discussionChanged(const Notification& notification);
  void layoutForKeyboard(const Notification& notification);
  void showUnreadIcon();
  void hideUnreadIconOnceItsMessageIsInView();
  void send(quint64 localKey);
  // Rows shown as sending whose send this screen did not make (a screen of before did): they wait for its answer.
  void awaitKitSends();
  void sent(quint64 localKey, qint64 messageId);
  void failed(quint64 localKey);
  MessagingKitMessageModel* modelWithLocalKey(quint64 localKey);
  MessagingKitMessageModel newOwnModel(const QString& objectName, const QJsonObject& content);
  // A stored message as the list shows it: a failed send with its mark and a key to send it again by.
  MessagingKitMessageModel storedModel(MessagingMessage message);
  void showTip(const QString& message);
  bool showsNames() const;

  int conversationType_ = 1;
  QString targetId_;
  QString userName_;
  std::vector<MessagingKitMessageModel> models_;
  std::shared_ptr<UICollectionView> collection_;
  std::shared_ptr<MessagingKitInputBar> inputBar_;
  std::shared_ptr<UIButton> newMessageIcon_ = std::make_shared<UIButton>();
  std::shared_ptr<UIButton> unreadIcon_ = std::make_shared<UIButton>();
  bool displayUserNameInCell_ = true;
  bool savesSentPhotos_ = false;
  bool newMessageIconEnabled_ = false;
  bool unreadIconEnabled_ = false;
  int unreadCount_ = 0;
  int loadedCount_ = 0;
  CGFloat keyboardHeight_ = 0;
  quint64 nextLocalKey_ = 1;
  QHash<quint64, QImage> pendingPictures_;
  QSet<quint64> awaited_;  // local keys of the rows whose send answers here
  QSet<QString> requestedUsers_;  // asked of the provider, or known from the cache
  std::vector<MessagingMessage> arrived_;  // received, not yet in the list
  Subscription arrivalFrame_;
  Subscription catchUpTask_;
  bool otherArrived_ = false;  // a message of another conversation arrived since the last frame
  bool behind_ = false;  // newer messages wait in the store: the list stopped at its bound while scrolled up
  struct KeptLayout {
    MessagingMessageKind kind;
    bool time;
    bool names;
    CGFloat width;
    CGFloat portrait;
    MessagingKitMessageLayout layout;
  };
  // By hub id, or by local key for a message not yet sent (the top bit set).
  QHash<quint64, KeptLayout> layouts_;
  MessagingKitPicture pictures_;
  Subscription messageSubscription_;
  Subscription userSubscription_;
  Subscription discussionSubscription_;
  Subscription keyboardShowSubscription_;
  Subscription keyboardHideSubscription_;
};
