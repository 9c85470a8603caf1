/*
 * Styles a button in two steps: the constructor sets the fixed look, and
 * setButtonWithBackgroundColor sets colours, title, border and, if named, a picture scaled to a
 * small bitmap.
 */
#include "VLCustomButton.h"

#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"

#include <QPainter>

VLCustomButton::VLCustomButton(const CGRect& frame) : UIButton(frame) {
  setTitleColor(Qt::white, UIControlState::Normal);
  titleLabel()->setTextAlignment(NSTextAlignment::Center);
  // A height of 40 gives a radius of 8. The default empty frame gives 0, and a later frame change
  // does not recompute it here.
  layer().setCornerRadius(frame.height() * 0.2);
}

void VLCustomButton::setButtonWithBackgroundColor(const QColor& backgroundColor, const QString& andTitle,
                                                  int andBorderWidth, const QColor& andBorderColor,
                                                  const std::optional<UIFont>& andFont, const QString& andImageString) {
  setBackgroundColor(backgroundColor);
  setTitle(andTitle, UIControlState::Normal);
  layer().setBorderColor(andBorderColor);
  layer().setBorderWidth(andBorderWidth);
  if (andFont) titleLabel()->setFont(*andFont);
  // Without an image name, the image and insets from an earlier call stay in place.
  if (andImageString.isEmpty()) return;
  setImage(scaleFromImage(UIImage::imageNamed(andImageString), CGSize(20, 30)), UIControlState::Normal);
  setImageEdgeInsets(UIEdgeInsets{10, 10, 10, 30});
  setTitleEdgeInsets(UIEdgeInsets{10, 20, 10, 10});
}

// The picture is stretched to the target size without keeping its proportions. A null picture
// gives a blank transparent bitmap, not null.
std::shared_ptr<UIImage> VLCustomButton::scaleFromImage(const std::shared_ptr<UIImage>& image, const CGSize& toSize) {
  QImage bitmap(toSize.toSize(), QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  if (image) {
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), toSize), image->qImage());
  }
  return UIImage::imageWithQImage(bitmap, 1.0);
}
