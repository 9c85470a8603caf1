#pragma once
// A row of "我的线上活动": a white card with the activity's picture, its name, "已坚持%@天" and "已打卡" (grey)
// or "未打卡" (orange). A row drawn while the list is being reloaded shows a placeholder activity.

#include "VLVorlaAddMyActivityAllData.h"

#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewCell.h"

#include <memory>

class UIImageView;
class UILabel;

class VLVorlaAddMyIntegralTableViewCell : public UITableViewCell {
public:
  static constexpr CGFloat kRowHeight = 85;

  VLVorlaAddMyIntegralTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  void setCellData(const QList<VLVorlaAddMyActivityModel>& allData, const NSIndexPath& andIndexPath);

  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<UILabel> insistDaysLabel() const { return insistDaysLabel_; }
  std::shared_ptr<UILabel> launchCardLabel() const { return launchCardLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaAddMyIntegralTableViewCell"); }

private:
  std::shared_ptr<UIImageView> activityImageView_;
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<UILabel> insistDaysLabel_;
  std::shared_ptr<UILabel> launchCardLabel_;
};
