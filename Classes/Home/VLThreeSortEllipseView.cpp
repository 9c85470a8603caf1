/*
 * Fills a band edge from one ellipse that spans y -78 to 32, so its lowest point lies 32 points
 * below the view's top.
 */
#include "VLThreeSortEllipseView.h"

#include "UIKit/UIScreen.h"

#include <QPainter>

VLThreeSortEllipseView::VLThreeSortEllipseView(const CGRect& frame, const QColor& withColor)
    : UIView(frame), aColor_(withColor) {}

void VLThreeSortEllipseView::drawRect(QPainter& painter, const CGRect&) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(aColor_);
  painter.drawEllipse(CGRect(-35, -78, W + 70, 110));
}
