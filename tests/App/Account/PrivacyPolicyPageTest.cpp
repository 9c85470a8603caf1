// The privacy page as the login form opens it: its own bar stays at the top while the page under it scrolls.
#include "Account/VLPrivacyPolicyViewController.h"

#include "DesktopDriver.h"
#include "LoginScreenFixture.h"
#include "TestEnvironment.h"

#include "Foundation/RunLoop.h"
#include "Other/VLNavigationBarStyle.h"
#include "UIKit/UIWebView.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PrivacyPolicyPageTest : public LoginScreenFixture {
protected:
  // 隐私政策 >> on the login form, then the page loaded and drawn.
  std::shared_ptr<VLPrivacyPolicyViewController> openLoaded() {
    auto login = open();
    driver_.tapText(QStringLiteral("隐私政策 >>"));
    driver_.runFor(1);
    auto page = std::dynamic_pointer_cast<VLPrivacyPolicyViewController>(login->presentedViewController());
    if (!page) return nullptr;
    const auto web = page->privacyPolicyWebView();
    const bool drawn = RunLoop::main().runUntil(
        [&] { return web->scrollView().contentSize().height() > web->bounds().height(); }, 30.0);
    if (!drawn || !TestEnvironment::waitUntilNoWorkIsOut()) return nullptr;
    return page;
  }

  // The screen's rows from `top` down to `bottom`, in points.
  QImage rows(double top, double bottom) const {
    const QImage shot = driver_.screenshot();
    const double scale = shot.width() / driver_.window()->bounds().width();
    return shot.copy(0, int(top * scale), shot.width(), int((bottom - top) * scale));
  }
};

TEST_F(PrivacyPolicyPageTest, TheBarStaysWhileTheWheelOrAFingerScrollsThePage) {
  struct Case {
    const char* name;
    std::function<void()> scroll;
    // How far the page moves where it has the room.
    double offset;
  };
  const Case cases[] = {
      {"two wheel notches down",
       [] {
         DesktopDriver desktop;
         desktop.wheel({187, 400}, {0, -1});
         desktop.wheel({187, 400}, {0, -1});
       },
       120},
      {"a 200-point drag up",
       [this] {
         driver_.drag({187, 500}, {187, 300});
       },
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = openLoaded();
    ASSERT_TRUE(page);
    const double barBottom = VLNavigationBarStyle::kBarHeight;
    const QImage bar = rows(0, barBottom);
    const QImage text = rows(barBottom, 400);

    c.scroll();
    driver_.runFor(1);
    const auto web = page->privacyPolicyWebView();
    const double room = web->scrollView().contentSize().height() - web->bounds().height();
    EXPECT_EQ(web->scrollView().contentOffset().y(), std::min(c.offset, room));
    EXPECT_EQ(page->view()->frame().y(), 0);
    EXPECT_TRUE(rows(0, barBottom) == bar) << "the bar is drawn as it was";
    EXPECT_FALSE(rows(barBottom, 400) == text) << "the page under it moved";

    host_->dismissViewControllerAnimated(false);
    driver_.runFor(1);
  }
}

}  // namespace
