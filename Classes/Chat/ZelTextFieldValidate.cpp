/*
 * Checks single form fields, each call independent of the others, and returns whether the value
 * may be used.
 */
#include "ZelTextFieldValidate.h"

#include "UIKit/UIAlertView.h"

#include <QRegularExpression>

namespace {
void alert(const QString& message) {
  auto view = std::make_shared<UIAlertView>(QString(), message, std::weak_ptr<UIAlertViewDelegate>(),
                                            QStringLiteral("确定"));
  view->show();
}
} // namespace

bool ZelTextFieldValidate::validateMobile(const QString& mobile) {
  if (mobile.isEmpty()) {
    alert(QStringLiteral("手机号码不能为空！"));
    return false;
  }
  // "18[0-9]": the comma the old class "[0,0-9]" admitted is no digit.
  static const QRegularExpression pattern(QStringLiteral("^((13[0-9])|(15[^4,\\D])|(18[0-9]))\\d{8}$"));
  // The double negative [^4,\D] leaves the digits except 4, so 150 passes as a prefix and 154
  // fails. Three prefix digits and eight more make eleven.
  if (!pattern.match(mobile).hasMatch()) {
    alert(QStringLiteral("手机号码格式不正确！"));
    return false;
  }
  return true;
}

bool ZelTextFieldValidate::validateEmail(const QString& email) {
  if (email.isEmpty())
    return false;
  // Separators must stand between word characters: a local part a.b passes, a..b does not. The
  // domain needs at least one dot.
  static const QRegularExpression pattern(QStringLiteral("^\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  return pattern.match(email).hasMatch();
}

// Only emptiness is refused; length and characters are not checked.
bool ZelTextFieldValidate::validatePassword(const QString& password) {
  if (password.isEmpty()) {
    alert(QStringLiteral("密码不能为空！"));
    return false;
  }
  return true;
}
