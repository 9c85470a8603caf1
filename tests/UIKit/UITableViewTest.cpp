/*
 * Exercises UITableView against an in-memory source that is both its data source and its delegate,
 * using taps, drags and swipes at window coordinates. Unless the source gives heights, rows are 44
 * points high in a 667-point table, and most expected numbers follow from that. Edits go to the
 * source's strings first and to the table second, because the table compares an update with the
 * data and reloads everything when they disagree. The source logs selections, moves and commits
 * and counts cells, so tests can tell reuse from creation. The last test looks at the painted
 * pixels instead.
 */
#include "ScrollTestFinger.h"

#include "ScreenDriver.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewHeaderFooterView.h"
#include "UIKit/UITableViewRowAction.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Declared early because the cell refers to its source and the source creates the cells; the
// cell's functions are defined further down, once Source is complete.
struct Source;

// Reports its reuse to the source through a plain reference, so the source must still exist
// whenever a cell is reused.
class CountingCell : public UITableViewCell {
public:
  CountingCell(Source& source, const QString& identifier);
  void prepareForReuse() override;

private:
  Source& source_;
};

// Rows are strings; a section's title is its key. Counts cells made and reused.
struct Source : UITableViewDataSource, UITableViewDelegate {
  // Starts with one empty section, not with none, so a test that appends 20 sections ends up with
  // 21.
  std::vector<QStringList> sections{QStringList()};
  QStringList titles;
  // Rows without an entry here report no height, and the table falls back to its own row height of
  // 44.
  std::map<NSIndexPath, CGFloat> heights;
  std::optional<CGFloat> headerHeight;
  bool editable = false;
  bool movable = false;
  // While this is empty, a swipe on an editable row shows the standard delete button, which ends
  // in commitEditingStyle.
  std::vector<std::shared_ptr<UITableViewRowAction>> actions;
  int created = 0;
  int reused = 0;
  int displayed = 0;
  QStringList events;

  qint64 numberOfSectionsInTableView(UITableView&) override { return qint64(sections.size()); }
  qint64 numberOfRowsInSection(UITableView&, qint64 section) override { return sections[size_t(section)].size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override {
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) {
      cell = std::make_shared<CountingCell>(*this, "row");
      // Counts the cells that the queue could not supply; those it could are counted by the cell
      // itself in prepareForReuse.
      ++created;
    }
    cell->textLabel()->setText(sections[size_t(path.section())][path.row()]);
    return cell;
  }
  QString titleForHeaderInSection(UITableView&, qint64 section) override {
    // There may be fewer titles than sections; the sections beyond the list get an empty string.
    return section < titles.size() ? titles[section] : QString();
  }
  QStringList sectionIndexTitlesForTableView(UITableView&) override { return titles; }
  bool canEditRowAtIndexPath(UITableView&, const NSIndexPath&) override { return editable; }
  bool canMoveRowAtIndexPath(UITableView&, const NSIndexPath&) override { return movable; }
  std::vector<std::shared_ptr<UITableViewRowAction>> editActionsForRowAtIndexPath(UITableView&,
                                                                                  const NSIndexPath&) override {
    return actions;
  }
  void commitEditingStyle(UITableView& table, UITableViewCellEditingStyle, const NSIndexPath& path) override {
    events << "commit " + path.description();
    // The string goes before the table is told, since the table checks the new row count against
    // the data.
    sections[size_t(path.section())].removeAt(path.row());
    table.deleteRowsAtIndexPaths({path}, UITableViewRowAnimation::Fade);
  }
  void moveRowAtIndexPath(UITableView&, const NSIndexPath& from, const NSIndexPath& to) override {
    events << "move " + from.description() + " " + to.description();
    // The row is taken out before it is put back, so the target index counts the list without it.
    // Moving 0 to 3 in 0 1 2 3 4 5 gives 1 2 3 0 4 5. The table is not called, as it moves its own
    // row.
    const QString row = sections[size_t(from.section())].takeAt(from.row());
    sections[size_t(to.section())].insert(to.row(), row);
  }

  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
    auto it = heights.find(path);
    if (it == heights.end()) return std::nullopt;
    return it->second;
  }
  std::optional<CGFloat> heightForHeaderInSection(UITableView&, qint64) override { return headerHeight; }
  // May stay empty, in which case the section has no view of its own and can still show a title.
  std::function<std::shared_ptr<UIView>(UITableView&, qint64)> headerView;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& table, qint64 section) override {
    return headerView ? headerView(table, section) : nullptr;
  }
  void willDisplayCell(UITableView&, UITableViewCell&, const NSIndexPath&) override { ++displayed; }
  void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
    events << "select " + path.description();
  }
  void didDeselectRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
    events << "deselect " + path.description();
  }
};

