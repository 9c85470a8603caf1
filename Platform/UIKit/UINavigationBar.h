#pragma once
// The bar at the top of a navigation controller's screens, or placed by a screen on its own: the top item's
// title or title view in the middle, its left items (or a back button to the item below) and its right items.
//
// The appearance proxy holds app-wide settings: a bar takes them for every property not set on it, when it is
// made and again whenever it enters a window, as the phone's appearance proxy does.

#include "UINavigationBarDelegate.h"
#include "UITextAttributes.h"
#include "UIView.h"

#include <memory>
#include <optional>
#include <vector>

class BarButtonView;
class UIImage;
class UINavigationItem;

enum class UIBarStyle { Default, Black };

class UINavigationBar : public UIView {
public:
  static constexpr CGFloat kHeight = 44;

  // App-wide settings; absent ones leave the built-in defaults.
  struct Appearance {
    std::optional<QColor> barTintColor;
    std::optional<QColor> tintColor;
    std::optional<UITextAttributes> titleTextAttributes;
    // A null image is the phone's empty image: no hairline under the bar.
    std::optional<std::shared_ptr<UIImage>> shadowImage;
    std::optional<std::shared_ptr<UIImage>> backgroundImage;
  };
  static Appearance& appearance();
  // Back to no settings (each test starts from none).
  static void resetAppearance();

  explicit UINavigationBar(const CGRect& frame = {});
  ~UINavigationBar() override;

  // Items, bottom first.
  const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
  void setItems(const std::vector<std::shared_ptr<UINavigationItem>>& items, bool animated = false);
  std::shared_ptr<UINavigationItem> topItem() const;
  std::shared_ptr<UINavigationItem> backItem() const;
  void pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool animated = false);
  std::shared_ptr<UINavigationItem> popNavigationItemAnimated(bool animated);

  std::weak_ptr<UINavigationBarDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UINavigationBarDelegate> delegate) { delegate_ = std::move(delegate); }

  // Invalid: the translucent default.
  QColor barTintColor() const;
  void setBarTintColor(const QColor& color);
  UITextAttributes titleTextAttributes() const;
  void setTitleTextAttributes(const UITextAttributes& attributes);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent);
  UIBarStyle barStyle() const { return barStyle_; }
  void setBarStyle(UIBarStyle style);
  std::optional<std::shared_ptr<UIImage>> shadowImage() const;
  void setShadowImage(std::shared_ptr<UIImage> image);
  // What the bar paints: the bar tint, or the default for the style; the area under the status bar takes it too.
  QColor effectiveBarColor() const;
  std::shared_ptr<UIImage> backgroundImage() const;
  void setBackgroundImage(std::shared_ptr<UIImage> image);
  // The bar's tint (buttons and the back chevron) comes from UIView's tintColor; this applies the proxy's.
  void setBarButtonTintColor(const QColor& color) { setTintColor(color); }

  // Whether the top item's title, drawn by the bar, shows whole (a title view is its own).
  bool titleFits() const;

  // The back button shown under the current top item, when there is one.
  std::shared_ptr<BarButtonView> backButton() const { return backButton_; }
  // What a tap on the back button does: asks the delegate, then pops the top item.
  void backButtonTapped();

  // UIView:
  QString className() const override { return QStringLiteral("UINavigationBar"); }
  QString accessibilityText() const override;
  void layoutSubviews() override;
  CGSize sizeThatFits(const CGSize& size) const override;
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void didMoveToWindow() override;

private:
  void applyAppearance();
  void adoptItem(const std::shared_ptr<UINavigationItem>& item);
  void itemsChanged();
  QString backTitle() const;
  CGFloat sideMargin() const;
  CGRect titleArea(CGFloat leftEdge, CGFloat rightEdge) const;
  UIFont titleFont() const;

  std::vector<std::shared_ptr<UINavigationItem>> items_;
  std::weak_ptr<UINavigationBarDelegate> delegate_;
  std::optional<QColor> barTintColor_;
  std::optional<UITextAttributes> titleTextAttributes_;
  std::optional<std::shared_ptr<UIImage>> shadowImage_;
  std::optional<std::shared_ptr<UIImage>> backgroundImage_;
  bool tintColorSet_ = false;
  bool translucent_ = true;
  UIBarStyle barStyle_ = UIBarStyle::Default;
  // What the proxy gave when last applied.
  Appearance applied_;
  std::shared_ptr<BarButtonView> backButton_;
  std::vector<std::shared_ptr<UIView>> itemViews_;
  CGRect titleRect_;
};
