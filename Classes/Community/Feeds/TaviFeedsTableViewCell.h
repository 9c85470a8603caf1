#pragma once
// The row of one post in the community's lists and at the top of the layer's post detail: portrait and name, the
// top and public marks, the text with its runs, the lower box (forwarded or deleted post on a stretchable
// background, the place with the distance in nearby lists, the pictures), the date and the like and comment
// counts. It measures nothing: every position comes from the post's TaviFeedStyle. Every tap goes to the
// delegate, and only when the delegate answers that operation. Lists register it as "FeedsTableViewCell".
//
// Sizes chosen here: marks 59 x 16 under the portrait at x 0; name 20 high, in the detail as high as the portrait
// (TaviFeedStyle::nameLabelHeight); the count row 20 high across the content column at the date's height, its boxes
// 50 wide from the right (comment, then like in the hidden forward box's place, then the collect button, "收藏" or,
// for a post the user collected, "已收藏"); the location row 18 high across the box; the date 20 high. In the
// detail, which hides the count row, the collect button stands alone at the date row's right end (but for a deleted
// post).

#include "TaviClickActionDelegate.h"
#include "TaviFeedStyle.h"
#include "TaviGridView.h"
#include "TaviImageView.h"
#include "TaviMutiStyleTextView.h"

#include "UIKit/NSIndexPath.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

class UITableView;

class TaviFeedsTableViewCell : public UITableViewCell, public TaviClickActionDelegate {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("FeedsTableViewCell");
  static inline const QString kNibName = QStringLiteral("TaviFeedsTableViewCell");
  static constexpr double kDetailNameX = 56;
  static constexpr double kCountRowHeight = 20;
  static constexpr double kCountBoxWidth = 50;
  static constexpr double kLocationRowHeight = 18;
  static constexpr double kDateHeight = 20;
  static constexpr quint64 kGridPad = 6;

  explicit TaviFeedsTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

  // The one call a list makes per row.
  void reloadFeedWithfeedStyle(const std::shared_ptr<TaviFeedStyle>& feedStyle, UITableView* tableView,
                               const NSIndexPath& indexPath);
  // Places every view from the layout (the width is not used).
  void reloadDetaiViewWithFeedStyle(const std::shared_ptr<TaviFeedStyle>& feedStyle, double viewWidth = 0);

