#pragma once
// The dark bar that the school picker and the privacy page draw themselves (they sit in no navigation
// controller): screen wide, 64 high, RGB 16/16/16, a white bold title and a back arrow on the left. Making one
// also sets the app-wide bar title colour to white.

#include <functional>
#include <memory>

class QString;
class UIButton;
class UINavigationBar;

class VLAccountNavigationBar {
public:
  VLAccountNavigationBar() = delete;

  static constexpr double kHeight = 64;

  struct Bar {
    std::shared_ptr<UINavigationBar> bar;
    std::shared_ptr<UIButton> backButton;
  };
  static Bar make(const QString& title, std::function<void()> back);
};
