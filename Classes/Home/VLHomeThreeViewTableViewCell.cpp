/*
 * Lays out three picture tiles once, then refills them from an article list for as long as the
 * cell lives. Each filled tile carries its list index as its tag, and a tap turns that tag back
 * into an article from the stored list for the delegate.
 */
#include "VLHomeThreeViewTableViewCell.h"

#include "VLHomeArcticleView.h"

#include "Other/UIImageViewAddView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

VLHomeThreeViewTableViewCell::VLHomeThreeViewTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  // For a width of 320 the left tiles are 185.6 x about 103.1, with tops at 2 and 107.1. The right
  // tile starts at 187.6, is 132.4 wide and about 208.2 tall, so both columns end at 210.2, the
  // cell height.
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat IW = imageWidth(W), IH = imageHeight(W);
  leftUpView_ = makeTile(CGRect(0, 2, IW, IH), QStringLiteral("横"));
  leftDownView_ = makeTile(CGRect(0, leftUpView_->frame().bottom() + 2, IW, IH), QStringLiteral("横"));
  const CGRect leftDown = leftDownView_->frame();
  rightView_ = makeTile(CGRect(leftDown.right() + 2, 2, W - leftDown.width() - 2, IH * 2 + 2), QStringLiteral("竖"));
  setFrame(CGRect(0, 0, W, cellHeight(W)));
  contentView()->setFrame(CGRect(0, 0, W, cellHeight(W)));
}

std::shared_ptr<VLHomeArcticleView> VLHomeThreeViewTableViewCell::makeTile(const CGRect& frame,
                                                                           const QString& dimImage) {
  auto tile = std::make_shared<VLHomeArcticleView>(frame);
  // Untagged until filled; one recognizer for the cell's life, so a refilled cell reports a tap once.
  tile->setTag(-1);
  // The tag is read at tap time, so refilling needs no new handler. The handler holds a bare
  // pointer to the cell, so a tile must not be tapped after its cell is gone.
  tile->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
      [this](UIGestureRecognizer& recognizer) { arctViewTapDo(recognizer.view() ? recognizer.view()->tag() : -1); }));
  contentView()->addSubview(tile);
  setDimViewWithView(tile, dimImage);
  return tile;
}

void VLHomeThreeViewTableViewCell::setDimViewWithView(const std::shared_ptr<VLHomeArcticleView>& view,
                                                      const QString& andImageName) {
  ImageViewAddView::addDimImageViewWithImageName(andImageName, view);
  // The title label has to end up above the dim image just added.
  view->bringSubviewToFront(view->arcticleLabel().get());
}

void VLHomeThreeViewTableViewCell::setAcrticleViewWithArray(const VLHomeArticleList& articles) {
  // Stored first, because setarctModelWithTag reads the articles from here. If a list of two
  // follows a list of three, the right tile keeps tag 2, which arctViewTapDo then rejects as out
  // of range.
  articles_ = articles;
  VLHomeArcticleView* tiles[] = {leftUpView_.get(), leftDownView_.get(), rightView_.get()};
  for (int i = 0; i < 3 && i < articles.size(); ++i) setarctModelWithTag(i, *tiles[i]);
}

void VLHomeThreeViewTableViewCell::setarctModelWithTag(qint64 index, VLHomeArcticleView& view) {
  view.setTag(index);
  view.setUserInteractionEnabled(true);
  if (index >= 0 && index < articles_.size() && articles_.at(int(index)))
    view.setViewWithartModel(*articles_.at(int(index)));
}

void VLHomeThreeViewTableViewCell::arctViewTapDo(qint64 tag) {
  if (tag < 0 || tag >= articles_.size()) return;
  if (auto delegate = delegate_.lock()) delegate->artViewTapActionWithartModel(articles_.at(int(tag)));
}
