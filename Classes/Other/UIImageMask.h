#pragma once
// An image's shape filled with one colour (tinting an icon).

#include <QColor>
#include <memory>

class UIImage;

namespace ImageMask {

std::shared_ptr<UIImage> maskImage(const std::shared_ptr<UIImage>& image, const QColor& color);

}  // namespace ImageMask
