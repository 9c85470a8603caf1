/*
 * Shows a data source's rows while keeping cells only for those on screen. rebuildGeometry asks
 * for counts and heights and stores the layout in geometry_; tile compares it with the visible
 * bounds, recycles what has left and makes what has come in. loaded_ tells whether that layout has
 * been built, and setters that affect it clear the flag. Batched row changes renumber cells and
 * selection before the layout is built again. The touch handlers share highlighted_,
 * deleteConfirmation_ and reorderFrom_ to tell taps, swipes and reordering apart.
 */
#include "UITableView.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/WeakSelf.h"
#include "Foundation/SystemLog.h"
#include "TableSectionIndexView.h"
#include "UITableViewHeaderFooterView.h"
#include "UITouch.h"
#include "UIViewAnimation.h"

#include <algorithm>

namespace {
// Heights the phone gives grouped sections that say nothing about theirs.
constexpr CGFloat kGroupedSectionHeaderHeight = 18;
constexpr CGFloat kGroupedSectionFooterHeight = 18;
// Horizontal travel that turns a touch on an editable row into a swipe to delete.
constexpr CGFloat kSwipeDistance = 20;
// Width of the strip at a row's right edge in which a touch takes hold of the row.
constexpr CGFloat kReorderGripWidth = 44;
}  // namespace

UITableView::UITableView(const CGRect& frame, UITableViewStyle style)
    : UIScrollView(frame), style_(style), headerFooterPool_([](UIView& view) {
        // The pool holds plain views, so the cast picks out those that can be reset.
        if (auto* reusable = dynamic_cast<UITableViewHeaderFooterView*>(&view)) reusable->prepareForReuse();
      }) {
  setAlwaysBounceVertical(true);
  if (style == UITableViewStyle::Grouped) {
    sectionHeaderHeight_ = kGroupedSectionHeaderHeight;
    sectionFooterHeight_ = kGroupedSectionFooterHeight;
    setBackgroundColor(QColor(239, 239, 244));
  } else {
    setBackgroundColor(QColor(Qt::white));
  }
}

UITableView::~UITableView() = default;

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // Clearing the flag puts the reload off until the next layout or query, so several setters in a
  // row cost one reload.
  loaded_ = false;
  setNeedsLayout();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
  tableDelegate_ = delegate;
  // The scroll view gets the same object, so one delegate receives both the row and the scrolling
  // callbacks.
  UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate));
  loaded_ = false;
  setNeedsLayout();
}

void UITableView::setRowHeight(CGFloat height) {
  rowHeight_ = height;
  loaded_ = false;
  setNeedsLayout();
}

void UITableView::setSectionHeaderHeight(CGFloat height) {
  sectionHeaderHeight_ = height;
  loaded_ = false;
  setNeedsLayout();
}

void UITableView::setSectionFooterHeight(CGFloat height) {
  sectionFooterHeight_ = height;
  loaded_ = false;
  setNeedsLayout();
}

void UITableView::setSeparatorStyle(UITableViewCellSeparatorStyle style) {
  separatorStyle_ = style;
  // Separators take no part in the heights, so the visible cells are updated in place. Cells made
  // later get the values from configureCell.
  for (auto& [path, cell] : cells_) cell->setSeparator(separatorStyle_, separatorColor_, separatorInset_);
}

void UITableView::setSeparatorColor(const QColor& color) {
  separatorColor_ = color;
  for (auto& [path, cell] : cells_) cell->setSeparator(separatorStyle_, separatorColor_, separatorInset_);
}

void UITableView::setSeparatorInset(const UIEdgeInsets& inset) {
  separatorInset_ = inset;
  for (auto& [path, cell] : cells_) cell->setSeparator(separatorStyle_, separatorColor_, separatorInset_);
}

void UITableView::setSectionIndexColor(const QColor& color) {
  sectionIndexColor_ = color;
  // The index view is created on demand; placeSectionIndex gives it the stored colours then.
  if (sectionIndex_) sectionIndex_->setTitleColor(color);
}

void UITableView::setSectionIndexBackgroundColor(const QColor& color) {
  sectionIndexBackgroundColor_ = color;
  if (sectionIndex_) sectionIndex_->setBackgroundColor(color);
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  // The header's height moves every row below it. It is read from the view's own frame, so the
  // view should have its height before it is set here. If nothing is loaded yet, the first load
  // takes it into account.
  if (loaded_) rebuildGeometry();
  tile();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (tableFooterView_) addSubview(tableFooterView_);
  if (loaded_) rebuildGeometry();
  tile();
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) {
    // The background takes the lowest place among the subviews, and tileRows counts on that when
    // it picks the index for new cells.
    insertSubview(backgroundView_, 0);
    backgroundView_->setFrame(bounds());
  }
}

void UITableView::setEditing(bool editing, bool animated) {
  // Ending editing also closes a row opened by a swipe.
  showDeleteConfirmation(std::nullopt);
  if (editing_ == editing) return;
  editing_ = editing;
  // Changing the mode does not rebuild the row heights; the visible cells just take on or drop
  // their editing controls.
  for (auto& [path, cell] : cells_) configureCell(*cell, path);
}

// ---------------------------------------------------------------------------------------------------------------
// Reuse

void UITableView::registerClass(CellFactory factory, const QString& forCellReuseIdentifier) {
  cellPool_.registerFactory(forCellReuseIdentifier, std::move(factory));
}

