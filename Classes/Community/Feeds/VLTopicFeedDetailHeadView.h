#pragma once
// The post on top of the post detail screen: the author's portrait and name (or "匿名用户"), the text with
// 5-point line spacing, the pictures three to a row, the relative time, the comment and like counts with their
// buttons, and a divider with the "评论" icon above the comments. setViewData fills it once and returns its
// content height (the divider's bottom: the time's top + 41); the screen sets the header's height to that + 20.
// A picture tap opens the photo browser over the header's pictures, which saves the shown picture.

#include "TaviImageView.h"
#include "VLTopicFeedDetailHeadViewDelegate.h"

#include "Kits/CommunityFeed.h"
#include "Other/GalPhotoBroswer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIView.h"

#include <QList>

class VLTopicFeedDetailHeadView : public UIView, public GalPhotoBroswerDelegate {
public:
  explicit VLTopicFeedDetailHeadView(const CGRect& frame = {});
  VLTopicFeedDetailHeadView(const VLTopicFeedDetailHeadView&) = delete;
  VLTopicFeedDetailHeadView& operator=(const VLTopicFeedDetailHeadView&) = delete;

  double setViewData(const CommunityFeedRef& feed);
  void showZoomImage(const UIView& picture);

  std::shared_ptr<TaviImageView> imageView() const { return imageView_; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<UILabel> feedText() const { return feedText_; }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }
  std::shared_ptr<UIImageView> commentImageView() const { return commentImageView_; }
  std::shared_ptr<UILabel> commentLabel() const { return commentLabel_; }
  std::shared_ptr<UIButton> commentButton() const { return commentButton_; }
  std::shared_ptr<UIButton> likeButton() const { return likeButton_; }
  std::shared_ptr<UILabel> likeLabel() const { return likeLabel_; }
  std::shared_ptr<UIView> lineFrontView() const { return lineFrontView_; }
  std::shared_ptr<UIImageView> image() const { return image_; }
  std::shared_ptr<UIView> lineBehindView() const { return lineBehindView_; }
  const QList<std::shared_ptr<TaviImageView>>& imageViewArray() const { return imageViewArray_; }
  std::shared_ptr<UIImageView> likeImageView() const { return likeImageView_; }
  std::weak_ptr<VLTopicFeedDetailHeadViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLTopicFeedDetailHeadViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<GalPhotoBroswer> broser() const { return broser_; }

  // GalPhotoBroswerDelegate:
  void saveImage() override;

  // UIView:
  QString className() const override { return QStringLiteral("VLTopicFeedDetailHeadView"); }

private:
  void initViews();
  void styleCounts();
  double fillText(const QString& text);
  double addPictures(const QJsonArray& pictures, double top);
  void placeCounts(const CommunityFeed& feed);
  void placeDivider();

  std::shared_ptr<TaviImageView> imageView_;
  std::shared_ptr<UILabel> nameLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> feedText_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> timeLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIImageView> commentImageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> commentLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> commentButton_ = std::make_shared<UIButton>();
  std::shared_ptr<UIButton> likeButton_ = std::make_shared<UIButton>();
  std::shared_ptr<UILabel> likeLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIView> lineFrontView_ = std::make_shared<UIView>();
  std::shared_ptr<UIImageView> image_ = std::make_shared<UIImageView>();
  std::shared_ptr<UIView> lineBehindView_ = std::make_shared<UIView>();
  QList<std::shared_ptr<TaviImageView>> imageViewArray_;
  std::shared_ptr<UIImageView> likeImageView_ = std::make_shared<UIImageView>();
  std::weak_ptr<VLTopicFeedDetailHeadViewDelegate> delegate_;
  std::shared_ptr<GalPhotoBroswer> broser_;
};
