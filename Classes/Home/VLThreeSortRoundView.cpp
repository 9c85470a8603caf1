/*
 * Draws the band as a rectangle plus an ellipse spanning y 125 to 235; the ellipse is widest at
 * 180, the rectangle's lower edge, and bulges 55 points below it.
 */
#include "VLThreeSortRoundView.h"

#include "UIKit/UIScreen.h"

#include <QPainter>

VLThreeSortRoundView::VLThreeSortRoundView(const CGRect& frame, const QColor& withColor)
    : UIView(frame), aColor_(withColor) {}

void VLThreeSortRoundView::drawRect(QPainter& painter, const CGRect&) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(aColor_);
  painter.drawRect(CGRect(-10, 0, W + 20, 180));
  painter.drawEllipse(CGRect(-35, 125, W + 70, 110));
}