void UITableView::registerClassForHeaderFooterView(ViewFactory factory, const QString& reuseIdentifier) {
  headerFooterPool_.registerFactory(reuseIdentifier, std::move(factory));
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
  return cellPool_.dequeue(identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const QString& identifier,
                                                                                const NSIndexPath& forIndexPath) {
  // The form without an index path may return null. This one does not: past the log and the check
  // it makes a default cell.
  if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
  NSLog(QStringLiteral("UITableView: no class registered for cell identifier \"%1\"").arg(identifier));
  VL_DCHECK(!"a cell identifier dequeued for an index path is registered");
  return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
}

std::shared_ptr<UIView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(const QString& identifier) {
  return headerFooterPool_.dequeue(identifier);
}

void UITableView::enqueueCell(const NSIndexPath& indexPath, const std::shared_ptr<UITableViewCell>& cell) {
  // The delegate is told while the cell is still in the table and still stands for this row.
  if (auto d = liveDelegate()) d->didEndDisplayingCell(*this, *cell, indexPath);
  cell->removeFromSuperview();
  // A cell recycled from an opened row would otherwise bring its buttons along to the next row.
  cell->setEditActionButtons({});
  cellPool_.enqueue(cell->reuseIdentifier(), cell);
}

void UITableView::enqueueHeaderFooter(const std::shared_ptr<UIView>& view) {
  view->removeFromSuperview();
  // Views of other classes have no reuse identifier, so they are just removed and not pooled.
  if (auto* reusable = dynamic_cast<UITableViewHeaderFooterView*>(view.get()))
    headerFooterPool_.enqueue(reusable->reuseIdentifier(), view);
}

// ---------------------------------------------------------------------------------------------------------------
// Model

void UITableView::ensureLoaded() {
  if (!loaded_) reloadData();
}

void UITableView::reloadData() {
  // Set before the data source and the delegate are called: a query from one of them runs
  // ensureLoaded, which would otherwise start the reload again.
  loaded_ = true;
  dropAllViews();
  // Selection, highlight and the opened row are kept by index path, and the paths may name other
  // rows after a reload.
  selected_.clear();
  highlighted_.reset();
  deleteConfirmation_.reset();
  rowActions_.clear();
  auto ds = liveDataSource();
  sectionIndexTitles_ = ds ? ds->sectionIndexTitlesForTableView(*this) : QStringList();
  rebuildGeometry();
  tile();
}

void UITableView::dropAllViews() {
  // The cells are moved to a local map first, so a delegate that calls back into the table finds
  // cells_ empty and cannot disturb the loop.
  auto cells = std::move(cells_);
  cells_.clear();
  for (auto& [path, cell] : cells) enqueueCell(path, cell);
  for (auto* views : {&headers_, &footers_}) {
    for (auto& [section, view] : *views) enqueueHeaderFooter(view);
    views->clear();
  }
}

CGFloat UITableView::computedRowHeight(const NSIndexPath& indexPath) {
  if (auto d = liveDelegate()) {
    // A delegate that gives no height leaves the row at rowHeight_; a negative height becomes 0.
    if (auto height = d->heightForRowAtIndexPath(*this, indexPath)) return std::max<CGFloat>(0, *height);
  }
  return rowHeight_;
}

void UITableView::rebuildGeometry() {
  auto ds = liveDataSource();
  // Without a data source the count is 0, so the loop below runs only with a live one and need not
  // check ds.
  const qint64 count = ds ? std::max<qint64>(0, ds->numberOfSectionsInTableView(*this)) : 0;
  // The titles are kept because makeHeaderFooter needs them later, when the section scrolls into
  // view.
  sectionTitles_.assign(size_t(count), SectionTitles{});
  std::vector<TableRowGeometry::SectionHeights> heights;
  for (qint64 s = 0; s < count; ++s) {
    sectionTitles_[size_t(s)] = {ds->titleForHeaderInSection(*this, s), ds->titleForFooterInSection(*this, s)};
    heights.push_back(sectionHeights(s, sectionTitles_[size_t(s)]));
  }
  geometry_.layOut(tableHeaderView_ ? tableHeaderView_->frame().height() : 0, heights);
  const CGFloat footerHeight = tableFooterView_ ? tableFooterView_->frame().height() : 0;
  // The footer view follows the last section: if the sections end at 540 and the footer is 60
  // high, the content is 600 high.
  setContentSize(CGSize(bounds().width(), geometry_.bottom() + footerHeight));
}

// Must be called with a live data source, as rebuildGeometry does.
TableRowGeometry::SectionHeights UITableView::sectionHeights(qint64 s, const SectionTitles& titles) {
  auto ds = liveDataSource();
  auto d = liveDelegate();
  std::optional<CGFloat> header = d ? d->heightForHeaderInSection(*this, s) : std::nullopt;
  std::optional<CGFloat> footer = d ? d->heightForFooterInSection(*this, s) : std::nullopt;
  const bool grouped = style_ == UITableViewStyle::Grouped;
  TableRowGeometry::SectionHeights heights;
  // The delegate's height comes first; the table's own height applies to grouped or titled
  // sections; the rest get 0. A plain section without a title therefore shows a delegate's header
  // view only if the delegate also gives a height, because tiling skips headers of height 0.
  heights.header = header.value_or(grouped || !titles.header.isEmpty() ? sectionHeaderHeight_ : 0);
  heights.footer = footer.value_or(grouped || !titles.footer.isEmpty() ? sectionFooterHeight_ : 0);
  const qint64 rows = std::max<qint64>(0, ds->numberOfRowsInSection(*this, s));
  // The height of each row is asked for up front, so the cost of a reload grows with the total
  // number of rows, not with the visible ones.
  for (qint64 r = 0; r < rows; ++r) heights.rows.push_back(computedRowHeight(NSIndexPath(s, r)));
  return heights;
}

// Asks the data source afresh. During an update geometry_ still holds the old counts, and
// applyUpdates compares the two.
std::vector<qint64> UITableView::dataSourceRowCounts() {
  auto ds = liveDataSource();
  std::vector<qint64> counts(size_t(ds ? std::max<qint64>(0, ds->numberOfSectionsInTableView(*this)) : 0));
  for (size_t s = 0; s < counts.size(); ++s) counts[s] = ds->numberOfRowsInSection(*this, qint64(s));
  return counts;
}

qint64 UITableView::numberOfSections() {
  // A query made before the first layout pass loads the table here, so callers need not wait for
  // layout.
  ensureLoaded();
  return geometry_.numberOfSections();
}

qint64 UITableView::numberOfRowsInSection(qint64 section) {
  ensureLoaded();
  return geometry_.numberOfRowsInSection(section);
}

CGRect UITableView::rectForSection(qint64 section) {
  ensureLoaded();
  return geometry_.rectForSection(section, bounds().width());
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) {
  ensureLoaded();
  return geometry_.rectForRow(indexPath, bounds().width());
}

CGRect UITableView::rectForHeaderInSection(qint64 section) {
  ensureLoaded();
  return geometry_.rectForHeader(section, bounds().width());
}

CGRect UITableView::rectForFooterInSection(qint64 section) {
  ensureLoaded();
  return geometry_.rectForFooter(section, bounds().width());
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(const CGPoint& point) {
  ensureLoaded();
  return geometry_.indexPathForRowAtPoint(point, bounds().width());
}

std::vector<NSIndexPath> UITableView::indexPathsForRowsInRect(const CGRect& rect) {
  ensureLoaded();
  return geometry_.indexPathsForRowsInRect(rect);
}

// ---------------------------------------------------------------------------------------------------------------
// Tiling

void UITableView::layoutSubviews() {
  ensureLoaded();
  // Row rects take their width when they are asked for, so a new width needs a matching content
  // size but no new geometry.
  if (contentSize().width() != bounds().width()) setContentSize(CGSize(bounds().width(), contentSize().height()));
  tile();
}

void UITableView::contentOffsetDidChange() {
  // Scrolling the list closes an opened row.
  if (deleteConfirmation_ && isDragging()) showDeleteConfirmation(std::nullopt);
  // Before the first load there is no layout to tile from, and a change of offset does not start
  // one.
  if (loaded_) tile();
}

void UITableView::tile() {
  if (!loaded_ || tiling_) return;
  // A data source that scrolls the table from cellForRow must not re-enter the tiling.
  tiling_ = true;
  // The bounds move with the content offset, so this is the visible part in content coordinates.
  // The background view is moved along with it and seems to stand still.
  const CGRect visible = bounds();
  if (backgroundView_) backgroundView_->setFrame(visible);
  placeTableHeaderAndFooter();
  tileRows(visible);
  // Headers come after the rows and the index comes last. Both steps bring their views to the
  // front, which leaves the index above the headers and the headers above the cells.
  tileHeadersAndFooters(visible);
  placeSectionIndex();
  tiling_ = false;
}

bool UITableView::sectionIndexShows() const { return sectionIndex_ && !sectionIndex_->isHidden(); }

void UITableView::placeSectionIndex() {
  // No index view is made until there are titles. Once made it stays, and is hidden when the
  // titles go away.
  if (!sectionIndex_ && sectionIndexTitles_.isEmpty()) return;
  if (!sectionIndex_) {
    sectionIndex_ = std::make_shared<TableSectionIndexView>();
    sectionIndex_->setTitleColor(sectionIndexColor_);
    sectionIndex_->setBackgroundColor(sectionIndexBackgroundColor_);
    // The table owns the index view, which holds this handler, so the table is captured weakly.
    sectionIndex_->setPickHandler([weak = weakSelf(this)](qint64 index) {
      if (auto self = weak.lock()) self->scrollToSectionIndexTitle(index);
    });
    addSubview(sectionIndex_);
  }
  sectionIndex_->setHidden(sectionIndexTitles_.isEmpty());
  // This runs on every scroll step, so the titles are passed on only when they differ.
  if (sectionIndex_->titles() != sectionIndexTitles_) sectionIndex_->setTitles(sectionIndexTitles_);
  const CGRect visible = bounds();
  const UIEdgeInsets inset = contentInset();
  // Placed from the visible rect, so it stays at the right edge while the content scrolls. With a
  // view 568 high and insets of 64 and 49 it is 455 high.
  sectionIndex_->setFrame(CGRect(visible.right() - TableSectionIndexView::kWidth, visible.top() + inset.top,
                                 TableSectionIndexView::kWidth,
                                 std::max<CGFloat>(0, visible.height() - inset.top - inset.bottom)));
  bringSubviewToFront(sectionIndex_.get());
}

void UITableView::scrollToSectionIndexTitle(qint64 index) {
  auto ds = liveDataSource();
  if (!ds || index < 0 || index >= sectionIndexTitles_.size()) return;
  // Titles and sections need not match one to one, so the data source does the mapping. An answer
  // outside the sections is ignored.
  const qint64 section = ds->sectionForSectionIndexTitle(*this, sectionIndexTitles_.at(index), index);
  if (section < 0 || section >= geometry_.numberOfSections()) return;
  stopScrolling();
  // A section near the end may not reach the top: for a section at 1000 and an inset of 64 the
  // target is 936, but with a largest offset of 800 the table stops at 800.
  const CGFloat y = std::clamp(rectForSection(section).top() - contentInset().top, minimumContentOffset().y(),
                               maximumContentOffset().y());
  setContentOffset(CGPoint(contentOffset().x(), y));
}

void UITableView::placeTableHeaderAndFooter() {
  const CGFloat width = bounds().width();
  // The table sets the width and the position; the height stays the view's own.
  if (tableHeaderView_) tableHeaderView_->setFrame(CGRect(0, 0, width, tableHeaderView_->frame().height()));
  if (tableFooterView_)
    tableFooterView_->setFrame(CGRect(0, geometry_.bottom(), width, tableFooterView_->frame().height()));
}

void UITableView::tileRows(const CGRect& visible) {
  const std::vector<NSIndexPath> wanted = indexPathsForRowsInRect(visible);
  const std::set<NSIndexPath> wantedSet(wanted.begin(), wanted.end());
  // The row being dragged keeps its cell wherever the finger takes it.
  recycleViewsNotKept(
      cells_, [&](const NSIndexPath& path) { return wantedSet.count(path) > 0 || path == reorderFrom_; },
      [this](const NSIndexPath& path, const auto& cell) { enqueueCell(path, cell); });
  for (const NSIndexPath& path : wanted) {
    auto found = cells_.find(path);
    if (found != cells_.end()) {
      // Cells that stay are framed again because the geometry may have changed since the last
      // pass. The dragged row is left out, since touchesMoved places it under the finger.
      if (path != reorderFrom_) found->second->setFrame(rectForRowAtIndexPath(path));
      continue;
    }
    auto cell = makeCell(path);
    // Stored before the delegate is called, so cellForRowAtIndexPath already finds the cell from
    // willDisplayCell.
    cells_[path] = cell;
    cell->setFrame(rectForRowAtIndexPath(path));
    // Comes after the data source has filled the cell, so the table's own state replaces whatever
    // a recycled cell still carried.
    configureCell(*cell, path);
    if (auto d = liveDelegate()) d->willDisplayCell(*this, *cell, path);
    // Cells stay below section headers, which float over them.
    qint64 index = backgroundView_ ? 1 : 0;
    // With a background view and a refresh header present, the cell goes in at index 2.
    if (refreshHeader()) ++index;
    insertSubview(cell, index);
  }
}

std::shared_ptr<UITableViewCell> UITableView::makeCell(const NSIndexPath& indexPath) {
  std::shared_ptr<UITableViewCell> cell;
  if (auto ds = liveDataSource()) cell = ds->cellForRowAtIndexPath(*this, indexPath);
  // The callers use the result without a null check, so a missing cell is replaced by an empty
  // one.
  if (!cell) {
    NSLog(QStringLiteral("UITableView: the data source gave no cell for %1").arg(indexPath.description()));
    VL_DCHECK(!"the data source returns a cell for every row");
    cell = std::make_shared<UITableViewCell>();
  }
  return cell;
}

// Brings one cell in line with the table's state for its row. It runs for new cells and again
// after edits, moves and swipes, so it also has to write the off values: a cell whose row has just
// closed must lose its buttons.
void UITableView::configureCell(UITableViewCell& cell, const NSIndexPath& indexPath) {
  const bool lastInSection = geometry_.isLastRowInSection(indexPath);
  UIEdgeInsets inset = separatorInset_;
  // Grouped sections close with a full-width line.
  if (lastInSection && style_ == UITableViewStyle::Grouped) inset = UIEdgeInsetsZero;
  cell.setSeparator(separatorStyle_, separatorColor_, inset);
  cell.setSelected(selected_.count(indexPath) > 0, false);
  cell.setHighlighted(highlighted_ == indexPath, false);
  cell.setEditing(editing_, false);
  auto ds = liveDataSource();
  cell.setShowsReorderControl(editing_ && ds && ds->canMoveRowAtIndexPath(*this, indexPath));
  std::vector<UITableViewCell::EditActionButton> buttons;
  // An open row without custom actions gets the single delete button.
  if (deleteConfirmation_ == indexPath && rowActions_.empty()) {
    auto d = liveDelegate();
    buttons.push_back(
        {d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath) : QStringLiteral("删除"),
         QColor(255, 59, 48)});
  } else if (deleteConfirmation_ == indexPath) {
    // The buttons keep the order of rowActions_, because a tap is matched to its action by button
    // index.
    for (const auto& action : rowActions_) buttons.push_back({action->title(), action->backgroundColor()});
  }
  cell.setEditActionButtons(buttons);
}

// Only the top is read from the rect, so the width passed is 0. A floating header is placed from
// the offset plus the top inset, the first content y below the inset: an offset of -64 with an
// inset of 64 gives 0.
CGFloat UITableView::headerTop(qint64 s) const {
  if (style_ != UITableViewStyle::Plain) return geometry_.rectForHeader(s, 0).top();
  // Plain headers stick to the top of the view while their section passes under them.
  return geometry_.floatingHeaderTop(s, contentOffset().y() + contentInset().top);
}

void UITableView::tileHeadersAndFooters(const CGRect& visible) {
  auto d = liveDelegate();
  for (bool header : {true, false}) {
    auto& views = header ? headers_ : footers_;
    for (qint64 s = 0; s < geometry_.numberOfSections(); ++s) {
      CGRect rect = header ? geometry_.rectForHeader(s, visible.width()) : geometry_.rectForFooter(s, visible.width());
      // Moved before the visibility test, so a floating header still counts as visible when its
      // resting place has scrolled away.
      if (header) rect.moveTop(headerTop(s));
      const CGFloat height = rect.height();
      const bool shown = height > 0 && rect.intersects(visible);
      auto it = views.find(s);
      if (!shown) {
        if (it != views.end()) {
          enqueueHeaderFooter(it->second);
          views.erase(it);
        }
        continue;
      }
      std::shared_ptr<UIView> view;
      if (it != views.end()) {
        view = it->second;
      } else {
        view = makeHeaderFooter(s, header);
        // A section can have a header height but neither view nor title; its space then stays
        // blank. Nothing is stored, so the next pass asks again.
        if (!view) continue;
        // The delegate hears of a view once, when it comes in; while it stays in the map, later
        // passes just move it.
        views[s] = view;
        addSubview(view);
        if (d) {
          if (header) d->willDisplayHeaderView(*this, *view, s);
          else d->willDisplayFooterView(*this, *view, s);
        }
      }
      view->setFrame(rect);
      bringSubviewToFront(view.get());
    }
  }
}

std::shared_ptr<UIView> UITableView::makeHeaderFooter(qint64 section, bool header) {
  auto d = liveDelegate();
  std::shared_ptr<UIView> view;
  // The delegate's view wins over the section title, which is used when there is no delegate or it
  // returns null.
  if (d) view = header ? d->viewForHeaderInSection(*this, section) : d->viewForFooterInSection(*this, section);
  if (view) return view;
  const QString title = header ? sectionTitles_[size_t(section)].header : sectionTitles_[size_t(section)].footer;
  if (title.isEmpty()) return nullptr;
  auto titled = std::make_shared<UITableViewHeaderFooterView>();
  titled->setTitle(title);
  titled->setGroupedStyle(style_ == UITableViewStyle::Grouped);
  return titled;
}

// ---------------------------------------------------------------------------------------------------------------
// Visible cells

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) {
  ensureLoaded();
  // A row that is off screen has no cell, so the result is null for it even if the row exists.
  auto it = cells_.find(indexPath);
  return it == cells_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell* cell) const {
  // Searches the cells now in use; a cell that has gone back to the pool has no index path.
  for (const auto& [path, visible] : cells_) {
    if (visible.get() == cell) return path;
  }
  return std::nullopt;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
  ensureLoaded();
  std::vector<std::shared_ptr<UITableViewCell>> cells;
  // The map is ordered by index path, so the result is too.
  for (auto& [path, cell] : cells_) cells.push_back(cell);
  return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
  ensureLoaded();
  std::vector<NSIndexPath> paths;
  for (auto& [path, cell] : cells_) paths.push_back(path);
  return paths;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(qint64 section) const {
  // Null while the header is off screen, as its view is recycled then.
  auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(qint64 section) const {
  auto it = footers_.find(section);
  return it == footers_.end() ? nullptr : it->second;
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition atScrollPosition,
                                         bool animated) {
  ensureLoaded();
  if (!geometry_.contains(indexPath)) {
    NSLog(QStringLiteral("UITableView: cannot scroll to the missing row %1").arg(indexPath.description()));
    return;
  }
  const CGRect row = rectForRowAtIndexPath(indexPath);
  const CGFloat visibleHeight = bounds().height() - contentInset().top - contentInset().bottom;
  // Plain headers float over the top of the view; a row scrolled to the top goes below its header.
  const CGFloat floating =
      style_ == UITableViewStyle::Plain ? geometry_.rectForHeader(indexPath.section(), 0).height() : 0;
  CGFloat y = contentOffset().y();
  switch (atScrollPosition) {
    // For a row at 500, an inset of 64 and a header of 28 the offset is 500 - 64 - 28 = 408, which
    // puts the row right below the floating header.
    case UITableViewScrollPosition::Top: y = row.top() - contentInset().top - floating; break;
    // For a row centred at 500, an inset of 64 and 400 visible points the offset is 500 - 64 - 200
    // = 236; the visible part then runs from 300 to 700.
    case UITableViewScrollPosition::Middle: y = row.center().y() - contentInset().top - visibleHeight / 2; break;
    case UITableViewScrollPosition::Bottom: y = row.bottom() - contentInset().top - visibleHeight; break;
    case UITableViewScrollPosition::None:
      // Scrolls as little as possible: a row that is already fully visible leaves the offset
      // alone, and one cut off at an edge is brought just inside it.
      if (row.top() - floating < y + contentInset().top) y = row.top() - contentInset().top - floating;
      else if (row.bottom() > y + contentInset().top + visibleHeight)
        y = row.bottom() - contentInset().top - visibleHeight;
      break;
  }
  // Rows near either end cannot reach the wanted position, so the offset stops at the limit.
  y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
  setContentOffset(CGPoint(contentOffset().x(), y), animated);
}

// ---------------------------------------------------------------------------------------------------------------
// Updates

void UITableView::beginUpdates() { ++updateDepth_; }

void UITableView::endUpdates() {
  // An end without a begin is ignored. Nested pairs are counted, and the changes are applied when
  // the outermost one closes.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  applyUpdates(std::move(pendingUpdates_));
  pendingUpdates_.clear();
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation withRowAnimation) {
  pendingUpdates_.push_back({BatchUpdateMapper::Change::Insert, indexPaths, withRowAnimation});
  // Outside a begin and end pair the change is applied at once, so the data source must already
  // hold the new rows.
  if (updateDepth_ == 0) endUpdatesNow();
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation withRowAnimation) {
  pendingUpdates_.push_back({BatchUpdateMapper::Change::Delete, indexPaths, withRowAnimation});
  if (updateDepth_ == 0) endUpdatesNow();
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation withRowAnimation) {
  pendingUpdates_.push_back({BatchUpdateMapper::Change::Reload, indexPaths, withRowAnimation});
  if (updateDepth_ == 0) endUpdatesNow();
}

void UITableView::reloadSections(const std::vector<qint64>& sections, UITableViewRowAnimation withRowAnimation) {
  // The loop below needs the row counts from before the change, which are the ones in geometry_.
  ensureLoaded();
  std::vector<NSIndexPath> paths;
  for (qint64 s : sections) {
    for (qint64 r = 0; r < geometry_.numberOfRowsInSection(s); ++r) paths.emplace_back(s, r);
  }
  // A section whose row count changed cannot be matched row by row.
  auto ds = liveDataSource();
  for (qint64 s : sections) {
    if (ds && s >= 0 && s < geometry_.numberOfSections() &&
        ds->numberOfRowsInSection(*this, s) != geometry_.numberOfRowsInSection(s)) {
      reloadData();
      return;
    }
  }
  reloadRowsAtIndexPaths(paths, withRowAnimation);
}

void UITableView::endUpdatesNow() {
  // Taken out of the member first, so changes requested by a callback during the update start a
  // new list.
  auto updates = std::move(pendingUpdates_);
  pendingUpdates_.clear();
  applyUpdates(std::move(updates));
}

// Takes the table from the old row numbers to the new ones. The data source must already be in its
// new state; geometry_ and cells_ still describe the old one until they are replaced halfway
// through.
void UITableView::applyUpdates(std::vector<Update> updates) {
  if (updates.empty()) return;
  // Nothing was shown yet, so there are no old rows to map and a plain load is enough.
  if (!loaded_) {
    reloadData();
    return;
  }
  BatchUpdateMapper mapper;
  bool animated = false;
  for (const Update& update : updates) {
    if (update.animation != UITableViewRowAnimation::None) animated = true;
    mapper.add(update.change, update.indexPaths);
  }
  // The old counts with the changes applied must give the new ones: 5 rows with one insert and two
  // deletes need 4. Otherwise the cells would be given wrong rows, so everything is loaded again.
  if (!mapper.matches(geometry_.rowCounts(), dataSourceRowCounts())) {
    NSLog(QStringLiteral("UITableView: the row counts do not match the update; reloading all rows"));
    reloadData();
    return;
  }

  std::map<NSIndexPath, CGRect> oldFrames;
  std::vector<std::shared_ptr<UITableViewCell>> leaving;
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> kept;
  for (auto& [path, cell] : cells_) {
    // Gives the row's new path, or nothing if it was deleted: after deleting row 1, row 3 becomes
    // row 2.
    auto moved = mapper.map(path);
    // A reloaded row still exists, but its cell leaves too, which makes tile ask the data source
    // for a new one.
    if (!moved || mapper.isReloaded(path)) {
      leaving.push_back(cell);
      // Told here under the old path. finishLeaving therefore pools the cells directly and does
      // not go through enqueueCell, which would tell the delegate a second time.
      if (auto d = liveDelegate()) d->didEndDisplayingCell(*this, *cell, path);
      continue;
    }
    kept[*moved] = cell;
    // Stored under the new path, so the animation can find where a cell stood after tile has moved
    // it.
    oldFrames[*moved] = cell->frame();
  }
  std::set<NSIndexPath> selected;
  for (const NSIndexPath& path : selected_) {
    // Reloaded rows lose their selection; the others keep it under their new paths.
    if (mapper.isReloaded(path)) continue;
    if (auto moved = mapper.map(path)) selected.insert(*moved);
  }
  selected_ = std::move(selected);
  // From here on the leaving cells are outside cells_, so tile neither moves nor recycles them and
  // they stay in view for the fade.
  cells_ = std::move(kept);
  deleteConfirmation_.reset();
  rowActions_.clear();
  highlighted_.reset();

  rebuildGeometry();
  tile();
  // A kept cell may now be the last of its section or have changed in other ways, so its separator
  // and state are set again.
  for (auto& [path, cell] : cells_) configureCell(*cell, path);

  // The list is captured by value and keeps the cells alive until the fade is over. Alpha goes
  // back to 1 before pooling, or a reused cell would be invisible.
  auto finishLeaving = [this, leaving] {
    for (const auto& cell : leaving) {
      cell->removeFromSuperview();
      cell->setAlpha(1);
      cellPool_.enqueue(cell->reuseIdentifier(), cell);
    }
  };
  if (!animated || (leaving.empty() && oldFrames.empty())) {
    finishLeaving();
    return;
  }
  // The model is final now; the views slide from where they stood and the leaving rows fade out.
  std::vector<std::pair<std::shared_ptr<UITableViewCell>, CGRect>> moves;
  for (auto& [path, cell] : cells_) {
    auto old = oldFrames.find(path);
    // Rows that have just come into view have no old frame and appear in place.
    if (old == oldFrames.end() || old->second == cell->frame()) continue;
    moves.emplace_back(cell, cell->frame());
    // tile has already put the cell at its final frame. Setting it back without animation gives
    // the slide its start: if a 44-point row above was deleted, a cell goes from 132 to 88.
    UIViewAnimation::performWithoutAnimation([&old, view = cell] { view->setFrame(old->second); });
  }
  UIViewAnimation::animateWithDuration(
      kRowAnimationDuration,
      [&] {
        for (auto& [cell, frame] : moves) cell->setFrame(frame);
        for (const auto& cell : leaving) cell->setAlpha(0);
      },
      [weak = weakSelf(this), finishLeaving](bool) {
        // The table may be gone when the animation ends, and finishLeaving uses its pool.
        if (weak.lock()) finishLeaving();
      });
}

void UITableView::moveRowAtIndexPath(const NSIndexPath& indexPath, const NSIndexPath& toIndexPath) {
  ensureLoaded();
  // The target is checked by section only, since its row may be one past the last row of another
  // section.
  if (!geometry_.contains(indexPath) || toIndexPath.section() < 0 ||
      toIndexPath.section() >= geometry_.numberOfSections())
    return;
  // Renumber the visible cells as the data now stands: the moved row leaves its section and enters the other.
  auto shift = [&](const NSIndexPath& old) { return BatchUpdateMapper::afterMove(indexPath, toIndexPath, old); };
  // Moving row 0 to row 2 of the same section turns row 1 into 0 and row 2 into 1. The cells are
  // reused under their new numbers, so the visible ones need not be made again.
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> renumbered;
  for (auto& [path, cell] : cells_) renumbered[shift(path)] = cell;
  std::set<NSIndexPath> selected;
  for (const NSIndexPath& path : selected_) selected.insert(shift(path));
  if (deleteConfirmation_) deleteConfirmation_ = shift(*deleteConfirmation_);
  cells_ = std::move(renumbered);
  selected_ = std::move(selected);
  rebuildGeometry();
  tile();
  for (auto& [path, cell] : cells_) configureCell(*cell, path);
}

// ---------------------------------------------------------------------------------------------------------------
// Selection

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  // With several rows selected this is the first in index path order.
  return *selected_.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const {
  return std::vector<NSIndexPath>(selected_.begin(), selected_.end());
}

// Selecting in code tells the delegate nothing; its selection callbacks come from tapRow.
void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                       UITableViewScrollPosition scrollPosition) {
  ensureLoaded();
  if (!allowsMultipleSelection_ || !indexPath) {
    // Walks a copy, because deselecting erases from selected_.
    for (const NSIndexPath& path : std::set<NSIndexPath>(selected_)) deselectRowAtIndexPath(path, animated);
  }
  if (!indexPath || !geometry_.contains(*indexPath)) return;
  selected_.insert(*indexPath);
  if (auto cell = cellForRowAtIndexPath(*indexPath)) cell->setSelected(true, animated);
  if (scrollPosition != UITableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, scrollPosition, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) {
  selected_.erase(indexPath);
  if (auto it = cells_.find(indexPath); it != cells_.end()) it->second->setSelected(false, animated);
}

void UITableView::tapRow(const NSIndexPath& indexPath) {
  auto d = liveDelegate();
  // Editing has its own permission, and the normal one does not count while it is on.
  if (editing_ ? !allowsSelectionDuringEditing_ : !allowsSelection_) return;
  if (allowsMultipleSelection_ && selected_.count(indexPath)) {
    deselectRowAtIndexPath(indexPath, false);
    if (d) d->didDeselectRowAtIndexPath(*this, indexPath);
    return;
  }
  // The delegate may refuse with an empty result or send the selection to another row, so the
  // steps below use target and not the tapped row.
  std::optional<NSIndexPath> target = d ? d->willSelectRowAtIndexPath(*this, indexPath) : indexPath;
  if (!target || !geometry_.contains(*target)) return;
  if (!allowsMultipleSelection_) {
    for (const NSIndexPath& path : std::set<NSIndexPath>(selected_)) {
      // A row that is tapped again stays selected, and the delegate still gets
      // didSelectRowAtIndexPath for it.
      if (path == *target) continue;
      deselectRowAtIndexPath(path, false);
      if (d) d->didDeselectRowAtIndexPath(*this, path);
    }
  }
  selected_.insert(*target);
  if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true, false);
  // Comes last, when the selection is complete, so the delegate can deselect the row or reload
  // from here.
  if (d) d->didSelectRowAtIndexPath(*this, *target);
}

// ---------------------------------------------------------------------------------------------------------------
// Touches: taps select, swipes and editing controls delete, the grip reorders

void UITableView::tapDidBegin(const CGPoint& location) {
  // Kept for touchesMoved, which measures swipes and reordering from this point.
  touchStartInContent_ = location;
  swipeHandled_ = false;
  auto path = indexPathForRowAtPoint(location);
  // While a row is open the next tap belongs to it, so no row lights up.
  if (!path || deleteConfirmation_) return;
  auto d = liveDelegate();
  if (editing_ ? !allowsSelectionDuringEditing_ : !allowsSelection_) return;
  if (d && !d->shouldHighlightRowAtIndexPath(*this, *path)) return;
  highlighted_ = path;
  if (auto cell = cellForRowAtIndexPath(*path)) cell->setHighlighted(true, false);
}

void UITableView::tapDidCancel() {
  // Also used when a touch ends or turns into a swipe or a reorder. Without a highlight it does
  // nothing.
  if (!highlighted_) return;
  if (auto cell = cellForRowAtIndexPath(*highlighted_)) cell->setHighlighted(false, false);
  highlighted_.reset();
}

void UITableView::tapDidEnd(const CGPoint& location) {
  tapDidCancel();
  // The lift that ends a swipe must not count as a tap, which would close the row just opened.
  if (swipeHandled_) return;
  if (deleteConfirmation_) {
    tapWithDeleteConfirmation(location);
    return;
  }
  auto path = indexPathForRowAtPoint(location);
  if (!path) return;
  if (editing_ && location.x() < UITableViewCell::kEditingControlWidth) {
    auto ds = liveDataSource();
    auto d = liveDelegate();
    const auto style = d ? d->editingStyleForRowAtIndexPath(*this, *path) : UITableViewCellEditingStyle::Delete;
    // Delete only opens the confirmation, while Insert is committed at once. A row that cannot be
    // edited falls through and is treated as an ordinary tap.
    if (ds && ds->canEditRowAtIndexPath(*this, *path)) {
      if (style == UITableViewCellEditingStyle::Delete) showDeleteConfirmation(path);
      else if (style == UITableViewCellEditingStyle::Insert) ds->commitEditingStyle(*this, style, *path);
      return;
    }
  }
  auto cell = cellForRowAtIndexPath(*path);
  // The detail button takes the last 44 points of the row: in a table 320 wide, x from 276 on.
  if (cell && cell->accessoryType() == UITableViewCellAccessoryType::DetailDisclosureButton &&
      location.x() >= bounds().width() - 44) {
    if (auto d = liveDelegate()) d->accessoryButtonTappedForRowWithIndexPath(*this, *path);
    return;
  }
  tapRow(*path);
}

void UITableView::tapWithDeleteConfirmation(const CGPoint& location) {
  // Copied, because showDeleteConfirmation below replaces the member.
  const NSIndexPath path = *deleteConfirmation_;
  auto cell = cellForRowAtIndexPath(path);
  const auto index = cell ? cell->editActionIndexAtPoint(cell->convertPointFromView(location, this)) : std::nullopt;
  if (rowActions_.empty() || !index || size_t(*index) >= rowActions_.size()) {
    // The row closes before the data source commits, since the commit may remove it.
    showDeleteConfirmation(std::nullopt);
    if (index && rowActions_.empty()) {
      if (auto ds = liveDataSource()) ds->commitEditingStyle(*this, UITableViewCellEditingStyle::Delete, path);
    }
    return;
  }
  // The row stays open: the handler ends editing or changes the rows itself, as on the phone.
  auto action = rowActions_[size_t(*index)];
  // The handler may drop the last owner of the table, so it is held until the handler returns.
  auto keep = shared_from_this();
  if (action->handler()) action->handler()(*action, path);
}

// Opens a row, closes the open one when given nothing, or switches from one to the other. The
// state is changed first, because configureCell reads it to decide which buttons to show.
void UITableView::showDeleteConfirmation(const std::optional<NSIndexPath>& indexPath) {
  const auto previous = deleteConfirmation_;
  deleteConfirmation_ = indexPath;
  rowActions_.clear();
  if (indexPath) {
    if (auto d = liveDelegate()) rowActions_ = d->editActionsForRowAtIndexPath(*this, *indexPath);
    // Null actions are dropped so that button numbers and positions in rowActions_ agree.
    std::erase(rowActions_, nullptr);
  }
  if (previous) {
    // deleteConfirmation_ no longer names this row, so configuring it again removes its buttons.
    if (auto cell = cellForRowAtIndexPath(*previous)) configureCell(*cell, *previous);
  }
  if (indexPath) {
    if (auto cell = cellForRowAtIndexPath(*indexPath)) configureCell(*cell, *indexPath);
  }
}

// Besides holding back the scroll view, the answer tells touchesMoved whether a touch in editing
// mode began on a grip.
bool UITableView::shouldBeginDragAt(const CGPoint& location) const {
  // A finger on the index picks sections rather than dragging.
  if (sectionIndexShows() && sectionIndex_->frame().contains(location)) return false;
  // A touch on a reorder grip moves the row, not the content.
  if (!editing_) return true;
  for (const auto& [path, cell] : cells_) {
    if (!cell->showsReorderControl()) continue;
    const CGRect frame = cell->frame();
    // The bottom edge is left out, so a point on the border of two rows belongs to the lower one.
    if (location.y() >= frame.top() && location.y() < frame.bottom() &&
        location.x() >= frame.right() - kReorderGripWidth)
      return false;
  }
  return true;
}

void UITableView::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (touches.empty()) return;
  // Converted to content coordinates, the same as touchStartInContent_, so the two can be
  // subtracted.
  const CGPoint location = convertPointFromView(touches.front()->locationInWindow(), nullptr);
  const CGPoint delta = location - touchStartInContent_;
  if (reorderFrom_) {
    auto it = cells_.find(*reorderFrom_);
    if (it != cells_.end()) {
      CGRect frame = it->second->frame();
      // Keeps the row at the same point under the finger: grabbed at 110 with its top at 88, the
      // offset is 22, and a finger at 200 puts the top at 178.
      frame.moveTop(location.y() - reorderGrabOffset_);
      it->second->setFrame(frame);
      bringSubviewToFront(it->second.get());
    }
    // Looks along the middle of the table, so a finger that strays sideways still finds the row at
    // its height. Over a header or past the last row nothing is found and the previous target
    // stays.
    auto proposed = indexPathForRowAtPoint(CGPoint(bounds().width() / 2, location.y()));
    if (proposed) {
      auto d = liveDelegate();
      reorderTo_ = d ? d->targetIndexPathForMoveFromRowAtIndexPath(*this, *reorderFrom_, *proposed) : *proposed;
    }
    return;
  }
  if (editing_ && !isDragging() && isTracking() && !shouldBeginDragAt(touchStartInContent_)) {
    auto path = indexPathForRowAtPoint(touchStartInContent_);
    // The touch must move more than 4 points up or down before the row is picked up. Until then it
    // is still kept from the scroll view by the return below.
    if (path && std::abs(delta.y()) > 4) {
      tapDidCancel();
      reorderFrom_ = path;
      // Starts as the row's own place, so lifting the finger before a new target is found changes
      // nothing.
      reorderTo_ = path;
      reorderGrabOffset_ = touchStartInContent_.y() - rectForRowAtIndexPath(*path).top();
      swipeHandled_ = true;
    }
    return;
  }
  // Runs before the swipe test, so isDragging below already tells whether this movement became a
  // scroll.
  UIScrollView::touchesMoved(touches, event);
  if (isDragging() || swipeHandled_ || editing_ || deleteConfirmation_) return;
  // A leftward swipe across an editable row shows its delete button.
  if (delta.x() < -kSwipeDistance && std::abs(delta.x()) > 2 * std::abs(delta.y())) {
    // A move of 30 left and 10 down counts as a swipe because 30 is more than 20; with 16 down it
    // does not. The row is the one where the touch began, even if the finger has drifted onto
    // another.
    auto path = indexPathForRowAtPoint(touchStartInContent_);
    auto ds = liveDataSource();
    auto d = liveDelegate();
    if (path && ds && ds->canEditRowAtIndexPath(*this, *path) &&
        (!d || d->editingStyleForRowAtIndexPath(*this, *path) == UITableViewCellEditingStyle::Delete)) {
      // Keeps further moves of this touch from opening the row again and its end from acting as a
      // tap.
      swipeHandled_ = true;
      tapDidCancel();
      showDeleteConfirmation(path);
    }
  }
}

