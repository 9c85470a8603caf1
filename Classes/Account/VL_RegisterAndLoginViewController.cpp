/*
 * Runs the pager of account forms and the logins by phone number or social account. The forms call
 * back with a tag or with typed texts: tags become page moves, while texts are checked and posted
 * through postLogin, whose reply handlers judge the answer, keep the secrets, fill the session and
 * end in succeedLogin. The registration and profile flows share pendingLogin_ and guard_ with the
 * logins, so only one of these requests awaits its answer at a time. viewDidLoad has to run before
 * the form callbacks, since it makes the scroll view, the forms and the shared record they use.
 */
#include "VL_RegisterAndLoginViewController.h"
#include "VLCommunitySignIn.h"

#include "VLCustomTextField.h"
#include "VLForgetPasswordView.h"
#include "VLLoginView.h"
#include "VLPersonInfoSetView.h"
#include "VLRegisterAndLoginDelegate.h"
#include "VLRegisterAndLoginView.h"
#include "VLPrivacyPolicyViewController.h"
#include "VLRegisterView.h"
#include "VLSchoolLocationViewController.h"
#include "VLSetNewPasswordView.h"

#include "Device/Keychain.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/URLCoding.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLToast.h"
#include "Other/VLUserThirdPartLoginData.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

#include <QHash>
#include <QJsonObject>
#include <functional>

namespace {

// Must cover the page constants 0 to 4, because it sets the width of both the scrolled content and
// the background: 5 × 320 = 1600 points on a 320-point screen.
constexpr int kPageCount = 5;
// The userId that marks a refused login reply. The same constant also goes out as the first login
// parameter, so changing it changes the request as well.
constexpr qint64 kRefusedUserId = -1;
// A login whose token or password the keychain could not keep: the next launch could not restore it.
const QString kLoginNotKept = QStringLiteral("登录信息保存失败，请重试");

// The login's secrets, kept before the login counts; none is left behind when one of them fails. A login is
// where the keychain may ask the keyring again.
bool keepLoginSecrets(const QJsonObject& reply, const std::function<bool()>& saveLogin) {
  Keychain::reconsiderStore();
  // The login is saved only once the token has been kept. If saveLogin then fails, control falls
  // through to the removal, so no token stays behind without its login.
  if (VLSessionFiles::saveUserToken(jsonString(reply, u"token")) && saveLogin()) return true;
  VLSessionFiles::removeUserToken();
  return false;
}

// viewWillAppear begins and viewWillDisappear ends a page view for each name, so both have to walk
// this same list to keep the pairs complete.
const QStringList& pageViewNames() {
  static const QStringList names{QStringLiteral("点击注册的填写手机号框"),
                                 QStringLiteral("点击注册的返回按钮"),
                                 QStringLiteral("点击注册"),
                                 QStringLiteral("点击注册的填写密码框"),
                                 QStringLiteral("点击注册的获取验证码"),
                                 QStringLiteral("获取验证码成功"),
                                 QStringLiteral("点击侧滑的头像里的登录"),
                                 QStringLiteral("点击侧滑的头像里的注册")};
  return names;
}

// The first failing check of a phone login's texts, or nothing when they may be sent.
std::optional<QString> phoneLoginProblem(const QString& phone, const QString& password) {
  // Past this line at least one text is wrong, so a phone of length 11 further down can only mean
  // a short password. An 11-character phone with "12345" gets the password message, a 10-character
  // phone with "123456" gets the phone message; six characters are enough.
  if (phone.length() == 11 && password.length() >= 6) return std::nullopt;
  if (phone.isEmpty() && password.isEmpty()) return QStringLiteral("手机号和密码同时为空");
  if (phone.isEmpty()) return QStringLiteral("手机号为空");
  if (password.isEmpty()) return QStringLiteral("密码为空");
  if (phone.length() == 11) return QStringLiteral("密码长度应大于6位");
  return QStringLiteral("手机号长度不正确");
}

// An errorType outside the list yields nothing, and judgeLoginReply then shows no message of its
// own.
std::optional<QString> refusalMessage(qint64 errorType) {
  switch (errorType) {
    case 0: return QStringLiteral("用户名不存在");
    case 1: return QStringLiteral("密码错误");
    case 2: return QStringLiteral("未获取到客户端JSON参数");
    default: return std::nullopt;
  }
}

}  // namespace

