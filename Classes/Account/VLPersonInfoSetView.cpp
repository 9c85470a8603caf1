/*
 * Builds the first-profile form and keeps its one piece of state, the chosen sex. initWithFrame
 * runs build, which stacks avatar, nickname, sex buttons and login button, each placed from the
 * frame of the one above. A tap on a sex button goes to chooseSex, which restyles both buttons and
 * stores the text that pushMainView later hands over with the nickname. Without a delegate the
 * form still reacts to a choice of sex but reports nothing.
 */
#include "VLPersonInfoSetView.h"

#include "VLAccountFormStyle.h"
#include "VLCustomTextField.h"
#include "VLLogoAndBackView.h"
#include "VLPersonInfoSetDelegte.h"

#include "Other/VLCustomButton.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"

namespace {


}  // namespace

// build needs the finished shared_ptr for its weak references, so it cannot move into the
// constructor.
std::shared_ptr<VLPersonInfoSetView> VLPersonInfoSetView::initWithFrame(const CGRect& frame, UIViewController*) {
  auto view = std::make_shared<VLPersonInfoSetView>(frame);
  view->build();
  return view;
}

VLPersonInfoSetView::VLPersonInfoSetView(const CGRect& frame) : UIView(frame) {}

void VLPersonInfoSetView::build() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // The header only serves as a spacer here: it gets no logo and loses its back button. Its bottom
  // equals the avatar's bottom, on a 667 high screen 133.4 + 100 = 233.4, so the nickname starts
  // 66.7 lower, at 300.1.
  auto header = std::make_shared<VLLogoAndBackView>(CGRect(0, 0, screen.width(), 0.2 * screen.height() + 100));
  header->setBackButtonTag(0, QString());
  header->leftBarBtn()->removeFromSuperview();
  addSubview(header);

  logoImageButton_ = std::make_shared<UIButton>(CGRect(0.5 * screen.width() - 50, 0.2 * screen.height(), 100, 100));
  logoImageButton_->setBackgroundImage(UIImage::imageNamed(QStringLiteral("默认头像-大有阴影")),
                                       UIControlState::Normal);
  // Half of the side of 100 makes a circle, and clipping cuts a square portrait to it.
  logoImageButton_->layer().setCornerRadius(50);
  logoImageButton_->setClipsToBounds(true);
  VLAccountFormStyle::onTouchUp(*logoImageButton_, this, &VLPersonInfoSetView::choosePhoto);
  addSubview(logoImageButton_);

  nickName_ = VLCustomTextField::initWithFrame(
      CGRect(0.16 * screen.width(), header->frame().bottom() + 0.1 * screen.height(), 0.68 * screen.width(), 45),
      QStringLiteral("昵称"), false);
  nickName_->setTextFieldWithTag(1, QString(), false, UIKeyboardType::Default, NSTextAlignment::Left);
  nickName_->setDelegate(weakSelf(this));
  addSubview(nickName_);
  buildSexButtons();
}

// Both buttons start transparent with a border of 1, the same look chooseSex gives back to the one
// not chosen.
std::shared_ptr<VLCustomButton> VLPersonInfoSetView::makeSexButton(const CGRect& frame, qint64 tag,
                                                                   const QString& title, const QString& image) {
  auto button = std::make_shared<VLCustomButton>(frame);
  button->setTag(tag);
  button->setButtonWithBackgroundColor(Qt::transparent, title, 1, Qt::white,
                                       UIFont::systemFontOfSize(VLFontScale::kExtraLargeTitle), image);
  button->addTarget(
      [weak = weakSelf(this), tag](UIControl&) {
        if (auto self = weak.lock()) self->chooseSex(tag);
      },
      UIControlEvents::TouchUpInside);
  addSubview(button);
  return button;
}

void VLPersonInfoSetView::buildSexButtons() {
  const CGRect nick = nickName_->frame();
  const CGRect male(nick.left(), nick.bottom() + 20, nick.width() / 2 - 10, nick.height());
  maleButton_ = makeSexButton(male, kMaleTag, QStringLiteral("男"), QStringLiteral("gender male"));
  femaleButton_ = makeSexButton(CGRect(male.right() + 10, male.top(), male.width(), male.height()), kFemaleTag,
                                QStringLiteral("女"), QStringLiteral("gender female"));
  loginButton_ = VLAccountFormStyle::mainButton(CGRect(male.left(), male.bottom() + 20, nick.width(), nick.height()),
                                                QStringLiteral("登   录"), false);
  VLAccountFormStyle::onTouchUp(*loginButton_, this, &VLPersonInfoSetView::pushMainView);
  addSubview(loginButton_);
}

// Changes the button's picture and nothing else; the form does not hand the image to pushMainView.
void VLPersonInfoSetView::showPortrait(const std::shared_ptr<UIImage>& image) {
  logoImageButton_->setBackgroundImage(image, UIControlState::Normal);
}

// A tag other than kMaleTag counts as female. A second tap on the chosen button sets the same
// state again, so a choice can be changed but not taken back to empty.
void VLPersonInfoSetView::chooseSex(qint64 tag) {
  nickName_->resignFirstResponder();
  const bool male = tag == kMaleTag;
  auto chosen = sexButton(male ? kMaleTag : kFemaleTag);
  auto other = sexButton(male ? kFemaleTag : kMaleTag);
  chosen->setBackgroundColor(male ? VLPalette::kMale : VLPalette::kFemale);
  chosen->layer().setBorderWidth(0);
  other->setBackgroundColor(Qt::transparent);
  other->layer().setBorderWidth(1);
  // This text, not the button colours, is what the delegate receives.
  userSex_ = male ? QStringLiteral("男") : QStringLiteral("女");
}

// Passes the nickname unchecked and the sex possibly empty; the keyboard is left as it is.
void VLPersonInfoSetView::pushMainView() {
  if (auto delegate = delegate_.lock()) delegate->pushMainView(nickName_->text(), userSex_);
}

void VLPersonInfoSetView::choosePhoto() {
  if (auto delegate = delegate_.lock()) delegate->choosePhoto();
}

void VLPersonInfoSetView::textFieldDidBeginEditing(UITextField&) {
  if (auto delegate = delegate_.lock()) delegate->startEdit(loginButton_->frame().bottom());
}

void VLPersonInfoSetView::textFieldDidEndEditing(UITextField&) {
  if (auto delegate = delegate_.lock()) delegate->endEdit();
}

void VLPersonInfoSetView::touchesBegan(const UITouchList& touches, UIEvent* event) {
  nickName_->resignFirstResponder();
  UIView::touchesBegan(touches, event);
}
