// A table screen: its view is the table, it feeds the table itself, loads at first appearance and clears the
// selection when it comes back.
#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableViewController.h"

#include <gtest/gtest.h>

namespace {

// Feeds the table from a plain list of strings and notes the text of each tapped row. The list may
// change after the view has loaded, which the first-appearance test depends on.
class ListController : public UITableViewController {
public:
  using UITableViewController::UITableViewController;

  QStringList rows;
  QStringList selected;

  qint64 numberOfRowsInSection(UITableView&, qint64) override { return rows.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override {
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "row");
    // Set for new and reused cells alike, because a reused cell still carries the text of its
    // former row.
    cell->textLabel()->setText(rows[path.row()]);
    return cell;
  }
  void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override { selected << rows[path.row()]; }
};

}  // namespace

TEST(UITableViewControllerTest, TheViewIsATableOfTheStyleFedByTheController) {
  struct Case {
    UITableViewStyle style;
    QColor background;
  };
  for (const Case& c :
       {Case{UITableViewStyle::Plain, QColor(Qt::white)}, Case{UITableViewStyle::Grouped, QColor(239, 239, 244)}}) {
    auto controller = std::make_shared<ListController>(c.style);
    auto table = controller->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(controller->view(), table);
    EXPECT_EQ(table->style(), c.style);
    EXPECT_EQ(table->backgroundColor(), c.background);
    // The casts choose the base class part of the controller that the table refers to. The table
    // holds it weakly, hence lock(), so controller and table do not keep each other alive.
    EXPECT_EQ(table->dataSource().lock().get(), static_cast<UITableViewDataSource*>(controller.get()));
    EXPECT_EQ(table->delegate().lock().get(), static_cast<UITableViewDelegate*>(controller.get()));
    EXPECT_EQ(table->frame(), CGRect(0, 0, 375, 667));
  }
}

TEST(UITableViewControllerTest, FirstAppearanceLoadsRowsGivenAfterTheViewLoaded) {
  auto controller = std::make_shared<ListController>();
  // Asking for the sections makes the table read its data while there are no rows. The three rows
  // set next can then only show up if the appearance loads the table again.
  controller->tableView()->numberOfSections();  // loaded while still empty
  controller->rows = {"甲", "乙", "丙"};
  ScreenDriver driver;
  driver.show(std::make_shared<UINavigationController>(controller));
  EXPECT_EQ(controller->tableView()->numberOfRowsInSection(0), 3);
  ASSERT_TRUE(driver.findByText("乙"));
  driver.tapText("乙");
  EXPECT_EQ(controller->selected, QStringList({"乙"}));
}

TEST(UITableViewControllerTest, ComingBackClearsTheSelectionUnlessTurnedOff) {
  for (bool clears : {true, false}) {
    SCOPED_TRACE(clears);
    auto controller = std::make_shared<ListController>();
    controller->rows = {"甲", "乙", "丙"};
    controller->setClearsSelectionOnViewWillAppear(clears);
    auto nav = std::make_shared<UINavigationController>(controller);
    ScreenDriver driver;
    driver.show(nav);
    driver.tapText("丙");
    ASSERT_EQ(controller->tableView()->indexPathForSelectedRow(), NSIndexPath(0, 2));
    // Covering the list and uncovering it makes it appear a second time, which is when the
    // selection is cleared. Both steps are unanimated, so a short run is enough.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    nav->popViewControllerAnimated(false);
    driver.runFor(0.1);
    EXPECT_EQ(controller->tableView()->indexPathForSelectedRow().has_value(), !clears);
    const auto cell = controller->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 2));
    ASSERT_TRUE(cell);
    // The cell's own state must agree with the table's record, or a row would look selected
    // without being so.
    EXPECT_EQ(cell->isSelected(), !clears);
  }
}

TEST(UITableViewControllerTest, ASwappedInTableTakesTheOldOnesPlace) {
  auto controller = std::make_shared<ListController>();
  controller->rows = {"甲"};
  ScreenDriver driver;
  driver.show(std::make_shared<UINavigationController>(controller));
  auto old = controller->tableView();
  // Read before the swap, because the old table has no superview afterwards.
  UIView* parent = old->superview();
  ASSERT_TRUE(parent);
  auto grouped = std::make_shared<UITableView>(old->frame(), UITableViewStyle::Grouped);
  // The new table is given its data source here, before it is handed over, so its row can appear
  // once the run loop has run.
  grouped->setDataSource(std::static_pointer_cast<UITableViewDataSource>(controller));
  controller->setTableView(grouped);
  EXPECT_EQ(controller->view(), grouped);
  EXPECT_EQ(grouped->superview(), parent);
  EXPECT_EQ(old->superview(), nullptr);
  driver.runFor(0.1);
  EXPECT_TRUE(driver.findByText("甲"));
}
