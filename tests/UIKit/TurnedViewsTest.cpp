#include "ScrollTestFinger.h"

#include "UIKit/Renderer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIWindow.h"

#include <QImage>
#include <QtMath>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kRows = 20;
constexpr double kRowHeight = 93.75;

// Numbered rows; remembers the selected one.
struct NumberedRows : UITableViewDataSource, UITableViewDelegate {
  std::optional<qint64> selected;

  qint64 numberOfRowsInSection(UITableView&, qint64) override { return kRows; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override {
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "row");
    cell->textLabel()->setText(QString::number(path.row()));
    return cell;
  }
  void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override { selected = path.row(); }
};

class TurnedViewsTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_shared<UIWindow>(CGRect(0, 0, 375, 667));
    window->makeKeyAndVisible();
  }
  void TearDown() override { UIWindow::resetAll(); }

  // A table 100 wide and 375 tall, turned by `degrees` about its centre so that it lies across the window's top
  // 100 points; four rows per window width.
  std::shared_ptr<UITableView> turnedTable(double degrees) {
    auto table = std::make_shared<UITableView>(CGRect(0, 0, 100, 375), UITableViewStyle::Plain);
    table->setRowHeight(kRowHeight);
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->setTransform(CGAffineTransformMakeRotation(qDegreesToRadians(degrees)));
    table->setCenter(CGPoint(187.5, 50));
    window->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();
    return table;
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<NumberedRows> rows = std::make_shared<NumberedRows>();
};

}  // namespace

// Turned by -90 degrees the rows run from left to right; by +90 from right to left. A finger dragged against the
// direction of the rows brings later rows in, and a sideways drag of the turned table (the window's vertical) does
// nothing, as the table cannot scroll along its width.
TEST_F(TurnedViewsTest, ADragAlongTheTurnedRowsScrollsThem) {
  struct Case {
    const char* name;
    double degrees;
    CGPoint from, to;
    double offset;
  };
  const Case cases[] = {
      {"-90: right to left", -90, {300, 50}, {100, 50}, 200},
      {"+90: left to right", 90, {75, 50}, {275, 50}, 200},
      {"-90: across the rows", -90, {200, 20}, {200, 90}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = turnedTable(c.degrees);
    ScrollTestFinger finger(window);
    finger.down(c.from);
    finger.move(c.to);
    EXPECT_NEAR(table->contentOffset().y(), c.offset, 0.5);
    EXPECT_DOUBLE_EQ(table->contentOffset().x(), 0);
    finger.up();
    RunLoop::main().runFor(5);
    table->removeFromSuperview();
  }
}

TEST_F(TurnedViewsTest, ATapSelectsTheRowUnderTheFingerBeforeAndAfterAScroll) {
  struct Case {
    const char* name;
    double degrees;
    double scrolledBy;  // content offset along the rows before the tap
    CGPoint at;
    qint64 row;
  };
  const Case cases[] = {
      {"-90: the first row at the left", -90, 0, {40, 50}, 0},
      {"-90: the third row", -90, 0, {230, 50}, 2},
      {"-90: scrolled by two rows", -90, 2 * kRowHeight, {40, 50}, 2},
      {"+90: the first row at the right", 90, 0, {340, 50}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows->selected.reset();
    auto table = turnedTable(c.degrees);
    table->setContentOffset(CGPoint(0, c.scrolledBy), false);
    table->layoutIfNeeded();
    ScrollTestFinger(window).tap(c.at);
    RunLoop::main().runFor(1);
    EXPECT_EQ(rows->selected, c.row);
    table->removeFromSuperview();
  }
}

// A frame set on a view turned by a quarter either way sizes its bounds as turned (rows of a turned list, their
// cells turned back); under another transform it only moves the view.
TEST_F(TurnedViewsTest, AFrameSizesTheBoundsOfAQuarterTurnedView) {
  struct Case {
    const char* name;
    double degrees;
    CGSize bounds;
  };
  const Case cases[] = {
      {"-90", -90, {40, 100}},
      {"+90", 90, {40, 100}},
      {"45: the bounds stay", 45, {30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = std::make_shared<UIView>(CGRect(0, 0, 30, 30));
    view->setTransform(CGAffineTransformMakeRotation(qDegreesToRadians(c.degrees)));
    view->setFrame(CGRect(10, 20, 100, 40));
    EXPECT_EQ(view->bounds().size(), c.bounds);
    EXPECT_EQ(view->center(), CGPoint(60, 40));
    if (c.degrees != 45) {
      const CGRect frame = view->frame();
      EXPECT_NEAR(frame.x(), 10, 1e-9);
      EXPECT_NEAR(frame.y(), 20, 1e-9);
      EXPECT_NEAR(frame.width(), 100, 1e-9);
      EXPECT_NEAR(frame.height(), 40, 1e-9);
    }
  }
}

// A half turn scales by -1 on both axes: a picture and a label text, kept at the device's size and blitted pixel
// for pixel when upright, are drawn turned, not as they stand.
TEST_F(TurnedViewsTest, APictureAndALabelTurnedByHalfATurnDrawTurned) {
  QImage picture(20, 40, QImage::Format_ARGB32);
  picture.fill(Qt::blue);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) picture.setPixelColor(x, y, Qt::red);
  auto imageView = std::make_shared<UIImageView>(CGRect(20, 100, 20, 40));
  imageView->setImage(UIImage::imageWithQImage(picture, 1));
  auto label = std::make_shared<UILabel>(CGRect(100, 100, 200, 40));
  label->setText(QStringLiteral("一"));
  label->setTextAlignment(NSTextAlignment::Left);
  window->setBackgroundColor(Qt::white);
  window->addSubview(imageView);
  window->addSubview(label);
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "upright");
    const CGAffineTransform transform = turned ? CGAffineTransformMakeRotation(M_PI) : CGAffineTransformIdentity;
    imageView->setTransform(transform);
    label->setTransform(transform);
    for (int draw = 0; draw < 2; ++draw) {  // a picture is kept at device size from its second draw on
      const QImage screen = Renderer::renderScreen();
      const double scale = screen.width() / 375.0;
      EXPECT_EQ(screen.pixelColor(int(30 * scale), int(105 * scale)), QColor(turned ? Qt::blue : Qt::red));
      double inkX = 0;
      int ink = 0;
      for (int y = int(100 * scale); y < int(140 * scale); ++y)
        for (int x = int(100 * scale); x < int(300 * scale); ++x)
          if (qGray(screen.pixel(x, y)) < 128) inkX += x, ++ink;
      ASSERT_GT(ink, 0);
      EXPECT_EQ(inkX / ink / scale > 200, turned) << "the text at the " << (turned ? "right" : "left");
    }
  }
}
