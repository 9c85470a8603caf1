// The login screen's flows that confirm a phone number by SMS code: registration with its first profile, and
// the reset of a forgotten password.

#include "VL_RegisterAndLoginViewController.h"

#include "VLAccountFormStyle.h"
#include "VLCommunitySignIn.h"
#include "VLCustomTextField.h"
#include "VLForgetPasswordView.h"
#include "VLPersonInfoSetView.h"
#include "VLRegisterView.h"

#include "Device/Keychain.h"
#include "Foundation/Base64.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/URLCoding.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLCustomButton.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLToast.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationBar.h"

namespace {

const QString kWrongPhoneMessage = QStringLiteral("手机号不正确，请重新填写");
const QString kDefaultAvatarName = QStringLiteral("默认头像-大有阴影");
// Sent as text with the first profile and stored as a number in the session by profileSaved, so it
// must stay plain digits: toLongLong gives 0 for other text.
const QString kFirstProfileSchoolYear = QStringLiteral("2012");

// A confirmation code as a number; nothing for text that is no number.
std::optional<qint64> codeNumber(const QString& text) {
  // Codes are compared as numbers, so blanks around them do not matter: " 0123 " and "0123" both
  // become 123. Empty text and text such as "12a4" give nothing.
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

// The school is tested before the password's length, so "abc" without a school reports the school
// first. Six characters pass.
std::optional<QString> registerStepTwoProblem(const QString& password, const QString& school) {
  if (password.isEmpty()) return QStringLiteral("密码为空");
  if (school.isEmpty()) return QStringLiteral("学校不能为空");
  if (password.length() < 6) return QStringLiteral("密码长度应大于6位");
  return std::nullopt;
}

// Empty texts are reported before wrong lengths, and the phone before the code: a 10-character
// phone with a 3-character code shows only the phone message. The code's length is taken
// untrimmed, so "1234" followed by a blank counts as 5 and is refused here.
std::optional<QString> resetStepOneProblem(const QString& phone, const QString& code) {
  if (phone.isEmpty()) return QStringLiteral("手机号为空");
  if (code.isEmpty()) return QStringLiteral("验证码为空");
  if (phone.length() != 11) return kWrongPhoneMessage;
  if (code.length() != 4) return QStringLiteral("验证码为4位");
  return std::nullopt;
}

// Lengths are tested before equality, so "abc" against "abcd" is reported as too short and not as
// different. When nothing is returned both texts are equal, which is why setPasswordSuccess may
// send either one.
std::optional<QString> newPasswordProblem(const QString& password, const QString& confirmation) {
  if (password.isEmpty() && confirmation.isEmpty()) return QStringLiteral("新密码和确认密码同时为空");
  if (password.isEmpty()) return QStringLiteral("新密码为空");
  if (confirmation.isEmpty()) return QStringLiteral("确认密码为空");
  if (password.length() < 6) return QStringLiteral("新密码长度应大于6位");
  if (confirmation.length() < 6) return QStringLiteral("确认密码长度应大于6位");
  if (password != confirmation) return QStringLiteral("新密码两次不一致");
  return std::nullopt;
}

std::optional<QString> firstProfileProblem(const QString& nickName, const QString& sex) {
  if (nickName.isEmpty()) return QStringLiteral("昵称为空");
  if (sex.isEmpty()) return QStringLiteral("性别为空");
  return std::nullopt;
}

QString pngBase64(const std::shared_ptr<UIImage>& image) {
  return Base64::encode(UIImagePNGRepresentation(image), Base64::LineLength::Length64);
}

}  // namespace

// Codes

void VL_RegisterAndLoginViewController::getIdentifyCode(const QString& phone) {
  // The next countdown starts from this value, so its first tick shows "30 s".
  sixtySecondCount_ = kCodeSeconds;
  // Read once here and handed along with the phone number, so the replies still belong to the form
  // that asked even if isForgetPw changes while they are on their way.
  const bool forForgetPw = commonSingleValueModel_->isForgetPw;
  (forForgetPw ? forgetPasswordView_->identifyingCode() : registerView_->identifyingCode())->resignFirstResponder();
  AnalyticsKit::event(QStringLiteral("getCode"));
  if (!VLWhetherReachableModel::whetherReachable()) {
    VLToast::show(view(), VLToast::kNetworkFailure);
    return;
  }
  if (phone.length() != 11) {
    VLToast::show(view(), kWrongPhoneMessage);
    return;
  }
  sendPhoneCheck(phone, forForgetPw);
}

void VL_RegisterAndLoginViewController::sendPhoneCheck(const QString& phone, bool forForgetPw) {
  requests_.post(VLServerBase::longBase() + QStringLiteral("/user/checkRegister/") + URLCoding::pathSegment(phone))
      .onAccepted([this, phone, forForgetPw](const QJsonObject& reply) {
        // The same value means opposite things to the two forms: a reset needs a registered number
        // (1), a registration needs a free one (0). The remaining two cases tell the user why no
        // code is sent, and another value does nothing.
        const qint64 existed = jsonInteger(reply, u"isExisted");
        if (forForgetPw && existed == 1) {
          identifyCodeSend(phone, true);
        } else if (forForgetPw && existed == 0) {
          VLToast::show(view(), QStringLiteral("该手机号还没注册,请前去注册"));
        } else if (!forForgetPw && existed == 1) {
          VLToast::show(view(), QStringLiteral("该手机号已被注册,请换个号码重新注册"));
        } else if (!forForgetPw && existed == 0) {
          identifyCodeSend(phone, false);
        }
      })
      .send();
}

void VL_RegisterAndLoginViewController::identifyCodeSend(const QString& phone, bool forForgetPw) {
  // Checked again here because a guarded request or a countdown may have begun during the phone
  // check. A second code would replace the one the user may be typing.
  if (requestGuardRunning()) return;
  auto received = [this, phone, forForgetPw](const QJsonObject& reply) {
    const QString code = jsonString(reply, u"confirmCode");
    // A reply without a code sent none: saying otherwise would leave the user waiting for an SMS.
    if (!codeNumber(code)) {
      VLToast::show(view(), QStringLiteral("验证码发送失败,请重新获取"));
      return;
    }
    // Stored only after the code has proved to be a number, so a reply without one leaves the
    // earlier code, number and form untouched. The three belong together: codeMatches needs all of
    // them to agree.
    confirmCode_ = code;
    confirmCodePhone_ = phone;
    confirmCodeForForgetPw_ = forForgetPw;
    countdownForForgetPw_ = forForgetPw;
    // A login or another guarded request may have started while the code was on its way. The code
    // is still kept and can be used, only without a countdown.
    if (!requestGuardRunning()) startCountdown();
    VLToast::show(view(), QStringLiteral("验证码发送成功"));
  };
  // Accepted and refused replies share one handler: a readable code in the reply decides whether
  // an SMS was sent, not the request's own verdict.
  requests_
      .post(VLServerBase::shortBase() + QStringLiteral("/user/getHtmlConfirmCode/") + URLCoding::pathSegment(phone))
      .onAccepted(received)
      .onRefused(received)
      .send();
}

// Ticks every second until the count runs out; the button reset ends it.
void VL_RegisterAndLoginViewController::startCountdown() {
  // The next tick is scheduled before countDown runs, because the last countDown ends the series
  // by resetting countdown_. In the other order a fresh timer would be set after that reset and
  // the count would run on below zero.
  countdown_ = RunLoop::main().schedule(1.0, TimerModes::Default, [this] {
    startCountdown();
    countDown();
  });
}

// Shows the count first and lowers it afterwards. From 30, the first tick shows "30 s" and leaves
// 29; the 31st shows "0 s", leaves -1 and puts the button back to idle in the same tick. The
// countdown so lasts 31 seconds from the code's arrival.
void VL_RegisterAndLoginViewController::countDown() {
  auto button = countdownForForgetPw_ ? forgetPasswordView_->getIdentifyingCodeButton()
                                      : registerView_->getIdentifyingCodeButton();
  button->setTitle(QStringLiteral("%1 s").arg(sixtySecondCount_), UIControlState::Normal);
  --sixtySecondCount_;
  // Repeated on each tick until the reset. A tap that gets through before the first tick is
  // stopped in identifyCodeSend, since the countdown is already active.
  button->setUserInteractionEnabled(false);
  if (sixtySecondCount_ >= 0) return;
  if (countdownForForgetPw_) {
    setForgetIdentifyingCodeButton();
  } else {
    setIdentifyingCodeButton();
  }
  VLToast::show(view(), QStringLiteral("验证码失效,请重新获取"));
}

// Ends the one countdown both forms share, whichever form's button is passed, and empties the
// typed code. Callers that still need the typed text must use it first.
void VL_RegisterAndLoginViewController::resetCodeButton(VLCustomButton& button, VLCustomTextField& codeField) {
  countdown_.reset();
  codeField.setText(QString());
  VLAccountFormStyle::setIdleCodeButton(button);
}

void VL_RegisterAndLoginViewController::setIdentifyingCodeButton() {
  resetCodeButton(*registerView_->getIdentifyingCodeButton(), *registerView_->identifyingCode());
}

void VL_RegisterAndLoginViewController::setForgetIdentifyingCodeButton() {
  resetCodeButton(*forgetPasswordView_->getIdentifyingCodeButton(), *forgetPasswordView_->identifyingCode());
}

// Only a code received for this very number on this very form can match; with none received nothing does.
bool VL_RegisterAndLoginViewController::codeMatches(const QString& phone, const QString& typed,
                                                    bool forForgetPw) const {
  // The test for a received code comes first for a reason: two empty optionals compare equal, so
  // without it unreadable typed text would match when no code has come in yet.
  const auto received = codeNumber(confirmCode_);
  return received && phone == confirmCodePhone_ && forForgetPw == confirmCodeForForgetPw_ &&
         codeNumber(typed) == received;
}

// Registration

void VL_RegisterAndLoginViewController::registernextStep(const QString& phone, const QString& withIdentifyCode) {
  const bool matches = codeMatches(phone, withIdentifyCode, false);
  // Follows the comparison because it clears the code field. It runs for a wrong code too, which
  // ends the countdown, so the user can ask for a new code at once.
  setIdentifyingCodeButton();
  if (matches) {
    registerView_->nextStepDone();
  } else {
    VLToast::show(view(), QStringLiteral("验证码不正确"));
  }
}

void VL_RegisterAndLoginViewController::registerJudge(const QString& phone, const QString& withPassWord,
                                                      const QString& withSchoolName, const QString& withInvationCode) {
  if (const auto problem = registerStepTwoProblem(withPassWord, withSchoolName)) {
    VLToast::show(view(), *problem);
    return;
  }
  if (pendingLogin_ != 0) return;
  // The number and the password become path segments: they cannot change the shape of the URL.
  const QString url = VLServerBase::shortBase() + QStringLiteral("/user/registerSchoolNeeded/") +
                      URLCoding::pathSegment(phone) + u'/' + URLCoding::pathSegment(withPassWord);
  // Uses postLogin for its overlay, time-out and single pending attempt, although the reply gives
  // no session: loginAfterRegistration sends a separate login for that.
  postLogin(
      url,
      VLPostParametersModel::setRegisterParameters(withInvationCode, withSchoolName, commonSingleValueModel_->uuid, 1),
      [phone, withPassWord](VL_RegisterAndLoginViewController& self, const QJsonObject& reply) {
        // The reply has no "errorType": a refusal gets its own message at once.
        if (jsonInteger(reply, u"userId") <= 0) {
          self.refuseGuarded(QStringLiteral("注册失败,请稍后重试"));
          return;
        }
        self.guard_.stop();
        AnalyticsKit::event(QStringLiteral("register"));
        self.commonSingleValueModel_->whetherRegisterSuccess = true;
        // The profile page does not wait for this login's answer. pushMainView reads the session's
        // userID only when the user submits the profile.
        self.loginAfterRegistration(phone, withPassWord);
        self.moveToPage(kProfilePage, true);
      },
      QStringLiteral("正在注册..."));
}

// The new user is logged in while the first profile is filled in; the success step waits for the profile.
void VL_RegisterAndLoginViewController::loginAfterRegistration(const QString& phone, const QString& password) {
  // Sent without postLogin, so it shows no overlay and leaves pendingLogin_ at 0; otherwise
  // pushMainView would turn the profile away while this login is on its way.
  requests_
      .post(VLServerBase::longBase() + QStringLiteral("/user/login"),
            VLPostParametersModel::setLoginParameters(-1, phone, password))
      .onAccepted([this, phone, password](const QJsonObject& reply) {
        // Without a positive userId the session stays as it was, and the user gets no message.
        if (jsonInteger(reply, u"userId") <= 0) return;
        Keychain::reconsiderStore();
        setLoginData(reply);
        commonSingleValueModel_->remainUserName = phone;
        VLLoginSingle::newinstance()->userCounter = phone;
        VLSessionFiles::savePhoneLogin(phone, password);
        // The login is announced only after the profile, and never on the guide's road: the chat and the push
        // channel take its token now, so that the new student's pushes come without a restart.
        NotificationCenter::defaultCenter().postNotificationName(VLSessionFiles::userTokenRenewedNotification());
      })
      .send();
}

// First profile

void VL_RegisterAndLoginViewController::choosePhoto() {
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  picker->setAllowsEditing(true);
  picker->setDelegate(weakSelf(this));
  picker->navigationBar()->setTranslucent(false);
  picker->navigationBar()->setBarTintColor(VLPalette::kBar);
  VLNavigationBarStyle::whiteItemsAndTitle(*picker->navigationBar());
  presentViewController(picker, true);
}

void VL_RegisterAndLoginViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& info) {
  // Another media type just closes the picker and keeps the avatar chosen before.
  if (info.mediaType == kUTTypeImage) {
    // The picture as cropped in the picker is preferred, and the original is used when there is no
    // edited one.
    auto image = info.editedImage ? info.editedImage : info.originalImage;
    if (image) {
      personInfoSetView_->showPortrait(image);
      // The text is what pushMainView uploads, the picture what profileSaved puts in the session;
      // they are set together so that both show the same avatar.
      userPhotoString_ = pngBase64(image);
      userHeadImage_ = image;
    }
  }
  picker.dismissViewControllerAnimated(true);
}

