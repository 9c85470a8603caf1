/*
 * Draws a label's plain or attributed text and answers how much room it needs. Setters that affect
 * the result end in changed(), which drops the cached layout and measurement and asks for a
 * redraw. Drawing and truncation share one cached layout whose font may be shrunk to fit, while
 * sizing measures separately at the full font. An upright draw renders the text once into an image
 * and blits it until the device scale differs or the cache is gone.
 */
#include "UILabel.h"

#include "DevicePixels.h"

#include <cmath>

UILabel::UILabel(const CGRect& frame) : UIView(frame) {
  setUserInteractionEnabled(false);
  setOpaque(false);
}

QString UILabel::text() const { return attributedText_ ? attributedText_->string() : text_; }

void UILabel::setText(const QString& text) {
  text_ = text;
  attributedText_.reset();
  changed();
}

// Passing nullopt empties the label; an earlier plain text does not come back, because text_ is
// overwritten too.
void UILabel::setAttributedText(const std::optional<NSAttributedString>& text) {
  attributedText_ = text;
  text_ = text ? text->string() : QString();
  changed();
}

void UILabel::setFont(const UIFont& font) {
  font_ = font;
  changed();
}
void UILabel::setTextColor(const QColor& color) {
  textColor_ = color;
  changed();
}
void UILabel::setTextAlignment(NSTextAlignment alignment) {
  textAlignment_ = alignment;
  changed();
}
void UILabel::setNumberOfLines(qint64 lines) {
  numberOfLines_ = std::max<qint64>(0, lines);
  changed();
}
void UILabel::setLineBreakMode(NSLineBreakMode mode) {
  lineBreakMode_ = mode;
  changed();
}
void UILabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSizeToFitWidth_ = adjusts;
  changed();
}
void UILabel::setMinimumScaleFactor(double factor) {
  minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
  changed();
}
void UILabel::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  changed();
}
void UILabel::setHighlightedTextColor(const QColor& color) {
  highlightedTextColor_ = color;
  changed();
}
void UILabel::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}

// Setters of anything that enters the layout or the measurement must end here, since neither cache
// compares text, font or colour.
void UILabel::changed() {
  layout_.reset();
  layoutWidth_ = -1;
  measured_.reset();
  setNeedsDisplay();
}

NSAttributedString UILabel::content() const { return attributedText_ ? *attributedText_ : NSAttributedString(text_); }

// Shrinks only single-line plain text. For example, 17 pt text 200 wide in bounds of 150 with a
// minimum scale of 0.5 gives a factor of 0.75, so 12.75 pt, floored to 12.
UIFont UILabel::effectiveFont() const {
  if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || text().isEmpty() || attributedText_) return font_;
  // Built apart from layoutFor, which calls this method and would recurse.
  TextStyle style = styleFor(1);
  const double natural = TextLayout(content(), style, 0).size().width();
  const double width = bounds().width();
  if (natural <= width || natural <= 0) return font_;
  // Unhinted text scales linearly, so one step finds the size; the floor is the minimum scale (or 4 pt).
  const double factor = std::max(width / natural, minimumScaleFactor_);
  // Whole points, since fonts are drawn at whole pixel sizes.
  const double size = std::max(std::floor(font_.pointSize() * factor), minimumScaleFactor_ > 0 ? 1.0 : 4.0);
  return font_.fontWithSize(std::max(size, font_.pointSize() * minimumScaleFactor_));
}

TextStyle UILabel::styleFor(qint64 lines) const {
  TextStyle style;
  style.font = font_;
  style.color = textColor_;
  if (highlighted_ && highlightedTextColor_.isValid()) style.color = highlightedTextColor_;
  // Disabled wins over highlighted: the normal colour is used at half its alpha, 255 becoming 127.
  if (!enabled_) style.color = QColor(textColor_.red(), textColor_.green(), textColor_.blue(), textColor_.alpha() / 2);
  style.alignment = textAlignment_;
  style.lineBreakMode = lineBreakMode_;
  style.numberOfLines = lines;
  return style;
}

// Keeps a single layout, so the returned reference lasts only until a call with another width or
// line limit, or until changed().
const TextLayout& UILabel::layoutFor(double width, qint64 lines) const {
  if (!layout_ || layoutWidth_ != width || layoutLines_ != lines) {
    TextStyle style = styleFor(lines);
    style.font = effectiveFont();
    layout_ = std::make_unique<TextLayout>(content(), style, width);
    layoutWidth_ = width;
    layoutLines_ = lines;
  }
  return *layout_;
}

