/*
 * Runs a collection view inside a window against a flow layout and a hand-written layout, checking
 * frames, cell reuse, updates, interactive moves, paging and selection. The view asks Items for
 * counts, sizes and cells; Items dequeues cells made by the factory that makeView registers, and
 * the layout's attributes decide where they sit. Selections and finished moves come back to Items,
 * which logs them and, for moves, edits its own lists. A test fills the lists before it calls
 * makeView, and changes them before it tells the view about a deletion or move.
 */
#include "ScrollTestFinger.h"

#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// The counters are static, so they outlive a single test and SetUp has to zero them. The factory
// in makeView raises made, not the constructor; reused counts calls to prepareForReuse.
class TextCell : public UICollectionViewCell {
public:
  using UICollectionViewCell::UICollectionViewCell;
  QString text;
  static inline int made = 0;
  static inline int reused = 0;
  void prepareForReuse() override { ++reused; }
};

class HeaderView : public UICollectionReusableView {
public:
  using UICollectionReusableView::UICollectionReusableView;
  // Real sections start at 0, so -1 marks a view the data source has not filled in yet.
  qint64 section = -1;
};

// One object plays both data source and delegate, so a test can steer the view through plain
// fields and read back what it was told in events.
struct Items : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
  // Starts with one empty section, not with no sections.
  std::vector<QStringList> sections{QStringList()};
  // Sizes for single items; a path that is not in the map falls back to the layout's item size.
  std::map<NSIndexPath, CGSize> sizes;
  bool movable = true;
  QStringList events;

  qint64 numberOfSectionsInCollectionView(UICollectionView&) override { return qint64(sections.size()); }
  qint64 numberOfItemsInSection(UICollectionView&, qint64 section) override { return sections[size_t(section)].size(); }
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view,
                                                               const NSIndexPath& path) override {
    // The unchecked cast holds because makeView registers a TextCell factory under "item".
    // Registering another class there would make this undefined behaviour.
    auto cell = std::static_pointer_cast<TextCell>(view.dequeueReusableCellWithReuseIdentifier("item", path));
    cell->text = sections[size_t(path.section())][path.item()];
    return cell;
  }
  std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& view,
                                                                              const QString& kind,
                                                                              const NSIndexPath& path) override {
    // Serves footers as well as headers: kind is passed through, and makeView registers HeaderView
    // under "header" for both kinds.
    auto header =
        std::static_pointer_cast<HeaderView>(view.dequeueReusableSupplementaryViewOfKind(kind, "header", path));
    header->section = path.section();
    return header;
  }
  bool canMoveItemAtIndexPath(UICollectionView&, const NSIndexPath& path) override { return movable; }
  void moveItemAtIndexPath(UICollectionView&, const NSIndexPath& from, const NSIndexPath& to) override {
    events << "move " + from.description() + " " + to.description();
    // The item is taken out before it is inserted, so the target index counts positions in the
    // shortened list. Moving 0 to 3 in 0..5 gives 1, 2, 3, 0, 4, 5.
    const QString item = sections[size_t(from.section())].takeAt(from.item());
    sections[size_t(to.section())].insert(to.item(), item);
  }
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                               const NSIndexPath& path) override {
    auto it = sizes.find(path);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
  void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& path) override {
    events << "select " + path.description();
  }
};

// An item's text is its original index, so the text still identifies it after moves and deletions.
QStringList items(int count) {
  QStringList list;
  for (int i = 0; i < count; ++i) list << QString::number(i);
  return list;
}

