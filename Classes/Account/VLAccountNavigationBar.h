#pragma once
// The dark bar that the school picker and the privacy page draw themselves (they sit in no navigation
// controller): screen wide, 64 high, RGB 16/16/16, a white bold title and a back arrow on the left. Making one
// also sets the app-wide bar title colour to white. The account screens inside a navigation controller give
// their own item the same title and arrow.

#include <functional>
#include <memory>

class QString;
class UIButton;
class UINavigationBar;
class UINavigationItem;

class VLAccountNavigationBar {
public:
  VLAccountNavigationBar() = delete;

  static constexpr double kHeight = 64;

  struct Bar {
    std::shared_ptr<UINavigationBar> bar;
    std::shared_ptr<UIButton> backButton;
  };
  static Bar make(const QString& title, std::function<void()> back);
  // A 100-point-wide white "TrebuchetMS-Bold" title of `titleSize` points and the back arrow; returns the arrow.
  static std::shared_ptr<UIButton> setUpItem(UINavigationItem& item, const QString& title, double titleSize,
                                             double titleHeight, std::function<void()> back);
};
