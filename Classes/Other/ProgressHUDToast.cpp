/*
 * Both toasts put a fresh overlay on the given view, fill it and schedule its own hiding, so
 * callers need not take it down.
 */
#include "ProgressHUDToast.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"

void ProgressHUDToast::showError(const QString& error, const std::shared_ptr<UIView>& toView) {
  if (!toView) return;
  auto hud = ProgressHUD::showHUDAddedTo(toView, true);
  hud->setLabelText(error);
  hud->setCustomView(std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("alert_failed_icon.png"))));
  hud->setMode(ProgressHUDMode::CustomView);
  // Without this, hidden overlays would pile up in the view, as each call adds a new one.
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, kErrorSeconds);
}

std::shared_ptr<ProgressHUD> ProgressHUDToast::showMessag(const QString& message,
                                                          const std::shared_ptr<UIView>& toView) {
  if (!toView) return nullptr;
  auto hud = ProgressHUD::showHUDAddedTo(toView, true);
  hud->setLabelText(message);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, kMessageSeconds);
  // Returned so that the caller can still adjust or hide it early.
  return hud;
}
