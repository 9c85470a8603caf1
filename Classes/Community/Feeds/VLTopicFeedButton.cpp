/*
 * Paints the two lines beside the title, placing both by the title label's current frame.
 */
#include "VLTopicFeedButton.h"

#include "Foundation/SystemLog.h"
#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QPainter>

void VLTopicFeedButton::drawRect(QPainter& painter, const CGRect&) {
  const CGRect title = titleLabel()->frame();
  NSLog(QStringLiteral("直线：{{%1, %2}, {%3, %4}}")
            .arg(title.x())
            .arg(title.y())
            .arg(title.width())
            .arg(title.height()));
  // For a title frame of {150, 10, 100, 20}, both lines lie at y 20, from 0 to 130 and from 270
  // on.
  const double y = title.center().y();
  painter.setPen(QPen(VLPalette::Community::kTopicButtonLine, 2, Qt::SolidLine, Qt::SquareCap));
  painter.drawLine(QPointF(0, y), QPointF(title.left() - 20, y));
  painter.drawLine(QPointF(title.right() + 20, y), QPointF(UIScreen::mainScreen().bounds().width(), y));
}