CountingCell::CountingCell(Source& source, const QString& identifier)
    : UITableViewCell(UITableViewCellStyle::Default, identifier), source_(source) {}

// Keeps the base class's clean-up and adds to the count, which lets a test check that displayed
// cells equal created plus reused ones.
void CountingCell::prepareForReuse() {
  UITableViewCell::prepareForReuse();
  ++source_.reused;
}

// Searches depth first, a view before its subviews, and returns the first match or null. A hidden
// view hides its whole branch from the search. The pointer does not own the view.
const UIView* findText(const UIView& view, const QString& text) {
  if (view.isHidden()) return nullptr;
  if (view.accessibilityText() == text) return &view;
  for (const auto& subview : view.subviews()) {
    if (auto found = findText(*subview, text)) return found;
  }
  return nullptr;
}

bool showsText(const UIView& view, const QString& text) {
  if (view.isHidden()) return false;
  if (view.accessibilityText() == text) return true;
  for (const auto& subview : view.subviews()) {
    if (showsText(*subview, text)) return true;
  }
  return false;
}

// Builds numbered names, so rows(3) is "row 0", "row 1", "row 2" and rows(20, "a") runs from "a0"
// to "a19".
QStringList rows(int count, const QString& prefix = "row ") {
  QStringList list;
  for (int i = 0; i < count; ++i) list << prefix + QString::number(i);
  return list;
}

class TableViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_shared<UIWindow>(CGRect(0, 0, 375, 667));
    window->makeKeyAndVisible();
  }
  void TearDown() override { UIWindow::resetAll(); }

  // The data source and delegate are set before the first load, so the table returned already has
  // its visible cells.
  std::shared_ptr<UITableView> makeTable(UITableViewStyle style = UITableViewStyle::Plain) {
    auto table = std::make_shared<UITableView>(CGRect(0, 0, 375, 667), style);
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
    table->reloadData();
    return table;
  }
  // Reads what the cells show and not what the source holds, so a table that missed an update is
  // caught.
  QStringList visibleTexts(UITableView& table) {
    QStringList texts;
    for (const auto& cell : table.visibleCells()) texts << cell->textLabel()->text();
    return texts;
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<Source> source = std::make_shared<Source>();
};

}  // namespace

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrolledOffCellsAreReused) {
  source->sections = {rows(100)};
  auto table = makeTable();
  EXPECT_EQ(table->contentSize(), CGSize(375, 4400));
  EXPECT_EQ(table->visibleCells().size(), 16u);  // rows 0..15 meet the 667-point view
  EXPECT_EQ(source->created, 16);
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 50)), nullptr);

  // Exactly ten rows scroll off the top and ten come in below. The ten freed cells serve the new
  // rows, so created stays at 16 while reused rises to 10.
  table->setContentOffset(CGPoint(0, 440));
  EXPECT_EQ(visibleTexts(*table).first(), "row 10");
  EXPECT_EQ(visibleTexts(*table).last(), "row 25");
  EXPECT_EQ(source->created, 16);
  EXPECT_EQ(source->reused, 10);
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 9)), nullptr);
  auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, 20));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->frame(), CGRect(0, 880, 375, 44));
  EXPECT_EQ(table->indexPathForCell(cell.get()), NSIndexPath(0, 20));

  // Dragged through the whole list, the table never needs more cells than fit on the screen plus one.
  ScrollTestFinger finger(window);
  // Eight drags of 500 points from offset 440 reach past the last offset, 4400 - 667 = 3733.
  for (int i = 0; i < 8; ++i) finger.drag(CGPoint(200, 600), CGPoint(200, 100), 20, 1.0);
  RunLoop::main().runFor(5);
  EXPECT_DOUBLE_EQ(table->contentOffset().y(), 4400 - 667);
  EXPECT_EQ(visibleTexts(*table).last(), "row 99");
  // When the offset is not a multiple of 44, a 667-point view can touch 17 rows: at offset 40 it
  // spans 40 to 707, which is rows 0 to 16.
  EXPECT_LE(source->created, 17);
  EXPECT_EQ(source->displayed, source->created + source->reused);
  for (const auto& visible : table->visibleCells())
    EXPECT_EQ(visible->frame(), table->rectForRowAtIndexPath(*table->indexPathForCell(visible.get())));
}

