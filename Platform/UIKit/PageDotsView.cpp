/*
 * Draws a centred row of page dots and keeps the current page within the page count. Every setter
 * asks for a redraw, and drawing takes its positions from dotRects, which relies on
 * sizeForNumberOfPages for the row's width.
 */
#include "UIKit/PageDotsView.h"

#include <algorithm>

PageDotsView::PageDotsView(const CGRect& frame) : UIControl(frame) {}

void PageDotsView::setNumberOfPages(qint64 pages) {
  numberOfPages_ = std::max<qint64>(0, pages);
  // Fewer pages pull the current page back: page 4 of 5 becomes page 2 when 3 remain. With no
  // pages it stays 0.
  currentPage_ = std::clamp<qint64>(currentPage_, 0, std::max<qint64>(0, numberOfPages_ - 1));
  setNeedsDisplay();
}

void PageDotsView::setCurrentPage(qint64 page) {
  currentPage_ = std::clamp<qint64>(page, 0, std::max<qint64>(0, numberOfPages_ - 1));
  setNeedsDisplay();
}

void PageDotsView::setDotColor(const QColor& color) {
  dotColor_ = color;
  setNeedsDisplay();
}

void PageDotsView::setDotSize(const CGSize& size) {
  dotSize_ = size;
  setNeedsDisplay();
}

void PageDotsView::setSpacingBetweenDots(double spacing) {
  spacing_ = spacing;
  setNeedsDisplay();
}

CGSize PageDotsView::sizeForNumberOfPages(qint64 pageCount) const {
  if (pageCount <= 0) return {0, dotSize_.height()};
  // No gap follows the last dot: 3 dots of width 8 with spacing 8 need 16 * 3 - 8 = 40.
  return {(dotSize_.width() + spacing_) * pageCount - spacing_, dotSize_.height()};
}

std::vector<CGRect> PageDotsView::dotRects() const {
  std::vector<CGRect> rects;
  const CGSize needed = sizeForNumberOfPages(numberOfPages_);
  const CGRect b = bounds();
  // A row of 40 in a width of 100 starts at 30; a row wider than the bounds sticks out equally on
  // both sides.
  const double left = b.x() + (b.width() - needed.width()) / 2;
  const double top = b.y() + (b.height() - dotSize_.height()) / 2;
  for (qint64 i = 0; i < numberOfPages_; ++i)
    rects.emplace_back(left + i * (dotSize_.width() + spacing_), top, dotSize_.width(), dotSize_.height());
  return rects;
}

void PageDotsView::drawRect(QPainter& painter, const CGRect& rect) {
  const QColor current = dotColor_.isValid() ? dotColor_ : QColor(Qt::white);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const auto rects = dotRects();
  for (qint64 i = 0; i < qint64(rects.size()); ++i) {
    const CGRect& dot = rects[size_t(i)];
    if (i == currentPage_) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(current);
      painter.drawEllipse(dot);
    } else {
      painter.setPen(QPen(Qt::white, 1.5));
      painter.setBrush(Qt::NoBrush);
      // The inset is half the pen's width, so the outline stays inside the dot's rectangle.
      painter.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
    }
  }
  painter.restore();
}
