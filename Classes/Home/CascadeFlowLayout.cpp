/*
 * Computes the frames of all cells, headers and footers in one pass and answers the collection
 * view's queries from the stored result. prepareLayout walks the sections from top to bottom, with
 * columnHeights_ holding where the next item of each column would start. The elements are stored
 * in layout order and grouped by index into union rectangles, so both lists must be rebuilt
 * together. Changing a setting only invalidates the layout; the frames change at the next
 * prepareLayout.
 */
#include "CascadeFlowLayout.h"

#include "UIKit/UICollectionView.h"

#include <cmath>
#include <limits>

namespace {

// Positions are rounded the way the columns keep them: single precision.
double cascadeSingle(double value) { return static_cast<double>(static_cast<float>(value)); }
// Rounding to single precision first keeps a tiny double error from costing a whole point:
// 99.99999999 becomes 100 and stays 100, where a plain floor would give 99.
double cascadeFloor(double value) { return std::floor(cascadeSingle(value)); }

}  // namespace

// Setting the value already held does nothing, so it costs no new layout pass.
template <typename T>
void CascadeFlowLayout::setSetting(T& setting, const T& value) {
  if (setting == value) return;
  setting = value;
  invalidateLayout();
}

// At least one column is kept, because the item width is divided by the count and column 0 is read
// directly.
void CascadeFlowLayout::setColumnCount(qint64 columnCount) { setSetting(columnCount_, qMax<qint64>(1, columnCount)); }
void CascadeFlowLayout::setMinimumColumnSpacing(double spacing) { setSetting(minimumColumnSpacing_, spacing); }
void CascadeFlowLayout::setMinimumInteritemSpacing(double spacing) { setSetting(minimumInteritemSpacing_, spacing); }
void CascadeFlowLayout::setHeaderHeight(double height) { setSetting(headerHeight_, height); }
void CascadeFlowLayout::setFooterHeight(double height) { setSetting(footerHeight_, height); }
void CascadeFlowLayout::setSectionInset(const UIEdgeInsets& inset) { setSetting(sectionInset_, inset); }

// The strict comparison gives a tie to the leftmost column: heights 50, 30, 30 answer 1.
qint64 CascadeFlowLayout::shortestColumnIndex() const {
  qint64 index = 0;
  double best = std::numeric_limits<float>::max();
  for (qint64 i = 0; i < static_cast<qint64>(columnHeights_.size()); ++i)
    if (cascadeSingle(columnHeights_[i]) < best) best = cascadeSingle(columnHeights_[i]), index = i;
  return index;
}

// Ties go to the leftmost column here too, and 0 is the answer when no column is above 0.
qint64 CascadeFlowLayout::longestColumnIndex() const {
  qint64 index = 0;
  double best = 0;
  for (qint64 i = 0; i < static_cast<qint64>(columnHeights_.size()); ++i)
    if (cascadeSingle(columnHeights_[i]) > best) best = cascadeSingle(columnHeights_[i]), index = i;
  return index;
}

void CascadeFlowLayout::prepareLayout() {
  UICollectionViewLayout::prepareLayout();
  // Cleared before the early returns, so a layout without a view or sections answers queries with
  // nothing rather than with old frames.
  headersAttribute_.clear();
  footersAttrubite_.clear();
  unionRects_.clear();
  columnHeights_.clear();
  allItemAttributes_.clear();
  sectionItemAttributes_.clear();
  auto* collectionView = this->collectionView();
  if (!collectionView) return;
  const qint64 sections = collectionView->numberOfSections();
  if (sections == 0) return;
  // The view's delegate may not implement the layout's protocol; the cast then gives null and the
  // headers and footers take their heights from the settings.
  delegate_ = std::dynamic_pointer_cast<CascadeFlowLayoutDelegate>(collectionView->delegate().lock());
  auto delegate = delegate_.lock();
  const double width = collectionView->frame().width();
  // Two columns in a width of 320, with side insets of 10 and a spacing of 10, give (320 - 20 -
  // 10) / 2 = 145.
  itemWidth_ = cascadeFloor(
      (width - sectionInset_.left - sectionInset_.right - double(columnCount_ - 1) * minimumColumnSpacing_) /
      double(columnCount_));
  columnHeights_.assign(static_cast<size_t>(columnCount_), 0.0);
  double top = 0;
  for (qint64 s = 0; s < sections; ++s) {
    const auto header = delegate ? delegate->heightForHeaderInSection(*collectionView, *this, s) : std::nullopt;
    // The setting is used only when the delegate gives no value; a delegate's 0 counts as an
    // answer and leaves the header out.
    top = addSupplementary(CascadeSectionHeader, s, top, header.value_or(headerHeight_), width);
    columnHeights_.assign(columnHeights_.size(), top + sectionInset_.top);
    layOutItems(*collectionView, s);
    // Placing an item adds the spacing below it, so the spacing after the last one is taken off
    // here. A tallest column at 150 with spacing 10 and a bottom inset of 5 ends the section at
    // 145.
    top = cascadeSingle(columnHeights_[longestColumnIndex()]) - minimumInteritemSpacing_ + sectionInset_.bottom;
    const auto footer = delegate ? delegate->heightForFooterInSection(*collectionView, *this, s) : std::nullopt;
    top = addSupplementary(CascadeSectionFooter, s, top, footer.value_or(footerHeight_), width);
    // All columns are levelled at the section's end; after the last section each holds the full
    // content height.
    columnHeights_.assign(columnHeights_.size(), top);
  }
  buildUnionRects();
}