TEST_F(TableViewTest, HeaderViewsScrolledOffAreReusedByIdentifier) {
  // Counts its reuses through a pointer to the test's local counter, which must outlive the
  // header.
  struct Header : UITableViewHeaderFooterView {
    explicit Header(int* prepared) : UITableViewHeaderFooterView("header"), prepared(prepared) {}
    void prepareForReuse() override { ++*prepared; }
    int* prepared;
  };
  int made = 0, prepared = 0;
  std::set<UIView*> distinct;
  for (int s = 0; s < 20; ++s) source->sections.push_back(rows(3));
  source->headerHeight = 30;
  // Never builds a header itself: the queue hands back an old one or calls the registered block.
  // That block is therefore the one place where headers are made and counted.
  source->headerView = [&](UITableView& table, qint64 section) {
    auto view = std::static_pointer_cast<UITableViewHeaderFooterView>(
        table.dequeueReusableHeaderFooterViewWithIdentifier("header"));
    view->setTitle(QString("section %1").arg(section));
    distinct.insert(view.get());
    return view;
  };
  // Set up by hand and not with makeTable, because the header block must be registered before the
  // first load asks for headers.
  auto table = std::make_shared<UITableView>(CGRect(0, 0, 375, 667));
  table->registerClassForHeaderFooterView(
      [&](const QString&) {
        ++made;
        return std::make_shared<Header>(&prepared);
      },
      "header");
  table->setDataSource(source);
  table->setDelegate(source);
  window->addSubview(table);
  table->reloadData();
  const int onScreen = made;
  EXPECT_GE(onScreen, 3);
  // Scrolls 1600 points in steps of 40, a quarter of a full section's height of 30 + 3 x 44 = 162,
  // so headers leave and enter a few at a time.
  for (int step = 1; step <= 40; ++step) table->setContentOffset(CGPoint(0, step * 40), false);
  EXPECT_GT(prepared, 0) << "headers came back from the queue";
  EXPECT_LE(made, onScreen + 2);
  // Every header made was also handed out, and none came from anywhere else.
  EXPECT_EQ(size_t(made), distinct.size());
  // The first section is just its 30-point header, so section 12 starts at 30 + 11 x 162 = 1812,
  // within the 1600 to 2267 now shown.
  EXPECT_TRUE(showsText(*table, "section 12"));
}

TEST_F(TableViewTest, HeightsComeFromTheDelegateAndTheHeaderAndFooterViews) {
  source->sections = {rows(3)};
  source->heights = {{NSIndexPath(0, 0), 30}, {NSIndexPath(0, 1), 40}};
  source->headerHeight = 20;
  auto table = makeTable();
  // The given width of 10 is replaced by the table's 375, while the height of 100 is kept.
  table->setTableHeaderView(std::make_shared<UIView>(CGRect(0, 0, 10, 100)));
  table->setTableFooterView(std::make_shared<UIView>(CGRect(0, 0, 10, 50)));
  EXPECT_EQ(table->tableHeaderView()->frame(), CGRect(0, 0, 375, 100));
  EXPECT_EQ(table->rectForHeaderInSection(0), CGRect(0, 100, 375, 20));
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)), CGRect(0, 120, 375, 30));
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 1)), CGRect(0, 150, 375, 40));
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 2)), CGRect(0, 190, 375, 44));  // rowHeight
  EXPECT_EQ(table->tableFooterView()->frame(), CGRect(0, 234, 375, 50));
  // Table header 100, section header 20, rows 30, 40 and 44, table footer 50: 284 together.
  EXPECT_EQ(table->contentSize().height(), 284);
  EXPECT_EQ(table->indexPathForRowAtPoint(CGPoint(10, 160)), NSIndexPath(0, 1));
  EXPECT_EQ(table->indexPathForRowAtPoint(CGPoint(10, 110)), std::nullopt);  // the section header
  EXPECT_EQ(table->indexPathForRowAtPoint(CGPoint(10, 250)), std::nullopt);  // the table footer
}

