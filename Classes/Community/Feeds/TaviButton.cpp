/*
 * Makes buttons whose picture is the background image, sized to that picture. The name-based maker
 * adds a highlighted partner and the tap action.
 */
#include "TaviButton.h"

#include "TaviBundleImage.h"

#include "UIKit/UIImage.h"

std::shared_ptr<TaviButton> TaviButton::initWithNormalImage(const std::shared_ptr<UIImage>& image) {
  if (!image) return nullptr;
  auto button = std::make_shared<TaviButton>(CGRect(QPointF(0, 0), image->size()));
  button->setBackgroundImage(image, UIControlState::Normal);
  return button;
}

// The "+x" test must come first, since "Back+x" also ends in "x" and would otherwise become
// "Back++x".
QString TaviButton::partnerImageName(const QString& name) {
  if (name.endsWith(QStringLiteral("+x"))) return name.chopped(2);
  if (name.endsWith(u'x')) return name.chopped(1) + QStringLiteral("+x");
  return {};
}

std::shared_ptr<TaviButton> TaviButton::initWithNormalImageName(const QString& name, Action action) {
  if (name.isEmpty()) return nullptr;
  auto button = initWithNormalImage(taviBundleImage(name));
  if (!button) return nullptr;
  // A name without a partner gives an empty string, for which taviBundleImage returns null.
  if (auto partner = taviBundleImage(partnerImageName(name)))
    button->setBackgroundImage(partner, UIControlState::Highlighted);
  button->addTarget(std::move(action), UIControlEvents::TouchUpInside);
  return button;
}

void TaviButton::setOrigin(const CGPoint& origin) { setFrame(CGRect(origin, frame().size())); }
