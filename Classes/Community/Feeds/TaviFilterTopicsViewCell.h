#pragma once
// The row of one community topic: its picture across the full width in 16:9,
// its name centred below on one line and up to three lines of its description
// ("该话题没有描述" without one). The row is exactly as tall as its content and
// sets that height itself when it is filled, so a table reads the filled row's
// frame height. The tap block and the delegate are for the lists that use the
// row; the row itself never calls them. The post and like counts are prepared
// but stay out of the row.

#include "TaviFilterTopicsViewCellDelegate.h"
#include "TaviImageView.h"

#include "Kits/CommunityTopic.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

#include <functional>

class TaviFilterTopicsViewCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("TaviFilterTopicsViewCell");

  using ClickOnTopic = std::function<void(const CommunityTopicRef& topic)>;

  explicit TaviFilterTopicsViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                    const QString& reuseIdentifier = kReuseIdentifier);

  // A null topic leaves the row as it was.
  void setWithTopic(const CommunityTopicRef& topic);
  // The height of the row setWithTopic fills with the topic, without making a cell or asking for its picture.
  static double rowHeight(const CommunityTopic& topic);
  // The image with a small white triangle standing on the middle of its bottom
  // edge.
  static std::shared_ptr<UIImage> setTraingleOnImage(const std::shared_ptr<UIImage>& image);

  std::shared_ptr<TaviImageView> backgroundImageView() const { return backgroundImageView_; }
  std::shared_ptr<UILabel> labelName() const { return labelName_; }
  std::shared_ptr<UILabel> labelDesc() const { return labelDesc_; }
  CommunityTopicRef topic() const { return topic_; }
  ClickOnTopic clickOnTopic() const { return clickOnTopic_; }
  void setClickOnTopic(ClickOnTopic block) { clickOnTopic_ = std::move(block); }
  std::weak_ptr<TaviFilterTopicsViewCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TaviFilterTopicsViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<UIImageView> feedCountImageView() const { return feedCountImageView_; }
  std::shared_ptr<UILabel> feedCountLabel() const { return feedCountLabel_; }
  std::shared_ptr<UIImageView> thumbUpImageView() const { return thumbUpImageView_; }
  std::shared_ptr<UILabel> thumbUpCountLabel() const { return thumbUpCountLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviFilterTopicsViewCell"); }

private:
  void buildCountViews();
  void placeCountViews(double top);
  void setRowHeight(double height);
  double pictureWidth() const { return backgroundImageView_->frame().width(); }

  std::shared_ptr<TaviImageView> backgroundImageView_;
  std::shared_ptr<UILabel> labelName_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> labelDesc_ = std::make_shared<UILabel>();
  CommunityTopicRef topic_;
  ClickOnTopic clickOnTopic_;
  std::weak_ptr<TaviFilterTopicsViewCellDelegate> delegate_;
  std::shared_ptr<UIImageView> feedCountImageView_;
  std::shared_ptr<UILabel> feedCountLabel_;
  std::shared_ptr<UIImageView> thumbUpImageView_;
  std::shared_ptr<UILabel> thumbUpCountLabel_;
};