  std::weak_ptr<TaviClickActionDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) { delegate_ = std::move(delegate); }
  NSIndexPath indexPath() const { return indexPath_; }
  double cellSubviewCommonWidth() const { return cellSubviewCommonWidth_; }
  CommunityFeedRef feed() const { return feed_; }
  std::shared_ptr<TaviFeedStyle> feedStyle() const { return feedStyle_; }
  double subViewWidth() const { return subViewWidth_; }

  // Outlets.
  std::shared_ptr<UIImageView> topImage() const { return topImage_; }
  std::shared_ptr<UIImageView> publicImage() const { return publicImage_; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<TaviImageView> portrait() const { return portrait_; }
  std::shared_ptr<TaviMutiStyleTextView> feedStyleView() const { return feedStyleView_; }
  std::shared_ptr<UIImageView> originFeedBackgroundView() const { return originFeedBackgroundView_; }
  std::shared_ptr<TaviMutiStyleTextView> originFeedStyleView() const { return originFeedStyleView_; }
  std::shared_ptr<UILabel> locationLabel() const { return locationLabel_; }
  std::shared_ptr<UIView> locationBgView() const { return locationBgView_; }
  std::shared_ptr<UILabel> locationDistance() const { return locationDistance_; }
  std::shared_ptr<TaviGridView> imageGridView() const { return imageGridView_; }
  std::shared_ptr<UIButton> collectionButton() const { return collectionButton_; }
  std::shared_ptr<UIButton> shareButton() const { return shareButton_; }
  std::shared_ptr<UILabel> dateLabel() const { return dateLabel_; }
  std::shared_ptr<UIImageView> likeImageView() const { return likeImageView_; }
  std::shared_ptr<UILabel> likeCountLabel() const { return likeCountLabel_; }
  std::shared_ptr<UILabel> commentCountLabel() const { return commentCountLabel_; }
  std::shared_ptr<UILabel> forwardCountLabel() const { return forwardCountLabel_; }
  std::shared_ptr<UIView> bottomMenuBgView() const { return bottomMenuBgView_; }
  std::shared_ptr<UIView> likeBgView() const { return likeBgView_; }
  std::shared_ptr<UIView> forwardBgView() const { return forwardBgView_; }
  std::shared_ptr<UIView> commentBgView() const { return commentBgView_; }

  // What the row's taps do (the recognisers and controls call these).
  void didTapPortrait();
  void clickInTextView(TaviMutiStyleTextView& textView, const std::shared_ptr<TaviMutiTextRun>& run);
  void goToFeedDetaiView();
  void tapOnImageGridView();
  void onClicLocation();
  void onClickLike();
  void onClickComment();
  void onClickForward();
  void onClickOnAddCollection();
  void onClickOnShareButton();
  void onClickUserProfile();

  // UIView:
  QString className() const override { return QStringLiteral("TaviFeedsTableViewCell"); }

private:
  void awakeFromNib();
  void buildCountRow();
  void addTap(UIView& view, void (TaviFeedsTableViewCell::*handler)());
  void reloadAvatarImageViewWithFeed(const CommunityFeed& feed);
  void placeMarks(const CommunityFeed& feed);
  double reloadFeedTextViewWithFeed(double originHeigt);
  double reloadOriginFeedTextViewWithFeed();
  double reloadLocation(double boxHeight);
  double reloadGridViewWithFeed(double originHeigt, const QList<CommunityImage>& imagesArr, double originX);
  void reloadMenuBgViewWithFeed(const CommunityFeed& feed, double originHeigt);
  void placeCollectionButton(const CommunityFeed& feed, double originHeigt);
  TaviMutiStyleTextView::ClickBlock textTapBlock();
  void goToFeedDetailView();
  void goToForwardDetailView();
  void clickInUrl(const QString& url);
  void clickInUserWithUserNameString(const QString& name);
  void clickInTopicWithTopicNameString(const QString& name);
  void turnToUserCenterWithUser(const CommunityUserRef& user);
  // Sends a report only to a delegate that answers the operation.
  template <class Report>
  void report(TaviClickAction action, Report send) {
    auto target = delegate_.lock();
    if (target && target->answers(action)) send(*target);
  }

  std::shared_ptr<UIImageView> topImage_ = std::make_shared<UIImageView>();
  std::shared_ptr<UIImageView> publicImage_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> nameLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<TaviImageView> portrait_;
  std::shared_ptr<TaviMutiStyleTextView> feedStyleView_ = std::make_shared<TaviMutiStyleTextView>();
  std::shared_ptr<UIImageView> originFeedBackgroundView_ = std::make_shared<UIImageView>();
  std::shared_ptr<TaviMutiStyleTextView> originFeedStyleView_ = std::make_shared<TaviMutiStyleTextView>();
  std::shared_ptr<UILabel> locationLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIView> locationBgView_ = std::make_shared<UIView>();
  std::shared_ptr<UILabel> locationDistance_ = std::make_shared<UILabel>();
  std::shared_ptr<TaviGridView> imageGridView_ = std::make_shared<TaviGridView>();
  std::shared_ptr<UIButton> collectionButton_ = std::make_shared<UIButton>();
  std::shared_ptr<UIButton> shareButton_ = std::make_shared<UIButton>();
  std::shared_ptr<UILabel> dateLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIImageView> likeImageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> likeCountLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> commentCountLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> forwardCountLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIView> bottomMenuBgView_ = std::make_shared<UIView>();
  std::shared_ptr<UIView> likeBgView_ = std::make_shared<UIView>();
  std::shared_ptr<UIView> forwardBgView_ = std::make_shared<UIView>();
  std::shared_ptr<UIView> commentBgView_ = std::make_shared<UIView>();

  std::weak_ptr<TaviClickActionDelegate> delegate_;
  NSIndexPath indexPath_;
  double cellSubviewCommonWidth_ = 0;
  CommunityFeedRef feed_;
  std::shared_ptr<TaviFeedStyle> feedStyle_;
  double subViewWidth_ = 0;
};
