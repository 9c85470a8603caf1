#pragma once
// A settings row with a disclosure indicator: the title 16 from the left at its own width, then, 80 further, the
// name right aligned up to the content's right edge; both 30 high and centred vertically.

#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

class ZelDiscussSettingCell : public UITableViewCell {
public:
  static constexpr double kTitleLeft = 16;
  static constexpr double kNameGap = 80;
  static constexpr double kLabelHeight = 30;

  ZelDiscussSettingCell();

  const std::shared_ptr<UILabel>& lblTitle() const { return lblTitle_; }
  const std::shared_ptr<UILabel>& lblDiscussName() const { return lblDiscussName_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("ZelDiscussSettingCell"); }

private:
  std::shared_ptr<UILabel> lblTitle_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> lblDiscussName_ = std::make_shared<UILabel>();
};
