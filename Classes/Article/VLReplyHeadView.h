#pragma once
// The reply screen's header: the article's picture at 16:9 with a back button and the comment's text near its
// bottom edge over a shade, and below the picture (outside the header's own frame) the "相关回复(n)" line and a
// rule. The back button asks the delegate to leave.

#include "VLReplyHeadViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;

class VLReplyHeadView : public UIView {
public:
  explicit VLReplyHeadView(const CGRect& frame);

  std::shared_ptr<UIImageView> replyImageView() const { return replyImageView_; }
  std::shared_ptr<UIButton> backButton() const { return backButton_; }
  std::shared_ptr<UILabel> discusslabel() const { return discusslabel_; }
  std::shared_ptr<UILabel> refrenceReplyLabel() const { return refrenceReplyLabel_; }
  std::shared_ptr<UIView> separatorView() const { return separatorView_; }
  // Where the reply list starts: the rule under the header.
  CGRect separatorFrame() const;
  std::weak_ptr<VLReplyHeadViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLReplyHeadViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Picture address, the comment as percent-escaped UTF-8, the reply count.
  void setReplyHeadData(const QString& imageUrl, const QString& withComment, qint64 withReplyCount);
  void setReplyCount(qint64 count);
  void popToHot();

  QString className() const override { return QStringLiteral("VLReplyHeadView"); }

private:
  std::shared_ptr<UIImageView> replyImageView_;
  std::shared_ptr<UIButton> backButton_;
  std::shared_ptr<UILabel> discusslabel_;
  std::shared_ptr<UILabel> refrenceReplyLabel_;
  std::shared_ptr<UIView> separatorView_;
  std::weak_ptr<VLReplyHeadViewDelegate> delegate_;
};
