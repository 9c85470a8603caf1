#pragma once
// The header of a second-level category in the subscription detail page's right column: the category's name on
// grey and the "一键订阅" button, which carries the section number; the page adds the button's action.

#include "UIKit/UITableViewHeaderFooterView.h"

#include <memory>

class UILabel;
class VLColumnSortButton;
class VLTwoSortModel;

class VLTwoSortSubscriptionHeaderView : public UITableViewHeaderFooterView {
public:
  static constexpr CGFloat kHeight = 40;

  VLTwoSortSubscriptionHeaderView(const QString& reuseIdentifier, CGFloat width);

  void setTwoSortModel(const VLTwoSortModel& model, qint64 section);

  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<VLColumnSortButton> onekeyButton() const { return onekeyButton_; }

  // UITableViewHeaderFooterView:
  QString className() const override { return QStringLiteral("VLTwoSortSubscriptionHeaderView"); }

private:
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<VLColumnSortButton> onekeyButton_;
};
