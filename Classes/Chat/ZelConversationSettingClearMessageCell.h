#pragma once
// The clear-history row: its title 16 from the left and 20 from the right, 30 high, centred vertically, under a
// button that covers the row.

#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

class ZelConversationSettingClearMessageCell : public UITableViewCell {
public:
  static constexpr double kLabelLeft = 16;
  static constexpr double kLabelRight = 20;
  static constexpr double kLabelHeight = 30;
  static constexpr double kButtonHeight = 44;

  ZelConversationSettingClearMessageCell();

  const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<UIButton>& touchBtn() const { return touchBtn_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("ZelConversationSettingClearMessageCell"); }

private:
  std::shared_ptr<UILabel> nameLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> touchBtn_ = std::make_shared<UIButton>();
};
