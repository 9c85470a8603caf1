/*
 * Works as a stateless pair around a rectangle that the caller stores. Showing writes the starting
 * rectangle there and animates a copy of the picture over the key window; hiding reads it back to
 * run the same path in reverse, finding the copy by its tag under the tapped background.
 */
#include "FullScreenImageZoom.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

void FullScreenImageZoom::show(const std::shared_ptr<UIImageView>& imageView, double backgroundAlpha, CGRect& keptFrame,
                               UIGestureRecognizer::Action hide) {
  const auto image = imageView ? imageView->image() : nullptr;
  const auto window = UIWindow::keyWindow();
  // The size test also protects the division by the picture's width further down.
  if (!image || image->size().isEmpty() || !window) return;
  const CGSize screen = UIScreen::mainScreen().bounds().size();

  auto background = std::make_shared<UIView>(CGRect(QPointF(0, 0), screen));
  background->setBackgroundColor(Qt::black);
  background->setAlpha(backgroundAlpha);
  keptFrame = imageView->convertRectToView(imageView->bounds(), window.get());
  auto zoomed = std::make_shared<UIImageView>(keptFrame);
  zoomed->setImage(image);
  zoomed->setTag(kImageTag);
  background->addSubview(zoomed);
  window->addSubview(background);
  background->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(std::move(hide)));

  // The width fills the screen and the height keeps the proportions: a 400 by 300 picture on a
  // 320-wide screen becomes 240 high.
  const double height = image->size().height() * screen.width() / image->size().width();
  UIViewAnimation::animateWithDuration(kDuration, [=] {
    zoomed->setFrame(CGRect(0, (screen.height() - height) / 2, screen.width(), height));
    background->setAlpha(1);
  });
}

void FullScreenImageZoom::hide(UIGestureRecognizer& tap, const CGRect& keptFrame) {
  UIView* background = tap.view();
  if (!background) return;
  // Held by the completion block, this keeps the background, and the picture inside it, alive
  // until the animation ends and the view is removed.
  auto keepAlive = background->sharedView();
  UIView* zoomed = background->viewWithTag(kImageTag);
  UIViewAnimation::animateWithDuration(
      kDuration,
      [=] {
        if (zoomed) zoomed->setFrame(keptFrame);
        background->setAlpha(0);
      },
      [keepAlive, background](bool) { background->removeFromSuperview(); });
}
