/*
 * Shows the profile of the current session in a table, collects edits and sends them to the server
 * and the community kit. The session record holds the saved values, while the shared single-value
 * model holds the edited name and sex and four change flags; the picked avatar has a flag of its
 * own. A save sends the texts of the row labels, and saveAccepted copies them into the session and
 * clears the flags. Leaving with changes first asks through popPersonal. A logout removes the
 * login files, puts a local session in place, tells the listeners and leaves the screen.
 */
#include "VLPersonalDataViewController.h"

#include "VLChangeNameViewController.h"
#include "VLChangePassWordVIewController.h"
#include "VLPersonalSexChooseViewController.h"
#include "VLSchoolLocationViewController.h"

#include "Foundation/Base64.h"
#include "Foundation/FileManager.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunitySession.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLCustomButton.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLToast.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/AlertContentView.h"
#include "UIKit/UIAlertAction.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"

#include <algorithm>

namespace {

const QString kPersonalPlaceholderAvatar = QStringLiteral("默认头像-大有阴影");
// An index counted from kFirstYear, so a change of that constant moves the year this row stands
// for.
constexpr qint64 kPersonalDefaultYearRow = 112;  // 2012

// The leading blanks are the indent of the titles. The second section has two rows;
// cellForRowAtIndexPath limits the row to 0 or 1 there, so its null entries are not reached.
const char16_t* const kPersonalRowTitles[2][5] = {{u"   头像", u"   昵称", u"   性别", u"   学校", u"   入学年份"},
                                                  {u"   更改密码", u"   注销登录", nullptr, nullptr, nullptr}};

// The text is broken into lines of 64 characters.
QString personalPngBase64(const std::shared_ptr<UIImage>& image) {
  return Base64::encode(UIImagePNGRepresentation(image), Base64::LineLength::Length64);
}

// A value row's text; empty while the row has not been shown.
QString shownText(const std::shared_ptr<UILabel>& label) { return label ? label->text() : QString(); }

void lightStatusBar() { UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent); }

// The local user's session when its archive is missing or unreadable: a fresh record with the four groups.
void freshLocalRecord() {
  // The interests are worked out from the new record's own userFocusId, not from that of the
  // account that has just left. The record becomes the session in the last step, when it is
  // filled.
  auto record = std::make_shared<VLLoginSingle>();
  auto tree = VLAllTypeInfoModel::newinstance();
  record->userInterestStructArray = tree->useFocuArrayReturnInterestStruct(record->userFocusId);
  record->userInterestNoStructArray = tree->ReturnInterestNoStruct();
  record->userAllTypeArray = tree->allTypeArray;
  VLLoginSingle::newinstanceWith(record);
}

}  // namespace

VLPersonalDataViewController::VLPersonalDataViewController(VLPersonalDataHooks hooks) : hooks_(std::move(hooks)) {}

void VLPersonalDataViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Both objects are kept as long as the screen. logout relies on this: it compares loginSingle_
  // with the then current session to learn whether the session was replaced.
  loginSingle_ = VLLoginSingle::newinstance();
  commonSingleValueModel_ = VLCommonSingleValueModel::newinstance();
  // Name and sex are copied to the shared model because the rows show that copy; the session keeps
  // its old values until a save is accepted.
  commonSingleValueModel_->userName = loginSingle_->userName;
  // The defaults go into the session itself, so the rows show them and a save sends them, but no
  // change flag is set.
  if (loginSingle_->userSex.isEmpty()) loginSingle_->userSex = QStringLiteral("男");
  if (loginSingle_->userSchool.isEmpty()) loginSingle_->userSchool = QStringLiteral("无");
  commonSingleValueModel_->userSex = loginSingle_->userSex;
  // A stored year outside the picker's range opens it on the nearest end.
  selectRow_ = loginSingle_->userYearComeINSchool != 0
                   ? std::clamp<qint64>(loginSingle_->userYearComeINSchool - kFirstYear, 0, kYearCount - 1)
                   : kPersonalDefaultYearRow;
  // Entry i is the year kFirstYear + i. selectRow_ and selectrow use the same index, so the order
  // must stay.
  for (int i = 0; i < kYearCount; ++i) pickerArray_.append(QString::number(kFirstYear + i));

  const auto weak = weakSelf(this);
  // The back button runs popPersonal and not pop, so that unsaved changes bring up the question
  // first.
  VLNavigationBarStyle::setUpItem(
      *navigationItem(), QStringLiteral("个人设置"), VLFontScale::kLargeTitle,
      [weak] {
        if (auto self = weak.lock()) self->popPersonal();
      },
      50);
  navigationItem()->setRightBarButtonItem(
      std::make_shared<UIBarButtonItem>(QStringLiteral("保存"), UIBarButtonItemStyle::Plain, [weak](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->saveChanges();
      }));

  const CGRect bounds = view()->bounds();
  personDataTableView_ = std::make_shared<UITableView>(bounds, UITableViewStyle::Grouped);
  personDataTableView_->setScrollsToTop(false);
  personDataTableView_->setShowsVerticalScrollIndicator(false);
  personDataTableView_->setDataSource(weak);
  personDataTableView_->setDelegate(weak);
  view()->addSubview(personDataTableView_);
}

void VLPersonalDataViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false, animated);
    navigation->navigationBar()->setTintColor(Qt::white);
    navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
  }
  lightStatusBar();
  // Name, sex and school are read again at each appearance, so the rows catch up after one of the
  // editing screens closes.
  personDataTableView_->reloadData();
}

// The table

qint64 VLPersonalDataViewController::numberOfSectionsInTableView(UITableView&) { return 2; }

// These counts must match kPersonalRowTitles and the row limits in cellForRowAtIndexPath.
qint64 VLPersonalDataViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  return section == 0 ? 5 : 2;
}

std::optional<CGFloat> VLPersonalDataViewController::heightForHeaderInSection(UITableView&, qint64 section) {
  return section == 0 ? 27 : 10;
}

std::optional<CGFloat> VLPersonalDataViewController::heightForRowAtIndexPath(UITableView&,
                                                                             const NSIndexPath& indexPath) {
  // The avatar picture is 80 high with 10 above and below it.
  if (indexPath.section() == 0 && indexPath.row() == 0) return 100;
  return VLScreenClass::isNarrow() ? 60 : 70;
}

// Leaves 100 on the left for the title and 30 on the right for the arrow: in a cell 375 wide the
// label runs from 100 to 345.
std::shared_ptr<UILabel> VLPersonalDataViewController::valueLabel(const UITableViewCell& cell, double height) {
  auto label = std::make_shared<UILabel>(CGRect(100, 0, cell.frame().width() - 130, height));
  label->setTextAlignment(NSTextAlignment::Right);
  label->setTextColor(VLPalette::kQuietText);
  return label;
}

// Each call makes a new cell and moves the kept avatar view or value label into it. A view has one
// parent, so adding it to the new cell takes it out of the old one.
std::shared_ptr<UITableViewCell> VLPersonalDataViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  // The limits protect the title table: section 3, row 9 is treated as section 1, row 1.
  const qint64 section = std::clamp<qint64>(indexPath.section(), 0, 1);
  const qint64 row = std::clamp<qint64>(indexPath.row(), 0, section == 0 ? 4 : 1);
  const bool avatarRow = section == 0 && row == 0;
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default,
                                                avatarRow ? QStringLiteral("headView") : QStringLiteral("personal"));
  cell->setFrame(CGRect(0, 0, tableView.frame().width(), 0));
  cell->textLabel()->setText(QString::fromUtf16(kPersonalRowTitles[section][row]));
  cell->textLabel()->setTextColor(Qt::black);
  cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  if (section == 1) {
    if (row == 1) cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
  }
  const double height = heightForRowAtIndexPath(tableView, indexPath).value_or(70);
  if (avatarRow) {
    if (!headImageView_) {
      headImageView_ = std::make_shared<UIImageView>(CGRect(tableView.frame().width() - 110, 10, 80, 80));
    }
    // The placeholder is for display only. userPhoto stays null, which is how avatarText knows
    // that there is no picture to send.
    headImageView_->setImage(loginSingle_->userPhoto ? loginSingle_->userPhoto
                                                     : UIImage::imageNamed(kPersonalPlaceholderAvatar));
    cell->contentView()->addSubview(headImageView_);
    return cell;
  }
  // The labels live as long as the screen: their texts are what a save sends.
  std::shared_ptr<UILabel>* kept[] = {nullptr, &nameLable_, &sexLable_, &schoollable_, &yearLabel_};
  // The avatar row has returned above, so the null entry at index 0 is not dereferenced.
  auto& label = *kept[row];
  if (!label) {
    label = valueLabel(*cell, height);
    // The year is filled in only when the label is made. A year confirmed in the picker lives in
    // the label alone until the save, and setting it again on each reload would put the stored
    // year back.
    if (row == 4) label->setText(QString::number(loginSingle_->userYearComeINSchool));
  }
  label->setFrame(CGRect(100, 0, cell->frame().width() - 130, height));
  // Unlike the year, these three have a source outside the label and are set each time.
  if (row == 1) label->setText(commonSingleValueModel_->userName);
  if (row == 2) label->setText(commonSingleValueModel_->userSex);
  if (row == 3) label->setText(loginSingle_->userSchool);
  cell->contentView()->addSubview(label);
  return cell;
}

void VLPersonalDataViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  auto navigation = navigationController();
  if (indexPath.section() == 1) {
    if (indexPath.row() == 0 && navigation) {
      navigation->pushViewController(std::make_shared<VLChangePassWordVIewController>(), true);
    }
    // The logout row only asks; logout runs when the alert is confirmed.
    if (indexPath.row() == 1) askLogout();
    return;
  }
  switch (indexPath.row()) {
    case 0: pickHeadPhoto(); break;
    case 1:
      if (navigation) navigation->pushViewController(std::make_shared<VLChangeNameViewController>(), true);
      break;
    case 2:
      if (navigation) navigation->pushViewController(std::make_shared<VLPersonalSexChooseViewController>(), true);
      break;
    // The school search is presented modally, so this row works without a navigation controller,
    // unlike the two above.
    case 3: {
      auto search = std::make_shared<VLSchoolLocationViewController>();
      search->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
      presentViewController(search, true);
      break;
    }
    default: customTime(); break;
  }
}

// The avatar

void VLPersonalDataViewController::pickHeadPhoto() {
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  // Editing must be on: the finish handler takes the edited image and ignores a pick that has
  // none.
  picker->setAllowsEditing(true);
  picker->setDelegate(weakSelf(this));
  picker->navigationBar()->setBarTintColor(VLPalette::kBar);
  VLNavigationBarStyle::whiteItemsAndTitle(*picker->navigationBar());
  presentViewController(picker, true);
}

// Takes over an edited image; with other media it just closes the picker. The picture enters the
// session here, before any save, while its Base64 text waits in userphoto_ for avatarText.
// isPickPhoto_ marks it as a change.
void VLPersonalDataViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& info) {
  if (info.mediaType == kUTTypeImage && info.editedImage) {
    userphoto_ = personalPngBase64(info.editedImage);
    loginSingle_->userPhoto = info.editedImage;
    if (headImageView_) headImageView_->setImage(info.editedImage);
    isPickPhoto_ = true;
  }
  lightStatusBar();
  picker.dismissViewControllerAnimated(true);
}

void VLPersonalDataViewController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

// The entrance year

void VLPersonalDataViewController::customTime() {
  yearPicker_ = UIAlertController::alertControllerWithTitle(QString(12, QLatin1Char('\n')), QString(),
                                                            UIAlertControllerStyle::ActionSheet);
  yearPickerView_ = std::make_shared<UIPickerView>(
      CGRect(0, 0, UIScreen::mainScreen().bounds().width(), UIPickerView::kDefaultHeight));
  const auto weak = weakSelf(this);
  yearPickerView_->setDataSource(weak);
  yearPickerView_->setDelegate(weak);
  // Opens on the row last turned to, or on the one viewDidLoad derived from the session.
  yearPickerView_->selectRow(selectRow_, 0, true);
  yearPicker_->view()->addSubview(yearPickerView_);
  yearPicker_->addAction(
      UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default, [weak](UIAlertAction&) {
        if (auto self = weak.lock()) {
          self->commonSingleValueModel_->yearschoolchangeBool = true;
          self->selectrow(self->selectRow_);
        }
      }));
  yearPicker_->addAction(
      UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel, [](UIAlertAction&) {}));
  presentViewController(yearPicker_, true);
  // The title's blank lines leave room for the picker at the top of the sheet's panel: it fills that room, and
  // the panel's rounded corners show around it.
  if (auto sheet = std::dynamic_pointer_cast<AlertContentView>(yearPicker_->view())) {
    // The layout must be done before headerFrame is read, since it depends on the room the title
    // takes up. If the view is of another type, the picker keeps the frame it was made with.
    sheet->layoutIfNeeded();
    yearPickerView_->setFrame(sheet->headerFrame());
  }
}

// Writes the year to the label, not to the session. A row out of range takes the nearest end, so
// -1 gives kFirstYear. If the year row has not been shown there is no label to fill, but the flag
// is still set.
void VLPersonalDataViewController::selectrow(qint64 row) {
  if (yearLabel_) yearLabel_->setText(pickerArray_.value(std::clamp<qint64>(row, 0, kYearCount - 1)));
  commonSingleValueModel_->yearschoolchangeBool = true;
}

qint64 VLPersonalDataViewController::numberOfComponentsInPickerView(UIPickerView&) { return 1; }

