/*
 * Turns the attributes a layout object gives for the visible rectangle into live cells and
 * supplementary views, and recycles those that leave it. The work meets in tile: it loads the
 * counts and prepares the layout when they are stale, compares the wanted elements with cells_ and
 * supplementaries_, and asks the data source for what is lacking. Reloads, updates, scrolling and
 * moves change the shared state first (counts, selection, movement_, the layoutPrepared_ flag) and
 * then call tile or request a layout pass. Cells and selection are keyed by the data's index
 * paths, which during a move differ from the places the layout knows.
 */
#include "UICollectionView.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/SystemLog.h"
#include "UICollectionViewFlowLayout.h"

#include <algorithm>

namespace {
// Supplementary views share one pool with the cells, so the kind becomes part of the key: the same
// identifier can then be registered for headers and for footers without one replacing the other.
QString supplementaryKey(const QString& kind, const QString& identifier) { return kind + u'/' + identifier; }
}  // namespace

UICollectionView::UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout)
    : UIScrollView(frame), layout_(std::move(layout)) {
  // layout_ is dereferenced without a check throughout, so it must never be null: a null argument
  // gets a flow layout here, and setCollectionViewLayout ignores null.
  if (!layout_) layout_ = std::make_shared<UICollectionViewFlowLayout>();
  attachLayout();
  setBackgroundColor(QColor(Qt::black));
}

UICollectionView::UICollectionView(const CGRect& frame)
    : UICollectionView(frame, std::make_shared<UICollectionViewFlowLayout>()) {}

UICollectionView::~UICollectionView() {
  // The layout is shared and can outlive this view, so its plain back pointer has to be cleared.
  // The comparison leaves it alone when the layout has since been attached to another collection
  // view.
  if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void UICollectionView::attachLayout() {
  if (layout_->collectionView_ && layout_->collectionView_ != this) {
    NSLog(QStringLiteral("UICollectionView: a layout moved from another collection view"));
  }
  // A layout has a single back pointer, so the view that attached it last is the one it works for.
  layout_->collectionView_ = this;
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout, bool animated) {
  if (!layout || layout == layout_) return;
  if (layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
  layout_ = std::move(layout);
  attachLayout();
  // The cells stay in cells_ under their index paths, so those still visible merely get new frames
  // from tile and the data source is not asked for them again.
  layoutDidInvalidate();
  tile();
}

void UICollectionView::setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // Nothing is read from the new data source yet. The counts are loaded by the next ensureLayout
  // or the first question about sections, whichever comes first.
  loaded_ = false;
  setNeedsLayout();
}

void UICollectionView::setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate) {
  // The delegate is kept twice: typed here for the item callbacks, and in the base class for the
  // scrolling ones. The layout is prepared again because its measurements may depend on the
  // delegate.
  collectionDelegate_ = delegate;
  UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate));
  layoutDidInvalidate();
}

