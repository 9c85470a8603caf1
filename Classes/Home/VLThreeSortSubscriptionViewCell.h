#pragma once
// A row of the subscription detail page's right column: a third-level category's icon and name with a follow
// button whose icon shows whether the category is subscribed. A tap on the button runs one action, chosen by the
// category's state at that moment: unsubscribe a subscribed category, subscribe any other, both told to the
// delegate with the button, which carries the category's two nodes.

#include "UIKit/UITableViewCell.h"

#include <memory>

class UIImageView;
class UILabel;
class VLColumnSortButton;
class VLThreeSortModel;
class VLTwoSortModel;
class VLthreeSortSubscriptionDelegate;

class VLThreeSortSubscriptionViewCell : public UITableViewCell {
public:
  static constexpr CGFloat kHeight = 60;

  VLThreeSortSubscriptionViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  std::weak_ptr<VLthreeSortSubscriptionDelegate> delegate;

  void setThreeSortSubscriptionWithModel(const std::shared_ptr<VLThreeSortModel>& model,
                                         const std::shared_ptr<VLTwoSortModel>& andTwoSortModel);
  void addFocus(VLColumnSortButton& button);
  void CancelFocus(VLColumnSortButton& button);

  std::shared_ptr<UIImageView> type3ImageView() const { return type3ImageView_; }
  std::shared_ptr<UILabel> type3Name() const { return type3Name_; }
  std::shared_ptr<VLColumnSortButton> button() const { return button_; }
  // The state icon inside the button.
  std::shared_ptr<UIImageView> imageView() const { return imageView_; }

  // UITableViewCell:
  QString className() const override { return QStringLiteral("VLThreeSortSubscriptionViewCell"); }

private:
  void followTapped();

  std::shared_ptr<UIImageView> type3ImageView_;
  std::shared_ptr<UILabel> type3Name_;
  std::shared_ptr<VLColumnSortButton> button_;
  std::shared_ptr<UIImageView> imageView_;
};
