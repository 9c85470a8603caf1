#include "TaviFindTableViewCell.h"

#include "Community/Feeds/TaviLayerFont.h"

TaviFindTableViewCell::TaviFindTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : TaviTableViewCell(style, reuseIdentifier) {
  titleImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  titleNameLabel_->setFont(taviLayerFont(kNameFontSize));
  contentView()->addSubview(titleImageView_);
  contentView()->addSubview(titleNameLabel_);
}
