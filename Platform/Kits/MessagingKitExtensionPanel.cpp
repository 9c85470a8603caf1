/*
 * Keeps a list of items and shows it as a grid of tappable tiles. Each accepted change to the list
 * goes through rebuild(), which recreates all tiles in item order and requests a layout;
 * layoutSubviews() then derives each tile's place from its index alone.
 */
#include "Kits/MessagingKitExtensionPanel.h"

#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat kTileHeight = 90;
constexpr CGFloat kIconSide = 56;

}  // namespace

MessagingKitExtensionPanel::MessagingKitExtensionPanel(CGFloat width) : UIView(CGRectMake(0, 0, width, kHeight)) {
  setBackgroundColor(UIColor::colorWithRGB255(244, 244, 246));
}

void MessagingKitExtensionPanel::insertItem(const Item& item, qint64 index) {
  // An index out of range is moved to the nearest end instead of refused: with four items, -1
  // inserts first and 99 appends.
  index = std::clamp<qint64>(index, 0, qint64(items_.size()));
  items_.insert(items_.begin() + index, item);
  rebuild();
}

void MessagingKitExtensionPanel::removeItemAtIndex(qint64 index) {
  if (index < 0 || index >= qint64(items_.size())) return;
  items_.erase(items_.begin() + index);
  rebuild();
}

void MessagingKitExtensionPanel::rebuild() {
  for (const auto& tile : tiles_) tile->removeFromSuperview();
  tiles_.clear();
  for (const Item& item : items_) {
    auto tile = std::make_shared<UIButton>();
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(item.imageName));
    icon->setBackgroundColor(Qt::white);
    icon->layer().setCornerRadius(10);
    icon->layer().setBorderWidth(0.5);
    icon->layer().setBorderColor(UIColor::colorWithRGB255(210, 210, 210));
    icon->setContentMode(UIViewContentMode::Center);
    // Touches pass through the picture to the tile, which holds the tap handler.
    icon->setUserInteractionEnabled(false);
    auto title = std::make_shared<UILabel>();
    title->setText(item.title);
    title->setFont(UIFont::systemFontOfSize(12));
    title->setTextColor(UIColor::colorWithRGB255(110, 110, 110));
    title->setTextAlignment(NSTextAlignment::Center);
    tile->addSubview(icon);
    tile->addSubview(title);
    // The handler keeps its own copy of the tag, so it does not depend on an element of items_,
    // which moves when the vector changes.
    const int tag = item.tag;
    tile->addTarget(
        [this, tag](UIControl&) {
          if (onSelect) onSelect(tag);
        },
        UIControlEvents::TouchUpInside);
    addSubview(tile);
    tiles_.push_back(tile);
  }
  setNeedsLayout();
}

void MessagingKitExtensionPanel::layoutSubviews() {
  UIView::layoutSubviews();
  const CGFloat tileWidth = std::floor(bounds().width() / kColumns);
  for (size_t i = 0; i < tiles_.size(); ++i) {
    const auto& tile = tiles_[i];
    // Tile 5 lands in column 1 of row 1, at y = 16 + 90 = 106.
    tile->setFrame(CGRectMake((i % kColumns) * tileWidth, 16 + (i / kColumns) * kTileHeight, tileWidth, kTileHeight));
    // rebuild() adds the icon and then the title last, so they are counted from the end, whatever
    // subviews the button has before them. Adding another subview after them would break this.
    const auto& parts = tile->subviews();
    parts[parts.size() - 2]->setFrame(CGRectMake((tileWidth - kIconSide) / 2, 0, kIconSide, kIconSide));
    parts[parts.size() - 1]->setFrame(CGRectMake(0, kIconSide + 6, tileWidth, 18));
  }
}
