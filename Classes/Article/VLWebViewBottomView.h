#pragma once
// The block under an article: the "好文"/"水文" vote row, the "分享到" row (WeChat moments, Sina Weibo, Qzone and
// the feedback button), the feedback form and, over it, the category-and-related block. The article page attaches
// the actions and lays the block out from its other-info reply; built with a zero frame.

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;
class VLWebViewFeedBackView;
class VLWebViewReferenceView;

class VLWebViewBottomView : public UIView {
public:
  explicit VLWebViewBottomView(const CGRect& frame = {});

  // The share buttons' side for a screen width.
  static CGFloat shareButtonSide(CGFloat screenWidth) { return (screenWidth - 130) / 4; }

  std::shared_ptr<UIImageView> thumUpImageView() const { return thumUpImageView_; }
  std::shared_ptr<UIButton> thumUpBtn() const { return thumUpBtn_; }
  std::shared_ptr<UIImageView> footDownImageView() const { return footDownImageView_; }
  std::shared_ptr<UIButton> footDownBtn() const { return footDownBtn_; }
  std::shared_ptr<UILabel> shareLabel() const { return shareLabel_; }
  std::shared_ptr<UIButton> sinaShareBtn() const { return sinaShareBtn_; }
  std::shared_ptr<UIButton> qZoneShareBtn() const { return qZoneShareBtn_; }
  std::shared_ptr<UIButton> wxShareBtn() const { return wxShareBtn_; }
  std::shared_ptr<UIButton> feedBackBtn() const { return feedBackBtn_; }
  std::shared_ptr<UIImageView> feedBackImageView() const { return feedBackImageView_; }
  std::shared_ptr<VLWebViewReferenceView> referenceView() const { return referenceView_; }
  std::shared_ptr<VLWebViewFeedBackView> feedBackView() const { return feedBackView_; }

  // The chosen vote's icon: 1 "好文", 0 "水文"; other choices change nothing.
  void showVote(qint32 choice);
  void showCommentCount(qint64 count);
  void clearFeedBack();
  CGFloat feedBackTop() const;
  // The category card's subscribe button and the container of the related rows.
  std::shared_ptr<UIButton> subscriptionButton() const;
  std::shared_ptr<UIView> relatedList() const;

  QString className() const override { return QStringLiteral("VLWebViewBottomView"); }

private:
  std::shared_ptr<UIButton> voteButton(const QString& title, const CGRect& frame, std::shared_ptr<UIImageView>& icon,
                                       const QString& image);
  std::shared_ptr<UIButton> shareButton(const CGRect& frame, std::shared_ptr<UIImageView>& icon, const QString& image);

  std::shared_ptr<UIImageView> thumUpImageView_;
  std::shared_ptr<UIButton> thumUpBtn_;
  std::shared_ptr<UIImageView> footDownImageView_;
  std::shared_ptr<UIButton> footDownBtn_;
  std::shared_ptr<UILabel> shareLabel_;
  std::shared_ptr<UIButton> sinaShareBtn_;
  std::shared_ptr<UIImageView> sinaShareImageView_;
  std::shared_ptr<UIButton> qZoneShareBtn_;
  std::shared_ptr<UIImageView> qZoneShareImageView_;
  std::shared_ptr<UIButton> wxShareBtn_;
  std::shared_ptr<UIImageView> wxShareImageView_;
  std::shared_ptr<UIButton> feedBackBtn_;
  std::shared_ptr<UIImageView> feedBackImageView_;
  std::shared_ptr<VLWebViewReferenceView> referenceView_;
  std::shared_ptr<VLWebViewFeedBackView> feedBackView_;
};
