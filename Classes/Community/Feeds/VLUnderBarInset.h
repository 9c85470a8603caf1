#pragma once
// The topic screens lay their lists out over the whole screen, under a translucent navigation bar, as the phone
// does when it insets a screen's first list by the bar (automaticallyAdjustsScrollViewInsets). The platform does
// not inset lists itself, so these screens ask for it: the list starts below the bar and scrolls under it.

class UIScrollView;
class UIViewController;

class VLUnderBarInset {
public:
  VLUnderBarInset() = delete;

  // Insets the list's top by the bar's bottom and scrolls it there; nothing without a translucent bar.
  static void apply(UIViewController& controller, UIScrollView& list);
};
