/*
 * Shows a set of wheels side by side from a cached row count, selection and row height for each.
 * reloadAllComponents fills that cache from the data source and delegate; drawing, hit testing and
 * selection then read it, while titles and widths are asked of the delegate each time they are
 * needed. A touch picks its wheel in touchesBegan, shifts it on screen through dragOffset_ and
 * changes the selection only in touchesEnded, by way of userSelect, which tells the delegate. New
 * data shows only after a reload.
 */
#include "UIKit/UIPickerView.h"

#include "UIKit/ColourEmoji.h"
#include "UIKit/UITouch.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
// Points a finger may stray and still count as a tap. Once it has gone further the touch stays a
// drag, even if the finger comes back.
constexpr double kDragThreshold = 5;
}

UIPickerView::UIPickerView(const CGRect& frame) : UIView(frame.isNull() ? CGRect(0, 0, 320, kDefaultHeight) : frame) {}

void UIPickerView::setDataSource(const std::weak_ptr<UIPickerViewDataSource>& dataSource) {
  dataSource_ = dataSource;
  reloadAllComponents();
}

void UIPickerView::setDelegate(const std::weak_ptr<UIPickerViewDelegate>& delegate) {
  delegate_ = delegate;
  reloadAllComponents();
}

void UIPickerView::setShowsSelectionIndicator(bool shows) {
  showsSelectionIndicator_ = shows;
  setNeedsDisplay();
}

qint64 UIPickerView::numberOfRowsInComponent(qint64 component) const {
  if (component < 0 || component >= numberOfComponents()) return 0;
  return components_[size_t(component)].rows;
}

double UIPickerView::rowHeightForComponent(qint64 component) const {
  if (component < 0 || component >= numberOfComponents()) return 0;
  return components_[size_t(component)].height;
}

qint64 UIPickerView::selectedRowInComponent(qint64 component) const {
  if (component < 0 || component >= numberOfComponents()) return -1;
  const auto& c = components_[size_t(component)];
  return c.rows > 0 ? c.selected : -1;
}

void UIPickerView::selectRow(qint64 row, qint64 inComponent, bool animated) {
  if (inComponent < 0 || inComponent >= numberOfComponents()) return;
  auto& c = components_[size_t(inComponent)];
  if (c.rows == 0) return;
  // A row out of range selects the nearest one: with 5 rows, asking for row 9 selects row 4.
  c.selected = std::clamp<qint64>(row, 0, c.rows - 1);
  setNeedsDisplay();
}

void UIPickerView::reloadAllComponents() {
  auto source = dataSource_.lock();
  // A negative count is taken as none; cast to size_t it would ask for an enormous vector.
  const qint64 count = source ? std::max<qint64>(0, source->numberOfComponentsInPickerView(*this)) : 0;
  // Resizing keeps the entries that remain, so reloadComponent finds their old selections; added
  // wheels start at row 0.
  components_.resize(size_t(count));
  for (qint64 i = 0; i < count; ++i) reloadComponent(i);
  setNeedsDisplay();
}

void UIPickerView::reloadComponent(qint64 component) {
  if (component < 0 || component >= numberOfComponents()) return;
  auto source = dataSource_.lock();
  auto d = delegate_.lock();
  auto& c = components_[size_t(component)];
  c.rows = source ? std::max<qint64>(0, source->numberOfRowsInComponent(*this, component)) : 0;
  // The old selection stays if its row still exists, else the last row takes over: row 7 of a
  // wheel now holding 5 rows becomes row 4.
  c.selected = c.rows > 0 ? std::clamp<qint64>(c.selected, 0, c.rows - 1) : 0;
  // At least one point, because touchesEnded divides by the height.
  c.height = d ? std::max(1.0, d->rowHeightForComponent(*this, component)) : 32;
  setNeedsDisplay();
}

// Wheels with a positive width from the delegate get it, and the others split what is left. In
// bounds 320 wide with widths 100, 0 and 0, the last two get 110 each and the third starts at x
// 210.
CGRect UIPickerView::rectForComponent(qint64 component) const {
  if (component < 0 || component >= numberOfComponents()) return {};
  auto d = delegate_.lock();
  const CGRect b = bounds();
  std::vector<double> widths(components_.size(), 0);
  double fixed = 0;
  int flexible = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    widths[i] = d ? d->widthForComponent(const_cast<UIPickerView&>(*this), qint64(i)) : 0;
    if (widths[i] > 0) fixed += widths[i];
    else ++flexible;
  }
  // Fixed widths that already overfill the view leave the sharing wheels no width instead of a
  // negative one.
  const double share = flexible ? std::max(0.0, b.width() - fixed) / flexible : 0;
  double x = b.x();
  for (qint64 i = 0; i < component; ++i) x += widths[size_t(i)] > 0 ? widths[size_t(i)] : share;
  const double w = widths[size_t(component)] > 0 ? widths[size_t(component)] : share;
  return CGRect(x, b.y(), w, b.height());
}

