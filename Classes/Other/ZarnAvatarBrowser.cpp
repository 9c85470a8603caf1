#include "ZarnAvatarBrowser.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

namespace {

constexpr qint64 kImageTag = 1;
constexpr double kDuration = 0.3;

CGRect& keptFrame() {
  static CGRect frame;
  return frame;
}

}  // namespace

CGRect ZarnAvatarBrowser::oldFrame() { return keptFrame(); }

void ZarnAvatarBrowser::showImage(const std::shared_ptr<UIImageView>& avatarImageView) {
  const auto image = avatarImageView->image();
  const auto window = UIWindow::keyWindow();
  if (!image || !window) return;
  const CGSize screen = UIScreen::mainScreen().bounds().size();

  auto background = std::make_shared<UIView>(CGRect(QPointF(0, 0), screen));
  background->setBackgroundColor(Qt::black);
  background->setAlpha(0);
  keptFrame() = avatarImageView->convertRectToView(avatarImageView->bounds(), window.get());
  auto imageView = std::make_shared<UIImageView>(keptFrame());
  imageView->setImage(image);
  imageView->setTag(kImageTag);
  background->addSubview(imageView);
  window->addSubview(background);
  background->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(&ZarnAvatarBrowser::hideImage));

  const double height = image->size().height() * screen.width() / image->size().width();
  UIViewAnimation::animateWithDuration(kDuration, [=] {
    imageView->setFrame(CGRect(0, (screen.height() - height) / 2, screen.width(), height));
    background->setAlpha(1);
  });
}

void ZarnAvatarBrowser::hideImage(UIGestureRecognizer& tap) {
  UIView* background = tap.view();
  if (!background) return;
  auto keepAlive = background->sharedView();
  UIView* imageView = background->viewWithTag(kImageTag);
  UIViewAnimation::animateWithDuration(
      kDuration,
      [=] {
        if (imageView) imageView->setFrame(keptFrame());
        background->setAlpha(0);
      },
      [keepAlive, background](bool) { background->removeFromSuperview(); });
}
