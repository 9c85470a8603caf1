#pragma once
// Told when a navigation bar's back button asks to pop the top item; a navigation controller answers by popping
// its top screen. Every method is optional.

class UINavigationBar;
class UINavigationItem;

class UINavigationBarDelegate {
public:
  virtual ~UINavigationBarDelegate() = default;
  virtual bool shouldPopItem(UINavigationBar& navigationBar, UINavigationItem& item) { return true; }
  virtual void didPopItem(UINavigationBar& navigationBar, UINavigationItem& item) {}
};
