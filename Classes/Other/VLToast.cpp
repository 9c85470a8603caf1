/*
 * Forwards each toast to VLProgressHUD, handing the offset on unchanged.
 */
#include "VLToast.h"

#include "VLProgressHUD.h"

void VLToast::show(const std::shared_ptr<UIView>& view, const QString& text, double offset) {
  VLProgressHUD::setHud(view, text, offset);
}
