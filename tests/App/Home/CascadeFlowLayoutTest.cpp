/*
 * Checks the frames, union rectangles and invalidation of a column layout by calling it directly,
 * without showing a screen. One source object answers both as data source and as layout delegate,
 * and the fixture attaches it to a collection view 375 points wide. A case sets sizes, header,
 * footer or sections on the source, calls prepare(), and only then reads attributes; after a
 * further change it calls prepare() again.
 */
#include "Home/CascadeFlowLayout.h"

#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UICollectionViewDataSource.h"

#include <gtest/gtest.h>

namespace {

// One section of items of the given sizes, with optional header and footer heights.
class CascadeSource : public UICollectionViewDataSource, public CascadeFlowLayoutDelegate {
public:
  qint64 numberOfItemsInSection(UICollectionView&, qint64) override { return qint64(sizes.size()); }
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override {
    return std::make_shared<UICollectionViewCell>();
  }
  qint64 numberOfSectionsInCollectionView(UICollectionView&) override { return sections; }
  CGSize sizeForItemAtIndexPath(UICollectionView&, CascadeFlowLayout&, const NSIndexPath& indexPath) override {
    // Looked up by item alone, so several sections would all get the same sizes.
    return sizes[size_t(indexPath.item())];
  }
  std::optional<CGFloat> heightForHeaderInSection(UICollectionView&, CascadeFlowLayout&, qint64) override {
    return header;
  }
  std::optional<CGFloat> heightForFooterInSection(UICollectionView&, CascadeFlowLayout&, qint64) override {
    return footer;
  }

  std::vector<CGSize> sizes;
  qint64 sections = 1;
  std::optional<CGFloat> header, footer;
};

class CascadeLayoutFixture : public ::testing::Test {
protected:
  // The member initialisers have already built source and layout when this body runs, so the view
  // can take the layout at construction.
  CascadeLayoutFixture() {
    layout->setSectionInset({10, 10, 10, 10});
    collectionView = std::make_shared<UICollectionView>(CGRect(0, 0, 375, 667), layout);
    collectionView->setDataSource(source);
    collectionView->setDelegate(source);
  }
  void prepare() {
    // The reload comes first so that the layout computes from the counts the source gives now.
    collectionView->reloadData();
    layout->prepareLayout();
  }
  CGRect itemFrame(qint64 item) { return layout->layoutAttributesForItemAtIndexPath({0, item})->frame(); }

  std::shared_ptr<CascadeSource> source = std::make_shared<CascadeSource>();
  std::shared_ptr<CascadeFlowLayout> layout = std::make_shared<CascadeFlowLayout>();
  std::shared_ptr<UICollectionView> collectionView;
};

}  // namespace

TEST_F(CascadeLayoutFixture, PlacesTheInterestPageExampleAt375) {
  source->header = 210.9375;
  // Even a footer this thin must get attributes, while it adds less to the content height than the
  // 1e-4 tolerance below.
  source->footer = 0.00000001;
  source->sizes = {{150, 185}, {150, 185}, {150, 185}};
  prepare();
  // Two insets and one gap of 10 leave 345 of the 375 points; half of that is 172.5, rounded down
  // to 172.
  EXPECT_EQ(layout->itemWidth(), 172);
  EXPECT_EQ(layout->layoutAttributesForSupplementaryViewOfKind(CascadeSectionHeader, {0, 0})->frame(),
            CGRect(0, 0, 375, 210.9375));
  // The height keeps the item's proportions at column width: 185 * 172 / 150 = 212.13, rounded
  // down to 212. The top is the header plus the inset, 210.9375 + 10.
  EXPECT_EQ(itemFrame(0), CGRect(10, 220.9375, 172, 212));
  EXPECT_EQ(itemFrame(1), CGRect(192, 220.9375, 172, 212));
  // With both columns equally tall the first one wins, and the item starts one gap lower: 220.9375
  // + 212 + 10 = 442.9375.
  EXPECT_EQ(itemFrame(2), CGRect(10, 442.9375, 172, 212));
  const auto footer = layout->layoutAttributesForSupplementaryViewOfKind(CascadeSectionFooter, {0, 0});
  ASSERT_TRUE(footer);
  // The last item's end plus the bottom inset: 442.9375 + 212 + 10.
  EXPECT_DOUBLE_EQ(footer->frame().top(), 664.9375);
  EXPECT_NEAR(layout->collectionViewContentSize().height(), 664.9375, 1e-4);
  EXPECT_EQ(layout->collectionViewContentSize().width(), 375);
  EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({0, 3}));
  EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({1, 0}));
  EXPECT_FALSE(layout->layoutAttributesForSupplementaryViewOfKind(QStringLiteral("other"), {0, 0}));
}

