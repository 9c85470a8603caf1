#pragma once
// The modal login screen: a pager of five forms the user cannot swipe: first profile (0), registration (1),
// login (2), forgotten password (3), new password (4). It checks the typed texts, logs in by phone or by a
// WeChat, QQ or Sina Weibo account, registers a phone number confirmed by an SMS code, uploads the first profile
// and resets a password. An accepted login sets up the session (the logged-out session is archived as the
// "Local" one first), writes the login file and tells its opener and the app ("USER_RELOGIN_SUCCEED").
// The 8 s request guard (with its overlay) and the 1 s code countdown never run together: a guarded request
// sent during the countdown has neither overlay nor time-out, and no countdown starts while a guard runs. An answer
// that comes after the time-out is ignored, and a second request while one runs starts nothing. A typed code matches
// only the code received for that phone number. Opened from the first-use guide (whetherTouchLogin /
// whetherTouchRegister), it ends on a new root screen. A navigation bar of a controller the screen may sit in is hidden
// while it shows.

#include "VLForgetPasswordDelegte.h"
#include "VLLoginDelegte.h"
#include "VLPersonInfoSetDelegte.h"
#include "VLRegisterAndLoginDelegte.h"
#include "VLRegisterDelegte.h"
#include "VLSetNewPasswordDelegte.h"

#include "UIKit/UIImagePickerControllerDelegate.h"

#include "Foundation/Subscription.h"
#include "Other/VLRequestGuard.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QJsonObject>
#include <functional>
#include <memory>

class UIImage;
class UIScrollView;
class VLCommonSingleValueModel;
class VLCustomButton;
class VLCustomTextField;
class VLForgetPasswordView;
class VLLoginView;
class VLPersonInfoSetView;
class VLRegisterAndLoginDelegate;
class VLRegisterAndLoginView;
class VLRegisterView;
class VLSetNewPasswordView;

