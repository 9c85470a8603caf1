#pragma once
// The community's own login screen: Sina Weibo (tag 11), QQ (tag 20) and WeChat (tag 15) through the
// share-and-login kit, and a close button. A platform the kit does not know, or WeChat without its app, stops
// with a toast. A platform login becomes a community account (the platform's user id, access token, name,
// portrait and gender) that the login glue logs in; a refused platform login reaches the glue as an error of
// the domain "loginError" with the kit's code. Closing tells the glue nothing.

#include "UIKit/UIButton.h"
#include "UIKit/UIViewController.h"

class TaviLoginViewController : public UIViewController {
public:
  static constexpr int kSinaTag = 11;
  static constexpr int kQQTag = 20;
  static constexpr int kWeChatTag = 15;

  // The kit's platform name of a button tag (empty for another tag) and the community's platform type of a name.
  static QString platformNameForTag(int tag);
  static int platformTypeForName(const QString& platformName);

  void onClickClose();
  void onClickLogin(UIButton& sender);

  std::shared_ptr<UIButton> sinaLoginButton() const { return sinaLoginButton_; }
  std::shared_ptr<UIButton> qqLoginButton() const { return qqLoginButton_; }
  std::shared_ptr<UIButton> wechatLoginButton() const { return wechatLoginButton_; }
  std::shared_ptr<UIButton> closeButton() const { return closeButton_; }

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviLoginViewController"); }

private:
  void buildButtons();
  void loggedIn(const QString& platformName);
  void userInfoArrived(const QString& platformName, const QVariantMap& info);

  std::shared_ptr<UIButton> sinaLoginButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIButton> qqLoginButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIButton> wechatLoginButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIButton> closeButton_ = UIButton::buttonWithType(UIButtonType::Custom);
};