TEST_F(TableViewTest, SectionHeadersByStyle) {
  source->sections = {rows(20, "a"), rows(20, "b")};
  source->titles = {"A", "B"};
  auto plain = makeTable(UITableViewStyle::Plain);
  EXPECT_EQ(plain->sectionIndexTitles(), QStringList({"A", "B"}));
  ASSERT_TRUE(plain->headerViewForSection(0));
  EXPECT_EQ(plain->headerViewForSection(0)->accessibilityText(), "A");
  EXPECT_EQ(plain->rectForHeaderInSection(0).height(), 22);
  // Plain headers stay on top while their section passes, then leave with it.
  plain->setContentOffset(CGPoint(0, 200));
  EXPECT_DOUBLE_EQ(plain->headerViewForSection(0)->frame().y(), 200);
  plain->setContentOffset(CGPoint(0, 900));  // section 0 ends at 22 + 880
  // Held at the top, the header would sit at 900, but the next one begins at 902. It is pushed up
  // to 902 - 22 = 880.
  EXPECT_DOUBLE_EQ(plain->headerViewForSection(0)->frame().y(), 880);
  EXPECT_DOUBLE_EQ(plain->headerViewForSection(1)->frame().y(), 902);

  // Cleared before the grouped table is made, so its sections have neither title nor view and keep
  // just their spacing.
  source->titles.clear();
  auto grouped = makeTable(UITableViewStyle::Grouped);
  // Section 0 takes 18 points above its rows, 880 for 20 rows and 18 below them, so the second
  // header starts at 916.
  EXPECT_EQ(grouped->rectForHeaderInSection(1), CGRect(0, 18 + 880 + 18, 375, 18));
  grouped->setContentOffset(CGPoint(0, 200));
  EXPECT_EQ(grouped->headerViewForSection(0), nullptr);  // no title, no view: room only
}

TEST_F(TableViewTest, TapsSelectRowsAndDragsDoNot) {
  source->sections = {rows(30)};
  auto table = makeTable();
  ScrollTestFinger finger(window);
  // y = 98 lies in row 2, which spans 88 to 132.
  finger.tap(CGPoint(100, 44 * 2 + 10));
  EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 2));
  EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath(0, 2))->isSelected());
  finger.tap(CGPoint(100, 44 * 4 + 10));
  EXPECT_EQ(table->indexPathsForSelectedRows(), std::vector<NSIndexPath>({NSIndexPath(0, 4)}));
  EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath(0, 2))->isSelected());
  // Deselecting from code is not reported: the events at the end have no entry for leaving row 4.
  table->deselectRowAtIndexPath(NSIndexPath(0, 4), true);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath(0, 4))->isSelected());
  finger.drag(CGPoint(100, 300), CGPoint(100, 200));
  RunLoop::main().runFor(5);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

  // Back to the top, so that the y positions of the taps match the row numbers again.
  table->setContentOffset(CGPoint(0, 0));
  table->setAllowsMultipleSelection(true);
  finger.tap(CGPoint(100, 10));
  finger.tap(CGPoint(100, 54));
  EXPECT_EQ(table->indexPathsForSelectedRows().size(), 2u);
  finger.tap(CGPoint(100, 10));
  // With single selection the old row is deselected before the new one is selected. With multiple
  // selection rows add up, and a second tap on row 0 takes it out again.
  EXPECT_EQ(source->events, QStringList({"select {0, 2}", "deselect {0, 2}", "select {0, 4}", "select {0, 0}",
                                         "select {0, 1}", "deselect {0, 0}"}));
}

