#pragma once
// The banner carousel's own dots: one dot per page, the current one filled with the dot colour, the others
// outlined. Sizes itself for a number of pages from the dot size and spacing.

#include "UIControl.h"

class PageDotsView : public UIControl {
public:
  explicit PageDotsView(const CGRect& frame = {});

  qint64 numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(qint64 pages);
  // Kept within 0 ... numberOfPages - 1.
  qint64 currentPage() const { return currentPage_; }
  void setCurrentPage(qint64 page);
  // The current dot's colour; null (invalid) draws white.
  QColor dotColor() const { return dotColor_; }
  void setDotColor(const QColor& color);
  CGSize dotSize() const { return dotSize_; }
  void setDotSize(const CGSize& size);
  double spacingBetweenDots() const { return spacing_; }
  void setSpacingBetweenDots(double spacing);

  CGSize sizeForNumberOfPages(qint64 pageCount) const;
  // Dot rectangles in bounds coordinates, as drawn (centred in the bounds).
  std::vector<CGRect> dotRects() const;

  // UIControl:
  QString className() const override { return QStringLiteral("PageDotsView"); }
  CGSize sizeThatFits(const CGSize& size) const override { return sizeForNumberOfPages(numberOfPages_); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;

private:
  qint64 numberOfPages_ = 0;
  qint64 currentPage_ = 0;
  QColor dotColor_;
  CGSize dotSize_{8, 8};
  double spacing_ = 8;
};
