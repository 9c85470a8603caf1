/*
 * Shows one web page and covers it with a retry view when loading fails. viewDidLoad builds the
 * web view with this object as its delegate and starts the load; a failure arrives at showFail,
 * whose view gets this object as delegate so that a retry comes back through sendRequest.
 */
#include "VLInvationCodeViewController.h"

#include "VLMineNavigationItem.h"

#include "Article/VLWebViewLoadFailView.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLServerBase.h"
#include "UIKit/UIScreen.h"

#include <QUrl>

QString VLInvationCodeViewController::pageURL(qint64 userId) {
  return QStringLiteral("%1/share/invitePage/%2").arg(VLServerBase::shortBase()).arg(userId);
}

void VLInvationCodeViewController::viewDidLoad() {
  VLMineNavigationItem::install(*this, QStringLiteral("邀请码"), QStringLiteral("返回"), [this] { popSystem(); });
  webView_ = std::make_shared<UIWebView>(UIScreen::mainScreen().bounds());
  webView_->setDelegate(std::static_pointer_cast<UIWebViewDelegate>(sharedSelf(this)));
  webView_->setScalesPageToFit(false);
  webView_->scrollView().setBounces(false);
  webView_->scrollView().setScrollEnabled(false);
  webView_->scrollView().setScrollsToTop(false);
  webView_->setBackgroundColor(Qt::white);
  view()->setBackgroundColor(Qt::white);
  view()->addSubview(webView_);
  // Comes last because sendRequest uses webView_ straight away.
  sendRequest();
}

void VLInvationCodeViewController::viewWillAppear(bool) { VLMineNavigationItem::showBar(*this); }

void VLInvationCodeViewController::sendRequest() {
  // The first load has no failure view yet; a retry detaches and releases the old one before the
  // page loads again.
  if (failView_) failView_->removeFromSuperview();
  failView_.reset();
  webView_->loadRequest(QUrl(pageURL(VLLoginSingle::newinstance()->userID)));
}

void VLInvationCodeViewController::showFail() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // Drops an earlier failure view first, so repeated failures do not stack several over the page.
  if (failView_) failView_->removeFromSuperview();
  failView_ = std::make_shared<VLWebViewLoadFailView>(CGRect(0, 0, screen.width(), screen.height() - 100));
  failView_->setDelegate(std::static_pointer_cast<VLWebViewLadFailViewDelegte>(sharedSelf(this)));
  view()->addSubview(failView_);
}

void VLInvationCodeViewController::popSystem() { VLMineNavigationItem::pop(*this); }
