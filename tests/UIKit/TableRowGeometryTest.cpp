/*
 * Checks the arithmetic that turns stacked header, row and footer heights into rects, and points
 * and rects back into rows. The tests share one sample layout, whose edges lie at y 10, 30, 60,
 * 100, 105, 115, 165 and 175, and compare each answer with a literal value. Heights are fixed by
 * the layout call, while the width is passed with the queries that need it.
 */
#include "UIKit/TableRowGeometry.h"

#include <gtest/gtest.h>

namespace {

constexpr CGFloat kWidth = 320;

// From y 10: a section with a 20 pt header, rows of 30, 0 and 40 and a 5 pt footer (10..105); an empty section
// (105); a section with a 10 pt header, one 50 pt row and a 10 pt footer (105..175).
TableRowGeometry sample() {
  TableRowGeometry geometry;
  // Each section gives its header height, then its footer height, then its rows, though the footer
  // is stacked last. The first one runs 10 + 20 = 30, + 30 = 60, + 0 = 60, + 40 = 100, + 5 = 105.
  geometry.layOut(10, {{20, 5, {30, 0, 40}}, {0, 0, {}}, {10, 10, {50}}});
  return geometry;
}

TEST(TableRowGeometryTest, RectsStackSectionsHeadersRowsAndFooters) {
  const TableRowGeometry geometry = sample();
  struct Case {
    const char* name;
    CGRect rect;
    CGRect expected;
  };
  // Asking for a row or section that doesn't exist gives a default rect. The first section's
  // height is 20 + 70 + 5 = 95.
  const std::vector<Case> cases{
      {"first row, below the header", geometry.rectForRow({0, 0}, kWidth), {0, 30, kWidth, 30}},
      {"row after one of no height", geometry.rectForRow({0, 2}, kWidth), {0, 60, kWidth, 40}},
      {"row below an empty section", geometry.rectForRow({2, 0}, kWidth), {0, 115, kWidth, 50}},
      {"row past the section's end", geometry.rectForRow({0, 3}, kWidth), {}},
      {"row of a missing section", geometry.rectForRow({3, 0}, kWidth), {}},
      {"negative section", geometry.rectForRow({-1, 0}, kWidth), {}},
      {"whole first section", geometry.rectForSection(0, kWidth), {0, 10, kWidth, 95}},
      {"empty section", geometry.rectForSection(1, kWidth), {0, 105, kWidth, 0}},
      {"last section", geometry.rectForSection(2, kWidth), {0, 105, kWidth, 70}},
      {"header", geometry.rectForHeader(2, kWidth), {0, 105, kWidth, 10}},
      {"footer", geometry.rectForFooter(0, kWidth), {0, 100, kWidth, 5}},
      {"missing section's header", geometry.rectForHeader(5, kWidth), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rect, c.expected);
  }
  EXPECT_EQ(geometry.bottom(), 175);
  EXPECT_EQ(geometry.rowCounts(), (std::vector<qint64>{3, 0, 1}));
}

TEST(TableRowGeometryTest, PointsFindTheRowUnderThemAndNothingElse) {
  const TableRowGeometry geometry = sample();
  struct Case {
    const char* name;
    CGPoint point;
    std::optional<NSIndexPath> expected;
  };
  // A row owns its top edge but not its bottom one, so y 60 belongs to the third row; likewise x
  // 320 is already outside.
  const std::vector<Case> cases{
      {"on a header", {5, 29}, std::nullopt},
      {"a row's top edge", {5, 30}, NSIndexPath(0, 0)},
      {"just above the next row", {5, 59.9}, NSIndexPath(0, 0)},
      {"a row of no height is skipped", {5, 60}, NSIndexPath(0, 2)},
      {"on a footer", {5, 100}, std::nullopt},
      {"in a later section", {5, 120}, NSIndexPath(2, 0)},
      {"below the last section", {5, 175}, std::nullopt},
      {"right of the table", {kWidth, 40}, std::nullopt},
      {"left of the table", {-1, 40}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(geometry.indexPathForRowAtPoint(c.point, kWidth), c.expected);
  }
}

TEST(TableRowGeometryTest, RectsFindTheRowsTheyCrossWithHeight) {
  const TableRowGeometry geometry = sample();
  struct Case {
    const char* name;
    CGRect rect;
    std::vector<NSIndexPath> expected;
  };
  // Touching edges don't count: a rect from 0 to 30 misses the row that starts at 30. The one from
  // 50 to 120 meets the rows at 30..60, 60..100 and 115..165, but not the row of no height at 60.
  const std::vector<Case> cases{
      {"only a header", {0, 0, kWidth, 30}, {}},
      {"across sections", {0, 50, kWidth, 70}, {{0, 0}, {0, 2}, {2, 0}}},
      {"starting where a row ends", {0, 60, kWidth, 40}, {{0, 2}}},
      {"below everything", {0, 200, kWidth, 100}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(geometry.indexPathsForRowsInRect(c.rect), c.expected);
  }
}

TEST(TableRowGeometryTest, AFloatingHeaderStaysWithinItsSection) {
  const TableRowGeometry geometry = sample();
  // The first header (20 pt) may travel from the section's top (10) until it meets the last row's bottom (100).
  for (auto [pinned, expected] : std::vector<std::pair<CGFloat, CGFloat>>{{0, 10}, {50, 50}, {90, 80}, {200, 80}}) {
    // The pinned position is clamped between 10 and 100 - 20 = 80, so 0 gives 10, 50 stays and 90
    // gives 80. The footer's 5 points are not part of the range.
    EXPECT_EQ(geometry.floatingHeaderTop(0, pinned), expected) << pinned;
  }
}

TEST(TableRowGeometryTest, CountsAndMembershipFollowTheLayout) {
  const TableRowGeometry geometry = sample();
  EXPECT_TRUE(geometry.isLastRowInSection({0, 2}));
  EXPECT_FALSE(geometry.isLastRowInSection({0, 1}));
  // An empty section exists but holds no row, not even row 0.
  EXPECT_FALSE(geometry.contains({1, 0}));
  EXPECT_EQ(geometry.numberOfRowsInSection(-1), 0);

  TableRowGeometry empty;
  empty.layOut(44, {});
  EXPECT_EQ(empty.bottom(), 44);
  EXPECT_EQ(empty.numberOfSections(), 0);

  TableRowGeometry negative;
  // Negative heights count as 0; added as they stand, -5 and -10 would put the second row at -15.
  negative.layOut(0, {{-5, -5, {-10, 20}}});
  EXPECT_EQ(negative.rectForRow({0, 1}, kWidth), CGRect(0, 0, kWidth, 20));
}

}  // namespace
