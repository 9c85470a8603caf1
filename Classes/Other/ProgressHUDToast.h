#pragma once
// Two more toasts on the progress overlay: an error with the failure icon for one second, and a message with
// a spinner that hides after three seconds.

#include "UIKit/ProgressHUD.h"

#include <QString>
#include <memory>

class ProgressHUDToast {
public:
  ProgressHUDToast() = delete;

  // Nothing is shown without a view; showMessag then answers nullptr.
  static void showError(const QString& error, const std::shared_ptr<UIView>& toView);
  static std::shared_ptr<ProgressHUD> showMessag(const QString& message, const std::shared_ptr<UIView>& toView);

  static constexpr double kErrorSeconds = 1.0;
  static constexpr double kMessageSeconds = 3.0;
};