TEST_F(TableViewTest, DeletingRowsMovesTheRowsBelowUpAndRecyclesTheCells) {
  source->sections = {rows(10)};
  auto table = makeTable();
  // Kept from before the update, to show that the table moves the existing cell of row 4 and does
  // not make a new one.
  auto rowFour = table->cellForRowAtIndexPath(NSIndexPath(0, 4));
  auto rowTwo = table->cellForRowAtIndexPath(NSIndexPath(0, 2));
  table->selectRowAtIndexPath(NSIndexPath(0, 5), false, UITableViewScrollPosition::None);
  // The higher index goes first; removing 2 before 3 would shift the rows and take out the wrong
  // string.
  source->sections[0].removeAt(3);
  source->sections[0].removeAt(2);
  // The paths use the numbering from before the update. Row 4 moves up by two to index 2, and the
  // selected row 5 becomes row 3.
  table->deleteRowsAtIndexPaths({NSIndexPath(0, 2), NSIndexPath(0, 3)}, UITableViewRowAnimation::Fade);
  EXPECT_EQ(table->numberOfRowsInSection(0), 8);
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 2)), rowFour);
  EXPECT_EQ(rowFour->frame(), CGRect(0, 88, 375, 44));
  EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 3));  // the selection follows its row
  EXPECT_EQ(table->contentSize().height(), 8 * 44);
  // The removed cell is checked after the fade has had time to finish, since that is when it must
  // have left the table.
  RunLoop::main().runFor(0.5);
  EXPECT_EQ(rowTwo->superview(), nullptr);
  EXPECT_EQ(visibleTexts(*table),
            QStringList({"row 0", "row 1", "row 4", "row 5", "row 6", "row 7", "row 8", "row 9"}));

  // An update that does not match the data falls back to reloading everything.
  source->sections[0] = rows(3);
  // The table had 8 rows and one deletion would leave 7, but the source now has 3.
  table->deleteRowsAtIndexPaths({NSIndexPath(0, 0)}, UITableViewRowAnimation::None);
  EXPECT_EQ(visibleTexts(*table), QStringList({"row 0", "row 1", "row 2"}));
}

TEST_F(TableViewTest, InsertAndReloadRows) {
  source->sections = {rows(3)};
  auto table = makeTable();
  source->sections[0].insert(1, "new");
  table->insertRowsAtIndexPaths({NSIndexPath(0, 1)}, UITableViewRowAnimation::None);
  EXPECT_EQ(visibleTexts(*table), QStringList({"row 0", "new", "row 1", "row 2"}));
  // After the insertion index 2 holds "row 1". The source is changed first, since the reload asks
  // it for the row's cell again.
  source->sections[0][2] = "changed";
  table->reloadRowsAtIndexPaths({NSIndexPath(0, 2)}, UITableViewRowAnimation::Automatic);
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 2))->textLabel()->text(), "changed");
}

TEST_F(TableViewTest, SwipeShowsDeleteAndItsButtonCommits) {
  source->sections = {rows(5)};
  auto table = makeTable();
  ScrollTestFinger finger(window);
  // Starts inside row 1, which spans 44 to 88, and goes 150 points left but just 2 down, so it
  // reads as a swipe and not as scrolling.
  finger.drag(CGPoint(300, 44 + 20), CGPoint(150, 44 + 22));
  EXPECT_EQ(table->deleteConfirmationIndexPath(), std::nullopt);  // rows are not editable

  source->editable = true;
  finger.drag(CGPoint(300, 44 + 20), CGPoint(150, 44 + 22));
  ASSERT_EQ(table->deleteConfirmationIndexPath(), NSIndexPath(0, 1));
  auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, 1));
  EXPECT_TRUE(cell->showingDeleteConfirmation());
  EXPECT_TRUE(showsText(*cell, "删除"));
  // A tap elsewhere puts the button away and selects nothing.
  finger.tap(CGPoint(100, 200));
  EXPECT_EQ(table->deleteConfirmationIndexPath(), std::nullopt);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

  finger.drag(CGPoint(300, 44 + 20), CGPoint(150, 44 + 22));
  // 30 points in from the right edge hits the delete button. The tap commits and does not select
  // the row, so the commit is the single event.
  finger.tap(CGPoint(375 - 30, 44 + 20));
  EXPECT_EQ(source->events, QStringList({"commit {0, 1}"}));
  EXPECT_EQ(visibleTexts(*table), QStringList({"row 0", "row 2", "row 3", "row 4"}));
}

