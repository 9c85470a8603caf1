#pragma once
// "邀请码": the server's invitation web page for the logged-in user ("<short base>/share/invitePage/<user id>"),
// not scrollable inside the screen. A failed load lays the failure view over the page but its bottom 100
// points; "重试" removes it and loads again. The page loads once per view load and on each retry.

#include "Article/VLWebViewLadFailViewDelegte.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWebView.h"

#include <memory>

class VLWebViewLoadFailView;

class VLInvationCodeViewController : public UIViewController,
                                     public UIWebViewDelegate,
                                     public VLWebViewLadFailViewDelegte {
public:
  static QString pageURL(qint64 userId);

  std::shared_ptr<UIWebView> webView() const { return webView_; }
  std::shared_ptr<VLWebViewLoadFailView> failView() const { return failView_; }

  // VLWebViewLadFailViewDelegte (also the first load):
  void sendRequest() override;
  void showFail();
  void popSystem();

  // UIWebViewDelegate:
  void didFailLoadWithError(UIWebView& webView, const NSError& error) override { showFail(); }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLInvationCodeViewController"); }

private:
  std::shared_ptr<UIWebView> webView_;
  std::shared_ptr<VLWebViewLoadFailView> failView_;
};