TEST_F(CascadeLayoutFixture, WithoutHeaderItemsStartAtTheInsetAndZeroWidthItemsGetNoHeight) {
  source->sizes = {{0, 100}, {100, 100}};
  prepare();
  EXPECT_FALSE(layout->layoutAttributesForSupplementaryViewOfKind(CascadeSectionHeader, {0, 0}));
  // A width of 0 has no proportion to scale by, so the height becomes 0 instead of the result of a
  // division by zero. The column width stays.
  EXPECT_EQ(itemFrame(0), CGRect(10, 10, 172, 0));
  EXPECT_EQ(itemFrame(1), CGRect(192, 10, 172, 172));
  EXPECT_EQ(layout->collectionViewContentSize().height(), 10 + 172 + 10);
}

TEST_F(CascadeLayoutFixture, RectangleQueriesTestOnlyTheUnionsThatMeetThem) {
  // Alternating heights put a tall element inside every group of twenty.
  for (int i = 0; i < 45; ++i) source->sizes.push_back(i % 2 ? CGSize(100, 100) : CGSize(100, 300));
  prepare();
  const auto& all = layout->allItemAttributes();
  ASSERT_EQ(all.size(), 45u);
  ASSERT_EQ(layout->unionRects().size(), 3u);
  // The 45 items fall into groups of 20, 20 and 5, so item i belongs to union i / 20.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(layout->unionRects()[i / 20].contains(all[i]->frame())) << i;

  const CGRect screen(0, 1000, 375, 667);
  std::vector<UICollectionViewLayout::Attributes> expected;
  // Testing each frame singly gives the reference. Comparing the vectors also requires the layout
  // to return the items in the same order.
  for (const auto& a : all)
    if (CGRectIntersectsRect(screen, a->frame())) expected.push_back(a);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(layout->layoutAttributesForElementsInRect(screen), expected);
  EXPECT_TRUE(layout->layoutAttributesForElementsInRect({0, 1e6, 375, 667}).empty());
  EXPECT_TRUE(layout->layoutAttributesForElementsInRect({}).empty());
}

TEST_F(CascadeLayoutFixture, InvalidatesOnlyOnRealChanges) {
  source->sizes = {{100, 100}};
  prepare();
  // Scrolling moves only the origin, which leaves the frames valid; a width of 320 changes the
  // columns.
  EXPECT_FALSE(layout->shouldInvalidateLayoutForBoundsChange({0, 500, 375, 667}));
  EXPECT_TRUE(layout->shouldInvalidateLayoutForBoundsChange({0, 0, 320, 667}));
  layout->setColumnCount(3);
  prepare();
  // Three columns have two gaps: 335 / 3 = 111.67, rounded down to 111.
  EXPECT_EQ(layout->itemWidth(), std::floor((375 - 20 - 20) / 3.0));
  source->sections = 0;
  prepare();
  // Going to no sections must also drop what the last pass stored, or the query below would still
  // find the old item.
  EXPECT_EQ(layout->collectionViewContentSize(), CGSize(0, 0));
  EXPECT_TRUE(layout->layoutAttributesForElementsInRect({0, 0, 375, 667}).empty());
}
