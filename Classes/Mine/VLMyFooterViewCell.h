#pragma once
// The article row of the collections and the browsing history (90 points high): picture, title, category tag
// and time, and a check mark that slides in from the left while the list is in edit mode. Leaving edit mode
// clears the row's mark; its owner marks it again when it fills the row.

#include "UIKit/UITableViewCell.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;
class UITopLable;
class VLMyCollectionDataModel;

class VLMyFooterViewCell : public UITableViewCell {
public:
  static constexpr CGFloat kHeight = 90;
  static constexpr double kSlideSeconds = 0.3;
  static inline const QString kReuseIdentifier = QStringLiteral("Cell");

  explicit VLMyFooterViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              const QString& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<UIImageView> customImageView() const { return customImageView_; }
  std::shared_ptr<UITopLable> titleLable() const { return titleLable_; }
  std::shared_ptr<UILabel> timeLable() const { return timeLable_; }
  std::shared_ptr<UIButton> TypeBtn() const { return TypeBtn_; }
  // Null until the row first enters edit mode.
  std::shared_ptr<UIImageView> checkImageView() const { return checkImageView_; }
  bool checked() const { return checked_; }

  // Logged in: the picture downloads from the item's address; logged out: the item's stored picture, decoded off the
  // main thread (VLStoredCover) and shown when it is in, unless the row was filled again meanwhile.
  void setUsualCellWithModel(const VLMyCollectionDataModel& model);
  void setChecked(bool checked);
  void setCheckImageViewCenter(const CGPoint& center, double alpha, bool animated);

  // UITableViewCell:
  void setEditing(bool editing, bool animated = false) override;
  QString className() const override { return QStringLiteral("VLMyFooterViewCell"); }

private:
  void showStoredCover(const QByteArray& bytes);

  std::shared_ptr<UIImageView> checkImageView_;
  bool checked_ = false;
  std::shared_ptr<UIImageView> customImageView_;
  std::shared_ptr<UITopLable> titleLable_;
  std::shared_ptr<UILabel> timeLable_;
  std::shared_ptr<UIButton> TypeBtn_;
  // Counts the fillings of the row; a stored cover decoded for an earlier one is not shown.
  quint64 filling_ = 0;
};