void UICollectionView::setBackgroundView(std::shared_ptr<UIView> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) {
    // Index 0 puts it behind everything else; tile relies on this when it inserts cells at index
    // 1. Its frame follows the bounds on each tile pass, so it stays put while the content
    // scrolls.
    insertSubview(backgroundView_, 0);
    backgroundView_->setFrame(bounds());
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Reuse

void UICollectionView::registerClass(ViewFactory factory, const QString& forCellWithReuseIdentifier) {
  // The pool hands its factories the key, which a ViewFactory does not take, so the lambda drops
  // it. Cells are pooled under the bare identifier.
  pool_.registerFactory(forCellWithReuseIdentifier,
                        [factory = std::move(factory)](const QString&) { return factory(); });
}

void UICollectionView::registerClassForSupplementaryViewOfKind(ViewFactory factory, const QString& elementKind,
                                                               const QString& withReuseIdentifier) {
  pool_.registerFactory(supplementaryKey(elementKind, withReuseIdentifier),
                        [factory = std::move(factory)](const QString&) { return factory(); });
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const QString& identifier, const NSIndexPath& forIndexPath) {
  // The cast also gives null when the registered factory made a view that is not a cell; that case
  // takes the same fallback as an unregistered identifier.
  auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(pool_.dequeue(identifier));
  if (!cell) {
    NSLog(QStringLiteral("UICollectionView: no cell class registered for \"%1\"").arg(identifier));
    VL_DCHECK(!"a dequeued cell identifier is registered");
    cell = std::make_shared<UICollectionViewCell>();
  }
  // enqueueCell reads this identifier to put the cell back into the queue it came from.
  cell->reuseIdentifier_ = identifier;
  return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind(
    const QString& elementKind, const QString& withReuseIdentifier, const NSIndexPath& forIndexPath) {
  const QString key = supplementaryKey(elementKind, withReuseIdentifier);
  auto view = pool_.dequeue(key);
  if (!view) {
    NSLog(QStringLiteral("UICollectionView: no %1 class registered for \"%2\"").arg(elementKind, withReuseIdentifier));
    VL_DCHECK(!"a dequeued supplementary view identifier is registered");
    view = std::make_shared<UICollectionReusableView>();
  }
  // This is the combined key and not the bare identifier, because enqueueSupplementary passes it
  // to the pool as it is. A caller reading reuseIdentifier therefore sees the kind in front.
  view->reuseIdentifier_ = key;
  return view;
}

void UICollectionView::enqueueCell(const NSIndexPath& indexPath, const std::shared_ptr<UICollectionViewCell>& cell) {
  // The delegate hears of it while the cell is still in the view tree and not yet in the pool. The
  // highlight is cleared afterwards so that the next item shown in this cell does not look
  // pressed; the selected state is set by tile.
  if (auto d = liveDelegate()) d->didEndDisplayingCell(*this, *cell, indexPath);
  cell->removeFromSuperview();
  cell->setHighlighted(false);
  pool_.enqueue(cell->reuseIdentifier(), cell);
}

void UICollectionView::enqueueSupplementary(const std::shared_ptr<UICollectionReusableView>& view) {
  view->removeFromSuperview();
  pool_.enqueue(view->reuseIdentifier(), view);
}

void UICollectionView::dropAllViews() {
  // The map is emptied before any view is enqueued, since enqueueCell calls the delegate: a query
  // made from there finds no cells, and the map being walked cannot change. The clear is needed
  // because a moved-from map has no guaranteed contents.
  auto cells = std::move(cells_);
  cells_.clear();
  for (auto& [path, cell] : cells) enqueueCell(path, cell);
  auto supplementaries = std::move(supplementaries_);
  supplementaries_.clear();
  for (auto& [key, view] : supplementaries) enqueueSupplementary(view);
}

// ---------------------------------------------------------------------------------------------------------------
// Data and layout

void UICollectionView::loadCounts() {
  // Without a data source there are no sections at all. Negative answers count as 0, which keeps
  // the range checks in isValid simple.
  auto ds = liveDataSource();
  itemCounts_.clear();
  if (!ds) return;
  const qint64 sections = std::max<qint64>(0, ds->numberOfSectionsInCollectionView(*this));
  for (qint64 s = 0; s < sections; ++s)
    itemCounts_.push_back(std::max<qint64>(0, ds->numberOfItemsInSection(*this, s)));
}

void UICollectionView::reloadData() {
  // Set before the data source is called, so that a numberOfSections call made from its callbacks
  // does not start a second load.
  loaded_ = true;
  movement_.reset();
  dropAllViews();
  // Selection and highlight are index paths into the old data and would point at unrelated items
  // after the reload, so they are dropped and not mapped.
  selected_.clear();
  highlighted_.reset();
  loadCounts();
  layoutPrepared_ = false;
  tile();
}

void UICollectionView::layoutDidInvalidate() {
  // This just marks the layout as stale; the preparation happens in the next ensureLayout, so
  // several invalidations in a row cost one preparation.
  layoutPrepared_ = false;
  setNeedsLayout();
}

void UICollectionView::ensureLayout() {
  if (!loaded_) {
    loaded_ = true;
    loadCounts();
    layoutPrepared_ = false;
  }
  if (layoutPrepared_) return;
  // Set before prepareLayout because the layout may ask this view for counts or attributes while
  // it prepares; those calls come back to ensureLayout and would otherwise recurse.
  layoutPrepared_ = true;
  // layoutSubviews compares the current size with this one to notice a resize.
  preparedSize_ = bounds().size();
  layout_->prepareLayout();
  setContentSize(layout_->collectionViewContentSize());
}

qint64 UICollectionView::numberOfSections() {
  // Counts can be asked for before the first layout pass, so they are loaded on demand here.
  if (!loaded_) {
    loaded_ = true;
    loadCounts();
  }
  return qint64(itemCounts_.size());
}

qint64 UICollectionView::numberOfItemsInSection(qint64 section) {
  // The call to numberOfSections also loads the counts when needed, so it must precede the
  // indexing. A section out of range has 0 items.
  if (section < 0 || section >= numberOfSections()) return 0;
  return itemCounts_[size_t(section)];
}

bool UICollectionView::isValid(const NSIndexPath& indexPath) const {
  // Checks against the counts loaded last and does not load them. With counts 3 and 0, item 2 of
  // section 0 is valid, while item 3 of section 0 and item 0 of section 1 are not.
  return indexPath.section() >= 0 && size_t(indexPath.section()) < itemCounts_.size() && indexPath.item() >= 0 &&
         indexPath.item() < itemCounts_[size_t(indexPath.section())];
}

void UICollectionView::layoutSubviews() {
  // A pass with an unchanged size keeps the prepared layout; after a resize the layout itself
  // decides whether its attributes still hold.
  if (preparedSize_ != bounds().size() && layout_->shouldInvalidateLayoutForBoundsChange(bounds()))
    layoutPrepared_ = false;
  tile();
}

void UICollectionView::contentOffsetDidChange() {
  // Scrolling moves the origin of the bounds, so a layout that depends on the visible position can
  // ask for a new preparation at each step.
  if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layoutPrepared_ = false;
  tile();
}

NSIndexPath UICollectionView::dataToShown(const NSIndexPath& dataPath) const {
  // Gives the place where an item of the data appears during a move. When item 1 is carried to
  // place 3, item 1 appears at 3, item 2 at 1 and item 3 at 2.
  return movement_ ? BatchUpdateMapper::afterMove(movement_->from, movement_->to, dataPath) : dataPath;
}

NSIndexPath UICollectionView::shownToData(const NSIndexPath& shownPath) const {
  // The inverse of dataToShown, made by swapping the two ends: in the same example place 3 holds
  // item 1 and place 1 holds item 2.
  return movement_ ? BatchUpdateMapper::afterMove(movement_->to, movement_->from, shownPath) : shownPath;
}

void UICollectionView::apply(UICollectionReusableView& view, const UICollectionViewLayoutAttributes& attributes) {
  // A view's frame is affected by its transform, so a reused view's old transform is removed
  // before the frame is set and the new one comes after it.
  view.setTransform(CGAffineTransformIdentity);
  view.setFrame(attributes.frame());
  view.setTransform(attributes.transform());
  view.setAlpha(attributes.alpha());
  view.setHidden(attributes.isHidden());
  view.applyLayoutAttributes(attributes);
}

void UICollectionView::tile() {
  // Setting the content size, the data source and the delegate can all lead back here. A nested
  // call returns at once and leaves the pass in progress to finish.
  if (tiling_) return;
  tiling_ = true;
  ensureLayout();
  // Read after ensureLayout, since a new content size may move the offset.
  const CGRect visible = bounds();
  if (backgroundView_) backgroundView_->setFrame(visible);
  auto ds = liveDataSource();
  auto d = liveDelegate();

  // Keyed by the item's path in the data, while the attributes belong to the place where it is
  // shown. Cells therefore keep their key during a move and just change their frames.
  std::map<NSIndexPath, UICollectionViewLayout::Attributes> wantedCells;
  std::map<SupplementaryKey, UICollectionViewLayout::Attributes> wantedSupplementaries;
  for (const auto& attributes : layout_->layoutAttributesForElementsInRect(visible)) {
    // A layout may return more than was asked for; elements outside the visible rectangle get no
    // view.
    if (!attributes || !attributes->frame().intersects(visible)) continue;
    if (attributes->representedElementCategory() == UICollectionElementCategory::Cell) {
      // While an item is carried into another section, that section's last item has no place and the last
      // place of the item's own section has no item.
      if (isValid(attributes->indexPath())) {
        // With two items in each of two sections and item 0 of section 0 carried to place 0 of
        // section 1, place 1 of section 0 maps back to item 2 there, which does not exist.
        const NSIndexPath dataPath = shownToData(attributes->indexPath());
        if (isValid(dataPath)) wantedCells[dataPath] = attributes;
      }
    } else if (attributes->representedElementCategory() == UICollectionElementCategory::SupplementaryView) {
      wantedSupplementaries[{attributes->representedElementKind(), attributes->indexPath()}] = attributes;
    }
  }
  const bool moving = movement_.has_value();
  // Recycling comes before making cells, so the views that just left can serve the new ones. The
  // moving item's cell is kept even when its place is out of sight, because it follows the finger.
  recycleViewsNotKept(
      cells_,
      [&](const NSIndexPath& path) { return wantedCells.count(path) > 0 || (moving && path == movement_->from); },
      [this](const NSIndexPath& path, const auto& cell) { enqueueCell(path, cell); });
  for (auto& [dataPath, attributes] : wantedCells) {
    auto found = cells_.find(dataPath);
    std::shared_ptr<UICollectionViewCell> cell;
    if (found != cells_.end()) {
      cell = found->second;
    } else {
      cell = makeCell(dataPath);
      // Stored before the delegate is called, so that looking up the cell from willDisplayCell
      // finds it.
      cells_[dataPath] = cell;
      // selected_ is the record and the cell merely shows it: this restores the look of an item
      // scrolled back in and overwrites what a reused cell carried from its former item.
      cell->setSelected(selected_.count(dataPath) > 0);
      if (d) d->willDisplayCell(*this, *cell, dataPath);
      // Cells go in at the bottom, just above any background view, so supplementary views, which
      // are added on top, are not covered by new cells.
      insertSubview(cell, backgroundView_ ? 1 : 0);
    }
    apply(*cell, *attributes);
  }
  if (moving) {
    // The moving item rides above the others under the finger.
    if (auto it = cells_.find(movement_->from); it != cells_.end()) {
      // Replaces the centre that apply has just set from the item's place in the layout.
      it->second->setCenter(movement_->position);
      bringSubviewToFront(it->second.get());
    }
  }

  recycleViewsNotKept(
      supplementaries_, [&](const SupplementaryKey& key) { return wantedSupplementaries.count(key) > 0; },
      [this](const SupplementaryKey&, const auto& view) { enqueueSupplementary(view); });
  for (auto& [key, attributes] : wantedSupplementaries) {
    auto found = supplementaries_.find(key);
    std::shared_ptr<UICollectionReusableView> view;
    if (found != supplementaries_.end()) {
      view = found->second;
    } else {
      if (ds) view = ds->viewForSupplementaryElementOfKind(*this, key.first, key.second);
      // Unlike a cell, a supplementary view may be missing: the element is skipped and the data
      // source is asked again on the next pass.
      if (!view) continue;
      supplementaries_[key] = view;
      if (d) d->willDisplaySupplementaryView(*this, *view, key.first, key.second);
      addSubview(view);
    }
    apply(*view, *attributes);
  }
  tiling_ = false;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::makeCell(const NSIndexPath& indexPath) {
  std::shared_ptr<UICollectionViewCell> cell;
  // tile dereferences the result, so a plain cell stands in when there is no data source or it
  // gives none.
  if (auto ds = liveDataSource()) cell = ds->cellForItemAtIndexPath(*this, indexPath);
  if (!cell) {
    NSLog(QStringLiteral("UICollectionView: the data source gave no cell for %1").arg(indexPath.description()));
    VL_DCHECK(!"the data source returns a cell for every item");
    cell = std::make_shared<UICollectionViewCell>();
  }
  return cell;
}

// ---------------------------------------------------------------------------------------------------------------
// Updates

void UICollectionView::insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
  pendingUpdates_.push_back({BatchUpdateMapper::Change::Insert, indexPaths});
  // Outside a batch the change is applied at once, so the data must already have changed. The list
  // is emptied before it is applied, so an update requested from a callback starts a new one.
  if (batchDepth_ == 0) applyUpdates(std::exchange(pendingUpdates_, {}));
}

void UICollectionView::deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
  pendingUpdates_.push_back({BatchUpdateMapper::Change::Delete, indexPaths});
  if (batchDepth_ == 0) applyUpdates(std::exchange(pendingUpdates_, {}));
}

void UICollectionView::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
  pendingUpdates_.push_back({BatchUpdateMapper::Change::Reload, indexPaths});
  if (batchDepth_ == 0) applyUpdates(std::exchange(pendingUpdates_, {}));
}

void UICollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           std::function<void(bool finished)> completion) {
  ++batchDepth_;
  if (updates) updates();
  // Nested batches add to the same list, and the outermost one applies it. The data has to be in
  // its new state by then, because applyUpdates reads the new counts.
  if (--batchDepth_ == 0) applyUpdates(std::exchange(pendingUpdates_, {}));
  if (completion) completion(true);
}

void UICollectionView::applyUpdates(std::vector<Update> updates) {
  if (updates.empty()) return;
  // Without earlier counts there is nothing to check the changes against, and a full load reads
  // the new data anyway.
  if (!loaded_) {
    reloadData();
    return;
  }
  BatchUpdateMapper mapper;
  for (const Update& update : updates) mapper.add(update.change, update.indexPaths);
  // Copied because loadCounts overwrites the counts. A section of 5 items with 2 inserted and 1
  // deleted must now report 6; otherwise the paths cannot be mapped reliably and everything is
  // reloaded.
  const std::vector<qint64> before = itemCounts_;
  loadCounts();
  if (!mapper.matches(before, itemCounts_)) {
    NSLog(QStringLiteral("UICollectionView: the item counts do not match the update; reloading all items"));
    reloadData();
    return;
  }
  // Surviving cells are renumbered, so an insertion at item 0 turns the cell of item 3 into that
  // of item 4. A separate map is needed because a new path may still be the key of another cell.
  // Deleted and reloaded items give up their cells, and tile asks for the reloaded ones again.
  std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> kept;
  for (auto& [path, cell] : cells_) {
    auto moved = mapper.map(path);
    if (!moved || mapper.isReloaded(path)) enqueueCell(path, cell);
    else kept[*moved] = cell;
  }
  cells_ = std::move(kept);
  std::set<NSIndexPath> selected;
  for (const NSIndexPath& path : selected_) {
    // Selected items keep their selection under the new path; deleted ones drop out.
    if (auto moved = mapper.map(path)) selected.insert(*moved);
  }
  selected_ = std::move(selected);
  // Supplementary views are asked for again: their contents may depend on the items.
  auto supplementaries = std::exchange(supplementaries_, {});
  for (auto& [key, view] : supplementaries) enqueueSupplementary(view);
  layoutPrepared_ = false;
  tile();
}

