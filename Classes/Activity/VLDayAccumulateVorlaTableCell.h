#pragma once
// A row of "日积Vorla", laid out for the index path it is made for: a group's title row (with "开始任务" in the
// news and activity groups) or a task with its picture, name, reward, and today's count against its target (or
// its state, or "立即邀请"). Counts above 0 turn orange; a target of 0 turns grey.

#include "VLDayAccumulateVorlaModel.h"
#include "VLDayAccumulateVorlaTableCellDelegate.h"

#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewCell.h"

#include <memory>

class UIButtonWithIndexPath;
class UIImageView;
class UILabel;

class VLDayAccumulateVorlaTableCell : public UITableViewCell {
public:
  static const QStringList& groupTitles();
  // The task names of a section, row 1 first.
  static QStringList taskNames(qint64 section);
  // 60 points on a 736-point screen; 90 for the invitation row.
  static CGFloat rowHeight(const NSIndexPath& indexPath);

  VLDayAccumulateVorlaTableCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                const NSIndexPath& andIndexPath);

  // Without a model every count reads 0 and the profile task "未完成".
  void setCellData(const VLDayAccumulateVorlaModel* model);
  void setDelegate(std::weak_ptr<VLDayAccumulateVorlaTableCellDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<UILabel> rewardLabel() const { return rewardLabel_; }
  std::shared_ptr<UIButtonWithIndexPath> button() const { return button_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLDayAccumulateVorlaTableCell"); }

private:
  friend class VLDayAccumulateVorlaTableCellTestAPI;
  std::shared_ptr<UILabel> doneLabel() const { return doneLabel_; }
  std::shared_ptr<UILabel> targetLabel() const { return targetLabel_; }
  std::shared_ptr<UILabel> stateLabel() const { return stateLabel_; }
  void buildTitleRow();
  void buildTaskRow();
  void addButton(const QString& title, const CGRect& frame);
  void fillSpecialTask(const VLDayAccumulateVorlaModel& model);
  void fillCount(qint64 done, const QString& target);

  NSIndexPath indexPath_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIImageView> taskImageView_;
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<UILabel> rewardLabel_;
  std::shared_ptr<UILabel> doneLabel_;
  std::shared_ptr<UILabel> targetLabel_;
  std::shared_ptr<UILabel> stateLabel_;
  std::shared_ptr<UIButtonWithIndexPath> button_;
  std::weak_ptr<VLDayAccumulateVorlaTableCellDelegate> delegate_;
};
