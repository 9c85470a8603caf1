#pragma once
// A row of the likers list: a portrait of 25 points at x 15 and the name in the link blue at x 50, both centred on
// the row's height at creation. The list sets each row up as the summary row or a liker's row.

#include "TaviImageView.h"
#include "TaviTableViewCell.h"

#include "UIKit/UILabel.h"

class TaviLikeUserTableViewCell : public TaviTableViewCell {
public:
  static constexpr double kPortraitSide = 25;

  explicit TaviLikeUserTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                     const QString& reuseIdentifier = QStringLiteral("cellId"));

  std::shared_ptr<TaviImageView> portrait() const { return portrait_; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviLikeUserTableViewCell"); }

private:
  std::shared_ptr<TaviImageView> portrait_;
  std::shared_ptr<UILabel> nameLabel_ = std::make_shared<UILabel>();
};
