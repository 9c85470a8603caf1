/*
 * Builds the white title label and the back arrow, and places both on a navigation item. setUpItem
 * joins the two parts for a page that already has an item; makeBar creates the bar and the item
 * first, then goes through setUpItem as well. The caller's `back` is moved along this path until
 * the arrow's tap handler owns it.
 */
#include "VLNavigationBarStyle.h"

#include "VLPalette.h"
#include "VLScreenClass.h"

#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"

std::shared_ptr<UIButton> VLNavigationBarStyle::backButton(std::function<void()> back, const QString& image) {
  auto button = std::make_shared<UIButton>(backButtonFrame());
  button->setImage(UIImage::imageNamed(image), UIControlState::Normal);
  button->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
  // The handler owns `back` from here on, so whatever it captures must still be alive when the
  // arrow is tapped. An empty `back` would throw std::bad_function_call on the tap, as nothing
  // checks it earlier.
  button->addTarget([back = std::move(back)](UIControl&) { back(); }, UIControlEvents::TouchUpInside);
  return button;
}

std::shared_ptr<UILabel> VLNavigationBarStyle::titleView(const QString& title, double size, double height) {
  auto label = std::make_shared<UILabel>(CGRect(0, 0, kTitleWidth, height));
  label->setTextColor(Qt::white);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setFont(UIFont::fontWithName(kTitleFont, size));
  label->setText(title);
  return label;
}

std::shared_ptr<UIButton> VLNavigationBarStyle::setUpItem(UINavigationItem& item, const QString& title,
                                                          double titleSize, std::function<void()> back,
                                                          double titleHeight, const QString& backImage) {
  item.setTitleView(titleView(title, titleSize, titleHeight));
  auto button = backButton(std::move(back), backImage);
  item.setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
  // This is the same button the item now holds, so changes the caller makes to it show in the bar.
  return button;
}

void VLNavigationBarStyle::whiteItemsAndTitle(UINavigationBar& bar) {
  bar.setTintColor(Qt::white);
  // The first attribute stays unset; only the colour is given.
  bar.setTitleTextAttributes({std::nullopt, QColor(Qt::white)});
}

VLNavigationBarStyle::Bar VLNavigationBarStyle::makeBar(const QString& title, double titleSize, double titleHeight,
                                                        std::function<void()> back) {
  auto bar = std::make_shared<UINavigationBar>(CGRect(0, 0, VLScreenClass::width(), kBarHeight));
  bar->setTintColor(Qt::white);
  bar->setBarTintColor(VLPalette::kBar);
  UINavigationBar::appearance().titleTextAttributes = UITextAttributes{std::nullopt, QColor(Qt::white)};
  auto item = std::make_shared<UINavigationItem>(QString());
  auto button = setUpItem(*item, title, titleSize, std::move(back), titleHeight);
  bar->pushNavigationItem(item, false);
  return Bar{bar, button};
}