// Items along a diagonal, 50 points apart: a layout of its own, not a flow.
class DiagonalLayout : public UICollectionViewLayout {
public:
  CGFloat step = 50;
  int prepared = 0;
  // Rebuilds the cached attributes from scratch; without the clear, a second pass would append
  // duplicates. With step 50, item 3 gets the frame (150, 150, 40, 40) and, being odd, alpha 0.5.
  void prepareLayout() override {
    ++prepared;
    attributes.clear();
    const qint64 count = collectionView()->numberOfItemsInSection(0);
    for (qint64 i = 0; i < count; ++i) {
      auto a = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(NSIndexPath(0, i));
      a->setFrame(CGRect(i * step, i * step, 40, 40));
      a->setAlpha(i % 2 ? 0.5 : 1.0);
      attributes.push_back(a);
    }
  }
  CGSize collectionViewContentSize() override { return CGSize(attributes.size() * step, attributes.size() * step); }
  // Filters the cache built by prepareLayout, so the result is only as fresh as the last
  // preparation.
  std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& rect) override {
    std::vector<Attributes> found;
    for (const auto& a : attributes) {
      if (a->frame().intersects(rect)) found.push_back(a);
    }
    return found;
  }
  // The section is ignored, since prepareLayout lays out section 0 alone. An item past the end
  // gives null instead of reading outside the vector.
  Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& path) override {
    return path.item() < qint64(attributes.size()) ? attributes[size_t(path.item())] : nullptr;
  }
  // Changing step alone would leave the cached frames as they were; the invalidation is what gets
  // prepareLayout run again.
  void setStep(CGFloat value) {
    step = value;
    invalidateLayout();
  }
  std::vector<Attributes> attributes;
};

class CollectionViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    TextCell::made = TextCell::reused = 0;
    window = std::make_shared<UIWindow>(CGRect(0, 0, 375, 667));
    window->makeKeyAndVisible();
  }
  void TearDown() override { UIWindow::resetAll(); }

  // The order matters: reloading leads to cells being dequeued by identifier, so the factories and
  // the data source must be in place before reloadData.
  std::shared_ptr<UICollectionView> makeView(std::shared_ptr<UICollectionViewLayout> layout,
                                             const CGRect& frame = CGRect(0, 0, 375, 667)) {
    auto view = std::make_shared<UICollectionView>(frame, layout);
    view->registerClass(
        [] {
          ++TextCell::made;
          return std::make_shared<TextCell>();
        },
        "item");
    view->registerClassForSupplementaryViewOfKind<HeaderView>(UICollectionElementKindSectionHeader, "header");
    view->registerClassForSupplementaryViewOfKind<HeaderView>(UICollectionElementKindSectionFooter, "header");
    view->setDataSource(source);
    view->setDelegate(source);
    window->addSubview(view);
    view->reloadData();
    return view;
  }
  // A missing cell becomes "none", so a comparison fails with a readable value instead of
  // dereferencing null.
  static QString textOf(const std::shared_ptr<UICollectionViewCell>& cell) {
    return cell ? std::static_pointer_cast<TextCell>(cell)->text : QString("none");
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<Items> source = std::make_shared<Items>();
};

// Gives three columns in a 375-point view: the insets leave 355, three items take 345, and the
// remaining 10 make two gaps of 5. The columns start at 10, 130 and 250. The zero width in the
// header and footer sizes does not show, as they span the view.
std::shared_ptr<UICollectionViewFlowLayout> gridLayout() {
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setItemSize(CGSize(115, 100));
  layout->setSectionInset(UIEdgeInsetsMake(10, 10, 10, 10));
  layout->setMinimumInteritemSpacing(5);
  layout->setMinimumLineSpacing(10);
  layout->setHeaderReferenceSize(CGSize(0, 40));
  layout->setFooterReferenceSize(CGSize(0, 30));
  return layout;
}

}  // namespace

