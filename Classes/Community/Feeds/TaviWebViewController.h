#pragma once
// The web page a tapped link in a community text opens. Before the web view loads the first page, the same URL
// is probed over a URL connection; any response, an error status included, opens the page, and from then on
// every navigation loads directly. A probe without a response leaves the page blank. Links come from other
// users' posts: only http and https load; another scheme, tapped or inside the page, is refused and logged.

#include "Network/NSURLConnection.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWebView.h"

class TaviWebViewController : public UIViewController, public UIWebViewDelegate, public NSURLConnectionDelegate {
public:
  explicit TaviWebViewController(QUrl url);
  // Loads the page at once (the view included).
  static std::shared_ptr<TaviWebViewController> initWithUrl(const QString& urlText);

  bool authenticated() const { return authenticated_; }
  const QUrl& failedRequest() const { return failedRequest_; }
  std::shared_ptr<UIWebView> webView() const { return webView_; }
  std::shared_ptr<NSURLConnection> urlConnection() const { return urlConnection_; }
  // A page has finished loading in the web view.
  bool hasLoadedPage() const { return hasLoadedPage_; }

  // UIViewController:
  QString className() const override { return QStringLiteral("TaviWebViewController"); }

  // UIWebViewDelegate:
  bool shouldStartLoadWithRequest(UIWebView& webView, const QUrl& request,
                                  UIWebViewNavigationType navigationType) override;
  void webViewDidStartLoad(UIWebView& webView) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void didFailLoadWithError(UIWebView& webView, const NSError& error) override;

  // NSURLConnectionDelegate:
  void connectionWillSendRequestForAuthenticationChallenge(NSURLConnection& connection,
                                                           NSURLAuthenticationChallenge& challenge) override;
  void connectionDidReceiveResponse(NSURLConnection& connection, const HTTPResponse& response) override;

private:
  void open();
  static bool isWebScheme(const QUrl& url);

  QUrl url_;
  bool authenticated_ = false;
  bool hasLoadedPage_ = false;
  QUrl failedRequest_;
  std::shared_ptr<UIWebView> webView_;
  std::shared_ptr<NSURLConnection> urlConnection_;
};
