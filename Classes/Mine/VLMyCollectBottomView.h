#pragma once
// The collections' tool bar under the navigation bar, 50 high: "删除" with its bin on the left half, a divider,
// "筛选" with its funnel on the right half. Without a delegate its buttons do nothing.

#include "VLMyCollentBottomViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;

class VLMyCollectBottomView : public UIView {
public:
  explicit VLMyCollectBottomView(const CGRect& frame);

  std::shared_ptr<UIView> underCollectView() const { return underCollectView_; }
  std::shared_ptr<UIButton> deleteButton() const { return deleteButton_; }
  std::shared_ptr<UILabel> deleteLabel() const { return deleteLabel_; }
  std::shared_ptr<UIImageView> deleteImageView() const { return deleteImageView_; }
  std::shared_ptr<UIButton> selectButton() const { return selectButton_; }
  std::shared_ptr<UILabel> selectLabel() const { return selectLabel_; }
  std::shared_ptr<UIImageView> selectImageView() const { return selectImageView_; }
  void setDelegate(std::weak_ptr<VLMyCollentBottomViewDelegate> delegate) { delegate_ = std::move(delegate); }
  // "删除" in the accent colour with the yellow bin while deleting, grey otherwise.
  void showDeleting(bool deleting);

  // UIView:
  QString className() const override { return QStringLiteral("VLMyCollectBottomView"); }

private:
  std::shared_ptr<UIButton> half(CGFloat x, CGFloat width, const QString& image, const QString& title,
                                 std::shared_ptr<UIImageView>& icon, std::shared_ptr<UILabel>& label);

  std::shared_ptr<UIView> underCollectView_;
  std::shared_ptr<UIButton> deleteButton_;
  std::shared_ptr<UILabel> deleteLabel_;
  std::shared_ptr<UIImageView> deleteImageView_;
  std::shared_ptr<UIButton> selectButton_;
  std::shared_ptr<UILabel> selectLabel_;
  std::shared_ptr<UIImageView> selectImageView_;
  std::weak_ptr<VLMyCollentBottomViewDelegate> delegate_;
};
