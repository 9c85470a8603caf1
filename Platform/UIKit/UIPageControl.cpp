/*
 * Draws a centred row of page dots and turns a tap into a step of one page. The setters keep the
 * current page within the count, which drawing and touch handling rely on, and ask for a redraw.
 */
#include "UIKit/UIPageControl.h"

#include "UIKit/UITouch.h"

#include <algorithm>

UIPageControl::UIPageControl(const CGRect& frame) : UIControl(frame) {}

void UIPageControl::setNumberOfPages(qint64 pages) {
  numberOfPages_ = std::max<qint64>(0, pages);
  // Page 4 of 5 becomes page 2 when the count drops to 3. The inner max keeps the upper limit at 0
  // for no pages, as std::clamp needs ordered limits.
  currentPage_ = std::clamp<qint64>(currentPage_, 0, std::max<qint64>(0, numberOfPages_ - 1));
  setNeedsDisplay();
}

void UIPageControl::setCurrentPage(qint64 page) {
  currentPage_ = std::clamp<qint64>(page, 0, std::max<qint64>(0, numberOfPages_ - 1));
  setNeedsDisplay();
}

void UIPageControl::setHidesForSinglePage(bool hides) {
  hidesForSinglePage_ = hides;
  setNeedsDisplay();
}

void UIPageControl::setPageIndicatorTintColor(const QColor& color) {
  pageIndicatorTintColor_ = color;
  setNeedsDisplay();
}

void UIPageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
  currentPageIndicatorTintColor_ = color;
  setNeedsDisplay();
}

CGSize UIPageControl::sizeForNumberOfPages(qint64 pageCount) const {
  if (pageCount <= 0) return {0, kHeight};
  // One gap fewer than dots: 3 dots need 3 * 7 + 2 * 9 = 39 points.
  return {pageCount * kDotDiameter + (pageCount - 1) * kDotSpacing, kHeight};
}

std::vector<CGPoint> UIPageControl::dotCenters() const {
  std::vector<CGPoint> centers;
  const CGSize needed = sizeForNumberOfPages(numberOfPages_);
  const CGRect b = bounds();
  // In bounds 100 wide from x = 0, 3 dots have their centres at 34, 50 and 66.
  const double left = b.x() + (b.width() - needed.width()) / 2 + kDotDiameter / 2;
  for (qint64 i = 0; i < numberOfPages_; ++i)
    centers.emplace_back(left + i * (kDotDiameter + kDotSpacing), b.y() + b.height() / 2);
  return centers;
}

void UIPageControl::drawRect(QPainter& painter, const CGRect& rect) {
  if (numberOfPages_ == 0 || (hidesForSinglePage_ && numberOfPages_ == 1)) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const auto centers = dotCenters();
  for (qint64 i = 0; i < qint64(centers.size()); ++i) {
    painter.setBrush(i == currentPage_ ? currentPageIndicatorTintColor_ : pageIndicatorTintColor_);
    painter.drawEllipse(centers[size_t(i)], kDotDiameter / 2, kDotDiameter / 2);
  }
  painter.restore();
}

void UIPageControl::endTrackingWithTouch(const UITouch* touch, UIEvent* event) {
  if (!touch || numberOfPages_ < 2) return;
  const CGPoint p = touch->locationInView(this);
  if (!CGRectContainsPoint(bounds(), p)) return;
  const qint64 page = p.x() < bounds().center().x() ? currentPage_ - 1 : currentPage_ + 1;
  // A tap past either end sends nothing, so value-changed always means a new page.
  if (page < 0 || page >= numberOfPages_) return;
  setCurrentPage(page);
  sendActionsForControlEvents(UIControlEvents::ValueChanged);
}
