#pragma once
// A row of the ability channel: a white rounded card with a 16:9 picture, the title (two lines at most), the
// category name, the read count and the date. The row is as tall as the title needs (rowHeight).

#include "UIKit/UITableViewCell.h"

#include <memory>

class UIImageView;
class UILabel;
class UITopLable;
class VLColumnModel;

class VLAbilityViewCell : public UITableViewCell {
public:
  VLAbilityViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  // The row height for an article: its title's height plus the picture and the line below it.
  static CGFloat rowHeight(const QString& pageTitle);
  // Lays the cell out for the model's title, then fills it.
  void setAbilityCellWithModel(const VLColumnModel& model);
  void setViewWithColumnModel(const VLColumnModel& model);

  std::shared_ptr<UIView> colorView() const { return colorView_; }
  std::shared_ptr<UIImageView> artImageView() const { return artImageView_; }
  std::shared_ptr<UITopLable> artTitleLabel() const { return artTitleLabel_; }
  std::shared_ptr<UILabel> typeLabel() const { return typeLabel_; }
  std::shared_ptr<UILabel> readNumLabel() const { return readNumLabel_; }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLAbilityViewCell"); }

private:
  static CGFloat titleHeight(const QString& pageTitle);

  std::shared_ptr<UIView> colorView_;
  std::shared_ptr<UIImageView> artImageView_;
  std::shared_ptr<UITopLable> artTitleLabel_;
  std::shared_ptr<UILabel> typeLabel_;
  std::shared_ptr<UIImageView> readNumImageView_;
  std::shared_ptr<UILabel> readNumLabel_;
  std::shared_ptr<UILabel> timeLabel_;
};