qint64 UIPickerView::componentAt(const CGPoint& point) const {
  for (qint64 i = 0; i < numberOfComponents(); ++i)
    if (CGRectContainsPoint(rectForComponent(i), point)) return i;
  return -1;
}

QString UIPickerView::titleFor(qint64 row, qint64 component) const {
  auto d = delegate_.lock();
  return d ? d->titleForRow(const_cast<UIPickerView&>(*this), row, component) : QString();
}

QString UIPickerView::accessibilityText() const {
  QStringList selected;
  for (qint64 i = 0; i < numberOfComponents(); ++i)
    if (selectedRowInComponent(i) >= 0) selected << titleFor(selectedRowInComponent(i), i);
  return selected.join(QLatin1Char(' '));
}

// The component must be a valid index, which touchesEnded checks before calling. The row may lie
// out of range and is clamped here. Landing on the row already selected tells the delegate
// nothing.
void UIPickerView::userSelect(qint64 row, qint64 component) {
  auto& c = components_[size_t(component)];
  if (c.rows == 0) return;
  row = std::clamp<qint64>(row, 0, c.rows - 1);
  if (row == c.selected) return;
  c.selected = row;
  setNeedsDisplay();
  // Holds a shared-owned picker alive during the callback, in case the delegate drops the last
  // other reference to it.
  auto keep = weak_from_this().lock();
  if (auto d = delegate_.lock()) d->didSelectRow(*this, row, component);
}

void UIPickerView::touchesBegan(const UITouchList& touches, UIEvent* event) {
  touchStart_ = touches.front()->locationInView(this);
  trackedComponent_ = componentAt(touchStart_);
  dragOffset_ = 0;
  dragged_ = false;
}

void UIPickerView::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (trackedComponent_ < 0) return;
  dragOffset_ = touches.front()->locationInView(this).y() - touchStart_.y();
  if (std::abs(dragOffset_) > kDragThreshold) dragged_ = true;
  setNeedsDisplay();
}

void UIPickerView::touchesEnded(const UITouchList& touches, UIEvent* event) {
  const qint64 component = trackedComponent_;
  trackedComponent_ = -1;
  // The wheel may have gone since the touch began, if a reload during the drag left fewer
  // components.
  if (component < 0 || component >= numberOfComponents()) return;
  const auto& c = components_[size_t(component)];
  // With rows 32 high and row 3 selected, a drag of 70 points up gives -70 / 32, rounded to -2,
  // and so selects row 5.
  if (dragged_) {
    // Dragging up brings later rows to the middle.
    userSelect(c.selected - qint64(std::lround(dragOffset_ / c.height)), component);
  } else {
    // A tap counts rows from the middle: 40 points below it with rows 32 high rounds to 1, the
    // next row. A tap on the middle row rounds to 0 and changes nothing.
    const double fromMiddle = touches.front()->locationInView(this).y() - bounds().center().y();
    userSelect(c.selected + qint64(std::lround(fromMiddle / c.height)), component);
  }
  dragOffset_ = 0;
  setNeedsDisplay();
}

void UIPickerView::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  trackedComponent_ = -1;
  dragOffset_ = 0;
  setNeedsDisplay();
}

void UIPickerView::drawRect(QPainter& painter, const CGRect& rect) {
  const CGRect b = bounds();
  const double middle = b.center().y();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font_.toQFont());
  for (qint64 i = 0; i < numberOfComponents(); ++i) {
    const auto& c = components_[size_t(i)];
    const CGRect wheel = rectForComponent(i);
    const double offset = i == trackedComponent_ ? dragOffset_ : 0;
    painter.save();
    painter.setClipRect(wheel);
    for (qint64 row = 0; row < c.rows; ++row) {
      // The selected row's centre sits on the middle line and the others follow at whole row
      // heights; only the wheel being dragged is shifted by the finger's travel.
      const double y = middle + (row - c.selected) * c.height + offset;
      // Rows well outside are skipped before their title is asked for, so the delegate supplies
      // titles only for rows in or near view.
      if (y < b.top() - c.height || y > b.bottom() + c.height) continue;
      // Rows fade as they turn away from the middle.
      const double distance = std::min(1.0, std::abs(y - middle) / (b.height() / 2));
      // Opacity falls from 1 at the middle to 0.25 at the edge. In a view 216 high, a row 54
      // points off the middle is at distance 0.5 and gets 0.625.
      painter.setPen(QColor::fromRgbF(0, 0, 0, float(1.0 - 0.75 * distance)));
      ColourEmoji::drawText(painter, CGRect(wheel.x() + 4, y - c.height / 2, wheel.width() - 8, c.height),
                            Qt::AlignCenter, titleFor(row, i));
    }
    painter.restore();
  }
  if (showsSelectionIndicator_ && !components_.empty()) {
    const double h = components_.front().height;
    painter.setPen(QPen(QColor(200, 199, 204), 0.5));
    painter.drawLine(QPointF(b.left(), middle - h / 2), QPointF(b.right(), middle - h / 2));
    painter.drawLine(QPointF(b.left(), middle + h / 2), QPointF(b.right(), middle + h / 2));
  }
  painter.restore();
}
