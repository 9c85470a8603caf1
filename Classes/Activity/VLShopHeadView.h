#pragma once
// A zone of the points shop: the featured prize ("donate" picture, "所需等级" "lv 100", its name and "兑换",
// which does nothing yet), and right under the zone's frame a beige band with the zone title, "大奖专区" for
// section 0, "热门专区" for 1.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UIView.h"

#include <memory>

class UIButtonWithIndexPath;
class UILabel;

class VLShopHeadView : public UIView {
public:
  // The band lies below the frame: the section header is this much taller than the zone.
  static constexpr CGFloat kBandHeight = 40;

  VLShopHeadView(const CGRect& frame, const NSIndexPath& andIndexPath);

  std::shared_ptr<UILabel> sectionBottomLabel() const { return sectionBottomLabel_; }
  std::shared_ptr<UIButtonWithIndexPath> exchangeButtonIndexPath() const { return exchangeButtonIndexPath_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLShopHeadView"); }

private:
  std::shared_ptr<UIButtonWithIndexPath> exchangeButtonIndexPath_;
  std::shared_ptr<UILabel> sectionBottomLabel_;
};