// The chat list's two actions: delete removes the row, pin moves it to the top and ends editing.
class RowActionsTest : public TableViewTest {
protected:
  void SetUp() override {
    // Must run first: it makes the window that the table and the finger below need.
    TableViewTest::SetUp();
    source->sections = {rows(5)};
    source->editable = true;
    // The handlers read the table member when they run, not when they are made, so they can be
    // created before the table exists.
    auto remove = UITableViewRowAction::rowActionWithStyle(
        UITableViewRowActionStyle::Destructive, "删除", [this](UITableViewRowAction&, const NSIndexPath& path) {
          source->events << "delete " + path.description();
          source->sections[0].removeAt(path.row());
          table->deleteRowsAtIndexPaths({path}, UITableViewRowAnimation::Automatic);
        });
    auto pin = UITableViewRowAction::rowActionWithStyle(UITableViewRowActionStyle::Normal, "置顶",
                                                        [this](UITableViewRowAction&, const NSIndexPath& path) {
                                                          source->events << "pin " + path.description();
                                                          // Data first, table second, with the same move in
                                                          // both: the row goes from its place to index 0.
                                                          source->sections[0].move(path.row(), 0);
                                                          table->moveRowAtIndexPath(path, NSIndexPath(0, 0));
                                                          // Ending the editing is what closes the buttons; a
                                                          // handler that leaves this out keeps the row open.
                                                          table->setEditing(false, true);
                                                        });
    source->actions = {remove, pin};
    table = makeTable();
    finger = std::make_unique<ScrollTestFinger>(window);
  }
  // Assumes 44-point rows and an unscrolled table. Row 2 is swiped from y = 108 to 110, inside its
  // span of 88 to 132.
  void swipeRow(qint64 row) { finger->drag(CGPoint(300, 44 * row + 20), CGPoint(150, 44 * row + 22)); }
  // The button's centre in window coordinates.
  CGPoint buttonCenter(qint64 row, const QString& title) {
    // The row must be on screen, since rows out of view have no cell. A missing title gives (-1,
    // -1), a point outside the window.
    auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, row));
    const UIView* button = findText(*cell, title);
    return button ? button->convertPointToView(button->bounds().center(), nullptr) : CGPoint(-1, -1);
  }

  std::shared_ptr<UITableView> table;
  std::unique_ptr<ScrollTestFinger> finger;
};

TEST_F(RowActionsTest, SwipeRevealsTheActionsFirstAtTheRightEdge) {
  swipeRow(2);
  ASSERT_EQ(table->deleteConfirmationIndexPath(), NSIndexPath(0, 2));
  auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, 2));
  const UIView* remove = findText(*cell, "删除");
  const UIView* pin = findText(*cell, "置顶");
  ASSERT_TRUE(remove && pin);
  // The first action in the list takes the right edge and the second lies directly to its left.
  EXPECT_DOUBLE_EQ(remove->frame().right(), 375);
  EXPECT_DOUBLE_EQ(pin->frame().right(), remove->frame().left());
  EXPECT_EQ(remove->backgroundColor(), QColor(255, 59, 48));
  EXPECT_EQ(pin->backgroundColor(), QColor(199, 199, 204));
  // The content slides aside to make room for both.
  EXPECT_DOUBLE_EQ(cell->contentView()->frame().left(), -cell->deleteConfirmationButtonFrame().width());
  EXPECT_EQ(source->events, QStringList());
}

TEST_F(RowActionsTest, TappingAnActionRunsItsHandlerWithTheRow) {
  swipeRow(3);
  finger->tap(buttonCenter(3, "置顶"));
  EXPECT_EQ(source->events, QStringList({"pin {0, 3}"}));
  EXPECT_EQ(table->deleteConfirmationIndexPath(), std::nullopt);  // the handler ended editing
  EXPECT_EQ(visibleTexts(*table), QStringList({"row 3", "row 0", "row 1", "row 2", "row 4"}));
  for (const auto& cell : table->visibleCells()) EXPECT_FALSE(cell->showingDeleteConfirmation());
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

  // Pinning has left the order 3, 0, 1, 2, 4, so index 1 is now "row 0", the one missing from the
  // final list.
  swipeRow(1);
  finger->tap(buttonCenter(1, "删除"));
  EXPECT_EQ(source->events, QStringList({"pin {0, 3}", "delete {0, 1}"}));
  RunLoop::main().runFor(UITableView::kRowAnimationDuration);
  EXPECT_EQ(visibleTexts(*table), QStringList({"row 3", "row 1", "row 2", "row 4"}));
  EXPECT_EQ(table->deleteConfirmationIndexPath(), std::nullopt);
}