void VL_RegisterAndLoginViewController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

void VL_RegisterAndLoginViewController::pushMainView(const QString& nickName, const QString& withUserSex) {
  if (const auto problem = firstProfileProblem(nickName, withUserSex)) {
    VLToast::show(view(), *problem);
    return;
  }
  if (pendingLogin_ != 0) return;
  // Without a chosen picture the default avatar is sent, scaled to 80 × 80. Its text stays in the
  // member, so a second submission does not encode it again, and a picture picked later simply
  // overwrites it.
  if (userPhotoString_.isEmpty()) {
    userPhotoString_ =
        pngBase64(VLCustomButton::scaleFromImage(UIImage::imageNamed(kDefaultAvatarName), CGSize(80, 80)));
  }
  postLogin(
      VLServerBase::longBase() + QStringLiteral("/user/updateInfo"),
      VLPostParametersModel::setSaveUserInfoParameters(VLLoginSingle::newinstance()->userID, nickName, userPhotoString_,
                                                       withUserSex, QString(), kFirstProfileSchoolYear),
      [nickName, withUserSex](VL_RegisterAndLoginViewController& self, const QJsonObject& reply) {
        // Only 1 counts as saved. A refusal takes the overlay away at once and leaves the user on
        // the profile page, free to submit again.
        if (jsonInteger(reply, u"updateResult") != 1) {
          self.refuseGuarded(QStringLiteral("资料保存失败,请重新提交"));
          return;
        }
        self.guard_.stop();
        self.profileSaved(nickName, withUserSex);
      });
}

