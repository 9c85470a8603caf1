// Renders the root screen (each tab, then the two overlay steps of a first run) and the four guide pages to PNG.
#include "Other/VLCommonSingleValueModel.h"
#include "ScreenDriver.h"
#include "Shell/VLUserGuideViewController.h"
#include "Shell/rootViewController.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITabBarController.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The picture returned is taken from the driver again, not read back from the file. A failed save
// is only an EXPECT, so the caller still gets a picture and goes on with its colour checks.
QImage saved(const ScreenDriver& driver, const QString& name) {
  const QString path = driver.saveScreenshot(name);
  EXPECT_FALSE(path.isEmpty()) << name.toStdString();
  EXPECT_GT(QFileInfo(path).size(), 0) << name.toStdString();
  return driver.screenshot();
}

// Takes x and y in points of a 375-point-wide screen and scales them to the picture's pixels: in
// one 750 pixels wide the scale is 2, so the point (187.5, 165) is read at pixel (375, 330).
QColor at(const QImage& shot, double x, double y) {
  const double scale = shot.width() / 375.0;
  return shot.pixelColor(int(x * scale), int(y * scale));
}

}  // namespace

TEST(ShellScreens, RootTabsOverlayAndGuidePages) {
  {
    auto root = std::make_shared<rootViewController>();
    ScreenDriver driver;
    driver.show(root);
    for (int tab = 0; tab < 4; ++tab) {
      root->rootTabBarController()->setSelectedIndex(tab);
      driver.runFor(0.5);
      const QImage shot = saved(driver, QStringLiteral("shell_root_tab%1.png").arg(tab));
      EXPECT_EQ(at(shot, 2, 665), QColor(51, 51, 51)) << "opaque tab bar";
      EXPECT_EQ(at(shot, 187, 500), QColor(Qt::white))
          << "the tab root's page, below the channel page's no-network notice";
    }
  }
  {
    // The flag sits in the shared record, so it is set before the root is made and shown.
    VLCommonSingleValueModel::newinstance()->isFirstUsing = true;
    auto root = std::make_shared<rootViewController>();
    ScreenDriver driver;
    driver.show(root);
    const QImage first = saved(driver, QStringLiteral("shell_root_overlay1.png"));
    EXPECT_LT(at(first, 10, 400).lightness(), 100) << "dimmed";
    root->dismissFirst();
    driver.runFor(0.1);
    saved(driver, QStringLiteral("shell_root_overlay2.png"));
  }
  {
    auto guide = std::make_shared<VLUserGuideViewController>();
    ScreenDriver driver;
    driver.show(guide);
    for (int page = 0; page < VLUserGuideViewController::kPageCount; ++page) {
      // The guide's pages lie one below the other, 667 points each: page index 2 starts at 1334.
      guide->scrollView()->setContentOffset(CGPoint(0, page * 667));
      driver.runFor(0.1);
      const QImage shot = saved(driver, QStringLiteral("shell_guide_page%1.png").arg(page + 1));
      // Pages 1 to 3 carry a yellow disc in their upper middle, the last one is yellow to its lower corner.
      const QColor mark = page < 3 ? at(shot, 187.5, 165) : at(shot, 370, 660);
      // Bounds instead of one exact colour: strong red and green with little blue is yellow.
      EXPECT_TRUE(mark.red() > 240 && mark.green() > 195 && mark.blue() < 90) << "page " << page + 1;
    }
  }
}
