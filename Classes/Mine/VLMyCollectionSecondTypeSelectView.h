#pragma once
// The collections' category panel (it slides in from the right): a framed header button "全 部  <count>" that
// shows every collection again; its owner adds the category list below it.

#include "VLMyCollectionSecondTypeSelectViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UILabel;

class VLMyCollectionSecondTypeSelectView : public UIView {
public:
  explicit VLMyCollectionSecondTypeSelectView(const CGRect& frame);

  std::shared_ptr<UIButton> allBtn() const { return allBtn_; }
  std::shared_ptr<UILabel> btnLabel() const { return btnLabel_; }
  void setDelegate(std::weak_ptr<VLMyCollectionSecondTypeSelectViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  void showCount(qint64 count);
  // The header in the accent colour while every collection shows, grey while a category is chosen.
  void setHeaderAccent(bool accent);
  bool isOpen() const { return open_; }
  void setOpen(bool open) { open_ = open; }

  // UIView:
  QString className() const override { return QStringLiteral("VLMyCollectionSecondTypeSelectView"); }

private:
  std::shared_ptr<UIButton> allBtn_;
  std::shared_ptr<UILabel> btnLabel_;
  std::weak_ptr<VLMyCollectionSecondTypeSelectViewDelegate> delegate_;
  bool open_ = false;
};