void VL_RegisterAndLoginViewController::viewDidLoad() {
  commonSingleValueModel_ = VLCommonSingleValueModel::newinstance();
  const CGRect screen = UIScreen::mainScreen().bounds();
  const double w = screen.width();
  const double h = screen.height();
  // The frame starts 20 points above the view and is 20 points taller, so its lower edge still
  // meets the bottom of the screen: -20 + (h + 20) = h.
  scrollView_ = std::make_shared<UIScrollView>(CGRect(0, -20, w, h + 20));
  scrollView_->setDelegate(weakSelf(this));
  // A content height of 0 leaves no vertical range of its own; the vertical offset is used only to
  // make room for the keyboard.
  scrollView_->setContentSize(CGSize(kPageCount * w, 0));
  // With dragging off, the offset changes only from code, so the user cannot swipe past a form's
  // checks to a later page.
  scrollView_->setScrollEnabled(false);
  view()->addSubview(scrollView_);
  auto background = std::make_shared<UIImageView>(CGRect(0, 0, kPageCount * w, h + 20));
  background->setImage(UIImage::imageNamed(QStringLiteral("system_login_bg.jpg")));
  background->setContentMode(UIViewContentMode::ScaleAspectFill);
  scrollView_->addSubview(background);

  buildForms();
  // Not animated, so the screen opens directly on its page instead of sliding there from page 0.
  moveToPage(commonSingleValueModel_->whetherTouchRegister ? kRegisterPage : kLoginPage, false);
}

// Gives each form the frame at page index × screen width, the same product moveToPage uses, so a
// page number brings exactly its form into view. On a 320-point screen page 3 starts at x = 960.
void VL_RegisterAndLoginViewController::buildForms() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  auto page = [&screen](int index) { return CGRect(index * screen.width(), 0, screen.width(), screen.height()); };
  const auto self = weakSelf(this);
  personInfoSetView_ = VLPersonInfoSetView::initWithFrame(page(kProfilePage), this);
  personInfoSetView_->setDelegate(self);
  personInfoSetView_->setTag(0);
  registerView_ = VLRegisterView::initWithFrame(page(kRegisterPage), this);
  registerView_->setDelegate(self);
  registerView_->setTag(1);
  loginView_ = VLLoginView::initWithFrame(page(kLoginPage), this);
  loginView_->setDelegate(self);
  // The tags are not page numbers: the login form has tag 3 but sits on page 2.
  loginView_->setTag(3);
  forgetPasswordView_ = VLForgetPasswordView::initWithFrame(page(kForgetPasswordPage), this);
  forgetPasswordView_->setDelegate(self);
  forgetPasswordView_->setTag(4);
  setNewPasswordView_ = VLSetNewPasswordView::initWithFrame(page(kNewPasswordPage), this);
  setNewPasswordView_->setDelegate(self);
  setNewPasswordView_->setTag(5);
  registerAndLoginView_ = VLRegisterAndLoginView::initWithFrame(page(kLoginPage));
  registerAndLoginView_->setTag(2);
  registerAndLoginView_->setDelegate(self);
  // Added after the background, so the forms lie above it. registerAndLoginView_ is left out on
  // purpose of this list: it has the login form's frame, and adding it last would cover that form.
  for (const auto& form : std::initializer_list<std::shared_ptr<UIView>>{personInfoSetView_, registerView_, loginView_,
                                                                         forgetPasswordView_, setNewPasswordView_}) {
    scrollView_->addSubview(form);
  }
}

void VL_RegisterAndLoginViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  for (const QString& name : pageViewNames()) AnalyticsKit::beginLogPageView(name);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  // The school picker hands its choice over through the session record.
  registerView_->showSchool(VLLoginSingle::newinstance()->userSchool);
}

void VL_RegisterAndLoginViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  for (const QString& name : pageViewNames()) AnalyticsKit::endLogPageView(name);
}

void VL_RegisterAndLoginViewController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  // Done after the screen has gone and not in viewWillDisappear, so the bar does not return above
  // the forms during the transition.
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

// Rounds to the nearest page by adding 0.5 and cutting: with a width of 320, an offset of 500
// gives 2.06 and page 2, while 470 gives 1.97 and page 1. Before viewDidLoad there is no scroll
// view, and the login page is reported.
int VL_RegisterAndLoginViewController::currentPage() const {
  const double w = UIScreen::mainScreen().bounds().width();
  return scrollView_ ? int(scrollView_->contentOffset().x() / w + 0.5) : kLoginPage;
}

