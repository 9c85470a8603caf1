#pragma once
// The navigation bar of the pages the "我" tab pushes: a white, centred title in "TrebuchetMS-Bold" 18 in a
// 100 x 40 label, a back button with the given picture (frame 14, 0, 11, 19) that pops the page, animated, and
// the bar tinted dark grey (16 of 255) and shown each time the page will appear. The page is laid out below the
// bar.

#include <QString>
#include <functional>

class UIViewController;

class VLMineNavigationItem {
public:
  VLMineNavigationItem() = delete;

  // `back` runs in place of the plain pop when given.
  static void install(UIViewController& page, const QString& title, const QString& backImage,
                      std::function<void()> back = {});
  static void showBar(UIViewController& page);
  static void pop(UIViewController& page);
};
