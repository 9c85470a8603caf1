#pragma once
// The end of a shop zone: a thin line after section 0, the note "所有奖品将由Vorla直接寄出" after section 1.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UIView.h"

class VLShopFooterView : public UIView {
public:
  VLShopFooterView(const CGRect& frame, const NSIndexPath& andIndexPath);

  // UIView:
  QString className() const override { return QStringLiteral("VLShopFooterView"); }
};
