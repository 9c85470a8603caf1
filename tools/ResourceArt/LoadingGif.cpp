/*
 * Draws the frames of a ring animation and packs them into an animated GIF held in memory.
 * frames() paints the pictures, and encode() takes any such list, builds one palette for the whole
 * file and turns each pixel into the index of its closest colour. giflib then writes through a
 * callback straight into the returned byte array. The palette is made only from white and the two
 * dot colours, so a new colour in the drawing has to be added to the blends as well.
 */
#include "LoadingGif.h"

#include <QColor>
#include <QPainter>
#include <cmath>
#include <gif_lib.h>
#include <numbers>

namespace {

const QColor kLoadingAccent(255, 209, 69);
const QColor kTail(214, 214, 214);
// Gives 21 * 22 / 2 = 231 blends, 232 entries with the transparent one. 21 steps would still fit
// in 256 entries; 22 would not, and the resize in palette() would cut blends off.
constexpr int kSteps = 20;  // palette steps along each blend axis

QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Index 0 is transparent; the rest cover every blend of white, the tail grey and the accent, which is all
// the anti-aliased dots over a white page can show.
std::vector<QColor> palette() {
  std::vector<QColor> colors{Qt::white};
  for (int a = 0; a <= kSteps; ++a) {
    // The bound on g keeps the white share from going below zero: at a = 10, g = 5 the weights are
    // 0.5 accent, 0.25 grey and 0.25 white.
    for (int g = 0; g <= kSteps - a; ++g) {
      const double wa = double(a) / kSteps, wg = double(g) / kSteps, ww = 1 - wa - wg;
      colors.push_back(QColor::fromRgbF(float(ww + wg * kTail.redF() + wa * kLoadingAccent.redF()),
                                        float(ww + wg * kTail.greenF() + wa * kLoadingAccent.greenF()),
                                        float(ww + wg * kTail.blueF() + wa * kLoadingAccent.blueF())));
    }
  }
  // giflib takes only colour maps whose size is a power of two. The white padding is never picked,
  // because nearest() keeps the first of equal matches and index 1 is already white.
  colors.resize(256, Qt::white);
  return colors;
}

// Returns the palette index with the smallest squared RGB distance. GIF has no partial alpha, so
// faint pixels become transparent and the others are blended with white first: the accent at alpha
// 128 is matched as about (255, 232, 162).
GifByteType nearest(const std::vector<QColor>& colors, QRgb pixel) {
  if (qAlpha(pixel) < 96) return 0;
  // Edges are matted on white, the page the animation sits on.
  const double alpha = qAlpha(pixel) / 255.0;
  const QColor straight = QColor::fromRgba(pixel);
  const double sr = straight.red() * alpha + 255 * (1 - alpha);
  const double sg = straight.green() * alpha + 255 * (1 - alpha);
  const double sb = straight.blue() * alpha + 255 * (1 - alpha);
  int best = 1;
  double bestDistance = 1e18;
  for (size_t i = 1; i < colors.size(); ++i) {
    const double dr = colors[i].red() - sr, dg = colors[i].green() - sg, db = colors[i].blue() - sb;
    const double distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = int(i);
    }
  }
  return GifByteType(best);
}

// giflib's write callback. UserData is the byte array given to EGifOpen, which must outlive the
// handle; returning the full length reports success.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

}  // namespace

std::vector<QImage> LoadingGif::frames() {
  constexpr int kDots = 12;
  constexpr double kRing = 54;
  std::vector<QImage> result;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // With as many frames as dots the head moves on one dot per frame, so the last frame leads
    // back into the first.
    const int head = frame * kDots / kFrameCount;
    for (int dot = 0; dot < kDots; ++dot) {
      // 0 at the head, growing along the tail.
      const int behind = (head - dot + kDots) % kDots;
      // Falls from 1 at the head to 0 at seven dots behind, and the clamp keeps the rest grey. One
      // dot behind gives 6/7, a radius of about 10.3.
      const double freshness = std::max(0.0, 1.0 - behind / 7.0);
      // Dot 0 sits at the top; as y grows downwards, rising angles run clockwise.
      const double angle = 2 * std::numbers::pi * dot / kDots - std::numbers::pi / 2;
      const double radius = 6.0 + 5.0 * freshness;
      painter.setBrush(mix(kTail, kLoadingAccent, freshness));
      painter.drawEllipse(QPointF(kSize / 2.0 + kRing * std::cos(angle), kSize / 2.0 + kRing * std::sin(angle)), radius,
                          radius);
    }
    painter.end();
    result.push_back(image);
  }
  return result;
}

// The first frame sets the size for the whole file, so the others must be at least as large.
QByteArray LoadingGif::encode(const std::vector<QImage>& frames) {
  if (frames.empty()) return {};
  const std::vector<QColor> colors = palette();
  std::vector<GifColorType> entries;
  for (const QColor& color : colors)
    entries.push_back({GifByteType(color.red()), GifByteType(color.green()), GifByteType(color.blue())});

  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendBytes, &error);
  if (!gif) return {};
  // Has to come before the screen descriptor, which writes the version stamp; the extension blocks
  // need GIF89a.
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(256, entries.data());
  const int width = frames.front().width(), height = frames.front().height();
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  // Loop forever.
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK;
  ok = ok && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK;
  // Sub-block id 1, then the repeat count with its low byte first; a count of 0 means endless.
  const unsigned char loop[3] = {1, 0, 0};
  ok = ok && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK;
  ok = ok && EGifPutExtensionTrailer(gif) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  for (const QImage& frame : frames) {
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    // Clearing each frame before the next matters because dots shrink: without it the old, wider
    // rim would show through the transparent pixels. The last value names index 0 as transparent,
    // matching nearest().
    GraphicsControlBlock control{DISPOSE_BACKGROUND, false, kDelayHundredths, 0};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < width; ++x) line[size_t(x)] = nearest(colors, row[x]);
      ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
  }
  // Closing comes first in the condition so that the handle is released even after a failed write.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok ? out : QByteArray();
}
