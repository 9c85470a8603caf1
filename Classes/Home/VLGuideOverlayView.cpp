/*
 * Gives the overlay steps their veil and two building blocks, which subclasses call from their
 * constructors.
 */
#include "VLGuideOverlayView.h"

#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UITapGestureRecognizer.h"

VLGuideOverlayView::VLGuideOverlayView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(VLPalette::kVeil);
  setUserInteractionEnabled(true);
}

// Pictures stack in call order, later ones on top; without fill the view's default content mode
// stays.
std::shared_ptr<UIImageView> VLGuideOverlayView::addPicture(const CGRect& frame, const QString& imageName, bool fill,
                                                            bool clip) {
  auto picture = std::make_shared<UIImageView>(frame);
  picture->setImage(UIImage::imageNamed(imageName));
  if (fill) picture->setContentMode(UIViewContentMode::ScaleAspectFill);
  picture->setClipsToBounds(clip);
  addSubview(picture);
  return picture;
}

// The action must not be empty, since calling an empty std::function throws. Each call adds a
// further recognizer.
void VLGuideOverlayView::onTap(std::function<void()> action) {
  addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([action = std::move(action)](UIGestureRecognizer&) { action(); }));
}
