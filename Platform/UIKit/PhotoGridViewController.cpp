/*
 * Feeds the album's paths to a grid and passes taps and bar buttons on to the picker, which is its
 * navigation controller. Counts, cells and taps all index paths_, so it may change only together
 * with a reload of the grid, as reload() does. The ticked pictures are kept by the picker, and
 * cells ask it for their order as they are filled.
 */
#include "PhotoGridViewController.h"

#include "Foundation/WeakSelf.h"
#include "PhotoAlbum.h"
#include "PhotoGridCell.h"
#include "UIBarButtonItem.h"
#include "PhotoGridLayout.h"
#include "UIImagePickerController.h"
#include "UINavigationItem.h"
#include "UIScreen.h"

#include <cmath>

namespace {

const QString kCellIdentifier = QStringLiteral("photo");

}  // namespace

PhotoGridViewController::PhotoGridViewController() {
  navigationItem()->setTitle(QStringLiteral("照片"));
  setEdgesForExtendedLayout(UIRectEdge::None);
}

void PhotoGridViewController::loadView() {
  UIViewController::loadView();
  view()->setBackgroundColor(Qt::white);
  // cellForItemAtIndexPath() casts the layout and the cells without a check, so the layout type
  // here and the class registered below must stay as they are.
  grid_ = std::make_shared<UICollectionView>(view()->bounds(), std::make_shared<PhotoGridLayout>(kColumns, kSpacing));
  grid_->setBackgroundColor(Qt::white);
  grid_->registerClass<PhotoGridCell>(kCellIdentifier);
  view()->addSubview(grid_);
  emptyLabel_ = std::make_shared<UILabel>();
  emptyLabel_->setText(QStringLiteral("无照片或视频"));
  emptyLabel_->setTextColor(QColor(128, 128, 128));
  emptyLabel_->setTextAlignment(NSTextAlignment::Center);
  view()->addSubview(emptyLabel_);
}

void PhotoGridViewController::viewDidLoad() {
  const auto self = sharedSelf(this);
  // Weak links, because this page owns the grid that holds them.
  grid_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
  grid_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
  // The buttons belong to this page's navigation item; a strong capture in their handlers would
  // keep the page alive.
  const auto weak = weakSelf(this);
  auto cancel =
      std::make_shared<UIBarButtonItem>(QStringLiteral("取消"), UIBarButtonItemStyle::Plain, [weak](UIBarButtonItem&) {
        if (auto grid = weak.lock()) {
          if (auto picker = grid->picker()) picker->cancel();
        }
      });
  // The picker is found through the navigation controller, so the page must already be in its
  // stack when the view loads; without one it gets the single-picture buttons.
  auto owner = picker();
  if (!owner || !owner->allowsMultipleSelection()) {
    navigationItem()->setRightBarButtonItem(cancel);
    return;
  }
  // With several pictures to choose, the right side is needed for finishing, so cancelling moves
  // to the left.
  navigationItem()->setLeftBarButtonItem(cancel);
  navigationItem()->setRightBarButtonItem(
      std::make_shared<UIBarButtonItem>(QStringLiteral("完成"), UIBarButtonItemStyle::Done, [weak](UIBarButtonItem&) {
        if (auto grid = weak.lock()) {
          if (auto picker = grid->picker()) picker->finishSelection();
        }
      }));
}

void PhotoGridViewController::viewWillAppear(bool animated) { reload(); }

void PhotoGridViewController::viewDidLayoutSubviews() {
  grid_->setFrame(view()->bounds());
  emptyLabel_->setFrame(view()->bounds());
}

void PhotoGridViewController::reload() {
  auto owner = picker();
  // A page outside a picker lists pictures too; a picker that does not ask for images gets an
  // empty list and so the label.
  const bool images = !owner || owner->mediaTypes().contains(kUTTypeImage);
  paths_ = images ? PhotoAlbum::picturePaths() : QStringList();
  // The paths are refreshed even before the view exists, but the label and grid are made in
  // loadView().
  if (!isViewLoaded()) return;
  emptyLabel_->setHidden(!paths_.isEmpty());
  grid_->reloadData();
}

std::shared_ptr<UIImagePickerController> PhotoGridViewController::picker() const {
  return std::dynamic_pointer_cast<UIImagePickerController>(navigationController());
}

qint64 PhotoGridViewController::numberOfItemsInSection(UICollectionView&, qint64) { return paths_.size(); }

std::shared_ptr<UICollectionViewCell> PhotoGridViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                      const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<PhotoGridCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
  const CGFloat side = std::static_pointer_cast<PhotoGridLayout>(collectionView.collectionViewLayout())->itemSide();
  // Thumbnails are asked for in screen pixels, rounded up so they are not smaller than the cell: a
  // side of 78 at scale 2 needs 156.
  const int pixels = int(std::ceil(side * UIScreen::mainScreen().scale()));
  const QString& path = paths_[indexPath.item()];
  cell->showPicture(path, pixels);
  auto owner = picker();
  // indexOf() gives -1 for a picture that is not ticked, which becomes 0 and hides the disc; the
  // third ticked one has index 2 and shows 3.
  cell->setSelectionOrder(owner ? owner->selectedPaths().indexOf(path) + 1 : 0);
  return cell;
}

void PhotoGridViewController::didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) {
  // The grid's own selection is dropped at once, as the ticks come from the picker's paths.
  collectionView.deselectItemAtIndexPath(indexPath, false);
  if (auto owner = picker()) owner->choosePictureAtPath(paths_[indexPath.item()]);
}
