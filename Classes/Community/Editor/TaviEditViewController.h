#pragma once
// The community screen for writing a new post or forwarding a post, shown modally inside a
// TaviNavigationController. Everything composed lives in its TaviEditViewModel, which the inline topic list, the
// friend picker and the location picker change directly; the editor observes the model's text and place.
//
// The text is edited in one text view over a text storage that the editor recolours as a whole after every
// change: a word is blue when it matches the mention or topic pattern and is a check word (the words of the post's
// topics and mentioned users, and in a forward every word of the forward chain). A topic or mention whose word no
// longer stands whole in the text leaves the post. Highlighted words cost nothing toward the length limit.
//
// A new post takes up to nine pictures (album or camera) into the picked-image strip and a place; a forward shows
// the chain's original in a preview and offers only mentions. Posting closes the editor at once; the answer is
// handled by the editor (and its model), which live until it has run. A new-post editor offers the session's draft
// at load; a forward neither reads nor writes it.

#include "Community/Feeds/TaviViewController.h"

#include "Foundation/NSError.h"
#include "Foundation/Subscription.h"
#include "Foundation/TextMatching.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityFeedEntity.h"
#include "UIKit/ALAsset.h"
#include "UIKit/NSRange.h"
#include "UIKit/UIImagePickerControllerDelegate.h"
#include "UIKit/UITextViewDelegate.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

class NSTextStorage;
class TaviAddedImageView;
class TaviEditTopicsViewController;
class TaviEditViewModel;
class TaviImageView;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UITextView;