void UICollectionView::moveItemAtIndexPath(const NSIndexPath& indexPath, const NSIndexPath& toIndexPath) {
  // These are still the counts from before the move. The target's item is not checked, since the
  // end of another section is a proper target: in a section of 2 items that is item 2, which
  // isValid would refuse.
  if (!isValid(indexPath) || toIndexPath.section() < 0 || size_t(toIndexPath.section()) >= itemCounts_.size()) return;
  // The position stays empty because finishMovement uses the two paths alone.
  movement_ = Movement{indexPath, toIndexPath, {}};
  finishMovement();
}

// ---------------------------------------------------------------------------------------------------------------
// Interactive movement

bool UICollectionView::beginInteractiveMovementForItemAtIndexPath(const NSIndexPath& indexPath) {
  // Loads the counts that isValid needs.
  ensureLayout();
  auto ds = liveDataSource();
  if (movement_ || !isValid(indexPath) || !ds || !ds->canMoveItemAtIndexPath(*this, indexPath)) return false;
  auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath);
  // The movement starts at the item's own place and centre, so the cell does not jump before the
  // first position update.
  movement_ = Movement{indexPath, indexPath, attributes ? attributes->center() : CGPoint()};
  tile();
  return true;
}

void UICollectionView::updateInteractiveMovementTargetPosition(const CGPoint& targetPosition) {
  if (!movement_) return;
  movement_->position = targetPosition;
  // A rectangle of one point finds the candidates, and the exact test below discards neighbours
  // that it touches. Over a gap no item matches and the last target stays.
  for (const auto& attributes : layout_->layoutAttributesForElementsInRect(CGRect(targetPosition, CGSize(1, 1)))) {
    if (!attributes || attributes->representedElementCategory() != UICollectionElementCategory::Cell) continue;
    if (!CGRectContainsPoint(attributes->frame(), targetPosition) || !isValid(attributes->indexPath())) continue;
    NSIndexPath proposed = attributes->indexPath();
    if (auto d = liveDelegate())
      proposed = d->targetIndexPathForMoveFromItemAtIndexPath(*this, movement_->from, proposed);
    // Any item's place can be taken, in another section too (the data source decides at the end); counts stay
    // as they are until then.
    if (isValid(proposed)) movement_->to = proposed;
    break;
  }
  // Needed even when the target is the same, because the cell has to follow the new position.
  tile();
}

