#pragma once
// The modal login screen: a pager the user cannot swipe, on the login form (page 2). It checks the typed texts,
// logs in by phone or by a WeChat, QQ or Sina Weibo account, sets up the session (the logged-out session is
// archived as the "Local" one first), writes the login file and tells its opener and the app
// ("USER_RELOGIN_SUCCEED"). A guarded request shows an overlay and times out after 8 s; an answer that comes
// after the time-out is ignored, and a second login while one runs starts nothing.
// Opened from the first-use guide (whetherTouchLogin / whetherTouchRegister), it ends on a new root screen.

#include "VLLoginDelegte.h"

#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QJsonObject>
#include <functional>
#include <memory>

class NSTimer;
class ProgressHUD;
class UIScrollView;
class VLCommonSingleValueModel;
class VLLoginView;
class VLRegisterAndLoginDelegate;

class VL_RegisterAndLoginViewController : public UIViewController, public VLLoginDelegte, public UIScrollViewDelegate {
public:
  static constexpr double kRequestTimeout = 8.0;
  static constexpr double kKeyboardRoom = 271;
  static constexpr double kToastOffset = 0.375;
  static constexpr int kLoginPage = 2;

  // Makes VLScreenFactory's login screen this one.
  static void registerScreen();

  void setLoginStyle(qint64 style) { loginStyle_ = style; }
  qint64 loginStyle() const { return loginStyle_; }
  void setDelegate(std::weak_ptr<VLRegisterAndLoginDelegate> delegate) { delegate_ = std::move(delegate); }
  // Runs once, after the next successful login.
  void getLoginWithBlock(std::function<void()> block) { login_ = std::move(block); }

  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  std::shared_ptr<VLLoginView> loginView() const { return loginView_; }
  int currentPage() const;
  bool requestGuardRunning() const;

  // The logins. Types: 1 QQ, 2 WeChat, 3 Sina Weibo.
  void loginWithType(int type);
  void thirdPart(const QString& platform, const QString& openId, const QString& token);
  // The session set-up from an accepted login reply.
  void setLoginData(const QJsonObject& reply);

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VL_RegisterAndLoginViewController"); }

  // VLLoginDelegte:
  void popToSuperNavigation(qint64 tag) override;
  void startEdit(double y) override;
  void endEdit() override;
  void loginJugde(const QString& phone, const QString& withPassWord) override;
  void haveNoCounter() override;
  void forgetPassword() override;
  void QQLogin() override { loginWithType(1); }
  void wechatLogin() override { loginWithType(2); }
  void weiboLogin() override { loginWithType(3); }
  void privacyPolicy() override;

private:
  using ReplyHandler = std::function<void(VL_RegisterAndLoginViewController& self, const QJsonObject& reply)>;

  void moveToPage(int page, bool animated);
  // The request guard: an overlay with `label` and the 8 s time-out, skipped while a timer runs.
  void startGuard(const QString& label);
  void stopTimer();
  void hudHide(const QString& text);
  void overTime();
  void toast(const QString& text);
  // Posts a guarded login; `onReply` gets the answer unless the time-out came first.
  void postLogin(const QString& url, const QJsonObject& body, ReplyHandler onReply);
  // A refused or accepted login reply: true when accepted. A refusal shows the message of its "errorType".
  bool judgeLoginReply(const QJsonObject& reply);
  void loadAvatar(const QString& url);
  void succeedLogin();
  void presentRootScreen(bool VLCommonSingleValueModel::*flag);

  qint64 loginStyle_ = 0;
  std::weak_ptr<VLRegisterAndLoginDelegate> delegate_;
  std::function<void()> login_;
  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<VLLoginView> loginView_;
  std::shared_ptr<NSTimer> timer_;
  std::shared_ptr<ProgressHUD> hud_;
  // The login request whose answer is awaited; 0 when none. A time-out forgets it.
  quint64 pendingLogin_ = 0;
  quint64 lastLogin_ = 0;
};
