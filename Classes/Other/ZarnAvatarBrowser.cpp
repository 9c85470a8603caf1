#include "ZarnAvatarBrowser.h"

#include "FullScreenImageZoom.h"

namespace {

CGRect& keptFrame() {
  static CGRect frame;
  return frame;
}

}  // namespace

CGRect ZarnAvatarBrowser::oldFrame() { return keptFrame(); }

void ZarnAvatarBrowser::showImage(const std::shared_ptr<UIImageView>& avatarImageView) {
  FullScreenImageZoom::show(avatarImageView, 0, keptFrame(), &ZarnAvatarBrowser::hideImage);
}

void ZarnAvatarBrowser::hideImage(UIGestureRecognizer& tap) { FullScreenImageZoom::hide(tap, keptFrame()); }
