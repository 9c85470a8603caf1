#pragma once
// The button a tab bar shows for one item: the image above the title, in the selected or the normal look, and
// the badge at the image's top right.

#include "UIControl.h"
#include "UIFont.h"

#include <memory>

class UITabBarItem;

class UITabBarButton : public UIControl {
public:
  explicit UITabBarButton(std::shared_ptr<UITabBarItem> item);

  std::shared_ptr<UITabBarItem> item() const { return item_; }
  // Whether the item's title has room for all of its text across the button; true without a title.
  bool titleFits() const;

  // UIView:
  QString className() const override { return QStringLiteral("UITabBarButton"); }
  QString accessibilityText() const override;
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;

protected:
  // UIControl:
  void stateDidChange() override { setNeedsDisplay(); }

private:
  UIFont titleFont() const;

  std::shared_ptr<UITabBarItem> item_;
};