TEST_F(CollectionViewTest, FlowLayoutMakesAThreeColumnGridWithInsetsHeaderAndFooter) {
  source->sections = {items(7)};
  auto layout = gridLayout();
  auto view = makeView(layout);
  auto frameOf = [&](int item) { return view->layoutAttributesForItemAtIndexPath(NSIndexPath(0, item))->frame(); };
  EXPECT_EQ(view->layoutAttributesForSupplementaryElementOfKind(UICollectionElementKindSectionHeader, NSIndexPath(0, 0))
                ->frame(),
            CGRect(0, 0, 375, 40));
  // The 40-point header plus the top inset of 10 put the first line at 50; 100 of height and 10 of
  // line spacing put the next at 160.
  EXPECT_EQ(frameOf(0), CGRect(10, 50, 115, 100));
  EXPECT_EQ(frameOf(1), CGRect(130, 50, 115, 100));
  EXPECT_EQ(frameOf(2), CGRect(250, 50, 115, 100));
  EXPECT_EQ(frameOf(3), CGRect(10, 160, 115, 100));
  EXPECT_EQ(frameOf(6), CGRect(130, 270, 115, 100));  // alone on its line: in the middle
  // The third line ends at 370 and the bottom inset adds 10, so the footer starts at 380 and its
  // 30 points end the content at 410.
  EXPECT_EQ(view->layoutAttributesForSupplementaryElementOfKind(UICollectionElementKindSectionFooter, NSIndexPath(0, 0))
                ->frame(),
            CGRect(0, 380, 375, 30));
  EXPECT_EQ(view->contentSize(), CGSize(375, 410));
  // The band from 155 to 165 begins after the first line ends at 150 and reaches the second, which
  // starts at 160: items 3 to 5.
  EXPECT_EQ(layout->layoutAttributesForElementsInRect(CGRect(0, 155, 375, 10)).size(), 3u);

  // Cells sit where the layout says; the header view came from the data source by kind.
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 4))->frame(), CGRect(130, 160, 115, 100));
  auto header = std::dynamic_pointer_cast<HeaderView>(
      view->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, NSIndexPath(0, 0)));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->section, 0);
  EXPECT_EQ(header->frame(), CGRect(0, 0, 375, 40));

  // Two items that fit on a line with room to spare spread to its edges.
  source->sections = {items(2)};
  source->sizes = {{NSIndexPath(0, 0), CGSize(100, 60)}, {NSIndexPath(0, 1), CGSize(100, 100)}};
  view->reloadData();
  EXPECT_EQ(frameOf(0), CGRect(10, 70, 100, 60));  // centred in its 100-point line
  // Two 100-point items leave 155 of the 355 points, and the whole rest becomes the gap: 10 + 100
  // + 155 = 265.
  EXPECT_EQ(frameOf(1), CGRect(265, 50, 100, 100));
}

TEST_F(CollectionViewTest, HorizontalPagingStripTurnsOneItemPerDrag) {
  source->sections = {items(5)};
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
  layout->setItemSize(CGSize(375, 200));
  layout->setMinimumLineSpacing(0);
  auto view = makeView(layout, CGRect(0, 0, 375, 200));
  view->setPagingEnabled(true);
  EXPECT_EQ(view->contentSize(), CGSize(375 * 5, 200));
  EXPECT_EQ(view->layoutAttributesForItemAtIndexPath(NSIndexPath(0, 3))->frame(), CGRect(1125, 0, 375, 200));

  // The drag covers 50 points, far less than half of a 375-point page, and still has to turn to
  // the next one. The run loop then gets a second to settle before the offset is read.
  ScrollTestFinger(window).drag(CGPoint(300, 100), CGPoint(250, 100), 5, 0.05);
  RunLoop::main().runFor(1);
  EXPECT_DOUBLE_EQ(view->contentOffset().x(), 375);
  EXPECT_EQ(view->indexPathsForVisibleItems(), std::vector<NSIndexPath>({NSIndexPath(0, 1)}));

  // Item 4 starts at 1500 and is as wide as the view, so centring it gives its own x as the
  // offset.
  view->scrollToItemAtIndexPath(NSIndexPath(0, 4), UICollectionViewScrollPosition::CenteredHorizontally, true);
  RunLoop::main().runFor(1);
  EXPECT_DOUBLE_EQ(view->contentOffset().x(), 1500);
  EXPECT_EQ(textOf(view->cellForItemAtIndexPath(NSIndexPath(0, 4))), "4");
}

