/*
 * Hands the avatar zoom to FullScreenImageZoom with a background alpha of 0, keeping its rectangle
 * in a static apart from VLZoomImage's, so neither viewer overwrites the other's.
 */
#include "ZarnAvatarBrowser.h"

#include "FullScreenImageZoom.h"

namespace {

CGRect& keptBrowserFrame() {
  static CGRect frame;
  return frame;
}

}  // namespace

CGRect ZarnAvatarBrowser::oldFrame() { return keptBrowserFrame(); }

void ZarnAvatarBrowser::showImage(const std::shared_ptr<UIImageView>& avatarImageView) {
  FullScreenImageZoom::show(avatarImageView, 0, keptBrowserFrame(), &ZarnAvatarBrowser::hideImage);
}

void ZarnAvatarBrowser::hideImage(UIGestureRecognizer& tap) { FullScreenImageZoom::hide(tap, keptBrowserFrame()); }
