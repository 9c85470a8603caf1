/*
 * Lets the logged-in user edit name, gender and portrait, and also completes an account whose
 * registration was refused. viewDidLoad builds the rows, fills them from the session's user and,
 * in the refused case, writes the account's values over them. onClickSave checks the name, then
 * takes one of two routes: finishing the login with the corrected account, or updating the
 * profile. The portrait does not wait for Save: picking one uploads it at once. The gender is held
 * by the picker's selected row, and the button only displays it.
 */
#include "TaviProfileSettingController.h"

#include "TaviPeopleStyle.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunitySession.h"
#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {

// Also the margin kept free on the right of the portrait and of the values.
constexpr double kSettingsRowLeft = 15;
// Where the values (the name field, the gender button) start.
constexpr double kSettingsValueLeft = 90;
constexpr double kSettingsPortraitRowHeight = 80;
constexpr double kSettingsRowHeight = 44;
constexpr double kSettingsPortraitSide = 60;
constexpr double kSettingsPickerHeight = 180;
constexpr double kSettingsHairline = 0.3;

// Gender 0 is female and any other value reads as male; the picker rows follow the same order.
QString genderText(int gender) {
  return gender == 0 ? taviCommunityText(QStringLiteral("Female"), QStringLiteral("女"))
                     : taviCommunityText(QStringLiteral("Male"), QStringLiteral("男"));
}

QString tooLongText() {
  return taviCommunityText(QStringLiteral("The user nickname is too long"), QStringLiteral("用户昵称过长"));
}

QString patternText() {
  return taviCommunityText(QStringLiteral("The input character does not conform to the requirements"),
                           QStringLiteral("昵称只能包含中文、中英文字母、数字和下划线"));
}

void profileNetworkActivity(bool visible) {
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible);
}

}  // namespace

// The user shown is the session's, not one looked up by uid, and it may be null. It is taken once
// here, so user_ does not follow later changes of the session.
std::shared_ptr<TaviProfileSettingController> TaviProfileSettingController::initWithUid(const QString& uid) {
  auto screen = std::make_shared<TaviProfileSettingController>();
  screen->uid_ = uid;
  screen->user_ = CommunitySession::sharedSession().loggedInUser();
  return screen;
}

void TaviProfileSettingController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  if (isRegisterErrorMode()) TaviShowToast::showFetchResultTipWithError(registerError_);
  view()->setBackgroundColor(Qt::white);
  buildRows();
  setEdgesForExtendedLayout(UIRectEdge::None);
  nameField_->setDelegate(weakSelf(this));
  const CommunityUserRef sessionUser = CommunitySession::sharedSession().loggedInUser();
  // onClickSave reads the gender from this picker even if it was never opened, so its row is set
  // up front: 0 for gender 0, 1 for any other. The data source has to be in place already, which
  // buildRows sees to.
  genderPicker_->selectRow(sessionUser && sessionUser->gender != 0 ? 1 : 0, 0, false);
  setRightButtonWithTitle(*this, taviCommunityText(QStringLiteral("Save"), QStringLiteral("保存")),
                          [weak = weakSelf(this)] {
                            if (auto self = weak.lock()) self->onClickSave();
                          });
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("ProfileSetting"), QStringLiteral("帐号设置")));
  setUserProfile();
  // Comes after setUserProfile, which writes the same fields at once for a logged-in user, so that
  // the refused account's values replace those.
  if (isRegisterErrorMode()) fillFromRefusedAccount();
}