qint64 VLPersonalDataViewController::numberOfRowsInComponent(UIPickerView&, qint64) { return pickerArray_.size(); }

QString VLPersonalDataViewController::titleForRow(UIPickerView&, qint64 row, qint64) {
  const QString year = pickerArray_.value(row);
  return VLScreenClass::isNarrow() ? QStringLiteral("   ") + year : year;
}

// Turning the wheel only remembers the row; the label and the change flag wait for the confirming
// button.
void VLPersonalDataViewController::didSelectRow(UIPickerView&, qint64 row, qint64) { selectRow_ = row; }

// Saving

bool VLPersonalDataViewController::hasUnsavedChanges() const {
  // Four of the flags are in the shared model, so that changes made outside this screen count as
  // well.
  const auto& app = *commonSingleValueModel_;
  return isPickPhoto_ || app.namechangeBool || app.sexchangeBool || app.schoolchangeBool || app.yearschoolchangeBool;
}

// A new pick is sent in the form encoded when it was picked. Otherwise the session's photo goes
// along again, fitted to 80 x 80, the size of the row's picture.
QString VLPersonalDataViewController::avatarText() const {
  if (isPickPhoto_) return userphoto_;
  // A session without its picture (the login's download pending or failed) sends none: neither the placeholder
  // the row shows nor a blank one may replace the avatar the server holds.
  if (!loginSingle_->userPhoto) return QString();
  return personalPngBase64(VLCustomButton::scaleFromImage(loginSingle_->userPhoto, CGSize(80, 80)));
}

// The community update does not wait for the server's answer. It reads the change flags, which
// saveAccepted clears, so it has to be started here and not after the reply.
void VLPersonalDataViewController::saveChanges() {
  if (!hasUnsavedChanges()) return;
  sendSave();
  zuvoAccountUpdate();
}

void VLPersonalDataViewController::sendSave() {
  // All five values are sent, not just the changed ones. A refusal and a failed request end the
  // same way: the flags stay set, so the user can save again.
  requests_
      .post(VLServerBase::longBase() + QStringLiteral("/user/updateInfo"),
            VLPostParametersModel::setSaveUserInfoParameters(loginSingle_->userID, shownText(nameLable_), avatarText(),
                                                             shownText(sexLable_), shownText(schoollable_),
                                                             shownText(yearLabel_)))
      .judge(u"updateResult")
      .guard(QStringLiteral("更新中..."), kSaveTimeout)
      .onAccepted([this](const QJsonObject&) { saveAccepted(); })
      .onRefused([this](const QJsonObject&) { saveFailed(); })
      .onFailed([this] { saveFailed(); })
      .send();
}

// The edits become part of the session here and not earlier, so a refused save leaves the stored
// name, sex, school and year as they were.
void VLPersonalDataViewController::saveAccepted() {
  VLToast::show(view(), QStringLiteral("您的信息更新成功"));
  // A picked avatar is in the session already; any other save keeps the session's photo, which may be newer than
  // the one the row showed.
  loginSingle_->userName = shownText(nameLable_);
  loginSingle_->userSex = shownText(sexLable_);
  loginSingle_->userSchool = shownText(schoollable_);
  // An empty or non-numeric text gives 0, which viewDidLoad reads as no year stored.
  loginSingle_->userYearComeINSchool = shownText(yearLabel_).toLongLong();
  // Both resets must come before the delayed popPersonal, which would otherwise find unsaved
  // changes and ask about them.
  clearChangeFlags();
  isPickPhoto_ = false;
  lightStatusBar();
  if (hooks_.updatedInfo) hooks_.updatedInfo(loginSingle_->userPhoto);
  popPersonal_ = RunLoop::main().schedule(kPopDelay, TimerModes::Default, [this] { popPersonal(); });
}

// A refused or failed save ends the guard at once: waiting for the time-out would only add a wrong message.
void VLPersonalDataViewController::saveFailed() { VLToast::show(view(), QStringLiteral("您的信息更新失败")); }

void VLPersonalDataViewController::zuvoAccountUpdate() {
  // The community profile takes the picture, name and gender, so a change of school or year alone
  // needs no update.
  if (!isPickPhoto_ && !commonSingleValueModel_->namechangeBool && !commonSingleValueModel_->sexchangeBool) return;
  // The kit updates its session user: the one the login made for this account. Its portrait address stays.
  CommunityAccount account = CommunitySession::sharedSession().currentAccount().value_or(CommunityAccount{});
  account.name = shownText(nameLable_);
  account.customText = account.name;
  account.gender = VLLoginSingle::communityGenderOf(shownText(sexLable_));
  // An empty image is passed when no new avatar was picked.
  const auto picked = isPickPhoto_ && headImageView_ ? headImageView_->image() : nullptr;
  CommunityActions::updateProfile(account, picked ? picked->qImage() : QImage(), [](const QList<CommunityUserRef>&, const NSError&) {});
}