void UITableView::touchesEnded(const UITouchList& touches, UIEvent* event) {
  if (reorderFrom_) {
    finishReorder(true);
    // The scroll view gets a cancel and not an end, because the touch was used up by the reorder.
    UIScrollView::touchesCancelled(touches, event);
    return;
  }
  UIScrollView::touchesEnded(touches, event);
}

void UITableView::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  // An interrupted reorder puts the row back and leaves the data source alone.
  if (reorderFrom_) finishReorder(false);
  UIScrollView::touchesCancelled(touches, event);
}

// May be called only while a row is being dragged, since it reads reorderFrom_ unchecked; both
// callers test that.
void UITableView::finishReorder(bool commit) {
  const NSIndexPath from = *reorderFrom_;
  const NSIndexPath to = reorderTo_.value_or(from);
  // Cleared before any tiling, so tileRows treats the row as an ordinary one again and sets its
  // frame.
  reorderFrom_.reset();
  reorderTo_.reset();
  if (commit && from != to) {
    // The data source moves its row first, because moveRowAtIndexPath rebuilds the geometry from
    // it.
    if (auto ds = liveDataSource()) ds->moveRowAtIndexPath(*this, from, to);
    moveRowAtIndexPath(from, to);
  } else {
    // The cell still stands where the finger left it; tiling puts it back in its own place.
    tile();
  }
}
