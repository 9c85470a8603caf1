/*
 * Shows one web page after a trial request for it has been answered. Opening the screen asks the
 * navigation check itself, which refuses schemes other than http and https, starts the probe and
 * holds the page back. The probe's first response marks the screen as authenticated and loads the
 * held address, and later navigations then pass the check directly.
 */
#include "TaviWebViewController.h"

#include "TaviAddition.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "UIKit/UIApplication.h"

namespace {

void showPageActivity(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

}  // namespace

TaviWebViewController::TaviWebViewController(QUrl url) : url_(std::move(url)) {}

std::shared_ptr<TaviWebViewController> TaviWebViewController::initWithUrl(const QString& urlText) {
  auto screen = std::make_shared<TaviWebViewController>(QUrl(urlText.trimmed()));
  // Runs after construction because open() hands out shared pointers to this screen as delegate,
  // which need an existing owner.
  screen->open();
  return screen;
}

void TaviWebViewController::open() {
  // The page starts under the bar, not behind it.
  setEdgesForExtendedLayout(UIRectEdge::None);
  webView_ = std::make_shared<UIWebView>(view()->bounds());
  webView_->setDelegate(std::static_pointer_cast<UIWebViewDelegate>(sharedSelf(this)));
  if (isWebScheme(url_)) {
    // The first page is held for the probe as the web view's own request would be; the engine is not asked for
    // a navigation it would only be told to drop.
    shouldStartLoadWithRequest(*webView_, url_, UIWebViewNavigationType::Other);
  } else {
    NSLog(QStringLiteral("refused link %1: only http and https open").arg(url_.toString()));
  }
  view()->addSubview(webView_);
  setBackButtonWithImage(*this);
}

bool TaviWebViewController::isWebScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  // The scheme is lowered first, so "HTTPS" passes too. A link written without a scheme has an
  // empty one and is refused.
  return url.isValid() && (scheme == u"http" || scheme == u"https");
}

bool TaviWebViewController::shouldStartLoadWithRequest(UIWebView&, const QUrl& request, UIWebViewNavigationType) {
  if (!isWebScheme(request)) {
    NSLog(QStringLiteral("refused navigation to %1: only http and https open").arg(request.toString()));
    return false;
  }
  if (authenticated_) return true;
  // Remembered for the response handler. A navigation asked for before the response overwrites it,
  // so the latest address is the one that opens.
  failedRequest_ = request;
  urlConnection_ = NSURLConnection::connectionWithRequest(
      request, std::static_pointer_cast<NSURLConnectionDelegate>(sharedSelf(this)));
  return false;
}

void TaviWebViewController::connectionWillSendRequestForAuthenticationChallenge(NSURLConnection&,
                                                                                NSURLAuthenticationChallenge& challenge) {
  challenge.continueWithoutCredential();
}

void TaviWebViewController::connectionDidReceiveResponse(NSURLConnection& connection, const HTTPResponse&) {
  // Must be set before loadRequest(), whose navigation comes back through
  // shouldStartLoadWithRequest() and would otherwise start another probe.
  authenticated_ = true;
  // Only the arrival of a response matters, so the body is not fetched here. The connection is
  // used before the reset, which may release its last owner.
  connection.cancel();
  urlConnection_.reset();
  webView_->loadRequest(failedRequest_);
}

void TaviWebViewController::webViewDidStartLoad(UIWebView&) { showPageActivity(true); }

void TaviWebViewController::webViewDidFinishLoad(UIWebView&) {
  hasLoadedPage_ = true;
  showPageActivity(false);
}

void TaviWebViewController::didFailLoadWithError(UIWebView&, const NSError&) { showPageActivity(false); }
