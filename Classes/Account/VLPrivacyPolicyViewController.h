#pragma once
// The privacy policy page, presented from the login form: its own dark bar titled "隐私政策" with a back arrow,
// and a web view of "/PrivacyPolicy.html" at the server root (a setting whose default is the product's web host).
// A failed load lays a new load-failure view under the bar, so that the back arrow keeps working; its
// "重试" removes the view and loads again.

#include "Article/VLWebViewLadFailViewDelegte.h"

#include "UIKit/UIViewController.h"
#include "UIKit/UIWebView.h"

#include <memory>

class UIButton;
class UINavigationBar;
class VLWebViewLoadFailView;

class VLPrivacyPolicyViewController : public UIViewController,
                                      public UIWebViewDelegate,
                                      public VLWebViewLadFailViewDelegte {
public:
  static QUrl privacyPolicyUrl();

  std::shared_ptr<UINavigationBar> navigationBar() const { return navigationBar_; }
  std::shared_ptr<UIButton> backButton() const { return backButton_; }
  std::shared_ptr<UIWebView> privacyPolicyWebView() const { return privacyPolicyWebView_; }
  std::shared_ptr<VLWebViewLoadFailView> webviewLoadFailView() const { return webviewLoadFailView_; }

  void showFail();
  void popLogin();

  // VLWebViewLadFailViewDelegte:
  void sendRequest() override;
  // UIWebViewDelegate:
  void didFailLoadWithError(UIWebView& webView, const NSError& error) override;
  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("VLPrivacyPolicyViewController"); }

private:
  void addNavigationItem();
  void addWebView();

  std::shared_ptr<UINavigationBar> navigationBar_;
  std::shared_ptr<UIButton> backButton_;
  std::shared_ptr<UIWebView> privacyPolicyWebView_;
  std::shared_ptr<VLWebViewLoadFailView> webviewLoadFailView_;
};
