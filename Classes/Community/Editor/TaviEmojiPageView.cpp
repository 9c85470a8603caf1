/*
 * Shows one page of emoji as a grid of buttons with a backspace key in the last cell.
 * setButtonTexts fills the page, keeping the present buttons when their number still fits;
 * makeButton places a button by its cell index and routes its presses to buttonPressed, which
 * tells the backspace key by its tag and informs the delegate.
 */
#include "TaviEmojiPageView.h"

#include "Foundation/WeakSelf.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"

#include <cmath>

namespace {

constexpr double kEmojiPointSize = 32;
constexpr double kBackSpaceInset = 10;

UIFont emojiFont() {
  if (auto font = UIFont::installedFontWithName(QStringLiteral("Apple color emoji"), kEmojiPointSize)) return *font;
  return UIFont::fontWithName(QStringLiteral("Noto Color Emoji"), kEmojiPointSize);
}

}  // namespace

TaviEmojiPageView::TaviEmojiPageView(const CGRect& frame, const std::shared_ptr<UIImage>& backSpaceButtonImage,
                                     const CGSize& buttonSize, quint64 rows, quint64 columns)
    : UIView(frame),
      rows_(rows),
      columns_(columns),
      buttonSize_(buttonSize),
      backSpaceButtonImage_(backSpaceButtonImage) {
  buttons_.reserve(rows * columns);
}

void TaviEmojiPageView::setButtonTexts(const QStringList& texts) {
  // One more than the texts, for the backspace key: 20 texts match 21 buttons, and only titles
  // change. A new page has no buttons, so even an empty list goes on to build the backspace key.
  if (buttons_.size() == size_t(texts.size()) + 1) {
    for (qsizetype i = 0; i < texts.size(); ++i) buttons_[size_t(i)]->setTitle(texts[i], UIControlState::Normal);
    return;
  }
  while (!subviews().empty()) {
    const auto last = subviews().back();
    last->removeFromSuperview();
  }
  buttons_.clear();
  buttons_.reserve(rows_ * columns_);
  for (qsizetype i = 0; i < texts.size(); ++i) {
    auto button = makeButton(quint64(i));
    button->setTitle(texts[i], UIControlState::Normal);
    button->titleLabel()->setFont(emojiFont());
    buttons_.push_back(button);
    addSubview(button);
  }
  // The last cell whatever the number of texts: index 20 in a 3 x 7 grid. More than 20 texts would
  // put an emoji underneath it.
  auto backSpace = makeButton(rows_ * columns_ - 1);
  backSpace->setContentEdgeInsets({kBackSpaceInset, kBackSpaceInset, kBackSpaceInset, kBackSpaceInset});
  backSpace->setImage(backSpaceButtonImage_, UIControlState::Normal);
  backSpace->setTag(kBackSpaceTag);
  buttons_.push_back(backSpace);
  addSubview(backSpace);
}

// Spreads the free space evenly around the cells. With a width of 420 and seven columns of 53, 49
// is left, 7 a column, so column 0 starts at 3.5, rounded to 4, and column 1 at 63.5, rounded to
// 64. The bounds are read now, so the view needs its size before setButtonTexts.
CGRect TaviEmojiPageView::buttonFrameAtIndex(quint64 index) const {
  const double column = double(index % columns_);
  const double row = double(index / columns_);
  const double freeX = (bounds().width() - double(columns_) * buttonSize_.width()) / double(columns_);
  const double freeY = (bounds().height() - double(rows_) * buttonSize_.height()) / double(rows_);
  const double x = freeX / 2 + column * (freeX + buttonSize_.width());
  const double y = freeY / 2 + row * (freeY + buttonSize_.height());
  return {std::round(x), std::round(y), std::round(buttonSize_.width()), std::round(buttonSize_.height())};
}

std::shared_ptr<UIButton> TaviEmojiPageView::makeButton(quint64 index) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(buttonFrameAtIndex(index));
  button->addTarget(
      [weak = weakSelf(this)](UIControl& sender) {
        auto self = weak.lock();
        if (auto* pressed = dynamic_cast<UIButton*>(&sender); self && pressed) self->buttonPressed(*pressed);
      },
      UIControlEvents::TouchUpInside);
  return button;
}

void TaviEmojiPageView::buttonPressed(UIButton& button) {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (button.tag() == kBackSpaceTag) {
    delegate->emojiPageViewDidPressBackSpace(*this);
  } else {
    delegate->emojiPageView(*this, button.titleForState(UIControlState::Normal));
  }
}
