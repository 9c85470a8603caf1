#pragma once
// One post of a topic as a white rounded card on a light grey row: the author's round portrait, name (or
// "匿名用户"), the text with 5-point line spacing, its pictures three to a row, the relative time and the comment
// and like counts. The row sets its own height while it is filled (text + 105 without pictures, text + 115 +
// rows x 0.3 x (W - 105) with them), so a list fills a row to measure it. The comment and like buttons go to the
// delegate with the row's index path; the row changes nothing itself. A picture tap opens the photo browser over
// the row's pictures, which keeps its pages when the row is filled again and saves the shown picture.

#include "TaviImageView.h"
#include "VLTopicFeedTableViewCellDelegate.h"

#include "Kits/CommunityFeed.h"
#include "Other/GalPhotoBroswer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

#include <QList>

class VLTopicFeedTableViewCell : public UITableViewCell, public GalPhotoBroswerDelegate {
public:
  static constexpr double kLineSpacing = 5;

  explicit VLTopicFeedTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                    const QString& reuseIdentifier = {});
  VLTopicFeedTableViewCell(const VLTopicFeedTableViewCell&) = delete;
  VLTopicFeedTableViewCell& operator=(const VLTopicFeedTableViewCell&) = delete;

  void setCellWith(const CommunityFeedRef& feed, const NSIndexPath& cellIndexPath);

  // The buttons' and pictures' actions.
  void pushIntoFeedText();
  void tapOnLike();
  void showZoomImage(const UIView& picture);

  std::weak_ptr<VLTopicFeedTableViewCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLTopicFeedTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<UIView> backView() const { return backView_; }
  std::shared_ptr<TaviImageView> portrait() const { return portrait_; }
  std::shared_ptr<UILabel> name() const { return name_; }
  std::shared_ptr<UILabel> feedText() const { return feedText_; }
  std::shared_ptr<UILabel> time() const { return time_; }
  std::shared_ptr<UIButton> comment() const { return comment_; }
  std::shared_ptr<UIImageView> commentImageView() const { return commentImageView_; }
  std::shared_ptr<UILabel> commentLabel() const { return commentLabel_; }
  std::shared_ptr<UIButton> likeButton() const { return likeButton_; }
  std::shared_ptr<UIImageView> likeImageView() const { return likeImageView_; }
  std::shared_ptr<UILabel> likeLabel() const { return likeLabel_; }
  std::shared_ptr<UIView> imageGirdView() const { return imageGirdView_; }
  CommunityFeedRef feed() const { return feed_; }
  const QList<std::shared_ptr<TaviImageView>>& imageViewArray() const { return imageViewArray_; }
  std::shared_ptr<GalPhotoBroswer> broser() const { return broser_; }

  // GalPhotoBroswerDelegate:
  void saveImage() override;

  // UIView:
  QString className() const override { return QStringLiteral("VLTopicFeedTableViewCell"); }

private:
  void initView();
  void buildCounts();
  void fillText(const QString& text);
  void fillGrid(const QJsonArray& pictures);
  void placeCounts(double timeTop);

  std::weak_ptr<VLTopicFeedTableViewCellDelegate> delegate_;
  std::shared_ptr<UIView> backView_ = std::make_shared<UIView>();
  std::shared_ptr<TaviImageView> portrait_;
  std::shared_ptr<UILabel> name_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> feedText_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> time_ = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> comment_ = std::make_shared<UIButton>();
  std::shared_ptr<UIImageView> commentImageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> commentLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> likeButton_ = std::make_shared<UIButton>();
  std::shared_ptr<UIImageView> likeImageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> likeLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIView> imageGirdView_;
  CommunityFeedRef feed_;
  QList<std::shared_ptr<TaviImageView>> imageViewArray_;
  NSIndexPath cellIndexPath_;
  bool isFeedLike_ = false;
  std::shared_ptr<GalPhotoBroswer> broser_;
};
