#pragma once
// A settings row with a switch: the label 16 from the left, 30 high; the switch 33 high, 20 inside the right edge;
// both centred vertically.

#include "UIKit/UILabel.h"
#include "UIKit/UISwitch.h"
#include "UIKit/UITableViewCell.h"

class ZelConversationSettingTableViewCell : public UITableViewCell {
public:
  static constexpr double kLabelLeft = 16;
  static constexpr double kLabelHeight = 30;
  static constexpr double kSwitchHeight = 33;
  static constexpr double kSwitchRight = 20;

  ZelConversationSettingTableViewCell();

  const std::shared_ptr<UILabel>& label() const { return label_; }
  const std::shared_ptr<UISwitch>& swich() const { return swich_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("ZelConversationSettingTableViewCell"); }

private:
  std::shared_ptr<UILabel> label_ = std::make_shared<UILabel>();
  std::shared_ptr<UISwitch> swich_ = std::make_shared<UISwitch>();
};
