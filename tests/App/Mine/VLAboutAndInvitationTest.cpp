/*
 * Walks through the about pages and the invitation page as a user would, from the tab onwards. The
 * first test turns the pages by taps, then leaves by the back button and checks that both bars
 * return. The second drops the connection to bring up the failure view, then retries with its
 * button. The order matters there: the override must be in place before the screen opens and gone
 * before the retry.
 */
#include "MineFixture.h"

#include "Article/VLWebViewLoadFailView.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Mine/VLAboutVorlaImageView.h"
#include "Mine/VLAboutVorlaViewController.h"
#include "Mine/VLInvationCodeViewController.h"
#include "Mine/VLZMyViewController.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

#include <gtest/gtest.h>

namespace {

class VLAboutAndInvitationTest : public MineFixture {
protected:
  std::shared_ptr<VLInvationCodeViewController> openInvitation() {
    tab_->invationCode();
    driver_.runFor(0.5);
    auto screen = std::dynamic_pointer_cast<VLInvationCodeViewController>(top());
    // EXPECT, because ASSERT cannot be used in a function that returns a value. Callers get null
    // for a wrong screen and assert on it themselves.
    EXPECT_TRUE(screen);
    return screen;
  }
};

}  // namespace

TEST_F(VLAboutAndInvitationTest, TheAboutPagesTurnByATapNearTheBottom) {
  tab_->pushAboutVorla();
  driver_.runFor(1);
  auto about = std::dynamic_pointer_cast<VLAboutVorlaViewController>(top());
  ASSERT_TRUE(about);
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
  driver_.saveScreenshot(QStringLiteral("mine-about.png"));
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat H = UIScreen::mainScreen().bounds().height();
  for (int page = 1; page <= 3; ++page) {
    // Each tap moves the offset by one screen height: with H = 667 it goes to 667, 1334 and 2001.
    // The second of run time lets the scroll finish, as the comparison is exact.
    driver_.tap(CGPoint(W / 2, H - 20));
    driver_.runFor(1);
    EXPECT_EQ(about->scrollView()->contentOffset().y(), page * H) << page;
  }
  driver_.tap(CGPoint(W / 2, H - 20));
  driver_.runFor(1);
  EXPECT_EQ(about->scrollView()->contentOffset().y(), 3 * H) << "the last page has no tap area";
  const auto& pages = about->pages();
  ASSERT_EQ(pages.size(), 4u);
  for (size_t i = 0; i < pages.size(); ++i) {
    // Every page has both view objects; whether one is in use shows in its superview. The back
    // button belongs to page 0, the tap area to pages 0 to 2.
    EXPECT_EQ(pages[i]->backButton()->superview() != nullptr, i == 0) << i;
    EXPECT_EQ(pages[i]->downTapView()->superview() != nullptr, i < 3) << i;
  }

  // Back to the top first: at an offset of 3 * H the first page's button is off the screen, and
  // its converted point could not be touched.
  about->scrollView()->setContentOffset(CGPoint(0, 0));
  driver_.runFor(0.5);
  // The finger stays down while the top screen is checked, so a button that acted on lifting would
  // fail here.
  auto touch = driver_.touchDown(pages[0]->backButton()->convertPointToView(CGPoint(25, 25), nullptr));
  driver_.runFor(1);
  EXPECT_EQ(top(), tab_) << "the back button fires when the finger lands";
  driver_.touchUp(touch);
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
}

TEST_F(VLAboutAndInvitationTest, TheInvitationPageCarriesTheUserAndLoadsAgainOnRetry) {
  // The id ends up in the page address, so the login comes before the screen is opened.
  logIn(42, QStringLiteral("小薇"));
  const QString path = QStringLiteral("/vorlaversion1/share/invitePage/42");
  server().setOverride(path, DevServerReply::closeConnection());
  auto screen = openInvitation();
  ASSERT_TRUE(screen);
  // A timeout is not reported here; the ASSERT on the failure view below catches it.
  RunLoop::main().runUntil([&] { return screen->failView() != nullptr; }, 20);
  EXPECT_TRUE(screen->webView()->request().toString().endsWith(QStringLiteral("/share/invitePage/42")));
  EXPECT_FALSE(screen->webView()->scrollView().isScrollEnabled());
  ASSERT_TRUE(screen->failView());
  EXPECT_TRUE(screen->failView()->superview());
  EXPECT_EQ(screen->failView()->frame().height(), UIScreen::mainScreen().bounds().height() - 100);
  driver_.saveScreenshot(QStringLiteral("mine-invitation-failed.png"));

  // The web engine may try a dropped connection twice; the retry is one more load of the same page.
  const int failedTries = server().requestCount(path);
  server().clearOverrides();
  driver_.tap(screen->failView()->failButton().get());
  // The request count alone rises while the page is still loading, and the script below would then
  // read an unfinished body.
  RunLoop::main().runUntil([&] { return server().requestCount(path) > failedTries && !screen->webView()->isLoading(); },
                           20);
  driver_.runFor(1);
  // Accepts a failure view that is gone as well as one merely taken out of its parent.
  EXPECT_FALSE(screen->failView() && screen->failView()->superview());
  EXPECT_GT(server().requestCount(path), failedTries);
  // The page text must carry the id of the logged-in user, which shows that the served page
  // arrived.
  EXPECT_TRUE(screen->webView()
                  ->stringByEvaluatingJavaScriptFromString(QStringLiteral("document.body.innerText"))
                  .contains(QStringLiteral("VL42")));
  driver_.saveScreenshot(QStringLiteral("mine-invitation.png"));
}
