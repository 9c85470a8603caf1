#pragma once
// The category-and-related block under an article: "相关推荐", the third-level category card (its picture, name
// and subscribe button), the area of related-article rows and the "评论(n)" line. A tap on the card goes to the
// delegate. The article page lays it out for the article's kind and the number of related articles.

#include "VLWebViewReferenceViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;

class VLWebViewReferenceView : public UIView {
public:
  explicit VLWebViewReferenceView(const CGRect& frame);

  std::shared_ptr<UILabel> recommendLabel() const { return recommendLabel_; }
  std::shared_ptr<UIImageView> typeThreeView() const { return typeThreeView_; }
  std::shared_ptr<UILabel> typeThreeLable() const { return typeThreeLable_; }
  std::shared_ptr<UIButton> subscriptionButton() const { return subscriptionButton_; }
  std::shared_ptr<UIView> recommendView() const { return recommendView_; }
  std::shared_ptr<UILabel> commentCountLabel() const { return commentCountLabel_; }
  void showCommentCount(qint64 count);
  std::weak_ptr<VLWebViewReferenceViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLWebViewReferenceViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void touchTypeThree();

  QString className() const override { return QStringLiteral("VLWebViewReferenceView"); }

private:
  void buildCard(CGFloat width);

  std::shared_ptr<UILabel> recommendLabel_;
  std::shared_ptr<UIImageView> typeThreeView_;
  std::shared_ptr<UILabel> typeThreeLable_;
  std::shared_ptr<UIButton> subscriptionButton_;
  std::shared_ptr<UIView> recommendView_;
  std::shared_ptr<UILabel> commentCountLabel_;
  std::weak_ptr<VLWebViewReferenceViewDelegate> delegate_;
};
