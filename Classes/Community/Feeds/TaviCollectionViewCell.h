#pragma once
// A tile of the share panel: the platform's icon (a third of the tile's height, centred a little above the
// middle) over its name in the secondary text grey. A tap anywhere on the tile calls didSelectedIndex with the
// tile's index.
// The views are placed whenever the tile's frame changes, since the collection view sizes its tiles after making
// them.

#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <functional>

class TaviCollectionViewCell : public UICollectionViewCell {
public:
  using SelectedBlock = std::function<void(qint64 index)>;

  explicit TaviCollectionViewCell(const CGRect& frame = {});

  void didSelectedAtIndex();

  std::shared_ptr<UIImageView> portrait() const { return portrait_; }
  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
  qint64 index() const { return index_; }
  void setIndex(qint64 index) { index_ = index; }
  void setDidSelectedIndex(SelectedBlock block) { didSelectedIndex_ = std::move(block); }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviCollectionViewCell"); }

private:
  std::shared_ptr<UIImageView> portrait_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> titleLabel_ = std::make_shared<UILabel>();
  qint64 index_ = 0;
  SelectedBlock didSelectedIndex_;
};
