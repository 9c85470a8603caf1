/*
 * Paints a view tree recursively, parents before their subviews, through one QPainter whose
 * transform, opacity and clip accumulate on the way down. renderScreen and renderView prepare an
 * image and hand over to paintScreen and paintView. For each view paintView lays down shadow and
 * background, then contents, own drawing and subviews, and finally the border. A masked view takes
 * a detour through an offscreen image. Painter state is saved and restored around each view, so
 * siblings do not affect one another.
 */
#include "Renderer.h"

#include "DevicePixels.h"
#include "FrameBitmap.h"
#include "RoundedImageClip.h"
#include "SerialImageWork.h"

#include "CALayer.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UIScreen.h"
#include "UIView.h"
#include "UIWindow.h"

#include <QPainterPath>
#include <cmath>

namespace {

// Uses the state passed in, so placement matches the alpha and bounds painted in the same pass.
QTransform toSuperview(const UIView& view, const UIViewAnimatableState& state) {
  return view.layer().transformToSuperlayer(state.bounds, state.center, state.transform);
}

QPainterPath roundedPath(const CGRect& rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

void prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
}

}  // namespace

QImage Renderer::renderScreen(double scale) {
  UIScreen& screen = UIScreen::mainScreen();
  // Zero or less means the screen's own scale. Sizes round up, so 375 points at 1.5 give 563
  // pixels and no partial edge is lost.
  if (scale <= 0) scale = screen.scale();
  const CGSize size = screen.bounds().size();
  QImage image = FrameBitmap::make(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))));
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.scale(scale, scale);
  paintScreen(painter);
  painter.end();
  return image;
}

