// The section index at a table's right edge: drawn from the data source's titles, and a tap or drag on a title
// scrolls its section to the top.
#include "ScreenDriver.h"

#include "UIKit/TableSectionIndexView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableView.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Sections "A" to "Z" of three rows each ("K 0" ...), indexed by their letters unless told otherwise.
struct Letters : UITableViewDataSource, UITableViewDelegate {
  bool indexed = true;
  QStringList selected;

  static QString letter(qint64 section) { return QString(QChar(u'A' + int(section))); }
  qint64 numberOfSectionsInTableView(UITableView&) override { return 26; }
  qint64 numberOfRowsInSection(UITableView&, qint64) override { return 3; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override {
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "row");
    cell->textLabel()->setText(letter(path.section()) + ' ' + QString::number(path.row()));
    return cell;
  }
  QString titleForHeaderInSection(UITableView&, qint64 section) override { return letter(section); }
  QStringList sectionIndexTitlesForTableView(UITableView& table) override {
    QStringList titles;
    if (indexed)
      for (qint64 s = 0; s < numberOfSectionsInTableView(table); ++s) titles << letter(s);
    return titles;
  }
  void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override { selected << path.description(); }
};

// Pixels of `area` (window points) in the colour of the phone's tint, blue.
int tintPixels(ScreenDriver& screen, const QRectF& area) {
  const QImage shot = screen.screenshot();
  const double scale = shot.width() / screen.window()->bounds().width();
  const QRect pixels =
      QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect() & shot.rect();
  int count = 0;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y)
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      count += c.blue() > 200 && c.red() < 150;
    }
  return count;
}

class TableSectionIndexTest : public ::testing::Test {
protected:
  void SetUp() override {
    table->setDataSource(source);
    table->setDelegate(source);
    screen.show(table);
  }
  TableSectionIndexView* index() { return screen.find<TableSectionIndexView>(); }
  // The middle of a title of the index, in the window.
  CGPoint titleCenter(qint64 title) {
    return index()->convertPointToView(index()->rectForTitleAtIndex(title).center(), nullptr);
  }
  // The section's header rests at the top of the view.
  bool showsSectionAtTop(qint64 section) {
    return qFuzzyCompare(table->contentOffset().y() + 1, table->rectForSection(section).top() + 1);
  }

  ScreenDriver screen;
  std::shared_ptr<Letters> source = std::make_shared<Letters>();
  std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRect(0, 64, 375, 603));
};

}  // namespace

TEST_F(TableSectionIndexTest, TheTitlesShowAtTheRightEdgeAndATapOnOneShowsItsFirstRow) {
  ASSERT_TRUE(index());
  ASSERT_TRUE(ScreenDriver::isVisible(*index()));
  const CGRect column = index()->convertRectToView(index()->bounds(), nullptr);
  EXPECT_DOUBLE_EQ(column.right(), 375);
  EXPECT_LE(column.width(), 20) << "a narrow column";
  EXPECT_DOUBLE_EQ(column.top(), 64);
  const CGRect k = index()->convertRectToView(index()->rectForTitleAtIndex(10), nullptr);
  EXPECT_GT(tintPixels(screen, k), 8) << "K is drawn in the tint colour";
  EXPECT_EQ(tintPixels(screen, CGRect(0, 64, 300, 603)), 0) << "and nothing else is";

  screen.tap(titleCenter(10));
  EXPECT_TRUE(showsSectionAtTop(10));
  auto first = table->cellForRowAtIndexPath(NSIndexPath(10, 0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->textLabel()->text(), "K 0");
  const CGRect row = first->convertRectToView(first->bounds(), nullptr);
  EXPECT_DOUBLE_EQ(row.top(), 64 + 22) << "right under K's header at the top";
  EXPECT_TRUE(source->selected.isEmpty()) << "the tap selects no row";
  EXPECT_DOUBLE_EQ(index()->convertRectToView(index()->bounds(), nullptr).top(), 64) << "the column stays";
  EXPECT_GT(tintPixels(screen, k), 8);
}

TEST_F(TableSectionIndexTest, ADragAlongTheColumnFollowsTheTitlesInsteadOfScrolling) {
  auto finger = screen.touchDown(titleCenter(1));
  screen.runFor(0.05);
  screen.touchMove(finger, titleCenter(5));
  EXPECT_TRUE(showsSectionAtTop(5)) << "F, not where a drag would have taken the rows";
  screen.touchMove(finger, titleCenter(3));
  EXPECT_TRUE(showsSectionAtTop(3));
  // Beyond the stack's end the last title holds: Z's section as far up as the rows go.
  screen.touchMove(finger, CGPoint(titleCenter(0).x(), 660));
  EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->maximumContentOffset().y());
  screen.touchUp(finger);
  screen.runFor(1);
  EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->maximumContentOffset().y()) << "nothing thrown";
  EXPECT_TRUE(source->selected.isEmpty());
}

TEST_F(TableSectionIndexTest, WithoutTitlesThereIsNoColumnAndTheEdgeScrollsTheRows) {
  source->indexed = false;
  table->reloadData();
  screen.runFor(0.1);
  EXPECT_FALSE(index() && ScreenDriver::isVisible(*index()));
  screen.drag(CGPoint(370, 500), CGPoint(370, 200));
  screen.runFor(2);
  EXPECT_GT(table->contentOffset().y(), 200);
}
