#pragma once
// One subscribed category of the my-subscriptions grid: a white pill with the category's icon and name and a
// delete badge on its top right corner (hidden until edit mode). The item's long press and the badge go to the
// delegate with the index path given at configuration; a configuration after the press was switched off gives
// the item a new long press.

#include "VLMySubscriptionViewDelegate.h"

#include "Other/VLColumnSortButton.h"
#include "Other/VLThreeSortModel.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UICollectionViewCell.h"

#include <memory>

class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UILongPressGestureRecognizer;

class VLMySubscriptionViewCell : public UICollectionViewCell {
public:
  explicit VLMySubscriptionViewCell(const CGRect& frame = {});
  ~VLMySubscriptionViewCell() override;

  void setMySubscriptionViewWithModel(const std::shared_ptr<VLThreeSortModel>& model, const NSIndexPath& andIndexPath);
  void setDeleteButtonHidden(bool hidden);

  std::weak_ptr<VLMySubscriptionViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLMySubscriptionViewDelegate> delegate) { delegate_ = std::move(delegate); }

  NSIndexPath indexPath() const { return indexPath_; }
  std::shared_ptr<UIImageView> imageView() const { return imageView_; }
  std::shared_ptr<UILabel> thirdTypeName() const { return thirdTypeName_; }
  std::shared_ptr<VLColumnSortButton> deleteButton() const { return deleteButton_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("VLMySubscriptionViewCell"); }

private:
  friend class VLMySubscriptionViewCellTestAPI;
  std::shared_ptr<UILongPressGestureRecognizer> longPress() const { return longPress_; }
  void mySubscriptionViewLongPressDo(UIGestureRecognizer& recognizer);
  void deleteAction();
  // A new press unless the current one still works.
  void armLongPress();

  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UILabel> thirdTypeName_;
  std::shared_ptr<VLColumnSortButton> deleteButton_;
  std::weak_ptr<VLMySubscriptionViewDelegate> delegate_;
  NSIndexPath indexPath_;
  std::shared_ptr<UILongPressGestureRecognizer> longPress_;
  // The press replaced last: it may still be reporting its end when the grid reconfigures the item.
  std::shared_ptr<UILongPressGestureRecognizer> retiredPress_;
};