class TaviEditViewController : public TaviViewController,
                               public UITextViewDelegate,
                               public UIImagePickerControllerDelegate {
public:
  static inline const QString kNotificationPostFeedResultNotification =
      QStringLiteral("kNotificationPostFeedResultNotification");
  static inline const QString kSelectedRangeDefaultsKey = QStringLiteral("seletedRange");
  static constexpr int kMaxImages = 9;
  static constexpr double kToolBarHeight = 44;
  static constexpr double kToolButtonSlot = 48;
  static constexpr double kLocationBarHeight = 30;
  static constexpr double kStripHeight = 70;
  static constexpr double kTextViewHeight = 120;
  static constexpr double kNoticeSeconds = 0.8;
  static constexpr int kTooLittleLength = 4;
  static constexpr int kJpegQuality = 90;

  TaviEditViewController();
  static std::shared_ptr<TaviEditViewController> init();
  static std::shared_ptr<TaviEditViewController> initWithForwardFeed(const CommunityFeedRef& feed);
  static std::shared_ptr<TaviEditViewController> initWithTopic(const CommunityTopicRef& topic);

  std::shared_ptr<TaviEditViewModel> editViewModel() const { return editViewModel_; }
  CommunityFeedRef forwardFeed() const { return forwardFeed_; }
  CommunityFeedRef originFeed() const { return originFeed_; }
  const QString& feedCreatedUsers() const { return feedCreatedUsers_; }
  const QStringList& checkWords() const { return checkWords_; }
  const QList<std::shared_ptr<UIImage>>& originImages() const { return originImages_; }
  NSRange seletedRange() const { return seletedRange_; }
  bool isShowTopicNoticeBgView() const { return isShowTopicNoticeBgView_; }

  // Check words of one post: its creator's mention, its mentioned users', then its topics' words.
  static QStringList getFeedCheckWordsFromFeed(const CommunityFeedRef& feed);
  QStringList getCheckWords() const;
  qint32 maxTextLength() const;
  qint64 getRealTextLength() const;
  // Both patterns' matches in `text`, left to right within each pattern.
  const QList<TextRange>& highlightMatches(const QString& text) const;
  // Colours the whole text; returns the check words that matched, each once.
  QStringList updateiOS7AndLaterRealTextView();
  static std::shared_ptr<UIImage> compressImage(const std::shared_ptr<UIImage>& image);

  // Buttons.
  void onClickClose();
  void postContent();
  void showTopicPicker();
  void showAtFriend(bool fromButton);
  void showLocationPicker();
  void showImagePicker();
  void takePhoto();
  void setUpPicker();
  void dealWithAssets(const QList<ALAssetRef>& assets);
  void setUpAddedImageView(const QList<std::shared_ptr<UIImage>>& thumbnails);
  void dealWithOriginImages(const QList<std::shared_ptr<UIImage>>& images);
  void dealWhenPostFeedFinish(const QList<CommunityFeedRef>& result, const NSError& error);
  void viewsFrameChange();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviEditViewController"); }

  // UITextViewDelegate:
  bool shouldChangeTextInRange(UITextView& textView, const NSRange& range, const QString& text) override;
  void textViewDidChange(UITextView& textView) override;
  void textViewDidChangeSelection(UITextView& textView) override;
  void textViewDidEndEditing(UITextView& textView) override;

  // UIImagePickerControllerDelegate:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

private:
  friend class TaviEditViewControllerTestAPI;

  bool isForward() const { return bool(forwardFeed_); }
  void setUpForward(const CommunityFeedRef& feed);
  void addFollowerOnce(const CommunityUserRef& user);
  void buildTextSystem();
  void buildToolBar();
  void buildAttachmentArea();
  void buildNoticeLabel();
  void setUpBarButtons();
  void newPostSetUp();
  void forwardSetUp();
  void loadDraft();
  void observeModel();
  void observeKeyboard();
  void keyboardShows(const QVariantMap& userInfo, bool didShow);
  void insertTypedHash();
  void showTooLongNotice();
  void hiddenTextView();
  void checkPlaceholder();
  void takeKeyboard();
  void layoutToolButtons();
  void placeTopicHint();
  double layoutAttachment();
  bool hasLocationText() const;
  void alert(const QString& title, const QString& message, const QString& button);
  bool passesPostChecks(const QString& text);
  QList<std::shared_ptr<UIImage>> compressedImages() const;

  std::shared_ptr<TaviEditViewModel> editViewModel_;
  CommunityFeedRef forwardFeed_;
  CommunityFeedRef originFeed_;
  QString feedCreatedUsers_;
  QStringList forwardCheckWords_;
  QStringList checkWords_;
  CommunityTopicRef topic_;
  double visibleViewHeight_ = 0;
  NSRange seletedRange_;
  QList<std::shared_ptr<UIImage>> originImages_;
  CommunityFeedEntityRef draftFeed_;
  bool draftImagesAdded_ = false;
  QList<QRegularExpression> regularExpressionArray_;
  // The patterns' matches in the text last read: a keystroke's length check reads the text that the change
  // handling of the one before has just matched.
  struct HighlightMatches {
    QString text;
    QList<TextRange> ranges;
  };
  mutable std::optional<HighlightMatches> lastMatches_;
  bool isShowTopicNoticeBgView_ = true;
  // Set when the text must be recoloured (and so laid out) even where its colours already stand.
  bool recolourPending_ = true;

  std::shared_ptr<NSTextStorage> textStorage_;
  std::shared_ptr<UITextView> realTextView_;
  std::shared_ptr<UILabel> placeholderLabel_;
  std::shared_ptr<UILabel> noticeLabel_;
  std::shared_ptr<UIView> editToolView_;
  std::shared_ptr<UIButton> topicButton_;
  std::shared_ptr<UIButton> takePhotoButton_;
  std::shared_ptr<UIButton> imagesButton_;
  std::shared_ptr<UIButton> locationButton_;
  std::shared_ptr<UIButton> atFriendButton_;
  std::shared_ptr<UIImageView> forwardFeedBackground_;
  std::shared_ptr<UIView> locationBackgroundView_;
  std::shared_ptr<UILabel> locationLabel_;
  std::shared_ptr<UITextView> fakeForwardTextView_;
  std::shared_ptr<TaviImageView> forwardImage_;
  std::shared_ptr<UIImageView> topicNoticeBgView_;
  std::shared_ptr<TaviAddedImageView> addedImageView_;
  std::shared_ptr<TaviEditTopicsViewController> topicsViewController_;

  Subscription editContentObservation_;
  Subscription locationObservation_;
  Subscription keyboardWillShow_;
  Subscription keyboardDidShow_;
  Subscription hideNotice_;
};