void VL_RegisterAndLoginViewController::profileSaved(const QString& nickName, const QString& sex) {
  // Reached only after the server has confirmed the upload, so the session takes over the same
  // name, sex and year that were sent, and no unsaved profile shows up in it.
  const auto session = VLLoginSingle::newinstance();
  session->userPhoto = userHeadImage_;
  session->userName = nickName;
  session->userSex = sex;
  session->userYearComeINSchool = kFirstProfileSchoolYear.toLongLong();
  if (commonSingleValueModel_->whetherTouchRegister) {
    // The guide's road ends on the root screen without the success step, yet the new student is logged in: the
    // community session opens as after every other login.
    VLCommunitySignIn::logInSessionUser();
    presentRootScreen(&VLCommonSingleValueModel::whetherTouchRegister);
  } else {
    // The step held back since loginAfterRegistration: the delegate, the waiting block, the end of
    // the screen and the notification all come now.
    succeedLogin();
  }
}

// Password reset

void VL_RegisterAndLoginViewController::nextStep(const QString& phone, const QString& withIdentifyCode) {
  if (const auto problem = resetStepOneProblem(phone, withIdentifyCode)) {
    VLToast::show(view(), *problem);
    return;
  }
  // Compared before the next line empties the code field. Passing true means that a code requested
  // on the registration form does not count here, even for the same number.
  const bool matches = codeMatches(phone, withIdentifyCode, true);
  setForgetIdentifyingCodeButton();
  if (matches) {
    // sendPasswordReset takes its number from here and not from the form, so editing the phone
    // field after the match does not move the reset to another account.
    forgetUserTel_ = phone;
    moveToPage(kNewPasswordPage, true);
  } else {
    VLToast::show(view(), QStringLiteral("验证码不正确"));
  }
}

