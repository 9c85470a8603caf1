/*
 * Draws and measures a button that shows an image or a title, with a chevron ahead of it when it
 * is a back button. The setters store a value and ask for a redraw; measuring and drawing then
 * read the same font and chevron constants, so a change to the layout has to be made in
 * sizeThatFits(), titleFits() and drawRect() together. An image takes precedence over the title in
 * these three.
 */
#include "BarButtonView.h"

#include "ColourEmoji.h"
#include "UIImage.h"

#include <QPainterPath>

namespace {
constexpr CGFloat kChevronWidth = 13;
constexpr CGFloat kChevronGap = 6;
}  // namespace

BarButtonView::BarButtonView(const CGRect& frame) : UIControl(frame) {
  addTarget(
      [this](UIControl&) {
        if (tapAction_) {
          // The copy keeps the callable alive while it runs, since the action may call
          // setTapAction() and replace the stored one.
          auto action = tapAction_;
          action();
        }
      },
      UIControlEvents::TouchUpInside);
}

void BarButtonView::setTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  setNeedsDisplay();
}

void BarButtonView::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

void BarButtonView::setBackButton(bool back) {
  backButton_ = back;
  setNeedsDisplay();
}

void BarButtonView::setTitleTextAttributes(const UITextAttributes& attributes) {
  attributes_ = attributes;
  setNeedsDisplay();
}

void BarButtonView::setBold(bool bold) {
  bold_ = bold;
  setNeedsDisplay();
}

UIFont BarButtonView::font() const {
  if (attributes_.font) return *attributes_.font;
  return bold_ ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17);
}

QColor BarButtonView::color() const {
  QColor c = attributes_.foregroundColor.value_or(tintColor());
  // Disabled sets the alpha outright and wins over highlighted, which scales it: a colour of alpha
  // 0.5 becomes 0.35 disabled and 0.15 highlighted.
  if (!isEnabled()) c.setAlphaF(0.35f);
  else if (isHighlighted()) c.setAlphaF(c.alphaF() * 0.3f);
  return c;
}

bool BarButtonView::titleFits() const {
  if (title_.isEmpty() || image_) return true;
  // A back button 100 wide leaves 81 for the title, as the chevron and its gap take 19; a title up
  // to 81.5 still counts as fitting.
  const CGFloat room = bounds().width() - (backButton_ ? kChevronWidth + kChevronGap : 0);
  return font().metrics().horizontalAdvance(title_) <= room + 0.5;
}

CGSize BarButtonView::sizeThatFits(const CGSize&) const {
  CGFloat width = 0;
  if (image_) width = image_->size().width();
  else if (!title_.isEmpty()) width = font().metrics().horizontalAdvance(title_);
  if (backButton_) width += kChevronWidth + kChevronGap;
  return CGSize(std::max<CGFloat>(width, 22), 44);
}

void BarButtonView::drawRect(QPainter& painter, const CGRect& rect) {
  const CGRect b = bounds();
  const QColor c = color();
  CGFloat x = 0;
  if (backButton_) {
    QPainterPath chevron;
    const CGFloat midY = b.height() / 2;
    chevron.moveTo(kChevronWidth - 1, midY - 10.5);
    chevron.lineTo(2, midY);
    chevron.lineTo(kChevronWidth - 1, midY + 10.5);
    painter.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
    x = kChevronWidth + kChevronGap;
  }
  if (image_) {
    const CGSize size = image_->size();
    const CGRect target(x, (b.height() - size.height()) / 2, size.width(), size.height());
    image_->drawInRect(painter, target, c);
    return;
  }
  if (title_.isEmpty()) return;
  painter.setPen(c);
  painter.setFont(font().toQFont());
  ColourEmoji::drawText(painter, CGRect(x, 0, b.width() - x, b.height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
}