QImage Renderer::renderView(UIView& view, double scale) {
  if (scale <= 0) scale = UIScreen::mainScreen().scale();
  // Layout comes before the bounds are read, since they decide the image size. An empty view still
  // gets a one-pixel image, because a QImage of zero size is null and cannot be painted on.
  view.layoutIfNeeded();
  const CGRect bounds = view.bounds();
  QImage image(
      QSize(std::max(1, int(std::ceil(bounds.width() * scale))), std::max(1, int(std::ceil(bounds.height() * scale)))),
      QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  prepare(painter);
  painter.scale(scale, scale);
  // Undo the view's own placement so that its bounds land at the image's origin.
  painter.setTransform(toSuperview(view, view.renderState()).inverted() * painter.transform());
  // paintView applies the view's placement again, which cancels the inverse and leaves only the
  // scale. A hidden view leaves the image transparent.
  paintView(painter, view);
  painter.end();
  return image;
}

void Renderer::paintScreen(QPainter& painter) {
  prepare(painter);
  // A clip from the start lets views off the screen be skipped.
  painter.setClipRect(UIScreen::mainScreen().bounds(), Qt::IntersectClip);
  for (const auto& window : UIWindow::windows()) {
    if (window->isHidden()) continue;
    window->layoutIfNeeded();
    paintView(painter, *window);
  }
}

void Renderer::paintView(QPainter& painter, UIView& view) {
  if (view.isHidden()) return;
  // One copy serves the whole call, and the bounds reference below points into it.
  const UIViewAnimatableState state = view.renderState();
  if (state.alpha <= 0.001) return;
  const CGRect& bounds = state.bounds;

  painter.save();
  painter.setTransform(toSuperview(view, state), true);
  // Opacity multiplies down the tree: a view at 0.5 inside another at 0.5 paints at 0.25.
  if (state.alpha < 1.0) painter.setOpacity(painter.opacity() * state.alpha);

  // Leaves wholly outside the visible area cost nothing.
  const bool leaf = view.subviews().empty() && !view.layer().hasShadow();
  // The clip's rectangle is in the painter's current coordinates, so this test must follow
  // setTransform to be comparable with bounds. Views with subviews or a shadow are not skipped, as
  // those may reach outside the bounds.
  if (leaf && painter.hasClipping() && !painter.clipBoundingRect().intersects(bounds)) {
    painter.restore();
    return;
  }

  paintLayerStyleBelow(painter, view, bounds);
  if (view.layer().mask()) paintMasked(painter, view, bounds);
  else paintContentAndSubviews(painter, view, bounds);

  // Drawn after the subviews, so the border lies over them, and after the content's clip has been
  // undone.
  const CALayer& layer = view.layer();
  if (layer.borderWidth() > 0 && layer.borderColor().alpha() > 0) {
    const double w = layer.borderWidth();
    QPen pen(layer.borderColor(), w);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the path moves in by half the width. Width 2 with corner
    // radius 10 strokes a path 1 point in with radius 9, and its outer edge meets the bounds at
    // radius 10.
    const CGRect inner = bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    if (layer.cornerRadius() > 0) {
      const double r = std::max(0.0, layer.cornerRadius() - w / 2);
      painter.drawRoundedRect(inner, r, r);
    } else {
      painter.drawRect(inner);
    }
  }
  painter.restore();
}

void Renderer::paintLayerStyleBelow(QPainter& painter, UIView& view, const CGRect& bounds) {
  const CALayer& layer = view.layer();
  const QColor background = view.renderState().backgroundColor;
  const bool hasBackground = background.isValid() && background.alpha() > 0;
  const double radius = layer.cornerRadius();

  // Without a background colour or a contents image there is no shape to cast a shadow.
  if (layer.hasShadow() && (hasBackground || layer.contents())) {
    // A soft shadow from a few widening, faint copies of the shape: cheap and close enough at phone sizes.
    QColor shadow = layer.shadowColor();
    const int steps = std::max(1, int(std::ceil(layer.shadowRadius())));
    // The opacity is shared among the copies. Radius 4 and opacity 0.5 in opaque black give four
    // copies at 0.125, grown by 1, 2, 3 and 4 points; all overlap near the shape and only the last
    // reaches the rim, which makes the fade.
    shadow.setAlphaF(float(std::clamp(layer.shadowOpacity(), 0.0, 1.0) * shadow.alphaF() / steps));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    const CGRect base = bounds.translated(layer.shadowOffset().width(), layer.shadowOffset().height());
    for (int i = 1; i <= steps; ++i) {
      const double grow = layer.shadowRadius() * i / steps;
      painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
  }
  if (hasBackground) {
    // A translucent fill of a hundred lines or more would wake Qt's thread pool.
    SerialImageWork::paintInBands(painter, bounds, [&] {
      if (radius > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(bounds, radius, radius);
      } else {
        painter.fillRect(bounds, background);
      }
    });
  }  const auto& pattern = view.backgroundPatternImage();
  if (pattern && !pattern->qImage().isNull()) {
    QBrush brush(pattern->qImage());
    // A brush takes one image pixel as one unit, so it is shrunk by the image's scale: 20 pixels
    // at scale 2 repeat every 10 points.
    brush.setTransform(QTransform::fromScale(1 / pattern->scale(), 1 / pattern->scale()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    if (radius > 0) painter.drawRoundedRect(bounds, radius, radius);
    else painter.drawRect(bounds);
  }
}

void Renderer::paintContentAndSubviews(QPainter& painter, UIView& view, const CGRect& bounds) {
  const CALayer& layer = view.layer();
  // No clip is set when RoundedImageClip::leftToView answers yes for this view at the current
  // device transform.
  const bool clips = view.clipsToBounds() && !RoundedImageClip::leftToView(view, DevicePixels::transform(painter));
  const bool rounded = clips && layer.cornerRadius() > 0;
  if (clips) {
    painter.save();
    // Intersecting keeps the ancestors' clips in force, so a nested clip can only narrow the area.
    if (rounded) painter.setClipPath(roundedPath(bounds, layer.cornerRadius()), Qt::IntersectClip);
    else painter.setClipRect(bounds, Qt::IntersectClip);
  }
  // The contents image is placed by the view's content mode, as the layer's gravity follows it on the phone.
  if (auto contents = layer.contents())
    contents->drawInRect(painter, UIImageView::imageRectForContentMode(view.contentMode(), contents->size(), bounds));
  if (view.drawsContent()) {
    // Whatever pen, font, clip or transform drawRect sets is undone before the subviews are
    // painted.
    painter.save();
    view.drawRect(painter, bounds);
    painter.restore();
  }
  // Iterates over a copy, so a change to the subview list during painting cannot invalidate the
  // loop.
  for (const auto& subview : std::vector(view.subviews())) paintView(painter, *subview);
  if (clips) painter.restore();
}

void Renderer::paintMasked(QPainter& painter, UIView& view, const CGRect& bounds) {
  // Render the content offscreen at device resolution, keep it where the mask is opaque, then composite.
  const QTransform device = DevicePixels::transform(painter);
  // Rounds outwards to whole pixels: an extent from 10.2 to 30.7 becomes 10 to 31.
  const QRect target = device.mapRect(bounds).toAlignedRect();
  if (target.isEmpty()) return;
  QImage layerImage(target.size(), QImage::Format_ARGB32_Premultiplied);
  layerImage.fill(Qt::transparent);
  {
    // The inner scope finishes this painter before the image it paints on is drawn.
    QPainter offscreen(&layerImage);
    prepare(offscreen);
    // Maps to device pixels first and then shifts, so the target's top left corner falls on pixel
    // 0,0 of the offscreen image.
    offscreen.setTransform(device * QTransform::fromTranslate(-target.x(), -target.y()));
    paintContentAndSubviews(offscreen, view, bounds);
    // This mode keeps what is already painted in proportion to the mask's alpha, so the mask must
    // be drawn after the content. Its colours do not matter.
    offscreen.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    view.layer().mask()->drawInRect(offscreen, bounds);
  }
  DevicePixels::draw(painter, target.topLeft(), layerImage);
}