// Also sets y to 0, so a page move undoes a keyboard shift left by startEdit.
void VL_RegisterAndLoginViewController::moveToPage(int page, bool animated) {
  scrollView_->setContentOffset(CGPoint(page * UIScreen::mainScreen().bounds().width(), 0), animated);
}

// Page moves and the keyboard

void VL_RegisterAndLoginViewController::popToSuperNavigation(qint64 tag) {
  switch (tag) {
    case 0: moveToPage(kRegisterPage, true); break;
    case VLRegisterView::kBackTag:
      // When the guide opened the screen on registration, going back leaves for the root screen;
      // otherwise it leads to the login page.
      if (commonSingleValueModel_->whetherTouchRegister) {
        presentRootScreen(&VLCommonSingleValueModel::whetherTouchRegister);
      } else {
        moveToPage(kLoginPage, true);
      }
      AnalyticsKit::event(QStringLiteral("registerReturn"));
      break;
    case VLLoginView::kBackTag:
      // The flag that is set is the one handed on, so presentRootScreen clears the right one. With
      // neither set the screen was not opened from the guide and is simply dismissed.
      if (commonSingleValueModel_->whetherTouchLogin) {
        presentRootScreen(&VLCommonSingleValueModel::whetherTouchLogin);
      } else if (commonSingleValueModel_->whetherTouchRegister) {
        presentRootScreen(&VLCommonSingleValueModel::whetherTouchRegister);
      } else {
        dismissViewControllerAnimated(true);
      }
      break;
    case VLForgetPasswordView::kBackTag: moveToPage(kLoginPage, true); break;
    case VLSetNewPasswordView::kBackTag: moveToPage(kForgetPasswordPage, true); break;
    default: break;
  }
}

void VL_RegisterAndLoginViewController::pushToOtherView(qint64 tag) {
  static const QHash<qint64, int> pages{{22, kRegisterPage},
                                        {23, kForgetPasswordPage},
                                        {24, kProfilePage},
                                        {VLRegisterView::kLoginLinkTag, kLoginPage},
                                        {28, kNewPasswordPage}};
  // The contains test matters: value() returns 0 for an absent key, and 0 is the profile page, so
  // an unknown tag would land the user there.
  if (pages.contains(tag)) moveToPage(pages.value(tag), true);
}

// Takes a pointer to a member of the record, so one method serves both of the guide's flags. When
// the route gives no root screen, the login screen is dismissed instead.
void VL_RegisterAndLoginViewController::presentRootScreen(bool VLCommonSingleValueModel::*flag) {
  auto root = VLRoutes::make(VLRootRoute{});
  if (!root) {
    dismissViewControllerAnimated(true);
    return;
  }
  root->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
  // The completion holds the record itself and not this controller, so clearing the flag does not
  // depend on the controller still being alive.
  auto record = commonSingleValueModel_;
  presentViewController(root, true, [record, flag] { (*record).*flag = false; });
}

// Scrolls so that y ends up kKeyboardRoom above the bottom, and keeps x so the page stays. With y
// = 400 on a 568-point screen the offset is 400 + 271 - 568 = 103, which puts that point at 297,
// and 568 - 297 = 271.
void VL_RegisterAndLoginViewController::startEdit(double y) {
  scrollView_->setContentOffset(
      CGPoint(scrollView_->contentOffset().x(), y + kKeyboardRoom - UIScreen::mainScreen().bounds().height()), true);
  // For the school field the shift just requested is replaced at once: the unanimated offset puts
  // the registration page back at y = 0 before the picker covers it.
  if (!registerView_->isEditingSchool()) return;
  // The school is picked from the search, never typed.
  scrollView_->setContentOffset(CGPoint(UIScreen::mainScreen().bounds().width() * kRegisterPage, 0), false);
  auto picker = std::make_shared<VLSchoolLocationViewController>();
  picker->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
  picker->setRegisterEnter(true);
  presentViewController(picker, true);
}

void VL_RegisterAndLoginViewController::startEditUserNameTextField() {
  AnalyticsKit::event(QStringLiteral("importPhone"));
}

void VL_RegisterAndLoginViewController::startEditUserPasswordTextField() {
  AnalyticsKit::event(QStringLiteral("importPassword"));
}

void VL_RegisterAndLoginViewController::endEdit() {
  scrollView_->setContentOffset(CGPoint(scrollView_->contentOffset().x(), 0), true);
}