// Leaving and logging out

void VLPersonalDataViewController::clearChangeFlags() {
  // isPickPhoto_ belongs to the screen and is not reset here; saveAccepted does that itself.
  auto& app = *commonSingleValueModel_;
  app.namechangeBool = app.sexchangeBool = app.schoolchangeBool = app.yearschoolchangeBool = false;
}

void VLPersonalDataViewController::popPersonal() {
  // Without a connection the save could not be sent, so the screen closes without asking.
  if (hasUnsavedChanges() && VLWhetherReachableModel::whetherReachable()) {
    const auto& app = *commonSingleValueModel_;
    NSLog(QStringLiteral("%1,%2,%3,%4,%5")
              .arg(int(isPickPhoto_))
              .arg(int(app.namechangeBool))
              .arg(int(app.sexchangeBool))
              .arg(int(app.yearschoolchangeBool))
              .arg(int(app.schoolchangeBool)));
    showAlert(QStringLiteral("温馨提示"), QStringLiteral("是否保存对资料的修改"), QStringLiteral("取消"),
              {QStringLiteral("保存")}, kLeaveAlertTag);
    return;
  }
  pop();
}

void VLPersonalDataViewController::pop() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void VLPersonalDataViewController::askLogout() {
  showAlert(QStringLiteral("提示"), QStringLiteral("确定注销登录"), QStringLiteral("取消"), {QStringLiteral("确定")},
            kLogoutAlertTag);
}

void VLPersonalDataViewController::showAlert(const QString& title, const QString& message, const QString& cancel,
                                             const QStringList& others, qint64 tag) {
  // The alert is kept in a member, and its tag tells didDismissWithButtonIndex which question was
  // answered.
  alert_ = std::make_shared<UIAlertView>(title, message, weakSelf(this), cancel, others);
  alert_->setTag(tag);
  alert_->show();
}

void VLPersonalDataViewController::didDismissWithButtonIndex(UIAlertView& alertView, qint64 buttonIndex) {
  if (alertView.tag() == kLogoutAlertTag && buttonIndex == 1) logout();
  if (alertView.tag() != kLeaveAlertTag) return;
  // Index 1 is the first button after cancel. Saving leaves the screen open: saveAccepted closes
  // it later, and after a failure the user is still here with the edits.
  if (buttonIndex == 1) {
    saveChanges();
  } else {
    clearChangeFlags();
    // Calls pop directly, because popPersonal would ask again while isPickPhoto_ is set.
    pop();
  }
}

void VLPersonalDataViewController::logout() {
  // Without a stored session nothing is changed; the user just sees that the logout failed.
  if (!VLSessionFiles::hasLocalSession()) {
    showAlert(QStringLiteral("提示"), QStringLiteral("注销失败"), QStringLiteral("确定"), {}, 0);
    return;
  }
  // Both login files and their keychain entries go, so that no login comes back at the next launch.
  if (FileManager::fileExistsAtPath(VLSessionFiles::loginPath())) NSLog(QStringLiteral("删除删除login.plist"));
  VLSessionFiles::removePhoneLogin();
  VLSessionFiles::removeThirdPartLogin();
  VLSessionFiles::removeUserToken();
  // Marks the old record, which this screen still holds even when another one becomes the session.
  loginSingle_->isLogined = false;
  // Noted before the restore, so that it tells what was on disk beforehand.
  const bool hadRecord = FileManager::fileExistsAtPath(VLSessionFiles::localLoginSinglePath());
  VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath());
  // If the session is still the same object, the restore did not replace it. Without a fresh
  // record the account that has just logged out would stay the session.
  if (!hadRecord || VLLoginSingle::newinstance() == loginSingle_) freshLocalRecord();
  // Whatever the archive says, the session after a logout is a logged-out one.
  VLLoginSingle::newinstance()->isLogined = false;
  // The listeners are told after the new session is in place, so that they read the logged-out
  // one. The kit's own notification follows its logout for the same reason.
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("LOCAL_RELOGIN"));
  CommunitySession::sharedSession().logout();
  NotificationCenter::defaultCenter().postNotificationName(CommunityKit::userLogoutSucceedNotification);
  if (hooks_.getOutLogin) hooks_.getOutLogin();
  // Skips popPersonal, so that edits to the account just left raise no question about saving.
  pop();
}