void UICollectionView::endInteractiveMovement() {
  if (!movement_) return;
  // A copy, because the data source may call reloadData from moveItemAtIndexPath, which resets
  // movement_. finishMovement then leaves the paths as they are.
  const Movement m = *movement_;
  // An item dropped at its own place changes no data, but finishMovement still has to bring its
  // cell back from the finger.
  if (m.from != m.to) {
    if (auto ds = liveDataSource()) ds->moveItemAtIndexPath(*this, m.from, m.to);
  }
  finishMovement();
}

void UICollectionView::finishMovement() {
  // The paths are translated before movement_ is reset, as dataToShown needs it. The same cells
  // stay on screen under new paths, so tile does not request them again.
  std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> renumbered;
  for (auto& [path, cell] : cells_) renumbered[dataToShown(path)] = cell;
  std::set<NSIndexPath> selected;
  for (const NSIndexPath& path : selected_) selected.insert(dataToShown(path));
  movement_.reset();
  cells_ = std::move(renumbered);
  selected_ = std::move(selected);
  // A move between sections changes two counts: 3 and 2 items become 2 and 3.
  loadCounts();
  layoutPrepared_ = false;
  tile();
}

void UICollectionView::cancelInteractiveMovement() {
  if (!movement_) return;
  // The data was not touched, so forgetting the movement is enough for tile to put the cells back.
  movement_.reset();
  tile();
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath) {
  // Brings the cells up to date first, so the answer reflects pending changes. An item outside the
  // visible part gives null.
  tile();
  auto it = cells_.find(indexPath);
  return it == cells_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell* cell) const {
  // Compares pointers, so a cell waiting in the pool is not found.
  for (const auto& [path, visible] : cells_) {
    if (visible.get() == cell) return path;
  }
  return std::nullopt;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(const CGPoint& point) {
  ensureLayout();
  // The layout answers with a shown place, which is turned into the data's path before it is
  // returned, so a touch during a move names the item seen there.
  for (const auto& attributes : layout_->layoutAttributesForElementsInRect(CGRect(point, CGSize(1, 1)))) {
    if (attributes && attributes->representedElementCategory() == UICollectionElementCategory::Cell &&
        CGRectContainsPoint(attributes->frame(), point) && isValid(attributes->indexPath()) &&
        isValid(shownToData(attributes->indexPath())))
      return shownToData(attributes->indexPath());
  }
  return std::nullopt;
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() {
  tile();
  std::vector<std::shared_ptr<UICollectionViewCell>> cells;
  for (auto& [path, cell] : cells_) cells.push_back(cell);
  return cells;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() {
  tile();
  std::vector<NSIndexPath> paths;
  for (auto& [path, cell] : cells_) paths.push_back(path);
  return paths;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind(
    const QString& elementKind, const NSIndexPath& atIndexPath) const {
  // Answers from the last pass without running a new one.
  auto it = supplementaries_.find({elementKind, atIndexPath});
  return it == supplementaries_.end() ? nullptr : it->second;
}

UICollectionViewLayout::Attributes UICollectionView::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) {
  ensureLayout();
  // Works for items without a cell too. The layout knows nothing of a move in progress, so the
  // path means a place and not the item carried there.
  return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

UICollectionViewLayout::Attributes UICollectionView::layoutAttributesForSupplementaryElementOfKind(
    const QString& kind, const NSIndexPath& atIndexPath) {
  ensureLayout();
  return layout_->layoutAttributesForSupplementaryViewOfKind(kind, atIndexPath);
}

void UICollectionView::scrollToItemAtIndexPath(const NSIndexPath& indexPath,
                                               UICollectionViewScrollPosition atScrollPosition, bool animated) {
  ensureLayout();
  auto attributes = isValid(indexPath) ? layout_->layoutAttributesForItemAtIndexPath(indexPath) : nullptr;
  if (!attributes) {
    NSLog(QStringLiteral("UICollectionView: cannot scroll to the missing item %1").arg(indexPath.description()));
    return;
  }
  const CGRect item = attributes->frame();
  const CGSize size = bounds().size();
  // Starting from the current offset leaves the other axis unchanged.
  CGPoint target = contentOffset();
  switch (atScrollPosition) {
    case UICollectionViewScrollPosition::Top: target.ry() = item.top(); break;
    case UICollectionViewScrollPosition::CenteredVertically: target.ry() = item.center().y() - size.height() / 2; break;
    // An item ending at 500 in a view 300 high gives the offset 200.
    case UICollectionViewScrollPosition::Bottom: target.ry() = item.bottom() - size.height(); break;
    case UICollectionViewScrollPosition::Left: target.rx() = item.left(); break;
    case UICollectionViewScrollPosition::CenteredHorizontally:
      target.rx() = item.center().x() - size.width() / 2;
      break;
    case UICollectionViewScrollPosition::Right: target.rx() = item.right() - size.width(); break;
    case UICollectionViewScrollPosition::None: scrollRectToVisible(item, animated); return;
  }
  // Keeps the target within the scrollable range: when offsets run from 0 to 700, Top for an item
  // at 900 stops at 700.
  const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
  target = CGPoint(std::clamp(target.x(), lo.x(), hi.x()), std::clamp(target.y(), lo.y(), hi.y()));
  setContentOffset(target, animated);
}

// ---------------------------------------------------------------------------------------------------------------
// Selection

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
  return std::vector<NSIndexPath>(selected_.begin(), selected_.end());
}

void UICollectionView::selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                             UICollectionViewScrollPosition scrollPosition) {
  if (!allowsMultipleSelection_ || !indexPath) {
    // Walks a copy, because deselecting erases from selected_. No path at all clears the selection
    // in either mode.
    for (const NSIndexPath& path : std::set<NSIndexPath>(selected_)) deselectItemAtIndexPath(path, animated);
  }
  if (!indexPath || !isValid(*indexPath)) return;
  // Recorded even when the item has no cell; tile marks the cell when it is made. The delegate is
  // not told of selections made by code.
  selected_.insert(*indexPath);
  if (auto it = cells_.find(*indexPath); it != cells_.end()) it->second->setSelected(true);
  if (scrollPosition != UICollectionViewScrollPosition::None)
    scrollToItemAtIndexPath(*indexPath, scrollPosition, animated);
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated) {
  selected_.erase(indexPath);
  if (auto it = cells_.find(indexPath); it != cells_.end()) it->second->setSelected(false);
}

void UICollectionView::tapDidBegin(const CGPoint& location) {
  auto path = indexPathForItemAtPoint(location);
  if (!path || !allowsSelection_) return;
  auto d = liveDelegate();
  if (d && !d->shouldHighlightItemAtIndexPath(*this, *path)) return;
  // Remembered by path and not by cell, since the cell can be recycled before the tap ends.
  highlighted_ = path;
  if (auto it = cells_.find(*path); it != cells_.end()) it->second->setHighlighted(true);
}

void UICollectionView::tapDidCancel() {
  if (!highlighted_) return;
  // A cell that has left the screen was already reset by enqueueCell.
  if (auto it = cells_.find(*highlighted_); it != cells_.end()) it->second->setHighlighted(false);
  highlighted_.reset();
}

void UICollectionView::tapDidEnd(const CGPoint& location) {
  tapDidCancel();
  // The item under the point of release counts, looked up anew and not taken from the highlight.
  auto path = indexPathForItemAtPoint(location);
  if (!path || !allowsSelection_) return;
  auto d = liveDelegate();
  // With multiple selection a tap on a selected item switches it off, and
  // shouldSelectItemAtIndexPath is not asked.
  if (allowsMultipleSelection_ && selected_.count(*path)) {
    deselectItemAtIndexPath(*path, false);
    if (d) d->didDeselectItemAtIndexPath(*this, *path);
    return;
  }
  if (d && !d->shouldSelectItemAtIndexPath(*this, *path)) return;
  if (!allowsMultipleSelection_) {
    for (const NSIndexPath& old : std::set<NSIndexPath>(selected_)) {
      // Tapping the item that is already selected sends no deselection for it, but
      // didSelectItemAtIndexPath is sent again.
      if (old == *path) continue;
      deselectItemAtIndexPath(old, false);
      if (d) d->didDeselectItemAtIndexPath(*this, old);
    }
  }
  selected_.insert(*path);
  if (auto it = cells_.find(*path); it != cells_.end()) it->second->setSelected(true);
  // Told last, so the delegate finds the selection and the cell already updated.
  if (d) d->didSelectItemAtIndexPath(*this, *path);
}
