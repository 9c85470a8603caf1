#pragma once
// A row of the address book: the friend's portrait and name. Reuse identifier "ZelAddressBookCell".

#include "UIKit/UITableViewCell.h"

class UIImageView;
class UILabel;

class ZelAddressBookTableViewCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("ZelAddressBookCell");
  static constexpr double kHeight = 65;

  ZelAddressBookTableViewCell();

  const std::shared_ptr<UIImageView>& imgvAva() const { return imgvAva_; }
  const std::shared_ptr<UILabel>& lblName() const { return lblName_; }

  // UIView:
  QString className() const override { return QStringLiteral("ZelAddressBookTableViewCell"); }

private:
  std::shared_ptr<UIImageView> imgvAva_;
  std::shared_ptr<UILabel> lblName_;
};