double CascadeFlowLayout::addSupplementary(const QString& kind, qint64 section, double top, double height,
                                           double width) {
  // Written as a negation so that a NaN height is turned away too.
  if (!(height > 0)) return top;
  auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(
      kind, NSIndexPath::indexPathForItem(0, section));
  attributes->setFrame(CGRect(0, top, width, height));
  (kind == CascadeSectionHeader ? headersAttribute_ : footersAttrubite_).insert(section, attributes);
  allItemAttributes_.push_back(attributes);
  return CGRectGetMaxY(attributes->frame());
}

// Expects the columns to be levelled at the section's first item line. Each item's place depends
// on those before it, so the items must be laid out in index order.
void CascadeFlowLayout::layOutItems(UICollectionView& collectionView, qint64 section) {
  auto delegate = delegate_.lock();
  std::vector<Attributes> items;
  const qint64 count = collectionView.numberOfItemsInSection(section);
  items.reserve(static_cast<size_t>(count));
  for (qint64 i = 0; i < count; ++i) {
    const auto indexPath = NSIndexPath::indexPathForItem(i, section);
    // Only the proportions of this size count: 200 by 300 in a column 145 wide gives 217.5,
    // floored to 217.
    const CGSize size = delegate ? delegate->sizeForItemAtIndexPath(collectionView, *this, indexPath) : CGSize();
    // An item without a width has no shape to scale: it gets no height.
    const double height = size.width() > 0 ? cascadeFloor(size.height() * itemWidth_ / size.width()) : 0.0;
    // With columns at 227 and 155 the item goes to column 1, at x = 10 + 1 * (145 + 10) = 165 for
    // a left inset and spacing of 10.
    const qint64 column = shortestColumnIndex();
    const double x = sectionInset_.left + double(column) * (itemWidth_ + minimumColumnSpacing_);
    auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(indexPath);
    attributes->setFrame(CGRect(x, cascadeSingle(columnHeights_[column]), itemWidth_, height));
    items.push_back(attributes);
    allItemAttributes_.push_back(attributes);
    columnHeights_[column] = CGRectGetMaxY(attributes->frame()) + minimumInteritemSpacing_;
  }
  // Added even for a section without items, so that the position in this list stays equal to the
  // section number.
  sectionItemAttributes_.push_back(std::move(items));
}

void CascadeFlowLayout::buildUnionRects() {
  // Every frame of the group counts: in columns, an element inside a group can reach below both of its ends.
  const auto count = static_cast<qint64>(allItemAttributes_.size());
  // 45 elements make three groups: 0 to 19, 20 to 39 and 40 to 44.
  for (qint64 k = 0; k < count; k += kUnionSize) {
    CGRect united = allItemAttributes_[k]->frame();
    for (qint64 i = k + 1; i < qMin(k + kUnionSize, count); ++i) united |= allItemAttributes_[i]->frame();
    unionRects_.push_back(united);
  }
}

CGSize CascadeFlowLayout::collectionViewContentSize() {
  auto* collectionView = this->collectionView();
  if (!collectionView || collectionView->numberOfSections() == 0 || columnHeights_.empty()) return CGSize(0, 0);
  // Any column would do, since prepareLayout leaves them all at the same height.
  return CGSize(collectionView->bounds().width(), cascadeSingle(columnHeights_[0]));
}

std::vector<UICollectionViewLayout::Attributes> CascadeFlowLayout::layoutAttributesForElementsInRect(
    const CGRect& rect) {
  const auto groups = static_cast<qint64>(unionRects_.size());
  qint64 first = 0;
  while (first < groups && !CGRectIntersectsRect(rect, unionRects_[first])) ++first;
  if (first == groups) return {};
  qint64 last = groups - 1;
  while (last > first && !CGRectIntersectsRect(rect, unionRects_[last])) --last;
  // The last group may be short: with 45 elements and group 2 as the last hit, the end is 45 and
  // not 60. Groups between the first and last hit aren't tested again as a whole; their elements
  // are checked one by one.
  const auto end = qMin<qint64>((last + 1) * kUnionSize, static_cast<qint64>(allItemAttributes_.size()));
  std::vector<Attributes> found;
  for (qint64 i = first * kUnionSize; i < end; ++i)
    if (CGRectIntersectsRect(rect, allItemAttributes_[i]->frame())) found.push_back(allItemAttributes_[i]);
  return found;
}

UICollectionViewLayout::Attributes CascadeFlowLayout::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) {
  const auto section = indexPath.section(), item = indexPath.item();
  // A section or item outside the last prepared layout gets a null answer instead of a read past
  // the end.
  if (section < 0 || section >= static_cast<qint64>(sectionItemAttributes_.size())) return nullptr;
  const auto& items = sectionItemAttributes_[static_cast<size_t>(section)];
  return item >= 0 && item < static_cast<qint64>(items.size()) ? items[static_cast<size_t>(item)] : nullptr;
}

UICollectionViewLayout::Attributes CascadeFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const QString& elementKind, const NSIndexPath& atIndexPath) {
  // For a section without a header or footer, value() gives an empty pointer and adds no entry.
  if (elementKind == CascadeSectionHeader) return headersAttribute_.value(atIndexPath.section());
  if (elementKind == CascadeSectionFooter) return footersAttrubite_.value(atIndexPath.section());
  return nullptr;
}

bool CascadeFlowLayout::shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) {
  const auto* collectionView = this->collectionView();
  // Scrolling moves only the origin of the bounds, so the frames are kept; a change of size asks
  // for a new layout.
  return collectionView && newBounds.size() != collectionView->bounds().size();
}