void VL_RegisterAndLoginViewController::setPasswordSuccess(const QString& newPassword,
                                                           const QString& withConfirmPassWord) {
  if (const auto problem = newPasswordProblem(newPassword, withConfirmPassWord)) {
    VLToast::show(view(), *problem);
    return;
  }
  sendPasswordReset(withConfirmPassWord);
}

void VL_RegisterAndLoginViewController::sendPasswordReset(const QString& password) {
  // Sent outside postLogin, so it has no overlay or time-out and neither checks nor sets
  // pendingLogin_.
  requests_
      .post(VLServerBase::longBase() + QStringLiteral("/user/forgetPass/") + URLCoding::pathSegment(forgetUserTel_) +
            u'/' + URLCoding::pathSegment(password))
      .judge(u"forgetPassResult")
      .onAccepted([this](const QJsonObject&) {
        // getIdentifyCode picks its form and its phone check by this flag; left set, a code
        // requested later for a registration would be handled as one for a reset.
        commonSingleValueModel_->isForgetPw = false;
        VLToast::show(view(), QStringLiteral("修改密码成功"));
        // Jumps from page 4 to page 2 without animation, so the forgotten-password page does not
        // slide past.
        moveToPage(kLoginPage, false);
      })
      .onRefused([this](const QJsonObject&) { VLToast::show(view(), QStringLiteral("修改密码失败")); })
      .send();
}