void VL_RegisterAndLoginViewController::haveNoCounter() {
  AnalyticsKit::event(QStringLiteral("clickSideSlideRegisterOfHead"));
  registerView_->popToNextStep();
  moveToPage(kRegisterPage, true);
}

void VL_RegisterAndLoginViewController::forgetPassword() { moveToPage(kForgetPasswordPage, true); }

void VL_RegisterAndLoginViewController::privacyPolicy() {
  presentViewController(std::make_shared<VLPrivacyPolicyViewController>(), true);
}

// The request guard

bool VL_RegisterAndLoginViewController::requestGuardRunning() const {
  // Both startGuard and identifyCodeSend ask this, which is how the overlay and the countdown are
  // kept from overlapping.
  return guard_.isRunning() || countdown_.isActive();
}

void VL_RegisterAndLoginViewController::startGuard(const QString& label) {
  if (requestGuardRunning()) return;
  guard_.start(view(), label, kRequestTimeout, [this] { overTime(); });
}

// Leaves pendingLogin_ alone: refuseGuarded clears it itself, and for judgeLoginReply the ends()
// check in postLogin has already done so.
void VL_RegisterAndLoginViewController::hudHide(const QString& text) {
  guard_.stop();
  VLToast::show(view(), text);
}

// After the guard has hidden its overlay and toasted the time-out.
void VL_RegisterAndLoginViewController::overTime() {
  setIdentifyingCodeButton();
  // This is what makes a late answer count for nothing: ends() in postLogin finds its attempt
  // number no longer pending. It also lets the user send again.
  pendingLogin_ = 0;
}

// Logins

void VL_RegisterAndLoginViewController::postLogin(const QString& url, const QJsonObject& body, ReplyHandler onReply,
                                                  const QString& label) {
  // Attempts count up from 1, so 0 can mean that none is pending. If attempt 1 times out and the
  // user retries as attempt 2, a late answer to 1 finds 2 pending and is dropped, while the answer
  // to 2 still counts.
  const quint64 attempt = ++lastLogin_;
  pendingLogin_ = attempt;
  startGuard(label);
  // Whatever the answer, this request is over: during a code countdown no time-out would ever forget it.
  auto ends = [this, attempt] {
    // True once, for the attempt still awaited; the number is cleared before the handler runs, so
    // a new request can be sent from then on whatever the handler decides.
    if (pendingLogin_ != attempt) return false;
    pendingLogin_ = 0;
    return true;
  };
  requests_.post(url, body)
      .onAccepted([this, ends, onReply](const QJsonObject& reply) {
        // The handler receives the controller as an argument, so the lambdas passed to postLogin
        // need not capture it.
        if (ends()) onReply(*this, reply);
      })
      // Anything but a dictionary is no answer: the guard's time-out tells the user.
      .onRefused([ends](const QJsonObject&) { ends(); })
      .onFailed([this, ends] {
        if (ends()) VLToast::show(view(), VLToast::kNetworkFailure);
      })
      .send();
}

void VL_RegisterAndLoginViewController::refuseGuarded(const QString& message) {
  pendingLogin_ = 0;
  hudHide(message);
}

// Sorts the reply by userId: a positive one accepts and stops the guard, -1 is a refusal with a
// message, and another value, such as 0, returns false silently and leaves a running guard to its
// time-out.
bool VL_RegisterAndLoginViewController::judgeLoginReply(const QJsonObject& reply) {
  const qint64 userId = jsonInteger(reply, u"userId");
  if (userId > 0) {
    guard_.stop();
    return true;
  }
  if (userId != kRefusedUserId) return false;
  if (const auto message = refusalMessage(jsonInteger(reply, u"errorType"))) hudHide(*message);
  return false;
}

