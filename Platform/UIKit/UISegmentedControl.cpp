/*
 * Keeps a list of titled segments and the index of the selected one, and divides the bounds evenly
 * among them for drawing and hit testing. Edits to the list adjust the index so that it stays on
 * the same segment or becomes NoSegment. When a touch ends, its point is turned into an index, the
 * selection is stored and the value-changed action is sent. Setters ask for a redraw but don't
 * resize the control, so a caller that changes titles or font must see to the size itself.
 */
#include "UIKit/UISegmentedControl.h"

#include "UIKit/ColourEmoji.h"
#include "UIKit/UITouch.h"

#include <QPainterPath>

#include <algorithm>

UISegmentedControl::UISegmentedControl(const QStringList& items) : UIControl(CGRect()) {
  for (const auto& item : items) segments_.push_back({item, true});
  // The segments must be in place first, as the size is worked out from them.
  setFrame(CGRect(CGPoint(), sizeThatFits({})));
}

UISegmentedControl::UISegmentedControl(const CGRect& frame) : UIControl(frame) {}

void UISegmentedControl::setSelectedSegmentIndex(qint64 index) {
  selected_ = (index >= 0 && index < numberOfSegments()) ? index : UISegmentedControlNoSegment;
  setNeedsDisplay();
}

void UISegmentedControl::insertSegmentWithTitle(const QString& title, qint64 atIndex, bool animated) {
  // An index past the end appends, and a negative one inserts at the front.
  const qint64 at = std::clamp<qint64>(atIndex, 0, numberOfSegments());
  segments_.insert(segments_.begin() + at, Segment{title, true});
  // With segment 1 selected, inserting at 0 or 1 makes it 2, while inserting at 2 leaves it.
  // NoSegment is -1, below any clamped index, so it stays.
  if (selected_ >= at) ++selected_;
  setNeedsDisplay();
}

void UISegmentedControl::removeSegmentAtIndex(qint64 index, bool animated) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_.erase(segments_.begin() + index);
  // With segment 2 selected, removing 0 makes it 1; removing 2 clears the selection and no
  // neighbour takes over.
  if (selected_ == index) selected_ = UISegmentedControlNoSegment;
  else if (selected_ > index) --selected_;
  setNeedsDisplay();
}

void UISegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = UISegmentedControlNoSegment;
  setNeedsDisplay();
}

void UISegmentedControl::setTitle(const QString& title, qint64 forSegmentAtIndex) {
  if (forSegmentAtIndex < 0 || forSegmentAtIndex >= numberOfSegments()) return;
  segments_[size_t(forSegmentAtIndex)].title = title;
  setNeedsDisplay();
}

QString UISegmentedControl::titleForSegmentAtIndex(qint64 index) const {
  if (index < 0 || index >= numberOfSegments()) return {};
  return segments_[size_t(index)].title;
}

void UISegmentedControl::setEnabled(bool enabled, qint64 forSegmentAtIndex) {
  if (forSegmentAtIndex < 0 || forSegmentAtIndex >= numberOfSegments()) return;
  segments_[size_t(forSegmentAtIndex)].enabled = enabled;
  setNeedsDisplay();
}

bool UISegmentedControl::isEnabledForSegmentAtIndex(qint64 index) const {
  return index >= 0 && index < numberOfSegments() && segments_[size_t(index)].enabled;
}

void UISegmentedControl::setSegmentTintColor(const QColor& color) {
  tint_ = color;
  setNeedsDisplay();
}

void UISegmentedControl::setFont(const UIFont& font) {
  font_ = font;
  setNeedsDisplay();
}

QString UISegmentedControl::accessibilityText() const {
  QStringList titles;
  for (const auto& s : segments_) titles << s.title;
  return titles.join(QLatin1Char(' '));
}

CGSize UISegmentedControl::sizeThatFits(const CGSize& size) const {
  double widest = 0;
  const auto metrics = font_.metrics();
  for (const auto& s : segments_) widest = std::max(widest, metrics.horizontalAdvance(s.title));
  // Each segment gets the widest title plus 20. Three segments whose widest title is 40 need (40 +
  // 20) * 3 = 180. The offered size isn't used, and no segments give a width of 0.
  return {std::ceil((widest + 20) * double(segments_.size())), 29};
}

CGRect UISegmentedControl::rectForSegmentAtIndex(qint64 index) const {
  // A valid index also means there is at least one segment, so the division below can't be by
  // zero.
  if (index < 0 || index >= numberOfSegments()) return {};
  const CGRect b = bounds();
  const double width = b.width() / double(segments_.size());
  return CGRect(b.x() + index * width, b.y(), width, b.height());
}

qint64 UISegmentedControl::segmentAtPoint(const CGPoint& point) const {
  if (!CGRectContainsPoint(bounds(), point) || segments_.empty()) return UISegmentedControlNoSegment;
  const double width = bounds().width() / double(segments_.size());
  // At a width of 300 with three segments, x 150 gives 1. The clamp keeps a quotient that reaches
  // 3 at the right edge on segment 2.
  return std::clamp<qint64>(qint64((point.x() - bounds().x()) / width), 0, numberOfSegments() - 1);
}

void UISegmentedControl::endTrackingWithTouch(const UITouch* touch, UIEvent* event) {
  if (!touch || !isEnabled()) return;
  const qint64 index = segmentAtPoint(touch->locationInView(this));
  // Letting go outside the control or over a disabled segment changes nothing and sends nothing.
  if (index == UISegmentedControlNoSegment || !segments_[size_t(index)].enabled) return;
  if (momentary_) {
    sendActionsForControlEvents(UIControlEvents::ValueChanged);
    return;
  }
  // Tapping the selected segment again sends no action.
  if (index == selected_) return;
  // Stored before the action goes out, so that its targets read the new index.
  setSelectedSegmentIndex(index);
  sendActionsForControlEvents(UIControlEvents::ValueChanged);
}

void UISegmentedControl::drawRect(QPainter& painter, const CGRect& rect) {
  // Half a point in, so that the outline's stroke of 1 stays inside the bounds.
  const CGRect outline = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.5);
  QPainterPath clip;
  clip.addRoundedRect(outline, 4, 4);
  if (selected_ != UISegmentedControlNoSegment && !momentary_) {
    painter.save();
    // Keeps the fill of an end segment inside the rounded corners; the restore lifts the clip
    // before the outline is stroked.
    painter.setClipPath(clip);
    painter.fillRect(rectForSegmentAtIndex(selected_), tint_);
    painter.restore();
  }
  painter.setPen(QPen(tint_, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(clip);
  // Starts at 1, since dividers stand only between segments.
  for (qint64 i = 1; i < numberOfSegments(); ++i) {
    const double x = rectForSegmentAtIndex(i).x();
    painter.drawLine(QPointF(x, outline.top()), QPointF(x, outline.bottom()));
  }
  painter.setFont(font_.toQFont());
  // The selected title shows through its fill, as the phone draws it: dark on a light tint, else white.
  const QColor throughFill = tint_.lightnessF() > 0.7 ? QColor(Qt::black) : QColor(Qt::white);
  for (qint64 i = 0; i < numberOfSegments(); ++i) {
    const auto& s = segments_[size_t(i)];
    QColor text = (i == selected_ && !momentary_) ? throughFill : tint_;
    if (!s.enabled) text.setAlphaF(0.4f);
    painter.setPen(text);
    ColourEmoji::drawText(painter, rectForSegmentAtIndex(i), Qt::AlignCenter, s.title);
  }
  painter.restore();
}
