#pragma once
// An article row of the search results: picture at the left, the title in up to three lines beside it and
// "点击进入文章" at the bottom right.

#include "UIKit/UITableViewCell.h"

#include <memory>

class UIImageView;
class UILabel;
class UITopLable;
class VLHomeArticleModel;

class VLSeachViewCell : public UITableViewCell {
public:
  static constexpr CGFloat kHeight = 107;

  VLSeachViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  std::shared_ptr<UIImageView> artImageView() const { return artImageView_; }
  std::shared_ptr<UITopLable> artTitleLabel() const { return artTitleLabel_; }
  std::shared_ptr<UILabel> comeInLabel() const { return comeInLabel_; }

  void setSearchCellWithModel(const VLHomeArticleModel& model);

  // UITableViewCell:
  QString className() const override { return QStringLiteral("VLSeachViewCell"); }

private:
  std::shared_ptr<UIImageView> artImageView_;
  std::shared_ptr<UITopLable> artTitleLabel_;
  std::shared_ptr<UILabel> comeInLabel_;
};
