/*
 * Lists the photo albums and carries the choice through to the caller. loadGroups asks the library
 * for each kind of album and passes the sorted result to setAssetsGroups, which refreshes the
 * table. Selecting a row pushes a grid with the same limits, whose finish handle leads back to
 * done. Both done and cancel end in finish, which dismisses the picker and calls the caller's
 * handle.
 */
#include "TvImagePickerController.h"

#include "TvAssetsCollectionController.h"
#include "TvImagePickerGroupCell.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"

#include <algorithm>
#include <utility>

namespace {

// What the kinds found so far, kept until every kind has answered.
struct GroupLoad {
  // Shared by the callbacks of one loadGroups call, which keep it alive, so a second load would
  // start its own count.
  QList<ALAssetsGroupRef> found;
  int finishedKinds = 0;
};

// The place in groupTypes is the sort key: saved photos 0, photo stream 1, albums 2. Reordering
// that list reorders the table.
qsizetype kindOrder(ALAssetsGroupType type) { return TvImagePickerController::groupTypes().indexOf(type); }

}  // namespace

TvImagePickerController::TvImagePickerController() { setEdgesForExtendedLayout(UIRectEdge::None); }

bool TvImagePickerController::isAccessible() {
  return UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::PhotoLibrary) &&
         UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::SavedPhotosAlbum);
}

QList<ALAssetsGroupType> TvImagePickerController::groupTypes() {
  static const QList<ALAssetsGroupType> types{ALAssetsGroupType::SavedPhotos, ALAssetsGroupType::PhotoStream,
                                              ALAssetsGroupType::Album};
  return types;
}

void TvImagePickerController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  auto table = tableView();
  table->registerClass<TvImagePickerGroupCell>(TvImagePickerGroupCell::kReuseIdentifier);
  navigationItem()->setLeftBarButtonItem(
      std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::Cancel, [weak = weakSelf(this)](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->cancel();
      }));
  auto footer = std::make_shared<UIView>(CGRect(0, 1, table->bounds().width(), 0.3));
  footer->setBackgroundColor(Qt::transparent);
  table->setTableFooterView(footer);
  table->setSeparatorInset({});
  loadGroups();
}

void TvImagePickerController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  // Set on each appearance, so returning from a pushed grid sets it again. Without a navigation
  // controller there is no bar to colour.
  if (auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(kBarTintColor);
}

void TvImagePickerController::loadGroups() {
  auto load = std::make_shared<GroupLoad>();
  for (ALAssetsGroupType type : groupTypes()) {
    assetsLibrary_.enumerateGroupsWithTypes(
        type,
        [weak = weakSelf(this), load](const ALAssetsGroupRef& group) {
          // A null group marks the end of one kind.
          if (group) {
            // The filter comes before the count, so an album holding only videos counts 0 and is
            // left out.
            group->setAssetsFilter(ALAssetsFilter::AllPhotos);
            if (group->numberOfAssets() > 0) load->found.append(group);
            return;
          }
          // With three kinds, the first two end marks bring the count to 1 and 2 and return; the
          // third makes it 3 and goes on to publish the list.
          if (++load->finishedKinds < groupTypes().size()) return;
          // The kinds may answer in any order, hence the sort; being stable, it keeps the found
          // order within a kind.
          std::stable_sort(load->found.begin(), load->found.end(),
                           [](const auto& a, const auto& b) { return kindOrder(a->type()) < kindOrder(b->type()); });
          if (auto self = weak.lock()) self->setAssetsGroups(load->found);
        },
        [](const NSError& error) { NSLog(QStringLiteral("Error: %1").arg(error.localizedDescription())); });
  }
}

void TvImagePickerController::setAssetsGroups(const QList<ALAssetsGroupRef>& groups) {
  assetsGroups_ = groups;
  if (isViewLoaded()) tableView()->reloadData();
}

std::shared_ptr<UITableViewCell> TvImagePickerController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TvImagePickerGroupCell>(
      tableView.dequeueReusableCellWithIdentifier(TvImagePickerGroupCell::kReuseIdentifier, indexPath));
  // value() gives a null group for a row out of range, which the cell shows as empty.
  cell->setAssetsGroup(assetsGroups_.value(indexPath.row()));
  return cell;
}

void TvImagePickerController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto grid = std::make_shared<TvAssetsCollectionController>();
  // The limits are copied now, so changing the picker's afterwards doesn't reach a grid already
  // pushed.
  grid->setMinimumNumberOfSelection(minimumNumberOfSelection_);
  grid->setMaximumNumberOfSelection(maximumNumberOfSelection_);
  grid->setAssetsGroup(assetsGroups_.value(indexPath.row()));
  // Weak, so the grid doesn't own the picker that pushed it.
  grid->setFinishHandle([weak = weakSelf(this)](const QList<ALAssetRef>& assets) {
    if (auto self = weak.lock()) self->done(assets);
  });
  if (auto navigation = navigationController()) navigation->pushViewController(grid, true);
}

void TvImagePickerController::done(const QList<ALAssetRef>& assets) { finish(false, assets); }

void TvImagePickerController::cancel() { finish(true, {}); }

void TvImagePickerController::finish(bool cancelled, const QList<ALAssetRef>& assets) {
  // Dismissing may drop the last outside reference; this one keeps the members usable until the
  // handle has run.
  auto keep = sharedSelf(this);
  dismissViewControllerAnimated(true);
  // Once per close: a second tap while the picker goes away finds no handle.
  const FinishHandle handle = std::exchange(finishHandle_, nullptr);
  if (handle) handle(cancelled, assets);
}
