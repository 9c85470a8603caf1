/*
 * Wraps a TaviButton as a bar button item and keeps the item's frame equal to the button's. Both
 * makers adapt a plain action to the button's control callback, and an empty action gives a button
 * that does nothing when tapped.
 */
#include "TaviBarButtonItem.h"

#include "Other/VLPalette.h"

// The button must not be null, as its frame is read here. The frame comes from the member because
// the parameter has already been moved from.
TaviBarButtonItem::TaviBarButtonItem(std::shared_ptr<TaviButton> button)
    : UIBarButtonItem(button), customButtonView_(std::move(button)), itemFrame_(customButtonView_->frame()) {}

std::shared_ptr<TaviBarButtonItem> TaviBarButtonItem::initWithNormalImageName(const QString& name,
                                                                              ButtonAction action) {
  auto button = TaviButton::initWithNormalImageName(name, [action](UIControl&) {
    if (action) action();
  });
  return button ? std::make_shared<TaviBarButtonItem>(button) : nullptr;
}

std::shared_ptr<TaviBarButtonItem> TaviBarButtonItem::initWithTitle(const QString& title, ButtonAction action) {
  if (title.isEmpty()) return nullptr;
  // A starting size only; setItemFrame replaces it.
  auto button = std::make_shared<TaviButton>(CGRect(0, 0, 65, 35));
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(Qt::white, UIControlState::Normal);
  button->setTitleColor(VLPalette::kQuietText, UIControlState::Highlighted);
  button->addTarget(
      [action](UIControl&) {
        if (action) action();
      },
      UIControlEvents::TouchUpInside);
  return std::make_shared<TaviBarButtonItem>(button);
}

void TaviBarButtonItem::setItemFrame(const CGRect& frame) {
  itemFrame_ = frame;
  customButtonView_->setFrame(frame);
}