// Places the rows by fixed offsets from the top: portrait 0 to 80, name 80 to 124, gender 124 to
// 168. The portrait is 60 high and starts at 10, which centres it in its row.
void TaviProfileSettingController::buildRows() {
  const double width = view()->bounds().width();
  const UIFont labelFont = TaviPeopleStyle::font(VLFontScale::kBody);
  portraitImageView_->setFrame({width - kSettingsRowLeft - kSettingsPortraitSide, 10, kSettingsPortraitSide, kSettingsPortraitSide});
  auto portraitCaption = std::make_shared<UILabel>(CGRect(kSettingsRowLeft, 0, 80, kSettingsPortraitRowHeight));
  portraitCaption->setText(QStringLiteral("头像"));
  portraitCaption->setFont(labelFont);
  nameLabel_->setFrame({kSettingsRowLeft, kSettingsPortraitRowHeight, 60, kSettingsRowHeight});
  nameLabel_->setText(QStringLiteral("昵称"));
  nameLabel_->setFont(labelFont);
  // Fills the space from the value column to the right margin: at a width of 320 that is 320 - 90
  // - 15 = 215.
  nameField_->setFrame({kSettingsValueLeft, kSettingsPortraitRowHeight, width - kSettingsValueLeft - kSettingsRowLeft,
                        kSettingsRowHeight});
  genderLabel_->setFrame({kSettingsRowLeft, kSettingsPortraitRowHeight + kSettingsRowHeight, 60, kSettingsRowHeight});
  genderLabel_->setText(QStringLiteral("性别"));
  genderLabel_->setFont(labelFont);
  genderButton_->setFrame({kSettingsValueLeft, kSettingsPortraitRowHeight + kSettingsRowHeight,
                           width - kSettingsValueLeft - kSettingsRowLeft, kSettingsRowHeight});
  genderButton_->titleLabel()->setFont(TaviPeopleStyle::font(VLFontScale::kSmallTitle));
  // Both values start where the name's text does.
  genderButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
  genderButton_->setTitleColor(Qt::black, UIControlState::Normal);
  genderButton_->setTitle(genderText(1), UIControlState::Normal);
  genderPicker_->setFrame({0, view()->bounds().height() - kSettingsPickerHeight, width, kSettingsPickerHeight});
  genderPicker_->setBackgroundColor(Qt::white);
  genderPicker_->setDataSource(weakSelf(this));
  genderPicker_->setDelegate(weakSelf(this));
  // Stays hidden until the gender button is tapped, and didSelectRow hides it again.
  genderPicker_->setHidden(true);
  // The casts give the braced list a single element type. The loop variable hides the view()
  // method, hence this->view() in the body.
  for (const auto& view : {std::static_pointer_cast<UIView>(portraitCaption), std::static_pointer_cast<UIView>(portraitImageView_),
                           std::static_pointer_cast<UIView>(nameLabel_), std::static_pointer_cast<UIView>(nameField_),
                           std::static_pointer_cast<UIView>(genderLabel_), std::static_pointer_cast<UIView>(genderButton_),
                           std::static_pointer_cast<UIView>(genderPicker_)})
    this->view()->addSubview(view);
  // One hairline under each row, at 80, 124 and 168.
  for (const double y : {kSettingsPortraitRowHeight, kSettingsPortraitRowHeight + kSettingsRowHeight, kSettingsPortraitRowHeight + 2 * kSettingsRowHeight}) {
    auto line = std::make_shared<UIView>(CGRect(0, y, width, kSettingsHairline));
    line->setBackgroundColor(VLPalette::Community::kHairline);
    view()->addSubview(line);
    lines_.append(line);
  }
  // portraitImageView_ serves only as the hidden holder of the frame; userPortrait_ is the view
  // that shows the picture and takes the taps.
  userPortrait_ = TaviImageView::imageViewWithFrame(portraitImageView_->frame());
  // Image views ignore touches by default in UIKit, so without this the tap recognizer would get
  // nothing.
  userPortrait_->setUserInteractionEnabled(true);
  // Half of the 60 point side, 30, makes the square a circle; the mask is what cuts the picture to
  // it.
  userPortrait_->layer().setCornerRadius(kSettingsPortraitSide / 2);
  userPortrait_->layer().setMasksToBounds(true);
  view()->addSubview(userPortrait_);
  portraitImageView_->setHidden(true);
  // The recognizer belongs to a view that this screen owns, so a strong capture would keep the two
  // alive in a cycle.
  userPortrait_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->onClickChangeUserImage();
  }));
  genderButton_->addTarget([weak = weakSelf(this)](UIControl&) {
    if (auto self = weak.lock()) self->onClickChangeGender();
  }, UIControlEvents::TouchUpInside);
}

