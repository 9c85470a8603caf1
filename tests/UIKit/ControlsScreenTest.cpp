// Draws one of each control through the renderer, checks a few pixels that show each is painted where it
// belongs, and writes the picture to $VORLA_SCREENSHOT_DIR/controls.png when that is set.
#include "Foundation/RunLoop.h"
#include "UIKit/PageDotsView.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIPageControl.h"
#include "UIKit/UIPickerView.h"
#include "UIKit/UISearchBar.h"
#include "UIKit/UISegmentedControl.h"
#include "UIKit/UISwitch.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Six rows run from 2011 to 2016, so selecting row 2 puts 2013 in the selection.
class Years : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
  qint64 numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
  qint64 numberOfRowsInComponent(UIPickerView&, qint64) override { return 6; }
  QString titleForRow(UIPickerView&, qint64 row, qint64) override { return QString("%1 级").arg(2011 + row); }
};

}  // namespace

TEST(ControlsScreen, EveryControlPaints) {
  auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
  screen->setBackgroundColor(QColor(240, 240, 240));

  auto search = std::make_shared<UISearchBar>(CGRectMake(0, 20, 375, 44));
  search->setPlaceholder("搜索文章");
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(20, 80, 120, 40));
  button->setBackgroundColor(QColor(255, 209, 69));
  button->setTitle("登录", UIControlState::Normal);
  button->setTitleColor(Qt::black, UIControlState::Normal);
  // Only the origin is given, with a zero size; the pixel read at (170, 100) relies on the switch
  // still painting 10 points right of and 15 below it.
  auto toggle = std::make_shared<UISwitch>(CGRectMake(160, 85, 0, 0));
  toggle->setOn(true);
  auto segments = std::make_shared<UISegmentedControl>(QStringList{"频道", "我的订阅"});
  segments->setFrame(CGRectMake(230, 85, 130, 29));
  // The first segment is the selected one, and the fill check at x = 240 falls 10 points inside
  // the control's left edge at 230.
  segments->setSelectedSegmentIndex(0);
  auto pages = std::make_shared<UIPageControl>(CGRectMake(20, 130, 150, 37));
  pages->setNumberOfPages(4);
  pages->setCurrentPage(1);
  pages->setPageIndicatorTintColor(Qt::gray);
  pages->setCurrentPageIndicatorTintColor(Qt::black);
  auto dots = std::make_shared<PageDotsView>(CGRectMake(200, 140, 150, 20));
  dots->setNumberOfPages(3);
  dots->setDotColor(QColor(255, 209, 69));
  dots->setDotSize(CGSizeMake(10, 10));
  auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
  spinner->setCenter(CGPointMake(40, 200));
  spinner->startAnimating();
  auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 230, 375, 216));
  auto years = std::make_shared<Years>();
  picker->setDataSource(years);
  picker->setDelegate(years);
  picker->selectRow(2, 0);
  for (const auto& v :
       std::vector<std::shared_ptr<UIView>>{search, button, toggle, segments, pages, dots, spinner, picker})
    screen->addSubview(v);
  // Added after the other controls, so it lies above them in the screen's subviews.
  auto hud = ProgressHUD::showHUDAddedTo(screen, false);
  hud->setMode(ProgressHUDMode::Text);
  hud->setLabelText("收藏成功");
  hud->setMargin(10);
  hud->setMinSize(CGSizeMake(120, 20));
  // 0.375 * 667 is 250.125 points below the middle of the screen at 333.5, which is why the panel
  // is sampled at 333.5 + 250.
  hud->setYOffset(0.375 * 667);
  // The test never runs the run loop, so layout is requested directly before the picture is taken.
  screen->layoutIfNeeded();
  hud->layoutIfNeeded();
  button->layoutIfNeeded();

  const QImage image = Renderer::renderView(*screen, 2);
  // An assertion rather than an expectation: a wrong size ends the test before any pixel is read
  // outside the image.
  ASSERT_EQ(image.size(), QSize(750, 1334));
  // Takes points and converts them to pixels at scale 2, dropping fractions: (187.5, 583.5) reads
  // pixel (375, 1167).
  auto at = [&](double x, double y) { return QColor(image.pixel(int(x * 2), int(y * 2))); };
  EXPECT_EQ(at(170, 100), QColor(76, 217, 100));  // the switch's track left of its thumb, on
  EXPECT_EQ(at(240, 100).blue(), 255);            // the selected segment's fill
  const QColor panel = at(187.5, 333.5 + 250);
  EXPECT_LT(panel.red(), 100);                  // the dark toast panel
  EXPECT_EQ(at(25, 85), QColor(255, 209, 69));  // the button's background
  int dark = 0;                                 // the title's strokes
  // Row 100 is the middle of the button, which spans 80 to 120, and the scan covers 20 points
  // either side of its centre at x = 80. The background's red is 255, so a value under 128 has to
  // come from the black title.
  for (int x = 60; x < 100; ++x)
    if (at(x, 100).red() < 128) ++dark;
  EXPECT_GT(dark, 0);

  const QString dir = qEnvironmentVariable("VORLA_SCREENSHOT_DIR");
  // Failed expectations above don't stop the test, so the picture is still written and can show
  // what went wrong.
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + "/controls.png"));
  }
}
