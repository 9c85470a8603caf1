/*
 * Loads the policy page into a web view below a bar of its own and covers it with a failure view
 * when the load fails. viewDidLoad builds the bar and the web view before it starts the request,
 * because sendRequest uses the web view without a null check. The failure view gets this
 * controller as its delegate, so sendRequest serves both the first load and a retry.
 */
#include "VLPrivacyPolicyViewController.h"

#include "Article/VLWebViewLoadFailView.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLServerBase.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UIScreen.h"

QUrl VLPrivacyPolicyViewController::privacyPolicyUrl() {
  return QUrl(VLServerBase::serverRoot() + QStringLiteral("/PrivacyPolicy.html"));
}

void VLPrivacyPolicyViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->setBackgroundColor(Qt::white);
  addNavigationItem();
  addWebView();
  sendRequest();
}

void VLPrivacyPolicyViewController::addNavigationItem() {
  auto bar =
      VLNavigationBarStyle::makeBar(QStringLiteral("隐私政策"), VLFontScale::kLargeTitle, 50, [weak = weakSelf(this)] {
        if (auto self = weak.lock()) self->popLogin();
      });
  navigationBar_ = bar.bar;
  backButton_ = bar.backButton;
  view()->addSubview(navigationBar_);
}

void VLPrivacyPolicyViewController::addWebView() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const double top = VLNavigationBarStyle::kBarHeight;
  // The page starts where the bar ends and is shorter by the bar's height, so its lower edge meets
  // the bottom of the screen.
  privacyPolicyWebView_ = std::make_shared<UIWebView>(CGRect(0, top, screen.width(), screen.height() - top));
  privacyPolicyWebView_->setDelegate(weakSelf(this));
  privacyPolicyWebView_->setScalesPageToFit(false);
  auto& scroll = privacyPolicyWebView_->scrollView();
  scroll.setBounces(true);
  scroll.setScrollEnabled(true);
  scroll.setScrollsToTop(false);
  privacyPolicyWebView_->setBackgroundColor(Qt::white);
  view()->addSubview(privacyPolicyWebView_);
}

void VLPrivacyPolicyViewController::sendRequest() {
  // On the first load there is no failure view and the removal is skipped. On a retry the old one
  // goes before the request starts, which uncovers the web view.
  if (webviewLoadFailView_) webviewLoadFailView_->removeFromSuperview();
  webviewLoadFailView_.reset();
  privacyPolicyWebView_->loadRequest(privacyPolicyUrl());
}

void VLPrivacyPolicyViewController::didFailLoadWithError(UIWebView&, const NSError&) { showFail(); }

void VLPrivacyPolicyViewController::showFail() {
  // Repeated failures would otherwise stack views: the pointer is overwritten below, and
  // sendRequest could then remove only the newest one.
  if (webviewLoadFailView_) webviewLoadFailView_->removeFromSuperview();
  const CGRect screen = UIScreen::mainScreen().bounds();
  // Under the bar: the back arrow stays usable while the failure shows.
  webviewLoadFailView_ = std::make_shared<VLWebViewLoadFailView>(
      CGRect(0, VLNavigationBarStyle::kBarHeight, screen.width(), screen.height() - 100));
  webviewLoadFailView_->setDelegate(weakSelf(this));
  view()->addSubview(webviewLoadFailView_);
}

void VLPrivacyPolicyViewController::popLogin() { dismissViewControllerAnimated(true); }