void TaviProfileSettingController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  // Takes the holder's frame again, so a change made to it since buildRows reaches the visible
  // portrait.
  userPortrait_->setFrame(portraitImageView_->frame());
}

void TaviProfileSettingController::viewDidLayoutSubviews() {
  TaviViewController::viewDidLayoutSubviews();
  const CGRect bounds = view()->bounds();
  // buildRows placed the picker by the height the view had while loading. Each layout pass puts it
  // back on the bottom edge: in a view 416 high it runs from 236 to 416.
  genderPicker_->setFrame({0, bounds.height() - kSettingsPickerHeight, bounds.width(), kSettingsPickerHeight});
}

// With a user in the session the fields are filled at once from user_. Otherwise the profile is
// fetched by the session's uid, and user_ is set from the answer.
void TaviProfileSettingController::setUserProfile() {
  if (CommunitySession::sharedSession().loggedInUser()) {
    setUserProfile(user_);
    return;
  }
  auto request = CommunityListRequest::userProfile(CommunitySession::sharedSession().uid());
  // Capturing request keeps it alive for as long as the callback exists, since no member holds it.
  request->fetchFirstPage([weak = weakSelf(this), request](const CommunityList& list, bool, const NSError& error) {
    if (!error.isNull()) CommunityKit::log(QStringLiteral("fetch user profile fail"));
    const QList<CommunityUserRef> users = communityRecordsOf<CommunityUserRef>(list);
    const auto self = weak.lock();
    // A failure is only logged above; what decides is whether a user came back. Without one the
    // fields stay as they are.
    if (!self || users.isEmpty()) return;
    self->user_ = users.first();
    self->setUserProfile(self->user_);
  });
}

void TaviProfileSettingController::setUserProfile(const CommunityUserRef& user) {
  // user_ may be null, and then the fields keep what they show.
  if (!user) return;
  userPortrait_->setImageURL(user->iconUrlStrWithType(0), TaviImageView::placeHolderImageGender(user->gender));
  nameField_->setText(user->name);
  genderButton_->setTitle(genderText(user->gender), UIControlState::Normal);
}

void TaviProfileSettingController::fillFromRefusedAccount() {
  const auto& account = CommunitySession::sharedSession().currentAccount();
  // The current account is optional; without one the fields keep what setUserProfile put there.
  if (!account) return;
  nameField_->setText(account->name);
  // Goes through setGender rather than setting the title alone, because the save reads the
  // picker's row.
  setGender(account->gender);
  userPortrait_->setImageURL(account->iconURL, TaviImageView::placeHolderImageGender(user_ ? user_->gender : 0));
}

// Keeps the button's title and the picker's row in step; any gender other than 0 goes to row 1.
void TaviProfileSettingController::setGender(int gender) {
  genderButton_->setTitle(genderText(gender), UIControlState::Normal);
  genderPicker_->selectRow(gender == 0 ? 0 : 1, 0, false);
}

void TaviProfileSettingController::onClickChangeGender() {
  // Puts the keyboard away first, since it would cover the bottom of the screen, where the picker
  // appears.
  nameField_->resignFirstResponder();
  genderPicker_->setHidden(false);
  // The hairlines and userPortrait_ were added after the picker and would otherwise lie above it.
  view()->bringSubviewToFront(genderPicker_.get());
}

QString TaviProfileSettingController::titleForRow(UIPickerView&, qint64 row, qint64) {
  return genderText(row == 0 ? 0 : 1);
}

void TaviProfileSettingController::didSelectRow(UIPickerView&, qint64 row, qint64) {
  genderButton_->setTitle(genderText(row == 0 ? 0 : 1), UIControlState::Normal);
  // One choice closes the picker. The row stays selected while it is hidden, and onClickSave reads
  // it from there.
  genderPicker_->setHidden(true);
}

// An empty string is a deletion and passes both checks, so a name at the limit can still be
// shortened. The length check looks at the text already present, not at the result: a long paste
// into a shorter name passes here and is refused by nameRefusal on saving.
bool TaviProfileSettingController::shouldChangeCharactersInRange(UITextField& textField, const NSRange&,
                                                                 const QString& string) {
  if (textField.text().size() >= kMaxNameLength && !string.isEmpty()) {
    creatNoticeLabelWithView(tooLongText());
    return false;
  }
  // Checks only the inserted text; the whole name is checked again on saving.
  if (!string.isEmpty() && TaviLoginManager::isIncludeSpecialCharact(string)) {
    creatNoticeLabelWithView(patternText());
    return false;
  }
  return true;
}

