#pragma once
// A discussion's settings row with a switch ("开放成员邀请"): laid out as the conversation settings' switch rows
// (label 16 from the left and 30 high up to the switch, switch 33 high 20 inside the right edge), its label
// empty until the screen names it.

#include "ZelConversationSettingTableViewCell.h"

class ZelDiscussSettingSwitchCell : public ZelConversationSettingTableViewCell {
public:
  // UIView:
  QString className() const override { return QStringLiteral("ZelDiscussSettingSwitchCell"); }
};