TEST_F(RowActionsTest, AnActionThatChangesNothingLeavesTheRowOpen) {
  int taps = 0;
  // Replacing the list after the table was made still works, because the swipe asks the source for
  // the row's actions.
  source->actions = {UITableViewRowAction::rowActionWithStyle(
      UITableViewRowActionStyle::Normal, "标记", [&](UITableViewRowAction&, const NSIndexPath&) { ++taps; })};
  swipeRow(0);
  finger->tap(buttonCenter(0, "标记"));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(table->deleteConfirmationIndexPath(), NSIndexPath(0, 0));
}

TEST_F(RowActionsTest, TheButtonsGoAwayWithoutRunningAHandler) {
  struct Case {
    const char* name;
    std::function<void()> dismiss;
  };
  // Each entry is a way of dismissing the buttons, stored as a function and called once its row
  // has been swiped open.
  const std::vector<Case> cases = {
      {"tap on another row", [this] { finger->tap(CGPoint(100, 44 * 4 + 20)); }},
      {"tap on the open row's content", [this] { finger->tap(CGPoint(40, 44 * 2 + 20)); }},
      {"scroll", [this] { finger->drag(CGPoint(100, 400), CGPoint(100, 300)); }},
      {"end of editing", [this] { table->setEditing(false); }},
  };
  // Five rows take 220 points and would not fill the view; 30 rows take 1320, so the scroll case
  // has something to scroll.
  source->sections = {rows(30)};
  table->reloadData();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunLoop::main().runFor(10);  // a previous scroll comes to rest
    // The swipe works with fixed window positions, which match the rows only at offset 0.
    table->setContentOffset(CGPointZero, false);
    swipeRow(2);
    ASSERT_EQ(table->deleteConfirmationIndexPath(), NSIndexPath(0, 2));
    c.dismiss();
    EXPECT_EQ(table->deleteConfirmationIndexPath(), std::nullopt);
    // The cell may be null if a scroll took the row out of view, and that counts as closed too.
    EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath(0, 2)) &&
                 table->cellForRowAtIndexPath(NSIndexPath(0, 2))->showingDeleteConfirmation());
    EXPECT_EQ(source->events, QStringList());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  }
}

TEST_F(TableViewTest, EditingModeMovesRowsByTheirGrip) {
  source->sections = {rows(6)};
  source->movable = true;
  auto table = makeTable();
  table->setEditing(true);
  EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath(0, 0))->showsReorderControl());
  ScrollTestFinger finger(window);
  // Goes from the middle of row 0, y = 22, to the middle of row 3, y = 154, with x near the right
  // edge where the grip is.
  finger.drag(CGPoint(360, 22), CGPoint(360, 44 * 3 + 22));
  EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);  // the grip moves the row, not the list
  EXPECT_EQ(source->events, QStringList({"move {0, 0} {0, 3}"}));
  EXPECT_EQ(visibleTexts(*table), QStringList({"row 1", "row 2", "row 3", "row 0", "row 4", "row 5"}));
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 3))->frame(), CGRect(0, 132, 375, 44));
}

TEST_F(TableViewTest, ScrollToRowPositions) {
  source->sections = {rows(100)};
  auto table = makeTable();
  struct Case {
    int row;
    UITableViewScrollPosition position;
    double offset;
  };
  // Row 50 spans 2200 to 2244 and its middle is 2222, so half the view height, 333.5, comes off
  // for Middle and the full 667 for Bottom. Row 1 at the bottom would need 88 - 667, a negative
  // offset, so it stays at 0.
  const Case cases[] = {
      {50, UITableViewScrollPosition::Top, 2200},
      {50, UITableViewScrollPosition::Middle, 2222 - 333.5},
      {50, UITableViewScrollPosition::Bottom, 2244 - 667},
      {99, UITableViewScrollPosition::Top, 4400 - 667},  // no further than the end
      {1, UITableViewScrollPosition::Bottom, 0},
  };
  for (const Case& c : cases) {
    table->scrollToRowAtIndexPath(NSIndexPath(0, c.row), c.position, false);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), c.offset) << c.row;
    // The target row must have its cell at once, without waiting for the run loop.
    EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath(0, c.row)));
  }
  table->scrollToRowAtIndexPath(NSIndexPath(0, 20), UITableViewScrollPosition::Top, true);
  RunLoop::main().runFor(0.5);
  EXPECT_DOUBLE_EQ(table->contentOffset().y(), 880);
}

