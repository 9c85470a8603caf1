/*
 * Checks a row of badges that show a number with one rolling digit each, units leftmost.
 * setNumber() gives a changed badge a column of lines, from the old digit to the new, and slides
 * it until the last line rests in place. The column is there as soon as the call returns and
 * shrinks to a single digit only when the run loop has played the roll out.
 */
#include "Activity/VorlaMyActivityScrollNumView.h"

#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

// Count and font are set before didConfigFinish(), and the number only after it.
std::shared_ptr<VorlaMyActivityScrollNumView> counterRow(qint32 badges) {
  auto row = std::make_shared<VorlaMyActivityScrollNumView>(CGRect(0, 100, 375, 60));
  row->numberCount = badges;
  row->digitFont = UIFont::boldSystemFontOfSize(30);
  row->didConfigFinish();
  return row;
}

QStringList badgeDigits(const VorlaMyActivityScrollNumView& row) {
  QStringList digits;
  for (const auto& badge : row.numberViews()) digits << QString::number(badge->digit());
  return digits;
}

QStringList badgeTexts(const VorlaMyActivityScrollNumView& row) {
  QStringList texts;
  for (const auto& badge : row.numberViews()) texts << badge->digitLabel()->text();
  return texts;
}

}  // namespace

// The target comes first in the arguments. From 8 to 2 the roll climbs through 9 and 0, hence five
// lines; equal digits give a single line.
TEST(RollingDigits, RollsCountUpwardAndWrapFromNineToZero) {
  struct Case {
    qint32 to;
    qint32 from;
    const char* lines;
  } const cases[] = {{7, 3, "3\n4\n5\n6\n7"}, {2, 8, "8\n9\n0\n1\n2"}, {4, 4, "4"}, {0, 9, "9\n0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(VLVorlaMyActivityScrollDigitView::rollText(c.to, c.from), QString::fromLatin1(c.lines));
  }
}

// Five badges show 34567 of 1234567 and drop the rest. digitFromNum() counts places from 0 at the
// units, so place 2 is the hundreds digit, 5.
TEST(RollingDigits, TheUnitsDigitIsLeftmostAndOnlyTheLowestDigitsShow) {
  auto row = counterRow(5);
  row->setNumber(32100, 1, 0.0);
  EXPECT_EQ(badgeDigits(*row), QStringList({"0", "0", "1", "2", "3"}));
  row->setNumber(1234567, 1, 0.0);
  EXPECT_EQ(badgeDigits(*row), QStringList({"7", "6", "5", "4", "3"}));
  EXPECT_EQ(VorlaMyActivityScrollNumView::digitFromNum(1234567, 2), 5);
}

TEST(RollingDigits, OnlyChangedDigitsRollFromTheShownOrFromZero) {
  auto row = counterRow(5);
  row->setNumber(9, 1, 0.0);
  const double restingY = row->numberViews()[2]->digitLabel()->frame().y();
  row->setNumber(10, 1, 0.3);
  EXPECT_EQ(badgeTexts(*row), QStringList({"9\n0", "0\n1", "0", "0", "0"}));
  EXPECT_DOUBLE_EQ(row->numberViews()[2]->digitLabel()->frame().y(), restingY);
  // The column's last line comes to rest where a settled digit does.
  const auto& units = *row->numberViews()[0]->digitLabel();
  // The column has two lines, so half its height down is where its last line begins.
  EXPECT_DOUBLE_EQ(units.frame().y() + units.frame().height() / 2, restingY);

  // The same value again prepares nothing.
  const QStringList before = badgeTexts(*row);
  row->setNumber(10, 1, 0.3);
  EXPECT_EQ(badgeTexts(*row), before);

  auto fromZero = counterRow(1);
  // Type 1 rolls from the digit shown, type 0 from zero: going from 5 to 7 lists 0 to 7.
  fromZero->setNumber(5, 1, 0.0);
  fromZero->setNumber(7, 0, 0.0);
  EXPECT_EQ(fromZero->numberViews()[0]->digitLabel()->text(), QStringLiteral("0\n1\n2\n3\n4\n5\n6\n7"));
  // Any other animation type shows the value without preparing a roll.
  fromZero->setNumber(3, 2, 0.0);
  EXPECT_EQ(fromZero->numberViews()[0]->digit(), 7);
  EXPECT_EQ(fromZero->numberValue(), 3);
}

// The column stays only while it rolls: once still, each badge holds its one digit at rest, and nothing of the
// digit before it shows above.
TEST(RollingDigits, AnEndedRollLeavesOnlyTheDigitAndALaterRollIsNotCutShort) {
  ScreenDriver screen;
  auto row = counterRow(5);
  screen.show(row);
  row->setNumber(9, 1, 0.0);
  const double restingY = row->numberViews()[2]->digitLabel()->frame().y();
  row->setNumber(10, 1, 0.3);
  screen.runFor(0.2);
  // The first roll would end at 0.3 seconds. This one starts at 0.2, so the check at 0.35 falls
  // after that end and in the middle of the second roll.
  row->setNumber(11, 1, 0.3);
  screen.runFor(0.15);
  EXPECT_EQ(badgeTexts(*row)[0], QStringLiteral("0\n1")) << "the first roll's end leaves the second rolling";
  screen.runFor(0.5);
  EXPECT_EQ(badgeTexts(*row), QStringList({"1", "1", "0", "0", "0"}));
  for (const auto& badge : row->numberViews()) {
    EXPECT_DOUBLE_EQ(badge->digitLabel()->frame().y(), restingY);
    EXPECT_EQ(badge->digitLabel()->numberOfLines(), 1);
  }
}

TEST(RollingDigits, RendersTheRowOfBadges) {
  ScreenDriver screen;
  auto row = counterRow(5);
  screen.show(row);
  row->setNumber(42 * 1000 + 17, 1, 0.5);
  screen.runFor(1.0);
  EXPECT_FALSE(screen.saveScreenshot("rolling-digits.png").isEmpty());
}
