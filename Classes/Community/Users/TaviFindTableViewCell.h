#pragma once
// One entry of the discover menu: the entry's icon and its name in the community typeface at 17 points. The menu
// fills both and may add its unread dot to the content view.

#include "Community/Feeds/TaviTableViewCell.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

class TaviFindTableViewCell : public TaviTableViewCell {
public:
  static constexpr double kNameFontSize = 17;

  explicit TaviFindTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                 const QString& reuseIdentifier = {});

  std::shared_ptr<UIImageView> titleImageView() const { return titleImageView_; }
  std::shared_ptr<UILabel> titleNameLabel() const { return titleNameLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviFindTableViewCell"); }

private:
  std::shared_ptr<UIImageView> titleImageView_ = std::make_shared<UIImageView>(CGRect(12, 16.5, 22, 22));
  std::shared_ptr<UILabel> titleNameLabel_ = std::make_shared<UILabel>(CGRect(42, 12.5, 220, 30));
};
