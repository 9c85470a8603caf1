#pragma once
// One activity card of the hub: the 16:9 picture under a shade with the title, "已参与%@人" and a badge at the
// top right, "已坚持%ld天" (sized to its text) for a joined activity, "未报名" otherwise.

#include "VLVorlaAddMainModel.h"

#include "UIKit/UITableViewCell.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;

class VLVorlaAddTableViewCell : public UITableViewCell {
public:
  VLVorlaAddTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  // The row height: the card is screen width × 9 / 16 high.
  static CGFloat cellHeight();

  void setVorlaAddCellWithModel(const VLVorlaAddMainModel& model);
  // Fits the badge to its title, 10 points in from the picture's right edge.
  void activityParticipantButton();

  std::shared_ptr<UIImageView> activityImageView() const { return activityImageView_; }
  std::shared_ptr<UILabel> activityLabel() const { return activityLabel_; }
  std::shared_ptr<UILabel> activityParticipantsLabel() const { return activityParticipantsLabel_; }
  std::shared_ptr<UIButton> activityWhetherParticipantButton() const { return activityWhetherParticipantButton_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaAddTableViewCell"); }

private:
  std::shared_ptr<UIImageView> activityImageView_;
  std::shared_ptr<UIImageView> shadeImageView_;
  std::shared_ptr<UILabel> activityLabel_;
  std::shared_ptr<UILabel> activityParticipantsLabel_;
  std::shared_ptr<UIButton> activityWhetherParticipantButton_;
};
