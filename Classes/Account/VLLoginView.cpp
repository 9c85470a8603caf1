/*
 * Lays out the login form from top to bottom and turns its taps and editing events into delegate
 * calls. initWithFrame creates the view and runs build, whose steps depend on each other: the
 * fields hang below the header, the login button and links below the password field, and the
 * platform buttons below the links. Events that concern the controller pass through toDelegate,
 * which drops them once the delegate is gone. The button closures hold the view weakly, so the
 * buttons it owns do not keep it alive.
 */
#include "VLLoginView.h"

#include "VLCustomTextField.h"
#include "VLLoginDelegte.h"
#include "VLLogoAndBackView.h"

#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLCustomButton.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {

// The radius of half the width gives a circle only for a square frame, which is what
// buildPlatformButtons passes.
std::shared_ptr<UIButton> roundImageButton(const CGRect& frame, const QString& imageName) {
  auto button = std::make_shared<UIButton>(frame);
  button->setBackgroundImage(UIImage::imageNamed(imageName), UIControlState::Normal);
  button->layer().setCornerRadius(frame.width() / 2);
  return button;
}

}  // namespace

// build runs after make_shared, not in the constructor, because it takes weak references to the
// view and these need an owning shared_ptr. A view made with the constructor alone has no
// controls.
std::shared_ptr<VLLoginView> VLLoginView::initWithFrame(const CGRect& frame, UIViewController*) {
  auto view = std::make_shared<VLLoginView>(frame);
  view->build();
  return view;
}

VLLoginView::VLLoginView(const CGRect& frame) : UIView(frame) {}

// The lock keeps the delegate alive until `send` returns, even if the action makes its owner let
// go of it. The delegate test comes first, so without a delegate the keyboard stays open too.
// Closing the keyboard before `send` means the controller gets the action when editing has already
// been given up.
template <typename Send>
void VLLoginView::toDelegate(bool closeKeyboard, Send send) {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (closeKeyboard) endFieldEditing();
  send(*delegate);
}

void VLLoginView::build() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const double h = screen.height();
  // The height is the bottom edge of the logo that the header draws, 232 on a screen 667 high, and
  // the phone field is placed from it.
  header_ = std::make_shared<VLLogoAndBackView>(CGRect(0, 0, screen.width(), 102 * h / 667 + 130 * h / 667));
  header_->setBackButtonTag(kBackTag, QStringLiteral("register_login_logo"));
  const std::weak_ptr<VLLoginView> weak = weakSelf(this);
  header_->onBackTapped([weak](qint64 tag) {
    if (auto self = weak.lock()) self->toDelegate(true, [tag](VLLoginDelegte& d) { d.popToSuperNavigation(tag); });
  });
  addSubview(header_);
  buildFields();
  buildButtons();
  buildPlatformButtons();
}

void VLLoginView::buildFields() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // On a 375 x 667 screen the phone field starts at x = 60 and y = 232 + 66.7 = 298.7 and is 255
  // wide; the password field follows 65 lower, at 363.7.
  const CGRect phoneFrame(0.16 * screen.width(), header_->frame().bottom() + 0.1 * screen.height(),
                          0.68 * screen.width(), 45);
  userName_ = VLCustomTextField::initWithFrame(phoneFrame, QStringLiteral("phone0"), true);
  userName_->setText(VLCommonSingleValueModel::newinstance()->remainUserName);
  userName_->setTextFieldWithTag(1, QStringLiteral("手机"), false, UIKeyboardType::NumberPad, NSTextAlignment::Left);
  password_ = VLCustomTextField::initWithFrame(phoneFrame.translated(0, phoneFrame.height() + 20),
                                               QStringLiteral("lock0"), true);
  password_->setTextFieldWithTag(2, QStringLiteral("密码"), true, UIKeyboardType::Default, NSTextAlignment::Left);
  password_->setReturnKeyType(UIReturnKeyType::Go);
  for (const auto& field : {userName_, password_}) {
    field->setDelegate(weakSelf(this));
    addSubview(field);
  }
}

void VLLoginView::buildButtons() {
  const std::weak_ptr<VLLoginView> weak = weakSelf(this);
  const CGRect loginFrame = password_->frame().translated(0, password_->frame().height() + 20);
  loginButton_ = std::make_shared<VLCustomButton>(loginFrame);
  loginButton_->setButtonWithBackgroundColor(VLPalette::kAccent, QStringLiteral("登  录"), 0, Qt::white,
                                             UIFont::systemFontOfSize(VLFontScale::kExtraLargeTitle), QString());
  loginButton_->setTitleColor(VLPalette::kText, UIControlState::Normal);
  loginButton_->addTarget(
      [weak](UIControl&) {
        if (auto self = weak.lock()) self->loginJugde();
      },
      UIControlEvents::TouchUpInside);

  // The links and the login button are placed from the password field's frame, so buildFields must
  // have run.
  const CGRect linkFrame(loginFrame.left() + 10, loginFrame.bottom() + 20, loginFrame.width() / 2 - 10, 30);
  noCounterButton_ = std::make_shared<VLCustomButton>(linkFrame);
  noCounterButton_->setTag(26);
  noCounterButton_->setButtonWithBackgroundColor(Qt::transparent, QStringLiteral("没有账号？"), 0, Qt::white,
                                                 std::nullopt, QString());
  noCounterButton_->addTarget(
      [weak](UIControl&) {
        if (auto self = weak.lock()) self->toDelegate(true, [](VLLoginDelegte& d) { d.haveNoCounter(); });
      },
      UIControlEvents::TouchUpInside);
  forgetPasswordButton_ = std::make_shared<VLCustomButton>(linkFrame.translated(linkFrame.width() + 20, 0));
  forgetPasswordButton_->setTag(27);
  forgetPasswordButton_->setButtonWithBackgroundColor(Qt::transparent, QStringLiteral("忘记密码"), 0, Qt::white,
                                                      std::nullopt, QString());
  forgetPasswordButton_->addTarget(
      [weak](UIControl&) {
        if (auto self = weak.lock()) self->toDelegate(true, [](VLLoginDelegte& d) { d.forgetPassword(); });
      },
      UIControlEvents::TouchUpInside);
  addSubview(loginButton_);
  addSubview(noCounterButton_);
  addSubview(forgetPasswordButton_);
}