TEST_F(CollectionViewTest, OnlyVisibleItemsHaveCellsAndTheyAreReused) {
  source->sections = {items(300)};
  auto layout = gridLayout();
  layout->setHeaderReferenceSize(CGSize());
  layout->setFooterReferenceSize(CGSize());
  auto view = makeView(layout);
  // Lines every 110 points from 10: lines 0..5 meet the view, 3 items each.
  EXPECT_EQ(view->visibleCells().size(), 18u);
  EXPECT_EQ(TextCell::made, 18);
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 200)), nullptr);
  view->setContentOffset(CGPoint(0, 110 * 50));
  EXPECT_EQ(textOf(view->cellForItemAtIndexPath(NSIndexPath(0, 150))), "150");
  EXPECT_EQ(TextCell::made, 18);
  EXPECT_EQ(TextCell::reused, 18);
}

TEST_F(CollectionViewTest, DeletingAndMovingItemsUpdatesTheLayout) {
  source->sections = {items(6)};
  auto view = makeView(gridLayout());
  auto second = view->cellForItemAtIndexPath(NSIndexPath(0, 2));
  // The data changes first, because the view compares its own count after the deletion with the
  // data source: 6 - 1 = 5 matches, so the remaining cells are kept.
  source->sections[0].removeAt(1);
  view->deleteItemsAtIndexPaths({NSIndexPath(0, 1)});
  EXPECT_EQ(view->numberOfItemsInSection(0), 5);
  // The same cell object now answers for index 1 and has slid from the third column to the second.
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 1)), second);
  EXPECT_EQ(second->frame(), CGRect(130, 50, 115, 100));
  EXPECT_EQ(view->visibleCells().size(), 5u);

  source->sections[0].move(0, 4);
  view->moveItemAtIndexPath(NSIndexPath(0, 0), NSIndexPath(0, 4));
  EXPECT_EQ(textOf(view->cellForItemAtIndexPath(NSIndexPath(0, 4))), "0");
  EXPECT_EQ(textOf(view->cellForItemAtIndexPath(NSIndexPath(0, 0))), "2");

  // Counts that disagree with the update reload everything.
  source->sections = {items(2)};
  // The view had 5 items and expects 4 after this deletion, but the source reports 2.
  view->deleteItemsAtIndexPaths({NSIndexPath(0, 0)});
  EXPECT_EQ(view->visibleCells().size(), 2u);
}

TEST_F(CollectionViewTest, InteractiveMovementShiftsTheOthersAndAsksTheDataSourceAtTheEnd) {
  source->sections = {items(6)};
  auto view = makeView(gridLayout());
  auto moving = view->cellForItemAtIndexPath(NSIndexPath(0, 0));
  ASSERT_TRUE(view->beginInteractiveMovementForItemAtIndexPath(NSIndexPath(0, 0)));
  view->updateInteractiveMovementTargetPosition(CGPoint(60, 200));  // over item 3
  EXPECT_EQ(moving->center(), CGPoint(60, 200));
  // Items 1..3 moved back one place to make room.
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 1))->frame(), CGRect(10, 50, 115, 100));
  // Item 3 now fills the third slot, which leaves the slot at (10, 160) free for the dragged cell;
  // item 4 lies beyond the target and stays put.
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 3))->frame(), CGRect(250, 50, 115, 100));
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 4))->frame(), CGRect(130, 160, 115, 100));
  EXPECT_TRUE(source->events.isEmpty());
  view->endInteractiveMovement();
  EXPECT_EQ(source->events, QStringList({"move {0, 0} {0, 3}"}));
  // The drop renumbers the paths, so the dragged cell is now found at index 3, in the slot that
  // was kept free.
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 3)), moving);
  EXPECT_EQ(moving->frame(), CGRect(10, 160, 115, 100));
  EXPECT_EQ(source->sections[0], QStringList({"1", "2", "3", "0", "4", "5"}));

  // Cancelled, nothing moves.
  ASSERT_TRUE(view->beginInteractiveMovementForItemAtIndexPath(NSIndexPath(0, 5)));
  view->updateInteractiveMovementTargetPosition(CGPoint(60, 100));
  view->cancelInteractiveMovement();
  EXPECT_EQ(textOf(view->cellForItemAtIndexPath(NSIndexPath(0, 5))), "5");
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 5))->frame(), CGRect(250, 160, 115, 100));

  source->movable = false;
  EXPECT_FALSE(view->beginInteractiveMovementForItemAtIndexPath(NSIndexPath(0, 1)));
}

