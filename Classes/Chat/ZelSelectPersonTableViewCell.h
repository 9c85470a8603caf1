#pragma once
// A row of the contact picker: the selection mark ("select" when selected, "unselect" otherwise), the portrait
// (rounded by 8) and the name. Reuse identifier "ZelAddressBookSelectedCell".

#include "UIKit/UITableViewCell.h"

class UIImageView;
class UILabel;

class ZelSelectPersonTableViewCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("ZelAddressBookSelectedCell");
  static constexpr double kHeight = 72;

  ZelSelectPersonTableViewCell();

  const std::shared_ptr<UIImageView>& ivSelected() const { return ivSelected_; }
  const std::shared_ptr<UIImageView>& ivAva() const { return ivAva_; }
  const std::shared_ptr<UILabel>& lblName() const { return lblName_; }

  // UITableViewCell:
  void setSelected(bool selected, bool animated = false) override;
  QString className() const override { return QStringLiteral("ZelSelectPersonTableViewCell"); }

private:
  std::shared_ptr<UIImageView> ivSelected_;
  std::shared_ptr<UIImageView> ivAva_;
  std::shared_ptr<UILabel> lblName_;
};
