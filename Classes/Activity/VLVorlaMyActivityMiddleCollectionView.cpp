/*
 * Lays out one row of day cells and feeds it from its own list of marks. `make` builds the view
 * and sets it as its own data source; the list then asks cellForItemAtIndexPath for a cell per day
 * and hands it the whole week. Storing a new week redraws nothing until a reload.
 */
#include "VLVorlaMyActivityMiddleCollectionView.h"

#include "VLVorlaMyActivityMiddleCollectionViewCell.h"

#include "UIKit/UICollectionViewFlowLayout.h"

namespace {

std::shared_ptr<UICollectionViewFlowLayout> weekLayout(const CGRect& frame) {
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setScrollDirection(UICollectionViewScrollDirection::Vertical);
  // At width 320 a cell is 40 wide: seven take 280, six gaps 6 and the inset 2, so 288 fits in one
  // row.
  layout->setItemSize(CGSize(frame.width() / 8, frame.height()));
  layout->setSectionInset(UIEdgeInsetsMake(0, 0, 0, 2));
  layout->setMinimumInteritemSpacing(1);
  layout->setMinimumLineSpacing(1);
  return layout;
}

}  // namespace

VLVorlaMyActivityMiddleCollectionView::VLVorlaMyActivityMiddleCollectionView(const CGRect& frame)
    : UICollectionView(frame, weekLayout(frame)) {
  setBackgroundColor(Qt::white);
  setShowsVerticalScrollIndicator(false);
  setBounces(false);
  setScrollsToTop(false);
  registerClass<VLVorlaMyActivityMiddleCollectionViewCell>(QStringLiteral("cell"));
}

std::shared_ptr<VLVorlaMyActivityMiddleCollectionView> VLVorlaMyActivityMiddleCollectionView::make(
    const CGRect& frame) {
  auto list = std::make_shared<VLVorlaMyActivityMiddleCollectionView>(frame);
  // Done here because the constructor has no owning shared_ptr to itself yet.
  list->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(list));
  return list;
}

std::shared_ptr<UICollectionViewCell> VLVorlaMyActivityMiddleCollectionView::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), indexPath);
  if (auto day = std::dynamic_pointer_cast<VLVorlaMyActivityMiddleCollectionViewCell>(cell)) {
    day->setCollectionCell(weekDaysArray_, indexPath);
  }
  return cell;
}