TEST_F(CollectionViewTest, InteractiveMovementIntoAnotherSectionIsPassedToTheDataSourceAtTheEnd) {
  source->sections = {{"a0", "a1", "a2"}, {"b0", "b1"}};
  auto view = makeView(gridLayout());
  auto moving = view->cellForItemAtIndexPath(NSIndexPath(0, 0));
  ASSERT_TRUE(view->beginInteractiveMovementForItemAtIndexPath(NSIndexPath(0, 0)));
  // Section 1 begins at 190, below the footer of section 0, so its items lie at y 240 to 340. Its
  // two items spread to the edges, which puts b1 at x 250 to 365, under this point.
  view->updateInteractiveMovementTargetPosition(CGPoint(300, 290));  // over b1
  // a1 and a2 move up one place; b1 has no place until the drop and the last place of section 0 stays empty.
  EXPECT_EQ(textOf(view->cellForItemAtIndexPath(NSIndexPath(0, 1))), "a1");
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 1))->frame(), CGRect(10, 50, 115, 100));
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(1, 1)), nullptr);
  // The four are a1, a2, b0 and the dragged a0.
  EXPECT_EQ(view->visibleCells().size(), 4u);
  EXPECT_EQ(view->indexPathForItemAtPoint(CGPoint(300, 100)), std::nullopt);
  EXPECT_EQ(moving->center(), CGPoint(300, 290));
  view->endInteractiveMovement();
  EXPECT_EQ(source->events, QStringList({"move {0, 0} {1, 1}"}));
  EXPECT_EQ(source->sections[1], QStringList({"b0", "a0", "b1"}));
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(1, 1)), moving);
  // With three items the line of section 1 is a regular grid line again, so its middle place is at
  // x 130.
  EXPECT_EQ(moving->frame(), CGRect(130, 240, 115, 100));
  EXPECT_EQ(textOf(view->cellForItemAtIndexPath(NSIndexPath(1, 2))), "b1");
}

TEST_F(CollectionViewTest, ACustomLayoutPlacesCellsAndIsPreparedAgainWhenInvalidated) {
  source->sections = {items(20)};
  auto layout = std::make_shared<DiagonalLayout>();
  auto view = makeView(layout);
  EXPECT_EQ(view->contentSize(), CGSize(1000, 1000));
  // The diagonal leaves the 375 x 667 view after item 7.
  EXPECT_EQ(view->visibleCells().size(), 8u);
  auto third = view->cellForItemAtIndexPath(NSIndexPath(0, 3));
  EXPECT_EQ(third->frame(), CGRect(150, 150, 40, 40));
  EXPECT_DOUBLE_EQ(third->alpha(), 0.5);
  EXPECT_EQ(view->indexPathForItemAtPoint(CGPoint(155, 155)), NSIndexPath(0, 3));
  const int before = layout->prepared;
  layout->setStep(20);
  EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath(0, 3))->frame(), CGRect(60, 60, 40, 40));
  // One invalidation costs one preparation, even though looking up the cell has already brought
  // the layout up to date.
  EXPECT_EQ(layout->prepared, before + 1);
  // With step 20, item 18 starts at 360 and still shows; item 19 starts at 380, outside the width.
  EXPECT_EQ(view->visibleCells().size(), 19u);
}

TEST_F(CollectionViewTest, TapSelectsAnItem) {
  source->sections = {items(6)};
  auto view = makeView(gridLayout());
  // The point lies in item 4, whose frame is (130, 160, 115, 100).
  ScrollTestFinger(window).tap(CGPoint(140, 170));
  EXPECT_EQ(source->events, QStringList({"select {0, 4}"}));
  EXPECT_TRUE(view->cellForItemAtIndexPath(NSIndexPath(0, 4))->isSelected());
  EXPECT_EQ(view->indexPathsForSelectedItems(), std::vector<NSIndexPath>({NSIndexPath(0, 4)}));
}
