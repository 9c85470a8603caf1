#pragma once
// The application's navigation bar, named once: a dark bar (VLPalette::kBar), a white "TrebuchetMS-Bold" title
// 100 points wide in the middle and the back arrow ("返回", frame 14, 0, 11, 19, fitted) on the left. Pages in
// a navigation controller dress their own item; pages outside one draw a bar of their own with makeBar.
//
//   VLNavigationBarStyle::setUpItem(*navigationItem(), QStringLiteral("意见反馈"), VLFontScale::kLargeTitle,
//                                   [this] { pop(); });

#include "UIKit/UIGeometry.h"

#include <QString>
#include <functional>
#include <memory>

class UIButton;
class UILabel;
class UINavigationBar;
class UINavigationItem;

class VLNavigationBarStyle {
public:
  VLNavigationBarStyle() = delete;

  static constexpr double kBarHeight = 64;
  static constexpr double kTitleWidth = 100;
  static constexpr double kTitleHeight = 40;
  static inline const QString kTitleFont = QStringLiteral("TrebuchetMS-Bold");
  static inline const QString kBackImage = QStringLiteral("返回");
  static CGRect backButtonFrame() { return CGRect(14, 0, 11, 19); }

  // The arrow alone; tapping it runs `back`.
  static std::shared_ptr<UIButton> backButton(std::function<void()> back, const QString& image = kBackImage);
  static std::shared_ptr<UILabel> titleView(const QString& title, double size, double height = kTitleHeight);
  // The items and the bar's own title white on a dark bar of a navigation controller: the bars' appearance, which
  // screens change as they go, is not what the title is drawn in.
  static void whiteItemsAndTitle(UINavigationBar& bar);
  // The title and the arrow on `item`; returns the arrow.
  static std::shared_ptr<UIButton> setUpItem(UINavigationItem& item, const QString& title, double titleSize,
                                             std::function<void()> back, double titleHeight = kTitleHeight,
                                             const QString& backImage = kBackImage);
  // A screen-wide bar of its own carrying one item set up as above; also makes bar titles white app-wide.
  struct Bar {
    std::shared_ptr<UINavigationBar> bar;
    std::shared_ptr<UIButton> backButton;
  };
  static Bar makeBar(const QString& title, double titleSize, double titleHeight, std::function<void()> back);
};
