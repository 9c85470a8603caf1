/*
 * Arranges five tiles in a screen-wide row and turns taps into delegate calls. The constructor
 * builds the tiles once, with their shading, badges and recognizers; a fill stores the article
 * list, tags the tiles with their indexes and passes the articles on. The tag ties a tap to the
 * stored list, so the two must be set together.
 */
#include "VLHomeFiveViewTableViewCell.h"

#include "VLHomeFiveView.h"

#include "Other/UIImageViewAddView.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {

const QString kTopDim = QStringLiteral("16比9阴影");
const QString kSmallDim = QStringLiteral("小图阴影");

}  // namespace

VLHomeFiveViewTableViewCell::VLHomeFiveViewTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat T = topHeight(W), S = smallWidth(W), U = smallHeight(W);
  const CGRect smallBadge(10, U - 30, 870.0 / 19, 30);
  addTile(0, CGRect(0, 0, W, T), kTopDim, QStringLiteral("头条"), CGRect(W - 3600.0 / 73 - 20, 0, 3600.0 / 73, 40));
  const CGRect leftUp(0, T + 2, S, U);
  addTile(1, leftUp, kSmallDim, QStringLiteral("娱乐"), smallBadge);
  // Two small tiles and the gap of 2 span the row exactly: for W 375, 186.5 + 2 + 186.5 = 375.
  addTile(2, CGRect(leftUp.right() + 2, leftUp.top(), S, U), kSmallDim, QStringLiteral("体育"), smallBadge);
  // The 50 between the rows is where the upper tiles' titles go, since those are drawn below their
  // pictures.
  const CGRect leftDown(0, leftUp.bottom() + 50, S, U);
  addTile(3, leftDown, kSmallDim, QStringLiteral("科技"), smallBadge);
  addTile(4, CGRect(leftDown.right() + 2, leftDown.top(), S, U), kSmallDim, QStringLiteral("商业"), smallBadge);
  setFrame(CGRect(0, 0, W, cellHeight(W)));
  contentView()->setFrame(CGRect(0, 0, W, cellHeight(W)));
}

void VLHomeFiveViewTableViewCell::addTile(int index, const CGRect& frame, const QString& dimImage, const QString& badge,
                                          const CGRect& badgeFrame) {
  auto tile = std::make_shared<VLHomeFiveView>(frame);
  contentView()->addSubview(tile);
  // Untagged until filled: a tap on a tile no article filled reports nothing.
  tile->setTag(-1);
  ImageViewAddView::addDimImageViewWithImageName(dimImage, tile);
  // The shading was just added over the title, so the title has to be raised above it.
  tile->bringSubviewToFront(tile->FiveImageLabel().get());
  markImageView_ = std::make_shared<UIImageView>(badgeFrame);
  markImageView_->setImage(UIImage::imageNamed(badge));
  tile->addSubview(markImageView_);
  // One recognizer for the cell's life: refilling a reused cell must not make a tap report twice.
  tile->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
      [this](UIGestureRecognizer& recognizer) { tileTapped(recognizer.view() ? recognizer.view()->tag() : -1); }));
  tiles_[size_t(index)] = tile;
}

void VLHomeFiveViewTableViewCell::setFiveViewWithArray(const VLHomeArticleList& articles) {
  FiveArray_ = articles;
  for (int i = 0; i < kTileCount && i < articles.size(); ++i) {
    const auto& tile = tiles_[size_t(i)];
    tile->setTag(i);
    tile->setUserInteractionEnabled(true);
    // The tag is already set here, so a tap on a null entry still reaches the delegate, with a
    // null article.
    if (!articles.at(i)) continue;
    if (i == 0) {
      tile->setViewWithTopViewModel(*articles.at(i));
    } else {
      tile->setViewWithFourViewModel(*articles.at(i));
    }
  }
}

void VLHomeFiveViewTableViewCell::tileTapped(qint64 tag) {
  // Rejects the -1 of an unfilled tile, and a tag left from an earlier fill when the stored list
  // is now shorter.
  if (tag < 0 || tag >= FiveArray_.size()) return;
  if (auto delegate = delegate_.lock()) delegate->fiveViewTapActionWithartModel(FiveArray_.at(int(tag)));
}
