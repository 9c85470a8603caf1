/*
 * Builds the guide when the view loads, then answers scrolling, page taps and the last page's
 * buttons. A page tap only moves the scroll offset, so swipes and taps share one path: the scroll
 * callback loads the pictures near the new offset. The buttons leave the guide by presenting
 * another screen, and the two login buttons pass their choice through a flag in the shared state
 * record.
 */
#include "VLUserGuideViewController.h"

#include "Activity/Motion/PdLocationManager.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLScreenClass.h"
#include "Shell/VLNotificationManager.h"
#include "Shell/VLUserGuideImageView.h"
#include "Shell/rootViewController.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

#include <cmath>

namespace {

struct ButtonFrames {
  CGRect enter;
  CGRect registration;
  CGRect login;
};

// The buttons lie over the places the last picture draws them, which differ by screen width.
ButtonFrames buttonFrames(CGFloat W, CGFloat H) {
  // Widths are matched exactly, and one that matches neither constant takes the last layout. There
  // a 320 by 568 screen puts enter at x 220, y 418, registration at x 10 to 140 and login at x 190
  // to 320, both from y 488.
  if (W == VLScreenClass::kPlusWidth)
    return {CGRect(W - 120, H - 170, 120, 50), CGRect(W / 2 - 170, H - 80, 150, 50),
            CGRect(W / 2 + 30, H - 80, 150, 50)};
  const CGRect registration(W / 2 - 150, H - 80, 130, 50);
  const CGRect login(W / 2 + 30, H - 80, 130, 50);
  if (W == VLScreenClass::kRegularWidth) return {CGRect(W - 100, H - 170, 100, 50), registration, login};
  return {CGRect(W - 100, H - 150, 100, 60), registration, login};
}

// The button gets no title or picture, so the page's drawing shows through while touches still
// land on it.
std::shared_ptr<UIButton> invisibleButton(const CGRect& frame, std::function<void()> action) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->addTarget([action = std::move(action)](UIControl&) { action(); }, UIControlEvents::TouchUpInside);
  return button;
}

}  // namespace

void VLUserGuideViewController::viewDidLoad() {
  commonSingleValueModel_ = VLCommonSingleValueModel::newinstance();
  notificationManager_ = VLNotificationManager::shareInstance();
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
  initGuide();
}

void VLUserGuideViewController::initGuide() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat H = UIScreen::mainScreen().bounds().height();
  scrollView_ = std::make_shared<UIScrollView>(CGRect(0, 0, W, H));
  scrollView_->setTag(kScrollViewTag);
  scrollView_->setScrollsToTop(false);
  scrollView_->setDelegate(std::dynamic_pointer_cast<VLUserGuideViewController>(sharedController()));
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  // Zero width rules out sideways scrolling; the height holds one screen per page, 2272 for a
  // screen 568 high.
  scrollView_->setContentSize(CGSize(0, kPageCount * H));
  scrollView_->setPagingEnabled(true);
  scrollView_->setBounces(false);

  notificationManager_->push();
  permissionToplace();

  for (int k = 1; k <= kPageCount; ++k) {
    auto page =
        std::make_shared<VLUserGuideImageView>(CGRect(0, (k - 1) * H, W, H), k, QStringLiteral("引导%1.jpg").arg(k));
    // The last page has no tap area attached and so needs no delegate; it gets the buttons
    // instead.
    if (k < kPageCount) page->setDelegate(std::dynamic_pointer_cast<VLUserGuideViewController>(sharedController()));
    else addButtons(*page);
    scrollView_->addSubview(page);
  }
  // Nothing has scrolled yet, so the first pictures are requested here: pages 1 and 2, at
  // distances 0 and H.
  loadPicturesNear(0);
  view()->addSubview(scrollView_);
}

void VLUserGuideViewController::loadPicturesNear(CGFloat offsetY) {
  const CGFloat H = UIScreen::mainScreen().bounds().height();
  for (const auto& view : scrollView_->subviews()) {
    auto* page = dynamic_cast<VLUserGuideImageView*>(view.get());
    // The strict bound keeps a page two screens away unread while the guide rests. At offset H,
    // pages 1 to 3 load and page 4, at distance 2H, does not; the slightest scroll towards it
    // brings it within range. The cast skips subviews that are not guide pages.
    if (page && std::abs(page->frame().y() - offsetY) < 2 * H) page->loadPicture();
  }
}

void VLUserGuideViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  loadPicturesNear(scrollView.contentOffset().y());
}

void VLUserGuideViewController::addButtons(UIView& lastPage) {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const ButtonFrames frames = buttonFrames(screen.width(), screen.height());
  enterButton_ = invisibleButton(frames.enter, [this] { enter(); });
  registerButton_ = invisibleButton(frames.registration, [this] { enterRegister(); });
  loginButton_ = invisibleButton(frames.login, [this] { enterLogin(); });
  lastPage.addSubview(enterButton_);
  lastPage.addSubview(registerButton_);
  lastPage.addSubview(loginButton_);
}

void VLUserGuideViewController::permissionToplace() { PdLocationManager::sharedInstance().startSignificant(); }

void VLUserGuideViewController::pageTurn(qint64 tag) {
  // Tags count from 1 and offsets from 0, so the tag itself is the index of the next page: tag 1
  // scrolls to H, the top of page 2. Tag 4 would scroll past the end and is refused.
  if (tag < 1 || tag >= kPageCount) return;
  scrollView_->setContentOffset(CGPoint(0, tag * UIScreen::mainScreen().bounds().height()), true);
}

void VLUserGuideViewController::enter() {
  auto root = std::make_shared<rootViewController>();
  root->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
  presentViewController(root, true,
                        [] { UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent); });
}

void VLUserGuideViewController::enterRegister() { presentLogin(&VLCommonSingleValueModel::whetherTouchRegister); }

void VLUserGuideViewController::enterLogin() { presentLogin(&VLCommonSingleValueModel::whetherTouchLogin); }

// The member pointer lets both login buttons share this code. The flag is set before presenting,
// so that it is already in place while the login screen is being built; after a successful
// presentation it is left set.
void VLUserGuideViewController::presentLogin(bool VLCommonSingleValueModel::*flag) {
  auto& record = *VLCommonSingleValueModel::newinstance();
  record.*flag = true;
  // A flag left behind would steer a later, unrelated login.
  if (!VLRoutes::present(*this, VLLoginRoute{.transitionStyle = UIModalTransitionStyle::CrossDissolve}))
    record.*flag = false;
}