class VL_RegisterAndLoginViewController : public UIViewController,
                                          public VLLoginDelegte,
                                          public VLRegisterDelegte,
                                          public VLForgetPasswordDelegte,
                                          public VLSetNewPasswordDelegte,
                                          public VLPersonInfoSetDelegte,
                                          public VLRegisterAndLoginDelegte,
                                          public UIImagePickerControllerDelegate,
                                          public UIScrollViewDelegate {
public:
  static constexpr double kRequestTimeout = VLRequestGuard::kSeconds;
  static constexpr double kKeyboardRoom = 271;
  static constexpr int kCodeSeconds = 30;
  static constexpr int kProfilePage = 0;
  static constexpr int kRegisterPage = 1;
  static constexpr int kLoginPage = 2;
  static constexpr int kForgetPasswordPage = 3;
  static constexpr int kNewPasswordPage = 4;

  void setLoginStyle(qint64 style) { loginStyle_ = style; }
  qint64 loginStyle() const { return loginStyle_; }
  void setDelegate(std::weak_ptr<VLRegisterAndLoginDelegate> delegate) { delegate_ = std::move(delegate); }
  // Runs once, after the next successful login.
  void getLoginWithBlock(std::function<void()> block) { login_ = std::move(block); }

  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  int currentPage() const;
  // The guard or the code countdown runs.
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
  // (shared by every form)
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

  // VLRegisterDelegte, VLForgetPasswordDelegte and VLRegisterAndLoginDelegte:
  void pushToOtherView(qint64 tag) override;
  void startEditUserNameTextField() override;
  void startEditUserPasswordTextField() override;
  void getIdentifyCode(const QString& phone) override;
  void registernextStep(const QString& phone, const QString& withIdentifyCode) override;
  void registerJudge(const QString& phone, const QString& withPassWord, const QString& withSchoolName,
                     const QString& withInvationCode) override;
  void nextStep(const QString& phone, const QString& withIdentifyCode) override;
  // VLSetNewPasswordDelegte:
  void setPasswordSuccess(const QString& newPassword, const QString& withConfirmPassWord) override;
  // VLPersonInfoSetDelegte:
  void choosePhoto() override;
  void pushMainView(const QString& nickName, const QString& withUserSex) override;
  // UIImagePickerControllerDelegate:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

private:
  friend class VL_RegisterAndLoginViewControllerTestAPI;
  std::shared_ptr<VLLoginView> loginView() const { return loginView_; }
  std::shared_ptr<VLRegisterView> registerView() const { return registerView_; }
  std::shared_ptr<VLForgetPasswordView> forgetPasswordView() const { return forgetPasswordView_; }
  std::shared_ptr<VLSetNewPasswordView> setNewPasswordView() const { return setNewPasswordView_; }
  std::shared_ptr<VLPersonInfoSetView> personInfoSetView() const { return personInfoSetView_; }
  // Made for page 2 and kept, never shown.
  std::shared_ptr<VLRegisterAndLoginView> registerAndLoginView() const { return registerAndLoginView_; }
  using ReplyHandler = std::function<void(VL_RegisterAndLoginViewController& self, const QJsonObject& reply)>;

  void moveToPage(int page, bool animated);
  // The request guard: an overlay with `label` and the 8 s time-out, skipped while the countdown runs.
  void startGuard(const QString& label);
  void hudHide(const QString& text);
  void overTime();
  // Posts a guarded request; `onReply` gets the answer unless the time-out came first.
  void postLogin(const QString& url, const QJsonObject& body, ReplyHandler onReply,
                 const QString& label = QStringLiteral("正在登录..."));
  // Ends a guarded request at once with a message: its overlay goes, a late answer is ignored.
  void refuseGuarded(const QString& message);
  // A refused or accepted login reply: true when accepted. A refusal shows the message of its "errorType".
  bool judgeLoginReply(const QJsonObject& reply);
  void succeedLogin();
  void presentRootScreen(bool VLCommonSingleValueModel::*flag);
  void buildForms();

  // Confirmation codes.
  void sendPhoneCheck(const QString& phone, bool forForgetPw);
  void identifyCodeSend(const QString& phone, bool forForgetPw);
  void startCountdown();
  void countDown();
  void setIdentifyingCodeButton();
  void setForgetIdentifyingCodeButton();
  void resetCodeButton(VLCustomButton& button, VLCustomTextField& codeField);
  bool codeMatches(const QString& phone, const QString& typed, bool forForgetPw) const;
  void loginAfterRegistration(const QString& phone, const QString& password);
  void sendPasswordReset(const QString& password);
  void profileSaved(const QString& nickName, const QString& sex);

  qint64 loginStyle_ = 0;
  std::weak_ptr<VLRegisterAndLoginDelegate> delegate_;
  std::function<void()> login_;
  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<VLLoginView> loginView_;
  std::shared_ptr<VLRegisterView> registerView_;
  std::shared_ptr<VLForgetPasswordView> forgetPasswordView_;
  std::shared_ptr<VLSetNewPasswordView> setNewPasswordView_;
  std::shared_ptr<VLPersonInfoSetView> personInfoSetView_;
  std::shared_ptr<VLRegisterAndLoginView> registerAndLoginView_;
  VLRequestGuard guard_;
  Subscription countdown_;
  // The login request whose answer is awaited; 0 when none. A time-out forgets it.
  quint64 pendingLogin_ = 0;
  quint64 lastLogin_ = 0;
  // The code countdown: the count shown next, the form it belongs to.
  qint64 sixtySecondCount_ = kCodeSeconds;
  bool countdownForForgetPw_ = false;
  // The code received last, the phone number it was sent to and the form that asked for it.
  QString confirmCode_;
  QString confirmCodePhone_;
  bool confirmCodeForForgetPw_ = false;
  // The number whose reset code matched: the only one a new password may go to.
  QString forgetUserTel_;
  // The first profile's avatar: base64 of its PNG (empty until one is picked) and the picture.
  QString userPhotoString_;
  std::shared_ptr<UIImage> userHeadImage_;
  VLRequestSender requests_{this};
};
