/*
 * Lets the user replace the password of a phone login, using three secure fields shown in a
 * three-row table. saveAndPop runs the local checks in order: lengths, then the old password, then
 * the confirmation; the first failure ends in a toast and sends nothing. Only when they pass does
 * sendChange post the request, and an accepted reply updates the stored login, adopts the new
 * token and schedules the pop. The rows of kPasswordRows, the fields and the table rows share the
 * same order.
 */
#include "VLChangePassWordVIewController.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLToast.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIColor.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextField.h"

#include <optional>

namespace {


// Title and placeholder of one table row, as UTF-16 literals that QString::fromUtf16 reads up to
// their terminating zero.
struct PasswordRow {
  const char16_t* title;
  const char16_t* placeholder;
};
// The index is the table row: buildFields takes the placeholders and cellForRowAtIndexPath the
// titles by it, so a new order here needs the same order of fields there.
constexpr PasswordRow kPasswordRows[] = {
    {u"原密码", u"请输入密码"}, {u"新密码", u"请设置新密码"}, {u"确认密码", u"请再次输入新密码"}};

// The first message about texts that are not all at least 6 characters long.
std::optional<QString> passwordLengthProblem(const QString& old, const QString& fresh, const QString& again) {
  // Past this line at least one text is too short, and the rest only picks the message.
  if (old.length() >= 6 && fresh.length() >= 6 && again.length() >= 6) return std::nullopt;
  // The checks go from several empty texts to a single one, and emptiness comes before length.
  // With the old and new passwords empty and a confirmation of \"abcdef\", the first two tests
  // fail and the old password is reported.
  if (old.isEmpty() && fresh.isEmpty() && again.isEmpty()) return QStringLiteral("原密码和新密码和新密码确认同时为空");
  if (fresh.isEmpty() && again.isEmpty()) return QStringLiteral("新密码和新密码确认同时为空");
  if (old.isEmpty()) return QStringLiteral("原密码为空");
  if (fresh.isEmpty()) return QStringLiteral("新密码为空");
  if (again.isEmpty()) return QStringLiteral("新密码确认为空");
  if (old.length() < 6) return QStringLiteral("原密码长度应大于6位");
  if (fresh.length() < 6) return QStringLiteral("新密码长度应大于6位");
  // Reached only when the confirmation is the short one, with 1 to 5 characters, as the other
  // cases have returned above.
  return QStringLiteral("新密码确认长度应大于6位");
}

}  // namespace

void VLChangePassWordVIewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->setBackgroundColor(Qt::white);
  const auto weak = weakSelf(this);
  const CGRect screen = UIScreen::mainScreen().bounds();
  accountSafeTableView_ = std::make_shared<UITableView>(screen, UITableViewStyle::Grouped);
  accountSafeTableView_->setScrollsToTop(false);
  accountSafeTableView_->setTableHeaderView(std::make_shared<UIView>(CGRect(0, 0, 5, 15)));
  // Needs the table's frame for the width, and must come before the data source is set, because
  // the cells take the fields made here.
  buildFields();
  accountSafeTableView_->setDataSource(weak);
  accountSafeTableView_->setDelegate(weak);
  view()->addSubview(accountSafeTableView_);

  auto change =
      std::make_shared<UIBarButtonItem>(QStringLiteral("更改"), UIBarButtonItemStyle::Plain, [weak](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->saveAndPop();
      });
  navigationItem()->setRightBarButtonItem(change);
  backButton_ =
      VLNavigationBarStyle::setUpItem(*navigationItem(), QStringLiteral("修改密码"), VLFontScale::kLargeTitle, [weak] {
        if (auto self = weak.lock()) self->popAccountSafe();
      });
  auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
    if (auto self = weak.lock()) {
      // Whichever field is being edited gives up the keyboard, so all three are asked.
      for (const auto& field : {self->oldPassword_, self->newPassword1_, self->newPassword2_}) {
        field->resignFirstResponder();
      }
    }
  });
  // The tap does not swallow the touch, so the fields and the clear button inside the table still
  // get it.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

void VLChangePassWordVIewController::buildFields() {
  // The fields start at 105, to the right of the row title, and end 5 points before the table's
  // edge: a table 320 wide gives a width of 210, from 105 to 315.
  const double width = accountSafeTableView_->frame().width() - 110;
  auto field = [width](const char16_t* placeholder) {
    auto text = std::make_shared<UITextField>(CGRect(105, 0, width, 45));
    text->setTintColor(VLPalette::kAccent);
    text->setSecureTextEntry(true);
    text->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    text->setTextAlignment(NSTextAlignment::Left);
    text->setPlaceholder(QString::fromUtf16(placeholder));
    return text;
  };
  oldPassword_ = field(kPasswordRows[0].placeholder);
  oldPassword_->setReturnKeyType(UIReturnKeyType::Next);
  newPassword1_ = field(kPasswordRows[1].placeholder);
  newPassword2_ = field(kPasswordRows[2].placeholder);
}

void VLChangePassWordVIewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) {
    // Done at each appearance, since the bar belongs to the navigation controller and other
    // screens can hide or tint it too.
    navigation->setNavigationBarHidden(false, animated);
    navigation->navigationBar()->setTintColor(Qt::white);
  }
}

void VLChangePassWordVIewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // The flag lives in the shared record and is raised by VLForgetPasswordView when it asks for a
  // code; showing this screen lowers it again.
  VLCommonSingleValueModel::newinstance()->isForgetPw = false;
}

// Must match the number of entries in kPasswordRows.
qint64 VLChangePassWordVIewController::numberOfRowsInSection(UITableView&, qint64) { return 3; }

std::optional<CGFloat> VLChangePassWordVIewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return 45;
}

std::shared_ptr<UITableViewCell> VLChangePassWordVIewController::cellForRowAtIndexPath(UITableView&,
                                                                                       const NSIndexPath& indexPath) {
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("accountSafe"));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // Keeps the index inside kPasswordRows: a row of 3 would show the entry of row 2 instead of
  // reading past the array.
  const qint64 row = std::clamp<qint64>(indexPath.row(), 0, 2);
  cell->textLabel()->setText(QString::fromUtf16(kPasswordRows[row].title));
  // The field is moved into the new cell together with its text, so a rebuilt cell loses no input.
  cell->contentView()->addSubview(row == 0 ? oldPassword_ : row == 1 ? newPassword1_ : newPassword2_);
  return cell;
}

void VLChangePassWordVIewController::saveAndPop() {
  for (const auto& field : {oldPassword_, newPassword1_, newPassword2_}) field->resignFirstResponder();
  const QString old = oldPassword_->text();
  const QString fresh = newPassword1_->text();
  const QString again = newPassword2_->text();
  // Length problems are reported before the stored login is read at all.
  if (const auto problem = passwordLengthProblem(old, fresh, again)) {
    VLToast::show(view(), *problem);
    return;
  }
  // The password of the phone login lives in the keychain; without a phone login nothing matches.
  const auto login = VLSessionFiles::phoneLogin();
  // `login` is tested first because it can be empty, and an empty stored password counts as no
  // match.
  const bool oldMatches = login && !login->password.isEmpty() && old == login->password;
  if (!oldMatches) {
    // A wrong old password is the main message, but a mismatch of the new ones is told in the same
    // toast, so the user can correct both at once.
    VLToast::show(view(),
                  fresh == again ? QStringLiteral("原密码不正确") : QStringLiteral("原密码不正确且新密码两次不一致"));
  } else if (fresh != again) {
    VLToast::show(view(), QStringLiteral("两次新密码不一致"));
  } else {
    // Here `again` equals `fresh`, so either could be sent, and `login` has a value because
    // oldMatches required it.
    sendChange(old, again, login->name);
  }
}

// Posts the change for the user of the current session. The callbacks hold a plain `this`, so they
// must not run once the controller is gone; `requests_` is a member and is built with the
// controller for that reason. `name` travels along only to store the login again under the same
// name.
void VLChangePassWordVIewController::sendChange(const QString& oldPassword, const QString& newPassword,
                                                const QString& name) {
  requests_
      .post(VLServerBase::longBase() + QStringLiteral("/user/changePasswd"),
            VLPostParametersModel::setSaveUserNewPassWordParameters(VLLoginSingle::newinstance()->userID, oldPassword,
                                                                    newPassword))
      .judge(u"updatePasswdResult")
      .onAccepted([this, newPassword, name](const QJsonObject& reply) {
        VLToast::show(view(), QStringLiteral("修改密码成功"));
        // saveAndPop compares the next old password with the stored one, so without this step a
        // second change would reject the password that was just set.
        VLSessionFiles::savePhoneLogin(name, newPassword);
        adoptToken(jsonString(reply, u"token"));
        // The delay leaves the success toast on screen for kPopDelay before the view goes away.
        popAccountSafe_ = RunLoop::main().schedule(kPopDelay, TimerModes::Default, [this] { popAccountSafe(); });
      })
      .onRefused([this](const QJsonObject&) { VLToast::show(view(), QStringLiteral("修改密码失败")); })
      .send();
}

void VLChangePassWordVIewController::adoptToken(const QString& token) {
  // The change ended the session's token; the reply carries the one this device goes on with.
  if (token.isEmpty()) return;
  // Saved before the notification is posted, so an observer that reads the token from
  // VLSessionFiles gets the new one. An empty token returned above, leaving the old one in place
  // and observers undisturbed.
  VLSessionFiles::saveUserToken(token);
  NotificationCenter::defaultCenter().postNotificationName(VLSessionFiles::userTokenRenewedNotification());
}

// Shared by the back button and the delayed close; without a navigation controller it does
// nothing.
void VLChangePassWordVIewController::popAccountSafe() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
