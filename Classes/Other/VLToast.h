#pragma once
// The application's one text toast and its texts: a one-second note over a view, its panel moved below the
// view's centre by a fraction of the screen height. Screens over a raised keyboard or with a tall bottom bar pass
// their own fraction; every other screen uses kOffset. Without a view nothing is shown.
//
//   VLToast::show(view(), QStringLiteral("反馈成功"));
//   VLToast::show(view(), VLToast::kNetworkFailure, VLToast::kOverKeyboardOffset);

#include <QString>
#include <memory>

class UIView;

class VLToast {
public:
  VLToast() = delete;

  // Fractions of the screen height from the view's centre to the toast's.
  static constexpr double kOffset = 0.375;
  static constexpr double kOverKeyboardOffset = -0.42;

  // What a screen says when a request got no answer.
  static inline const QString kNetworkFailure = QStringLiteral("请检查网络设置");

  static void show(const std::shared_ptr<UIView>& view, const QString& text, double offset = kOffset);
};