TEST_F(TableViewTest, PullingTheTableDownRefreshes) {
  source->sections = {rows(3)};
  auto table = makeTable();
  int refreshes = 0;
  table->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([&] { ++refreshes; }));
  ScrollTestFinger(window).drag(CGPoint(200, 100), CGPoint(200, 260));
  EXPECT_EQ(refreshes, 1);
  RunLoop::main().runFor(1);
  // The block just counts and nothing ends the refresh, so the table stays open by 54 points for
  // the header.
  EXPECT_DOUBLE_EQ(table->contentOffset().y(), -54);
  // Rows are still tappable below the header.
  ScrollTestFinger(window).tap(CGPoint(100, 54 + 10));
  EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 0));
}

namespace {

// A settings-like screen: subtitle cells with accessories under section titles, one row selected.
struct ScreenSource : UITableViewDataSource, UITableViewDelegate {
  qint64 numberOfSectionsInTableView(UITableView&) override { return 2; }
  qint64 numberOfRowsInSection(UITableView&, qint64 section) override { return section == 0 ? 3 : 12; }
  QString titleForHeaderInSection(UITableView&, qint64 section) override {
    return section == 0 ? QStringLiteral("推荐") : QStringLiteral("全部文章");
  }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override {
    auto cell = table.dequeueReusableCellWithIdentifier("article");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Subtitle, "article");
    // Gives each article its own number: section 1 row 0 is 101 and section 1 row 11 is 112. The
    // search by text can then tell rows apart.
    cell->textLabel()->setText(QStringLiteral("第%1篇 大学生的时间管理").arg(path.section() * 100 + path.row() + 1));
    cell->detailTextLabel()->setText(QStringLiteral("阅读 %1").arg(100 * (path.row() + 1)));
    cell->setAccessoryType(path.section() == 0 ? UITableViewCellAccessoryType::Checkmark
                                               : UITableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 60; }
};

}  // namespace

TEST(TableViewScreen, RendersVisibleRowsWithTitlesSeparatorsAndSelection) {
  ScreenDriver screen;
  auto source = std::make_shared<ScreenSource>();
  auto table = std::make_shared<UITableView>(CGRect(0, 0, 375, 667), UITableViewStyle::Plain);
  table->setDataSource(source);
  table->setDelegate(source);
  table->setRefreshFooter(RefreshFooter::footerWithRefreshingBlock([] {}));
  screen.show(table);
  // Article 2 is row 1 of section 0, whose number is the row index plus one.
  screen.tapText(QStringLiteral("第2篇 大学生的时间管理"));
  EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 1));
  EXPECT_TRUE(screen.findByText(QStringLiteral("推荐")));
  EXPECT_TRUE(screen.findByText(QStringLiteral("第101篇 大学生的时间管理")));
  EXPECT_FALSE(screen.findByText(QStringLiteral("第112篇 大学生的时间管理")));  // below the screen: no cell

  const QImage image = screen.screenshot();
  ASSERT_FALSE(image.isNull());
  // The selected row (y 82...142 in points) is painted grey, the row below it white.
  const double scale = image.width() / 375.0;
  // The first section title takes 22 points and row 0 takes 60, so row 1 starts at 82 and its
  // middle is 112; the middle of the next row is 172. The scale turns points into the pixels of
  // the screenshot.
  EXPECT_EQ(image.pixelColor(int(300 * scale), int(112 * scale)), QColor(217, 217, 217));
  EXPECT_EQ(image.pixelColor(int(300 * scale), int(172 * scale)), QColor(Qt::white));
  EXPECT_FALSE(screen.saveScreenshot("UITableView-plain.png").isEmpty());
}