// Places the three round buttons by the first link's frame, so buildButtons must come first. On a
// 375 wide screen the link starts at 70 and is 117.5 wide, which gives a side of 35.25. The QQ
// centre is then 87.625, WeChat sits at 187.5, and Weibo mirrors QQ at 375 - 87.625 = 287.375.
void VLLoginView::buildPlatformButtons() {
  const CGRect link = noCounterButton_->frame();
  const double side = 0.3 * link.width();
  const CGRect qqFrame(link.left(), link.bottom() + 20, side, side);
  const double centreX = 0.5 * UIScreen::mainScreen().bounds().width();
  const CGRect wechatFrame(centreX - side / 2, qqFrame.top(), side, side);
  const double weiboCentreX = 2 * centreX - qqFrame.center().x();
  const CGRect weiboFrame(weiboCentreX - side / 2, qqFrame.top(), side, side);
  qqButton_ = roundImageButton(qqFrame, QStringLiteral("shareimage_3"));
  wechatButton_ = roundImageButton(wechatFrame, QStringLiteral("shareimage_1"));
  weiboButton_ = roundImageButton(weiboFrame, QStringLiteral("shareimage_0"));
  const std::weak_ptr<VLLoginView> weak = weakSelf(this);
  // The platform buttons and the privacy link leave the keyboard as it is.
  auto wire = [weak](UIButton& button, void (VLLoginDelegte::*method)()) {
    // The member pointer is copied into the closure, so one handler shape serves four actions, and
    // the call still reaches the controller's override.
    button.addTarget(
        [weak, method](UIControl&) {
          if (auto self = weak.lock()) self->toDelegate(false, [method](VLLoginDelegte& d) { (d.*method)(); });
        },
        UIControlEvents::TouchUpInside);
  };
  wire(*qqButton_, &VLLoginDelegte::QQLogin);
  wire(*wechatButton_, &VLLoginDelegte::wechatLogin);
  wire(*weiboButton_, &VLLoginDelegte::weiboLogin);

  privacyPolicyButton_ = std::make_shared<UIButton>(CGRect(0, qqFrame.bottom() + 20, frame().width(), 20));
  privacyPolicyButton_->setTitle(QStringLiteral("隐私政策 >>"), UIControlState::Normal);
  privacyPolicyButton_->setTitleColor(Qt::white, UIControlState::Normal);
  privacyPolicyButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  wire(*privacyPolicyButton_, &VLLoginDelegte::privacyPolicy);
  for (const auto& button : {qqButton_, wechatButton_, weiboButton_, privacyPolicyButton_}) addSubview(button);
}

void VLLoginView::endFieldEditing() {
  userName_->resignFirstResponder();
  password_->resignFirstResponder();
}

void VLLoginView::loginJugde() {
  toDelegate(true, [this](VLLoginDelegte& d) { d.loginJugde(userName_->text(), password_->text()); });
}

void VLLoginView::textFieldDidBeginEditing(UITextField&) {
  const CGRect forget = forgetPasswordButton_->frame();
  // The two links are 30 high, so this is the link's bottom less 100. That lies 15 below the
  // password field and 5 above the login button: both fields stay clear of the keyboard, while the
  // login button may be covered.
  toDelegate(false, [&forget](VLLoginDelegte& d) { d.startEdit(forget.bottom() - (3 * forget.height() + 10)); });
}

void VLLoginView::textFieldDidEndEditing(UITextField&) {
  toDelegate(false, [](VLLoginDelegte& d) { d.endEdit(); });
}

// Return logs in from the password field alone; in the phone field it does nothing more. The
// password field gives up the keyboard here because loginJugde closes it only when there is a
// delegate.
bool VLLoginView::textFieldShouldReturn(UITextField& textField) {
  if (textField.tag() == password_->tag()) {
    password_->resignFirstResponder();
    loginJugde();
  }
  return true;
}

// Closes the keyboard directly and not through toDelegate, so it works without a delegate as well.
void VLLoginView::touchesBegan(const UITouchList& touches, UIEvent* event) {
  endFieldEditing();
  UIView::touchesBegan(touches, event);
}
