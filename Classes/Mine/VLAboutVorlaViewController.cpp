/*
 * Stacks the pictures in a paging scroll view and acts as their delegate. A tap in a picture comes
 * back as pageTurn with that picture's number, which becomes a scroll offset; the back button
 * comes back as backToMenu, which pops the screen. The bars are switched in the appear and
 * disappear pair, so the two methods have to stay mirror images.
 */
#include "VLAboutVorlaViewController.h"

#include "VLAboutVorlaImageView.h"

#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

void VLAboutVorlaViewController::viewDidLoad() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat H = UIScreen::mainScreen().bounds().height();
  scrollView_ = std::make_shared<UIScrollView>(CGRect(0, 0, W, H));
  scrollView_->setPagingEnabled(true);
  scrollView_->setBounces(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setScrollsToTop(false);
  scrollView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedSelf(this)));
  // A content width of 0 leaves nothing to scroll sideways; on a height of 667 the four pages make
  // 2668.
  scrollView_->setContentSize(CGSize(0, VLAboutVorlaImageView::kLastPage * H));
  for (int page = 1; page <= VLAboutVorlaImageView::kLastPage; ++page) {
    auto picture = std::make_shared<VLAboutVorlaImageView>(CGRect(0, (page - 1) * H, W, H),
                                                           QStringLiteral("引导%1.jpg").arg(page), page);
    // The last picture attaches neither a back button nor a tap area, so it has nothing to report.
    if (page < VLAboutVorlaImageView::kLastPage) {
      picture->setDelegate(std::static_pointer_cast<VLAboutVorlaDelegate>(sharedSelf(this)));
    }
    scrollView_->addSubview(picture);
    pages_.push_back(picture);
  }
  view()->addSubview(scrollView_);
}

void VLAboutVorlaViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
  UIApplication::sharedApplication().setStatusBarHidden(true);
}

void VLAboutVorlaViewController::viewWillDisappear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
  UIApplication::sharedApplication().setStatusBarHidden(false);
}

void VLAboutVorlaViewController::pageTurn(qint64 page) {
  // The last page has no successor; without this check its offset would lie beyond the content.
  if (page < 1 || page >= VLAboutVorlaImageView::kLastPage) return;
  // Pages count from 1 and offsets from 0, so the tapped number times the height is already the
  // next page: page 1 on a height of 667 scrolls to 667, the top of picture 2.
  scrollView_->setContentOffset(CGPoint(0, page * UIScreen::mainScreen().bounds().height()), true);
}

void VLAboutVorlaViewController::backToMenu() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