// The notice takes the place of the name field: the label lies in the field's frame and the field
// is hidden until the timer brings it back. The label is created at the first notice and reused
// with a new text after that.
void TaviProfileSettingController::creatNoticeLabelWithView(const QString& text) {
  if (!noticeLabel_) {
    noticeLabel_ = std::make_shared<UILabel>(nameField_->frame());
    noticeLabel_->setBackgroundColor(Qt::transparent);
    noticeLabel_->setTextAlignment(NSTextAlignment::Center);
    noticeLabel_->setTextColor(VLPalette::kQuietText);
    noticeLabel_->setAdjustsFontSizeToFitWidth(true);
    if (UIView* parent = nameField_->superview()) parent->addSubview(noticeLabel_);
  }
  noticeLabel_->setText(text);
  noticeLabel_->setHidden(false);
  nameField_->setHidden(true);
  // The weak capture keeps a pending timer from holding on to a closed screen.
  noticeTimer_ = RunLoop::main().schedule(kNoticeSeconds, TimerModes::Default, [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->hiddenNoticeView();
  });
}

void TaviProfileSettingController::hiddenNoticeView() {
  if (noticeLabel_) noticeLabel_->setHidden(true);
  nameField_->setHidden(false);
}

// Returns the message for the first rule the name breaks, or an empty string when it is
// acceptable. Names of exactly kMinNameLength or kMaxNameLength pass. QString counts UTF-16 units,
// so a character outside the basic plane, such as most emoji, counts as two.
QString TaviProfileSettingController::nameRefusal(const QString& name) {
  if (name.size() < kMinNameLength)
    return taviCommunityText(QStringLiteral("The user nickname is too short"), QStringLiteral("用户昵称太短了"));
  if (name.size() > kMaxNameLength) return tooLongText();
  if (TaviLoginManager::isIncludeSpecialCharact(name)) return patternText();
  return {};
}

void TaviProfileSettingController::showAlert(const QString& message) {
  auto alert = UIAlertController::alertControllerWithTitle(taviCommunityText(QStringLiteral("sorry"), QStringLiteral("抱歉")),
                                                           message, UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(taviCommunityText(QStringLiteral("OK"), QStringLiteral("好的")),
                                                  UIAlertActionStyle::Default, {}));
  presentViewController(alert, true);
}

void TaviProfileSettingController::onClickSave() {
  nameField_->resignFirstResponder();
  const QString name = nameField_->text();
  const QString refusal = nameRefusal(name);
  if (!refusal.isEmpty()) {
    showAlert(refusal);
    return;
  }
  // The row number is itself the gender sent, row 0 as 0 and row 1 as 1, so the order of the
  // picker's rows must not change on its own.
  const int gender = int(genderPicker_->selectedRowInComponent(0));
  if (isRegisterErrorMode()) saveRefusedAccount(name, gender);
  else saveProfile(name, gender);
}

void TaviProfileSettingController::saveRefusedAccount(const QString& name, int gender) {
  // Starts from the refused account so that its other fields, such as the icon, are sent along;
  // only the name and the gender are replaced.
  CommunityAccount account = CommunitySession::sharedSession().currentAccount().value_or(CommunityAccount{});
  account.name = name;
  account.customText = name;
  account.gender = gender;
  TaviLoginManager::finishLoginWithAccount(account, [weak = weakSelf(this)](const std::any& data, const NSError& error) {
    const auto self = weak.lock();
    if (!self) return;
    // A new refusal leaves the screen open with the input in place, so the user can correct it and
    // save again.
    if (!error.isNull()) {
      TaviShowToast::showFetchResultTipWithError(error);
      return;
    }
    // Runs the completion only after the dismissal has finished. It is copied into the block so
    // that it does not depend on this screen still existing.
    self->dismissViewControllerAnimated(true, [completion = self->completion_, data] {
      if (completion) completion(data, NSError());
    });
  });
}

