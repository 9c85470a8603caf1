#pragma once
// The phone's page dots: one dot per page, the current one in its own tint. A tap on the left or right half
// moves one page back or forward and sends value-changed.

#include "UIControl.h"

class UIPageControl : public UIControl {
public:
  explicit UIPageControl(const CGRect& frame = {});

  qint64 numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(qint64 pages);
  // Kept within 0 ... numberOfPages - 1.
  qint64 currentPage() const { return currentPage_; }
  void setCurrentPage(qint64 page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides);
  QColor pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
  void setPageIndicatorTintColor(const QColor& color);
  QColor currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
  void setCurrentPageIndicatorTintColor(const QColor& color);

  // The smallest size that shows `pageCount` dots.
  CGSize sizeForNumberOfPages(qint64 pageCount) const;
  // Dot centres in bounds coordinates, as drawn.
  std::vector<CGPoint> dotCenters() const;

  static constexpr double kDotDiameter = 7;
  static constexpr double kDotSpacing = 9;
  static constexpr double kHeight = 37;

  // UIControl:
  QString className() const override { return QStringLiteral("UIPageControl"); }
  CGSize sizeThatFits(const CGSize& size) const override { return sizeForNumberOfPages(numberOfPages_); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void endTrackingWithTouch(const UITouch* touch, UIEvent* event) override;

protected:
  // A tap turns the page.
  bool actsOnTap() const override { return true; }

private:
  qint64 numberOfPages_ = 0;
  qint64 currentPage_ = 0;
  bool hidesForSinglePage_ = false;
  QColor pageIndicatorTintColor_ = QColor(255, 255, 255, 128);
  QColor currentPageIndicatorTintColor_ = Qt::white;
};