bool UILabel::isTruncated() const { return layoutFor(bounds().width(), numberOfLines_).isTruncated(); }

CGRect UILabel::textRectForBounds(const CGRect& bounds, qint64 limitedToNumberOfLines) const {
  if (text().isEmpty()) return CGRect(bounds.topLeft(), CGSize(0, 0));
  const TextLayout& layout = layoutFor(bounds.width(), limitedToNumberOfLines);
  CGSize size = layout.size();
  // Full width, so that alignment within the bounds survives subclasses that move the rect.
  size = CGSize(bounds.width(), std::min(std::ceil(size.height()), bounds.height()));
  return CGRect(bounds.topLeft(), size);
}

void UILabel::drawTextInRect(QPainter& painter, const CGRect& rect) {
  if (text().isEmpty()) return;
  // Lay out in the label's width so that alignment follows the bounds, whatever rect a subclass passes.
  const double width = std::max(rect.width(), 0.0);
  const TextLayout& layout = layoutFor(width, numberOfLines_);
  const double height = layout.size().height();
  // Centres the text vertically; text taller than the rect starts at its top and runs over the
  // bottom.
  const double y = rect.y() + std::max(0.0, (rect.height() - std::ceil(height)) / 2);
  // Snaps to half points: 10.3 becomes 10.5.
  layout.draw(painter, CGPoint(rect.x(), std::round(y * 2) / 2));
}

namespace {
// The label's text as drawn at one device scale; blitting it is far cheaper than drawing glyphs every frame.
struct TextImage : UIView::RenderCache {
  QImage image;
  double sx = 0;
  double sy = 0;
  // In the label's own coordinates, so a label that only moves can reuse its image.
  CGPoint origin;
};
}  // namespace

void UILabel::drawRect(QPainter& painter, const CGRect& rect) {
  const QTransform device = DevicePixels::transform(painter);
  if (!DevicePixels::isUpright(device) || text().isEmpty()) {
    drawTextInRect(painter, bounds());
    return;
  }
  auto* cache = dynamic_cast<TextImage*>(renderCache());
  // Only the scale is compared, so this relies on the cache being dropped when the text, its style
  // or the bounds change.
  if (!cache || cache->sx != device.m11() || cache->sy != device.m22()) {
    // Text may spill out of a short label, as on the phone: leave it room above and below.
    const double spill = std::ceil(effectiveFont().lineHeight());
    const CGRect area = bounds().adjusted(0, -spill, 0, spill);
    auto fresh = std::make_unique<TextImage>();
    fresh->sx = device.m11();
    fresh->sy = device.m22();
    fresh->origin = area.topLeft();
    // At least one pixel each way, because a painter cannot open on an empty image.
    fresh->image = QImage(std::max(1, int(std::ceil(area.width() * fresh->sx))),
                          std::max(1, int(std::ceil(area.height() * fresh->sy))), QImage::Format_ARGB32_Premultiplied);
    fresh->image.fill(Qt::transparent);
    QPainter offscreen(&fresh->image);
    offscreen.setRenderHints(painter.renderHints());
    offscreen.scale(fresh->sx, fresh->sy);
    // Puts the area's top left at the image's corner, leaving the spill room above the bounds.
    offscreen.translate(-area.x(), -area.y());
    drawTextInRect(offscreen, bounds());
    offscreen.end();
    cache = fresh.get();
    setRenderCache(std::move(fresh));
  }
  const QPointF at = device.map(cache->origin);
  DevicePixels::draw(painter, QPoint(qRound(at.x()), qRound(at.y())), cache->image);
}

CGSize UILabel::sizeThatFits(const CGSize& size) const {
  if (text().isEmpty()) return CGSize(0, 0);
  // Zero stands for no width limit; a single line ignores the width offered.
  const double width = numberOfLines_ == 1 ? 0 : size.width() > 0 ? size.width() : 0;
  if (measured_ && measured_->first == width) return measured_->second;
  // Uses the unshrunk font, so a label that shrinks its text still asks for its natural size.
  const CGSize used = TextLayout(content(), styleFor(numberOfLines_), width).size();
  measured_.emplace(width, CGSize(std::ceil(used.width()), std::ceil(used.height())));
  return measured_->second;
}

CGSize UILabel::intrinsicContentSize() const {
  return sizeThatFits(CGSize(preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : 0, 0));
}
