#pragma once
// The footer of an article page's comment table: the "没有更多评论了" picture with a grey line of text under it.
// The comment pages change the text and take the picture away when the last page is in.

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;

class VLInfoTableViewFooterView : public UIView {
public:
  explicit VLInfoTableViewFooterView(const CGRect& frame);

  std::shared_ptr<UILabel> loadMoreTextLabel() const { return loadMoreTextLabel_; }
  std::shared_ptr<UIImageView> noCommentImageView() const { return noCommentImageView_; }

  void showStatus(const QString& text);
  // The last page is in: one 40-point line of text across `width`, without the picture.
  void showEnd(CGFloat width);

  // UIView:
  QString className() const override { return QStringLiteral("VLInfoTableViewFooterView"); }

private:
  std::shared_ptr<UILabel> loadMoreTextLabel_;
  std::shared_ptr<UIImageView> noCommentImageView_;
};
