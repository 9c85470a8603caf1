#pragma once
// The bar of tabs at the bottom of a tab bar controller: one button per item, equally wide; a tap selects the
// item and tells the delegate.

#include "UITabBarDelegate.h"
#include "UIView.h"

#include <memory>
#include <vector>

class UIImage;
class UITabBarButton;
class UITabBarItem;

class UITabBar : public UIView {
public:
  static constexpr CGFloat kHeight = 49;

  explicit UITabBar(const CGRect& frame = {});

  const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
  void setItems(const std::vector<std::shared_ptr<UITabBarItem>>& items, bool animated = false);
  std::shared_ptr<UITabBarItem> selectedItem() const { return selectedItem_; }
  void setSelectedItem(const std::shared_ptr<UITabBarItem>& item);

  std::weak_ptr<UITabBarDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UITabBarDelegate> delegate) { delegate_ = std::move(delegate); }

  // Invalid: the translucent default.
  QColor barTintColor() const { return barTintColor_; }
  void setBarTintColor(const QColor& color);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent);
  std::shared_ptr<UIImage> backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::shared_ptr<UIImage> image);
  std::shared_ptr<UIImage> shadowImage() const { return shadowImage_; }
  void setShadowImage(std::shared_ptr<UIImage> image);

  // The button showing an item (tests tap it).
  std::shared_ptr<UITabBarButton> buttonForItem(const UITabBarItem* item) const;
  // A tap on an item's button.
  void itemTapped(const std::shared_ptr<UITabBarItem>& item);

  // UIView:
  QString className() const override { return QStringLiteral("UITabBar"); }
  void layoutSubviews() override;
  CGSize sizeThatFits(const CGSize& size) const override { return CGSize(size.width(), kHeight); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;

private:
  void updateSelection();

  std::vector<std::shared_ptr<UITabBarItem>> items_;
  std::vector<std::shared_ptr<UITabBarButton>> buttons_;
  std::shared_ptr<UITabBarItem> selectedItem_;
  std::weak_ptr<UITabBarDelegate> delegate_;
  QColor barTintColor_;
  bool translucent_ = true;
  std::shared_ptr<UIImage> backgroundImage_;
  std::shared_ptr<UIImage> shadowImage_;
  bool shadowImageSet_ = false;
};
