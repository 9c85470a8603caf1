/*
 * Keeps title, colour and images in maps keyed by control state and shows them through three
 * subviews made in the constructor. Content setters and state changes go through updateContent(),
 * which resolves the values for the current state, loads them into the subviews and requests
 * layout. layoutSubviews() then sizes and places the subviews, measuring the same current values
 * that sizeThatFits() uses. The edge inset setters change no content, so they request layout only.
 */
#include "UIKit/UIButton.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <algorithm>
#include <cmath>

namespace {
const QColor kSystemBlue(0, 122, 255);
}

// Types other than Custom start with system colours. They are written straight into the map, so
// one updateContent() at the end covers them all.
std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
  auto button = std::make_shared<UIButton>();
  button->type_ = type;
  if (type != UIButtonType::Custom) {
    button->titleColors_[unsigned(UIControlState::Normal)] = kSystemBlue;
    // The same blue at an alpha of 51 out of 255, a fifth of full opacity.
    button->titleColors_[unsigned(UIControlState::Highlighted)] = QColor(0, 122, 255, 51);
    button->titleColors_[unsigned(UIControlState::Disabled)] = QColor(142, 142, 147);
  }
  button->updateContent();
  return button;
}

UIButton::UIButton(const CGRect& frame) : UIControl(frame) {
  backgroundView_ = std::make_shared<UIImageView>();
  imageView_ = std::make_shared<UIImageView>();
  titleLabel_ = std::make_shared<UILabel>();
  titleLabel_->setFont(UIFont::systemFontOfSize(15));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setTextColor(Qt::white);
  // The casts give the three pointers one common type, which the braced list needs for its element
  // type to be deduced.
  for (auto* part : {static_cast<UIView*>(backgroundView_.get()), static_cast<UIView*>(imageView_.get()),
                     static_cast<UIView*>(titleLabel_.get())})
    part->setUserInteractionEnabled(false);
  backgroundView_->setHidden(true);
  imageView_->setHidden(true);
  titleLabel_->setHidden(true);
  addSubview(backgroundView_);
  addSubview(imageView_);
  addSubview(titleLabel_);
}

void UIButton::setTitle(const QString& title, UIControlState forState) {
  // Null and empty differ here. A null title removes the entry, so the state falls back to the
  // normal title; an empty but non-null one stays in the map and leaves that state without a
  // title.
  if (title.isNull()) titles_.erase(unsigned(forState));
  else titles_[unsigned(forState)] = title;
  updateContent();
}

QString UIButton::titleForState(UIControlState state) const { return lookup(titles_, state); }

void UIButton::setTitleColor(const QColor& color, UIControlState forState) {
  if (!color.isValid()) titleColors_.erase(unsigned(forState));
  else titleColors_[unsigned(forState)] = color;
  updateContent();
}

QColor UIButton::titleColorForState(UIControlState state) const {
  const QColor color = lookup(titleColors_, state);
  // A map with no entry for the state or for normal yields a default QColor, which is invalid, so
  // white stands in.
  return color.isValid() ? color : QColor(Qt::white);
}