// Sends a fresh account with just the name and the gender, and a null image because the portrait
// has its own upload in uploadPortrait.
void TaviProfileSettingController::saveProfile(const QString& name, int gender) {
  CommunityAccount account;
  account.name = name;
  account.customText = name;
  account.gender = gender;
  CommunityActions::updateProfile(account, QImage(), [weak = weakSelf(this)](const QList<CommunityUserRef>&,
                                                                             const NSError& error) {
    const auto self = weak.lock();
    if (!self) return;
    if (!error.isNull()) {
      TaviShowToast::showFetchResultTipWithError(error);
      return;
    }
    NotificationCenter::defaultCenter().postNotificationName(kUpdateUserProfileSuccessNotification, self.get());
    const auto navigation = self->navigationController();
    // Copied before leaving, because the screen may be released once it is dismissed or popped.
    const TaviLoginCompletion completion = self->completion_;
    // With no navigation controller, or as its only screen, there is nothing to pop back to, so
    // the screen is dismissed and the completion follows the animation. With two or more screens
    // the completion runs first and the pop comes after.
    if (!navigation || navigation->viewControllers().size() <= 1) {
      self->dismissViewControllerAnimated(true, [completion] {
        if (completion) completion(std::any(), NSError());
      });
      return;
    }
    if (completion) completion(std::any(), NSError());
    navigation->popViewControllerAnimated(true);
  });
}

void TaviProfileSettingController::onClickClose() { goBack(*this); }

void TaviProfileSettingController::onClickChangeUserImage() {
  if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::PhotoLibrary)) return;
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  // The finish callback uses only the edited image, so editing has to be on for a portrait to
  // arrive.
  picker->setAllowsEditing(true);
  picker->setDelegate(weakSelf(this));
  // A dark bar with white titles of its own, as every album picker of the application has: the bars' appearance
  // may have white titles that the light default bar would not show.
  picker->navigationBar()->setBarTintColor(VLPalette::kBar);
  VLNavigationBarStyle::whiteItemsAndTitle(*picker->navigationBar());
  presentViewController(picker, true);
}

// Returns the same object when it is null or already upright. Any other orientation is redrawn, so
// that the pixels themselves stand upright and no longer depend on the orientation mark.
std::shared_ptr<UIImage> TaviProfileSettingController::fixOrientation(const std::shared_ptr<UIImage>& image) {
  if (!image || image->imageOrientation() == UIImageOrientation::Up) return image;
  return std::const_pointer_cast<UIImage>(image->imageRedrawnUpright());
}

void TaviProfileSettingController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& info) {
  picker.dismissViewControllerAnimated(true);
  // The picker closes in any case; without an edited image the portrait stays as it was.
  if (!info.editedImage) return;
  uploadPortrait(fixOrientation(info.editedImage));
}

// Shows the new picture before the server has answered and keeps the previous one to put back on
// failure. The picture must not be null, since its pixels are read below.
void TaviProfileSettingController::uploadPortrait(const std::shared_ptr<UIImage>& picture) {
  const std::shared_ptr<UIImage> previous = userPortrait_->image();
  userPortrait_->setImage(picture);
  profileNetworkActivity(true);
  // The upload changes only the portrait: the name and gender go as they stand.
  CommunityAccount account;
  // The values come from user_ and not from the fields, so edits not yet saved stay out of the
  // upload.
  if (user_) {
    account.name = user_->name;
    account.customText = user_->customText;
    account.gender = user_->gender;
  }
  // Holds the screen strongly, unlike the other callbacks here: it lives until the answer, so the
  // notification is posted even if the user has left meanwhile.
  CommunityActions::updateProfile(account, picture->qImage(), [self = sharedSelf(this), previous](
                                                                  const QList<CommunityUserRef>&, const NSError& error) {
    profileNetworkActivity(false);
    if (!error.isNull()) {
      TaviShowToast::showFetchResultTipWithError(error);
      self->userPortrait_->setImage(previous);
      return;
    }
    NotificationCenter::defaultCenter().postNotificationName(kUpdateUserProfileSuccessNotification, self.get());
  });
}
