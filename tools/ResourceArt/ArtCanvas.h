#pragma once
// The canvas the art tools draw on: a transparent picture of w × h points at the app's "@2x" scale, painted in
// points with antialiasing (shapes and text).

#include <QImage>
#include <QPainter>
#include <functional>

namespace ArtCanvas {

constexpr double kScale = 2;

QImage picture(double w, double h, const std::function<void(QPainter&)>& paint);

}  // namespace ArtCanvas