void UIButton::setImage(const std::shared_ptr<UIImage>& image, UIControlState forState) {
  if (!image) images_.erase(unsigned(forState));
  else images_[unsigned(forState)] = image;
  updateContent();
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const { return lookup(images_, state); }

void UIButton::setBackgroundImage(const std::shared_ptr<UIImage>& image, UIControlState forState) {
  if (!image) backgroundImages_.erase(unsigned(forState));
  else backgroundImages_[unsigned(forState)] = image;
  updateContent();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
  return lookup(backgroundImages_, state);
}

void UIButton::setContentEdgeInsets(const UIEdgeInsets& insets) {
  contentEdgeInsets_ = insets;
  setNeedsLayout();
}

void UIButton::setTitleEdgeInsets(const UIEdgeInsets& insets) {
  titleEdgeInsets_ = insets;
  setNeedsLayout();
}

void UIButton::setImageEdgeInsets(const UIEdgeInsets& insets) {
  imageEdgeInsets_ = insets;
  setNeedsLayout();
}

void UIButton::setAdjustsImageWhenHighlighted(bool adjusts) {
  adjustsImageWhenHighlighted_ = adjusts;
  updateContent();
}

void UIButton::setAdjustsImageWhenDisabled(bool adjusts) {
  adjustsImageWhenDisabled_ = adjusts;
  updateContent();
}

void UIButton::stateDidChange() { updateContent(); }

void UIButton::updateContent() {
  const UIControlState s = state();
  const QString title = currentTitle();
  titleLabel_->setText(title);
  titleLabel_->setTextColor(currentTitleColor());
  titleLabel_->setHidden(title.isEmpty());
  const auto image = currentImage();
  imageView_->setImage(image);
  imageView_->setHidden(!image);
  // Without a picture of its own for the state, the normal one is dimmed while pressed or disabled.
  double imageAlpha = 1;
  // The count looks for the exact state value, not the fall-back, so an image borrowed from the
  // normal state is dimmed. If the state is both highlighted and disabled and both adjustments are
  // on, the later test wins and the alpha is 0.5.
  if ((s & UIControlState::Highlighted) && adjustsImageWhenHighlighted_ && !images_.count(unsigned(s)))
    imageAlpha = 0.6;
  if ((s & UIControlState::Disabled) && adjustsImageWhenDisabled_ && !images_.count(unsigned(s))) imageAlpha = 0.5;
  imageView_->setAlpha(imageAlpha);
  const auto background = currentBackgroundImage();
  backgroundView_->setImage(background);
  backgroundView_->setHidden(!background);
  setNeedsLayout();
  setNeedsDisplay();
}

CGRect UIButton::contentRectForBounds(const CGRect& bounds) const {
  return UIEdgeInsetsInsetRect(bounds, contentEdgeInsets_);
}

CGSize UIButton::imageSize() const {
  auto image = currentImage();
  return image ? image->size() : CGSize(0, 0);
}

CGSize UIButton::titleSize(double maxWidth) const {
  if (currentTitle().isEmpty()) return {0, 0};
  const CGSize fits = titleLabel_->sizeThatFits(CGSize(std::max(0.0, maxWidth), 0));
  return {std::min(std::ceil(fits.width()), std::max(0.0, maxWidth)), std::ceil(fits.height())};
}

// Places image and title side by side as one block. With content from 0 to 100, an image 20 wide
// and a title 40 wide, the block is 60: centred it starts at 20, so the title spans 40 to 80;
// aligned right it starts at 40. Fill starts at 0 and stretches the title over the remaining 80,
// while the image keeps its size. Either output may be null when the caller needs just one.
void UIButton::placeContent(const CGRect& content, CGRect* imageOut, CGRect* titleOut) const {
  const CGSize image = imageSize();
  const CGSize title = titleSize(content.width() - image.width());
  const double total = image.width() + title.width();
  double x = content.left();
  switch (contentHorizontalAlignment()) {
    case UIControlContentHorizontalAlignment::Center: x = content.center().x() - total / 2; break;
    case UIControlContentHorizontalAlignment::Right: x = content.right() - total; break;
    case UIControlContentHorizontalAlignment::Left:
    case UIControlContentHorizontalAlignment::Fill: break;
  }
  // Image and title are aligned vertically each by its own height, so in a centred row their
  // middles line up even if their heights differ.
  auto top = [&](double height) {
    switch (contentVerticalAlignment()) {
      case UIControlContentVerticalAlignment::Top:
      case UIControlContentVerticalAlignment::Fill: return content.top();
      case UIControlContentVerticalAlignment::Bottom: return content.bottom() - height;
      case UIControlContentVerticalAlignment::Center: break;
    }
    return content.center().y() - height / 2;
  };
  const bool fill = contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Fill;
  const bool fillHeight = contentVerticalAlignment() == UIControlContentVerticalAlignment::Fill;
  if (imageOut) *imageOut = CGRect(x, top(image.height()), image.width(), image.height());
  const double titleWidth = fill ? std::max(0.0, content.right() - x - image.width()) : title.width();
  const double titleHeight = fillHeight ? content.height() : title.height();
  if (titleOut) *titleOut = CGRect(x + image.width(), top(titleHeight), titleWidth, titleHeight);
}

// Turns insets into a move that keeps the part's size. A centred part moves by half the
// difference, as its centre would if the area were inset: left 10 and right 0 give 5, left -10 and
// right 10 give -10. A part aligned to an edge follows that edge's inset alone, and Fill uses the
// centred formula.
CGPoint UIButton::insetShift(const UIEdgeInsets& insets) const {
  double dx = (insets.left - insets.right) / 2;
  double dy = (insets.top - insets.bottom) / 2;
  switch (contentHorizontalAlignment()) {
    case UIControlContentHorizontalAlignment::Left: dx = insets.left; break;
    case UIControlContentHorizontalAlignment::Right: dx = -insets.right; break;
    default: break;
  }
  switch (contentVerticalAlignment()) {
    case UIControlContentVerticalAlignment::Top: dy = insets.top; break;
    case UIControlContentVerticalAlignment::Bottom: dy = -insets.bottom; break;
    default: break;
  }
  return {dx, dy};
}

CGRect UIButton::imageRectForContentRect(const CGRect& contentRect) const {
  CGRect image;
  placeContent(contentRect, &image, nullptr);
  return image.translated(insetShift(imageEdgeInsets_));
}

CGRect UIButton::titleRectForContentRect(const CGRect& contentRect) const {
  CGRect title;
  placeContent(contentRect, nullptr, &title);
  return title.translated(insetShift(titleEdgeInsets_));
}

// The background is placed from the full bounds, image and title from the content rectangle. All
// go through the virtual hooks, so an override of a hook changes the layout without replacing this
// method.
void UIButton::layoutSubviews() {
  const CGRect content = contentRectForBounds(bounds());
  backgroundView_->setFrame(backgroundRectForBounds(bounds()));
  imageView_->setFrame(imageRectForContentRect(content));
  titleLabel_->setFrame(titleRectForContentRect(content));
}

// The proposed size is not used: the title is measured with a width limit too large to matter.
// Title and image insets don't count, since they only shift. An image of 20 by 20, a title of 40
// by 18 and content insets of 5 on each side give 70 by 30; a background of 80 by 25 then raises
// that to 80 by 30.
CGSize UIButton::sizeThatFits(const CGSize& size) const {
  const CGSize image = imageSize();
  const CGSize title = titleSize(1e6);
  CGSize fits(image.width() + title.width() + contentEdgeInsets_.left + contentEdgeInsets_.right,
              std::max(image.height(), title.height()) + contentEdgeInsets_.top + contentEdgeInsets_.bottom);
  if (auto background = currentBackgroundImage()) {
    fits.setWidth(std::max(fits.width(), background->size().width()));
    fits.setHeight(std::max(fits.height(), background->size().height()));
  }
  return fits;
}
