/*
 * Shows a short text message by laying a new overlay over the view, which hides and removes
 * itself.
 */
#include "VLProgressHUD.h"

#include "UIKit/UIScreen.h"

void VLProgressHUD::setHud(const std::shared_ptr<UIView>& view, const QString& withText, double AndWith) {
  if (!view) return;
  auto hud = std::make_shared<VLProgressHUD>(view->bounds());
  view->addSubview(hud);
  hud->show(true);
  hud->setLabelText(withText);
  hud->setMinSize(CGSize(kMinimumWidth, kMinimumHeight));
  hud->setMargin(kMargin);
  hud->setRemoveFromSuperViewOnHide(true);
  // On a screen 800 points high, 0.375 gives an offset of 300.
  hud->setYOffset(AndWith * UIScreen::mainScreen().bounds().height());
  hud->setMode(ProgressHUDMode::Text);
  hud->hide(true, kShowSeconds);
}
