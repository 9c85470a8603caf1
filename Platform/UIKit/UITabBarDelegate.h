#pragma once
// Told when the user taps an item of a tab bar. Optional.

class UITabBar;
class UITabBarItem;

class UITabBarDelegate {
public:
  virtual ~UITabBarDelegate() = default;
  virtual void didSelectItem(UITabBar& tabBar, UITabBarItem& item) {}
};
