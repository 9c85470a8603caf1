#pragma once
// A bar of items along the bottom of a screen. The items sit in one row, vertically centred, between side
// margins: fixed spaces take their width, custom views and buttons their own width, and the width left over is
// shared equally by the flexible spaces (items crowd to the left when there are none).

#include "UIBarButtonItem.h"
#include "UIView.h"

#include <memory>
#include <vector>

class UIToolbar : public UIView {
public:
  static constexpr CGFloat kSideMargin = 16;
  // The width a title or image button takes when it has none of its own.
  static constexpr CGFloat kButtonWidth = 44;

  explicit UIToolbar(const CGRect& frame = {});

  const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
  // The items' views replace the ones shown; an animated change fades the new ones in.
  void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated = false);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent);

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("UIToolbar"); }

private:
  static CGFloat itemWidth(UIBarButtonItem& item);

  std::vector<std::shared_ptr<UIBarButtonItem>> items_;
  bool translucent_ = true;
};
