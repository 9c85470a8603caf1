#pragma once
// The application's one-second text toast: a text-only progress overlay over a view, its panel moved from the
// view's centre by a fraction of the screen height (0.375 on nearly every screen, 0.45 on the activity screens,
// -0.42 over a raised keyboard). Toasts shown in quick succession stack, each with its own second.

#include "UIKit/ProgressHUD.h"

#include <QString>
#include <memory>

class VLProgressHUD : public ProgressHUD {
public:
  explicit VLProgressHUD(const CGRect& frame = {}) : ProgressHUD(frame) {}

  // Without a view there is nothing to cover: nothing is shown.
  static void setHud(const std::shared_ptr<UIView>& view, const QString& withText, double AndWith);

  static constexpr double kShowSeconds = 1.0;
  static constexpr double kMinimumWidth = 120;
  static constexpr double kMinimumHeight = 20;
  static constexpr double kMargin = 10;

  // UIView:
  QString className() const override { return QStringLiteral("VLProgressHUD"); }
};