void VL_RegisterAndLoginViewController::loginJugde(const QString& phone, const QString& withPassWord) {
  if (const auto problem = phoneLoginProblem(phone, withPassWord)) {
    VLToast::show(view(), *problem);
    return;
  }
  // pendingLogin_ is shared with registration, social login and the profile upload, so a tap while
  // one of them awaits its answer sends nothing.
  if (pendingLogin_ != 0) return;
  postLogin(VLServerBase::longBase() + QStringLiteral("/user/login"),
            VLPostParametersModel::setLoginParameters(kRefusedUserId, phone, withPassWord),
            [phone, withPassWord](VL_RegisterAndLoginViewController& self, const QJsonObject& reply) {
              if (!self.judgeLoginReply(reply)) return;
              // Comes before the session is touched: when the secrets cannot be kept, the handler
              // returns with the session and its local archive as they were. The inner lambda may
              // capture by reference because it runs before keepLoginSecrets returns.
              if (!keepLoginSecrets(reply, [&] { return VLSessionFiles::savePhoneLogin(phone, withPassWord); })) {
                VLToast::show(self.view(), kLoginNotKept);
                return;
              }
              AnalyticsKit::event(QStringLiteral("clickSideSlideLoginOfHead"));
              self.setLoginData(reply);
              self.commonSingleValueModel_->remainUserName = phone;
              // Set after setLoginData, which archives a logged-out session first; set earlier,
              // this number would already be in the session when the archive is made.
              VLLoginSingle::newinstance()->userCounter = phone;
              VLToast::show(self.view(), QStringLiteral("登陆成功"));
              self.succeedLogin();
            });
}

void VL_RegisterAndLoginViewController::loginWithType(int type) {
  const auto weak = weakSelf(this);
  VLUserThirdPartLoginData::loginWithType(type, sharedSelf(this), [weak, type](const SocialAccount& account) {
    // The social account can arrive after the screen has closed; the lock then fails and the login
    // is dropped.
    auto self = weak.lock();
    if (!self) return;
    // No server account for this type and answer means that no request is sent.
    if (const auto server = VLUserThirdPartLoginData::serverAccount(type, account)) {
      self->thirdPart(server->platform, server->openId, account.accessToken);
    }
  });
}

void VL_RegisterAndLoginViewController::thirdPart(const QString& platform, const QString& openId,
                                                  const QString& token) {
  // Tested when the social account arrives, not when its button is tapped, so an account that
  // comes in while another request is pending is dropped.
  if (pendingLogin_ != 0) return;
  // The account id and the token become path segments: they cannot change the shape of the URL.
  const QString url = VLServerBase::shortBase() + QStringLiteral("/user/thirdPart/register/") +
                      URLCoding::pathSegment(platform) + u'/' + URLCoding::pathSegment(openId) + u'/' +
                      URLCoding::pathSegment(token);
  // A social login goes through a register address, yet its reply is judged like any login's. The
  // two empty texts stand where registerJudge passes the invitation code and the school, and the
  // last argument is 0 here and 1 there.
  postLogin(url, VLPostParametersModel::setRegisterParameters(QString(), QString(), commonSingleValueModel_->uuid, 0),
            [platform, openId, token](VL_RegisterAndLoginViewController& self, const QJsonObject& reply) {
              if (!self.judgeLoginReply(reply)) return;
              if (!keepLoginSecrets(reply, [&] { return VLSessionFiles::saveThirdPartLogin(openId, token, platform); })) {
                VLToast::show(self.view(), kLoginNotKept);
                return;
              }
              self.setLoginData(reply);
              self.succeedLogin();
            });
}

void VL_RegisterAndLoginViewController::setLoginData(const QJsonObject& reply) {
  // Only a logged-out session is the local user's: a login over a login keeps the local archives.
  if (!VLLoginSingle::newinstance()->isLogined) {
    // Has to precede the filling from the reply, or the local archive would hold the new user's
    // data.
    VLSessionFiles::archiveSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath());
  }
  VLLoginModel::loginSingleModelWithDictionary(reply);
  // Dropped before the new photo is loaded, so the previous user's picture does not stay on when
  // the new one fails to load.
  VLLoginSingle::newinstance()->userPhoto.reset();
  VLLoginSingle::loadPhoto(jsonString(reply, u"userPhoto"));
}

void VL_RegisterAndLoginViewController::succeedLogin() {
  VLCommunitySignIn::logInSessionUser();

  if (loginStyle_ == 1) {
    if (auto delegate = delegate_.lock()) delegate->getLogin();
  }
  // The exchange empties login_ before the block runs, so the block runs once even if it leads to
  // another login, and a block it registers itself is kept for the next one.
  if (auto block = std::exchange(login_, nullptr)) block();
  if (commonSingleValueModel_->whetherTouchLogin) {
    presentRootScreen(&VLCommonSingleValueModel::whetherTouchLogin);
  } else {
    dismissViewControllerAnimated(true);
  }
  // Posted last, after the delegate and the block have run and the transition has been requested;
  // observers must not count on the screen being gone already.
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("USER_RELOGIN_SUCCEED"));
}
