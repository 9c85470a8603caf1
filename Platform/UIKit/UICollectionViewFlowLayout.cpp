/*
 * Computes the frame of every element in one pass and caches it, so that later queries only search
 * or index the result. prepareLayout walks the sections and hands the running position along the
 * scrolling axis from one layoutSection call to the next, which fills the shared caches. The
 * setters store a value and invalidate; it takes effect when prepareLayout runs again. Until then
 * queries answer from the previous pass, or find nothing if there was none.
 */
#include "UICollectionViewFlowLayout.h"

#include "UICollectionView.h"
#include "UICollectionViewDelegateFlowLayout.h"

#include <algorithm>

void UICollectionViewFlowLayout::setItemSize(const CGSize& size) {
  itemSize_ = size;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing) {
  minimumLineSpacing_ = spacing;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing) {
  minimumInteritemSpacing_ = spacing;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setSectionInset(const UIEdgeInsets& inset) {
  sectionInset_ = inset;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setHeaderReferenceSize(const CGSize& size) {
  headerReferenceSize_ = size;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setFooterReferenceSize(const CGSize& size) {
  footerReferenceSize_ = size;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setScrollDirection(UICollectionViewScrollDirection direction) {
  scrollDirection_ = direction;
  invalidateLayout();
}

UICollectionViewFlowLayout::SectionMetrics UICollectionViewFlowLayout::metricsForSection(qint64 section) {
  SectionMetrics m{sectionInset_, minimumLineSpacing_, minimumInteritemSpacing_, headerReferenceSize_,
                   footerReferenceSize_};
  UICollectionView* view = collectionView();
  // The delegate is held weakly, so the locked pointer keeps it alive while it is questioned. It
  // is null without a view, without a delegate, or when the delegate does not implement the flow
  // layout questions.
  auto d = view ? std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->delegate().lock()) : nullptr;
  if (!d) return m;
  // Each answer falls back separately, so a delegate may override the inset and leave the spacings
  // alone.
  m.inset = d->insetForSectionAtIndex(*view, *this, section).value_or(m.inset);
  m.lineSpacing = d->minimumLineSpacingForSectionAtIndex(*view, *this, section).value_or(m.lineSpacing);
  m.interitemSpacing = d->minimumInteritemSpacingForSectionAtIndex(*view, *this, section).value_or(m.interitemSpacing);
  m.header = d->referenceSizeForHeaderInSection(*view, *this, section).value_or(m.header);
  m.footer = d->referenceSizeForFooterInSection(*view, *this, section).value_or(m.footer);
  return m;
}

CGSize UICollectionViewFlowLayout::sizeForItem(const NSIndexPath& indexPath) {
  UICollectionView* view = collectionView();
  auto d = view ? std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->delegate().lock()) : nullptr;
  if (d) {
    if (auto size = d->sizeForItemAtIndexPath(*view, *this, indexPath)) return *size;
  }
  return itemSize_;
}

void UICollectionViewFlowLayout::prepareLayout() {
  // The caches are emptied before the view is checked, so a layout without a collection view ends
  // up empty instead of keeping old frames.
  items_.clear();
  headers_.clear();
  footers_.clear();
  all_.clear();
  contentSize_ = CGSize();
  UICollectionView* view = collectionView();
  if (!view) return;
  // Must be set before the sections are laid out, because layoutSection takes the line width from
  // it. shouldInvalidateLayoutForBoundsChange compares against it later.
  preparedFor_ = view->bounds().size();
  CGFloat origin = 0;
  const qint64 sections = view->numberOfSections();
  // Sections must run in ascending order, since each call appends one entry to items_ and that
  // position serves as the section number.
  for (qint64 s = 0; s < sections; ++s) origin = layoutSection(s, origin);
  const bool vertical = scrollDirection_ == UICollectionViewScrollDirection::Vertical;
  contentSize_ = vertical ? CGSize(preparedFor_.width(), origin) : CGSize(origin, preparedFor_.height());
}

CGFloat UICollectionViewFlowLayout::layoutSection(qint64 section, CGFloat origin) {
  // Written for vertical scrolling; horizontal swaps the axes of every rectangle made.
  const bool vertical = scrollDirection_ == UICollectionViewScrollDirection::Vertical;
  // For example, place(100, 0, 40, 320) is a strip at x 0, y 100, 320 wide and 40 high when
  // vertical, and at x 100, y 0, 40 wide and 320 high when horizontal.
  auto place = [vertical](CGFloat along, CGFloat across, CGFloat alongLength, CGFloat acrossLength) {
    return vertical ? CGRect(across, along, acrossLength, alongLength)
                    : CGRect(along, across, alongLength, acrossLength);
  };
  auto alongOf = [vertical](const CGSize& s) { return vertical ? s.height() : s.width(); };
  auto acrossOf = [vertical](const CGSize& s) { return vertical ? s.width() : s.height(); };
  const SectionMetrics m = metricsForSection(section);
  const CGFloat insetBefore = vertical ? m.inset.top : m.inset.left;
  const CGFloat insetAfter = vertical ? m.inset.bottom : m.inset.right;
  const CGFloat insetStart = vertical ? m.inset.left : m.inset.top;
  const CGFloat insetEnd = vertical ? m.inset.right : m.inset.bottom;
  const CGFloat crossLength = acrossOf(preparedFor_);

  // A header with no length along the scrolling axis gets no attributes at all, so looking it up
  // later gives null.
  if (alongOf(m.header) > 0) {
    auto header = UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(
        UICollectionElementKindSectionHeader, NSIndexPath(section, 0));
    header->setFrame(place(origin, 0, alongOf(m.header), crossLength));
    headers_[section] = header;
    all_.push_back(header);
    origin += alongOf(m.header);
  }
  origin += insetBefore;

  UICollectionView* view = collectionView();
  const qint64 count = view->numberOfItemsInSection(section);
  std::vector<Attributes> items;
  items.reserve(size_t(count));
  const CGFloat available = crossLength - insetStart - insetEnd;
  qint64 next = 0;
  bool firstLine = true;
  while (next < count) {
    // Gather one line: as many items as fit with the minimum spacing (always at least one).
    std::vector<std::pair<NSIndexPath, CGSize>> line;
    CGFloat used = 0;
    while (next < count) {
      const NSIndexPath path(section, next);
      const CGSize size = sizeForItem(path);
      const CGFloat needed = used + (line.empty() ? 0 : m.interitemSpacing) + acrossOf(size);
      // With 320 available, items 100 wide and spacing 10, the line grows through 100, 210 and
      // 320, and a fourth item would need 430 and starts the next line. The tolerance keeps
      // rounding from pushing out an exact fit. The first item skips the test, so one wider than
      // the line still gets placed and the outer loop always advances.
      if (!line.empty() && needed > available + 1e-6) break;
      line.emplace_back(path, size);
      used = needed;
      ++next;
    }
    // Spacing goes between lines only, so a section without items takes up just its insets, header
    // and footer.
    if (!firstLine) origin += m.lineSpacing;
    firstLine = false;
    CGFloat lineLength = 0;
    for (auto& [path, size] : line) lineLength = std::max(lineLength, alongOf(size));
    // Extra room goes evenly between the items; a lone item sits in the middle.
    const CGFloat spare = std::max<CGFloat>(0, available - used);
    // Three items 90 wide with spacing 10 use 290 of 320. The spare 30 adds 15 to each gap, so
    // they start at 0, 115 and 230 past the inset and the last ends flush. A partly filled last
    // line is spread the same way.
    const CGFloat gap = line.size() > 1 ? m.interitemSpacing + spare / CGFloat(line.size() - 1) : 0;
    CGFloat across = insetStart + (line.size() == 1 ? spare / 2 : 0);
    for (auto& [path, size] : line) {
      auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(path);
      // Items shorter than their line are centred in it.
      attributes->setFrame(place(origin + (lineLength - alongOf(size)) / 2, across, alongOf(size), acrossOf(size)));
      items.push_back(attributes);
      all_.push_back(attributes);
      across += acrossOf(size) + gap;
    }
    origin += lineLength;
  }
  // Pushed even when the section has no items, so that later sections keep their index.
  items_.push_back(std::move(items));
  origin += insetAfter;

  if (alongOf(m.footer) > 0) {
    auto footer = UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(
        UICollectionElementKindSectionFooter, NSIndexPath(section, 0));
    footer->setFrame(place(origin, 0, alongOf(m.footer), crossLength));
    footers_[section] = footer;
    all_.push_back(footer);
    origin += alongOf(m.footer);
  }
  return origin;
}

std::vector<UICollectionViewLayout::Attributes> UICollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const CGRect& rect) {
  std::vector<Attributes> found;
  for (const auto& attributes : all_) {
    // Tests every attribute in turn. The results are the cached objects themselves, so a caller
    // that wants to alter one should take a copy() first.
    if (attributes->frame().intersects(rect)) found.push_back(attributes);
  }
  return found;
}

UICollectionViewLayout::Attributes UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const NSIndexPath& indexPath) {
  // A path outside the last prepared pass gives null, as does any path before the first
  // preparation.
  if (indexPath.section() < 0 || size_t(indexPath.section()) >= items_.size()) return nullptr;
  const auto& items = items_[size_t(indexPath.section())];
  if (indexPath.item() < 0 || size_t(indexPath.item()) >= items.size()) return nullptr;
  return items[size_t(indexPath.item())];
}

UICollectionViewLayout::Attributes UICollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const QString& elementKind, const NSIndexPath& atIndexPath) {
  // An unknown kind picks an empty map and so yields null. The lookup uses just the section of the
  // path; its item is ignored.
  const auto& map = elementKind == UICollectionElementKindSectionHeader   ? headers_
                    : elementKind == UICollectionElementKindSectionFooter ? footers_
                                                                          : std::map<qint64, Attributes>();
  auto it = map.find(atIndexPath.section());
  return it == map.end() ? nullptr : it->second;
}

bool UICollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) {
  // Scrolling moves the origin of the bounds and keeps their size, so it costs no new layout; a
  // resize does.
  return newBounds.size() != preparedFor_;
}
