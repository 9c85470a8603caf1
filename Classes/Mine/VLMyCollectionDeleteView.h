#pragma once
// The bar under the collections and the history in edit mode: "全选" (its owner switches the title to
// "取消全选" when every row is marked) and "删除". It keeps no state; without a delegate its buttons do nothing.
// Owners place it 64 points high just below the screen and slide it up in edit mode.

#include "VLMyCollectionDeleteViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;

class VLMyCollectionDeleteView : public UIView {
public:
  static constexpr CGFloat kHeight = 64;
  static inline const QString kSelectAll = QStringLiteral("全选");
  static inline const QString kUnselectAll = QStringLiteral("取消全选");

  explicit VLMyCollectionDeleteView(const CGRect& frame);

  std::shared_ptr<UIButton> allDeteleButton() const { return allDeteleButton_; }
  std::shared_ptr<UIButton> deleteButton() const { return deleteButton_; }
  std::weak_ptr<VLMyCollectionDeleteViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLMyCollectionDeleteViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // "取消全选" when every row is marked (an empty list included), else "全选".
  void showAllMarked(bool allMarked);
  bool selectsAll() const;

  void allDelelte();
  void deleteMarked();

  // UIView:
  QString className() const override { return QStringLiteral("VLMyCollectionDeleteView"); }

private:
  std::shared_ptr<UIButton> allDeteleButton_;
  std::shared_ptr<UIButton> deleteButton_;
  std::weak_ptr<VLMyCollectionDeleteViewDelegate> delegate_;
};
