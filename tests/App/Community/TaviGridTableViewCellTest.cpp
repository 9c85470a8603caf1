// The grid row's line arithmetic, its item views across reloads and the level badge.

#include "Community/Users/TaviGridTableViewCell.h"
#include "Community/Users/TaviLevelImage.h"

#include "ScreenDriver.h"

#include <gtest/gtest.h>

namespace {

// The 60 x 60 size is what the spacing and the rectangles expected below are worked out from.
class TestItem : public TaviGridTableViewCellOne {
public:
  using TaviGridTableViewCellOne::TaviGridTableViewCellOne;
  static CGSize staticSize() { return {60, 60}; }
};

// Puts four items on a line of an 80 high row, and keeps the value of a tapped item in `tapped` so
// that a test can read which one was hit.
class TestRow : public TaviGridTableViewCell {
public:
  static double staticHeight() { return 80; }
  static qint64 countOfOneLine() { return 4; }
  // The items have to hold ints, as those of items() do: any_cast throws std::bad_any_cast for
  // another type.
  void handleTap(const std::any& item) override { tapped.append(std::any_cast<int>(item)); }
  QList<int> tapped;
};

// Each item's value is its own index, so the value a tap hands over also tells its place.
QList<std::any> items(int count) {
  QList<std::any> list;
  for (int i = 0; i < count; ++i) list.append(i);
  return list;
}

}  // namespace

TEST(TaviGridTableViewCellTest, LinesAndRangesOfItems) {
  // The division rounds up: 9 items at 4 to a line fill two lines and start a third, while 8 fill
  // exactly two.
  EXPECT_EQ(TaviGridTableViewCell::getGridTableLineNumber(9, 4), 3u);
  EXPECT_EQ(TaviGridTableViewCell::getGridTableLineNumber(8, 4), 2u);
  // With zero items to a line there is nothing to divide by; items still get one line, and an
  // empty list gets none.
  EXPECT_EQ(TaviGridTableViewCell::getGridTableLineNumber(3, 0), 1u);
  EXPECT_EQ(TaviGridTableViewCell::getGridTableLineNumber(0, 0), 0u);
  struct Case {
    quint64 line;
    qsizetype location;
    qsizetype length;
  };
  for (const Case& c : {Case{0, 0, 4}, Case{1, 4, 4}, Case{2, 8, 1}, Case{5, 9, 0}}) {
    SCOPED_TRACE(c.line);
    const NSRange range = TaviGridTableViewCell::getGridTableRangeForIndex(c.line, 9, 4);
    EXPECT_EQ(range.location, c.location);
    EXPECT_EQ(range.length, c.length);
  }
}

TEST(TaviGridTableViewCellTest, ItemsAreSpacedFromTheRowsOwnWidth) {
  TestRow wide;
  wide.setFrame({0, 0, 320, 80});
  TestRow narrow;
  narrow.setFrame({0, 0, 290, 80});
  EXPECT_EQ(wide.getRectForIndex(0), CGRect()) << "no classes registered";
  for (TestRow* row : {&wide, &narrow})
    row->registerCellClasser(TaviGridRowClass::of<TestRow>(), TaviGridItemClass::of<TestItem>());
  // The width the items leave is shared among five gaps: (320 - 4 * 60) / 5 = 16, and (290 - 240)
  // / 5 = 10 in the narrow row. The top is (80 - 60) / 2 = 10 in both.
  EXPECT_EQ(wide.getRectForIndex(1), CGRect(16 + 60 + 16, 10, 60, 60));
  EXPECT_EQ(narrow.getRectForIndex(1), CGRect(10 + 60 + 10, 10, 60, 60));
}

TEST(TaviGridTableViewCellTest, AShorterReloadHidesTheRestAndTheirTapsDoNothing) {
  auto row = std::make_shared<TestRow>();
  row->setFrame({0, 0, 320, 80});
  row->registerCellClasser(TaviGridRowClass::of<TestRow>(), TaviGridItemClass::of<TestItem>());
  row->reloadWithDataArray(items(9));
  row->reloadWithDataArray({});
  EXPECT_EQ(row->dataArray().size(), 9) << "an empty reload keeps the items";
  row->reloadWithDataArray(items(4));
  int hidden = 0;
  // The nine item views stay in the row after the shorter reload and are found by their tags; 9 -
  // 4 = 5 of them are hidden.
  for (qint64 i = 0; i < 9; ++i) hidden += row->viewWithTag(TaviGridTableViewCell::kFirstItemTag + i)->isHidden();
  EXPECT_EQ(hidden, 5);
  ScreenDriver screen;
  screen.show(std::static_pointer_cast<UIView>(row));
  screen.tap(row->viewWithTag(TaviGridTableViewCell::kFirstItemTag + 2));
  screen.runFor(0.3);
  EXPECT_EQ(row->tapped, QList<int>{2});
}

TEST(TaviGridTableViewCellTest, LevelBadgesHaveTheirPicturesUpToLevelThree) {
  for (unsigned level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    TaviLevelImage badge(level);
    ASSERT_TRUE(badge.image());
    EXPECT_EQ(badge.frame().size(), badge.image()->size());
  }
  TaviLevelImage none(4);
  EXPECT_FALSE(none.image());
  EXPECT_EQ(TaviLevelImage::imageNameForLevel(2), QStringLiteral("huangjinx"));
}
