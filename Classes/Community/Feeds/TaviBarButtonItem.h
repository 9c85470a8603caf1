#pragma once
// A bar button item of the community screens whose custom view is a TaviButton: a picture of the community's
// bundle, or a white title. The makers give no item for an empty name or title, or a picture the bundle lacks.

#include "TaviButton.h"

#include "UIKit/UIBarButtonItem.h"

class TaviBarButtonItem : public UIBarButtonItem {
public:
  using ButtonAction = std::function<void()>;

  explicit TaviBarButtonItem(std::shared_ptr<TaviButton> button);

  static std::shared_ptr<TaviBarButtonItem> initWithNormalImageName(const QString& name, ButtonAction action);
  // A 65 x 35 button, white title, grey while pressed.
  static std::shared_ptr<TaviBarButtonItem> initWithTitle(const QString& title, ButtonAction action);

  // Also the button's frame.
  void setItemFrame(const CGRect& frame);
  CGRect itemFrame() const { return itemFrame_; }
  std::shared_ptr<TaviButton> customButtonView() const { return customButtonView_; }

private:
  std::shared_ptr<TaviButton> customButtonView_;
  CGRect itemFrame_;
};
