#pragma once
// A row of the subscription detail page's left column: one second-level category's name on grey; the selected
// row turns white with a bar in the accent colour at its left edge.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewCell.h"

#include <memory>

class UILabel;
class UIView;
class VLTwoSortModel;

class VLTwoSortSubscriptionCell : public UITableViewCell {
public:
  static constexpr CGFloat kHeight = 60;

  VLTwoSortSubscriptionCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  void setTwoSortSubscriptionCellWith(const VLTwoSortModel& model, const NSIndexPath& andIndexPath);
  void setTitleColor(const QColor& color);

  std::shared_ptr<UILabel> secondTypeLabel() const { return secondTypeLabel_; }
  std::shared_ptr<UIView> secondTypeSlipView() const { return secondTypeSlipView_; }

  // UITableViewCell:
  void setSelected(bool selected, bool animated = false) override;
  QString className() const override { return QStringLiteral("VLTwoSortSubscriptionCell"); }

private:
  std::shared_ptr<UILabel> secondTypeLabel_;
  std::shared_ptr<UIView> secondTypeSlipView_;
};
