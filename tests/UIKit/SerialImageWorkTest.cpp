#include "UIKit/Renderer.h"
#include "UIKit/SerialImageWork.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIView.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// A picture whose every pixel differs from its neighbours, so a sampling off by a fraction of a pixel shows.
QImage pattern(int width, int height, bool withAlpha) {
  QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgba((x * 7) ^ y, (y * 13) & 255, (x * y) & 255, withAlpha ? (x + y) & 255 : 255));
  }
  return image;
}

QImage frame() {
  QImage image(750, 1334, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::darkCyan);
  return image;
}

// A painter as the renderer sets one up, at the phone's scale of 2, inside a view clipped to rounded bounds.
void prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.scale(2, 2);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(10, 20, 330, 600), 12, 12);
  painter.setClipPath(rounded);
}

// The largest difference of one channel between two pictures of the same size.
int largestChannelDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return largest;
}

int threadCount() {
  return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// In a process of its own, so that no earlier case has woken Qt's thread pool: a large picture stretched into a
// rectangle, an image view's device-sized copies, a large conversion and tall translucent backgrounds start no
// thread. Exits 0 if none did.
void stretchLargePictures() {
  const int before = threadCount();
  const QImage large = pattern(750, 422, true);
  QImage target = frame();
  QPainter painter(&target);
  prepare(painter);
  UIImage(large, 2).drawInRect(painter, CGRectMake(0, 32, 375, 180));
  UIImage(pattern(160, 160, true), 1).drawInRect(painter, CGRectMake(43.269, 189.269, 288.46, 288.46));
  painter.end();
  // Image views keep their pictures at device size: one made smaller, one at its own size. The first draw goes
  // straight to the frame, the second makes the copy.
  const auto picture = std::make_shared<UIImage>(large, 2);
  for (const CGRect& bounds : {CGRectMake(0, 0, 350, 200), CGRectMake(0, 0, 375, 211)}) {
    auto view = std::make_shared<UIImageView>(bounds);
    view->setImage(picture);
    Renderer::renderView(*view, 2);
    Renderer::renderView(*view, 2);
  }
  SerialImageWork::converted(pattern(640, 640, true), QImage::Format_RGB888);
  // Translucent backgrounds, square and round, as tall as a screen.
  for (const double radius : {0.0, 8.0}) {
    auto dimmed = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    dimmed->setBackgroundColor(QColor(0, 0, 0, 100));
    dimmed->layer().setCornerRadius(radius);
    Renderer::renderView(*dimmed, 2);
  }
  std::_Exit(threadCount() == before ? 0 : 2);
}

}  // namespace

TEST(SerialImageWork, StretchedPicturesShowThePixelsOfThePaintersOwnScaling) {
  struct Case {
    const char* name;
    bool withAlpha;
    QSize picture;
    CGRect rect;    // points, at scale 2
    int tolerance;  // off whole pixels the bilinear steps restart at each band
  };
  const Case cases[] = {
      {"banner shrunk less than twofold", false, {750, 422}, {0, 64, 375, 180}, 0},
      {"translucent, grown, off whole pixels", true, {160, 160}, {43.269, 189.269, 288.46, 288.46}, 1},
      {"shrunk more than twofold", true, {750, 422}, {20, 30, 90, 50}, 0},
      {"at its own size", true, {200, 100}, {30, 40, 100, 50}, 0},
      {"a few lines: in one piece", false, {300, 20}, {12.25, 30, 100.3, 6}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage source = pattern(c.picture.width(), c.picture.height(), c.withAlpha);
    QImage expected = frame();
    QPainter direct(&expected);
    prepare(direct);
    direct.drawImage(c.rect, source);
    direct.end();
    QImage drawn = frame();
    QPainter painter(&drawn);
    prepare(painter);
    UIImage(source, 2).drawInRect(painter, c.rect);
    painter.end();
    EXPECT_LE(largestChannelDifference(drawn, expected), c.tolerance);
    // A drawing that stopped early or spilled over would differ by far more than a step.
    EXPECT_NE(drawn, frame());
  }
}

TEST(SerialImageWork, FillsInBandsShowThePixelsOfOneFill) {
  const QColor translucent(200, 40, 90, 120);
  struct Case {
    const char* name;
    CGRect rect;
    double radius;
  };
  const Case cases[] = {
      {"on whole pixels", {0, 20, 375, 400}, 0},
      {"off whole pixels", {3.3, 21.7, 200.45, 300.2}, 0},
      {"rounded", {12.5, 40.25, 300, 500}, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fill = [&](QPainter& painter) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(translucent);
      if (c.radius > 0) painter.drawRoundedRect(c.rect, c.radius, c.radius);
      else painter.fillRect(c.rect, translucent);
    };
    QImage expected = frame();
    QPainter direct(&expected);
    prepare(direct);
    fill(direct);
    direct.end();
    QImage banded = frame();
    QPainter painter(&banded);
    prepare(painter);
    SerialImageWork::paintInBands(painter, c.rect, [&] { fill(painter); });
    painter.end();
    EXPECT_EQ(banded, expected);
  }
}

TEST(SerialImageWork, ConvertsAndRedrawsLargePicturesAsQtDoes) {
  const QImage argb = pattern(700, 500, true);
  const QImage::Format targets[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_RGB888,
                                    QImage::Format_Grayscale8, QImage::Format_RGBA8888};
  for (const auto target : targets) {
    SCOPED_TRACE(target);
    EXPECT_EQ(SerialImageWork::converted(argb, target), argb.convertToFormat(target));
  }
  const QImage rgb888 = argb.convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(SerialImageWork::converted(rgb888, QImage::Format_RGB32), rgb888.convertToFormat(QImage::Format_RGB32));

  // Redrawn at another size as a painter draws it in one piece.
  const QSize size(560, 300);
  QImage whole(size, QImage::Format_ARGB32_Premultiplied);
  whole.fill(Qt::transparent);
  QPainter painter(&whole);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QRect(QPoint(0, 0), size), argb);
  painter.end();
  EXPECT_EQ(SerialImageWork::drawnToSize(argb, size), whole);
}

// The bands of a copy drawn for the frame at once: together the very pixels of the copy, each line once, every band
// painted in the same bitmap of one band.
TEST(SerialImageWork, ACopyHandedOverInBandsIsTheCopyAndNeverWhole) {
  struct Case {
    const char* name;
    bool withAlpha;
    QSize picture;
    QSize size;
  };
  const Case cases[] = {
      {"banner grown, lines not a page long", false, {320, 180}, {749, 421}},
      {"translucent, shrunk less than twofold", true, {750, 422}, {500, 300}},
      {"a few lines: in one piece", true, {60, 30}, {90, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage source = pattern(c.picture.width(), c.picture.height(), c.withAlpha);
    const QImage whole = SerialImageWork::drawnToSize(source, c.size);
    QImage assembled(c.size, whole.format());
    assembled.fill(Qt::green);
    std::vector<int> timesDrawn(size_t(c.size.height()), 0);
    std::set<const uchar*> bitmaps;
    int bands = 0;
    SerialImageWork::drawToSizeInBands(source, c.size, [&](const QImage& band, int top) {
      ++bands;
      bitmaps.insert(band.constBits());
      ASSERT_EQ(band.width(), c.size.width());
      ASSERT_LE(band.height(), 16);
      ASSERT_EQ(band.format(), whole.format());
      QPainter painter(&assembled);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(0, top, band);
      for (int line = top; line < top + band.height(); ++line) ++timesDrawn[size_t(line)];
    });
    EXPECT_EQ(assembled, whole);
    EXPECT_EQ(std::count(timesDrawn.begin(), timesDrawn.end(), 1), c.size.height());
    EXPECT_EQ(bands, (c.size.height() + 15) / 16);
    EXPECT_EQ(bitmaps.size(), 1u);
  }
}

// An image view drawn once draws its picture straight to the frame and keeps no copy; from its second draw it
// blits a device-sized copy. Both must give the frame the same pixels.
TEST(UIImageViewDeviceCopy, TheFirstDrawShowsThePixelsOfTheCopyAndKeepsNone) {
  struct Case {
    const char* name;
    bool withAlpha;
    QSize picture;
    CGRect frame;  // points, at scale 2
    UIViewContentMode mode;
    double alpha;
  };
  const Case cases[] = {
      {"opaque, at its own size", false, {200, 100}, {10, 20, 100, 50}, UIViewContentMode::ScaleToFill, 1},
      {"translucent, at its own size", true, {200, 100}, {10.5, 20, 100, 50}, UIViewContentMode::ScaleToFill, 1},
      {"banner shrunk less than twofold", false, {750, 422}, {0, 32, 375, 180}, UIViewContentMode::ScaleToFill, 1},
      {"translucent, grown, half-transparent view",
       true,
       {60, 60},
       {30.25, 40.75, 90, 90},
       UIViewContentMode::ScaleAspectFit,
       0.5},
      {"translucent, shrunk less than twofold",
       true,
       {750, 422},
       {0.5, 32, 375, 180},
       UIViewContentMode::ScaleToFill,
       1},
      {"shrunk more than twofold", true, {750, 422}, {20, 30, 90, 50}, UIViewContentMode::ScaleToFill, 1},
      {"filled, overflowing its bounds", false, {300, 120}, {40, 300, 100, 100}, UIViewContentMode::ScaleAspectFill, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    root->setBackgroundColor(Qt::darkCyan);
    auto view = std::make_shared<UIImageView>(c.frame);
    view->setImage(std::make_shared<UIImage>(pattern(c.picture.width(), c.picture.height(), c.withAlpha), 2));
    view->setContentMode(c.mode);
    view->setAlpha(c.alpha);
    root->addSubview(view);
    const QImage once = Renderer::renderView(*root, 2);
    EXPECT_FALSE(view->keepsDeviceSizedCopy());
    const QImage twice = Renderer::renderView(*root, 2);
    EXPECT_TRUE(view->keepsDeviceSizedCopy());
    EXPECT_EQ(once, twice) << largestChannelDifference(once, twice);
    EXPECT_EQ(Renderer::renderView(*root, 2), twice);
    // Another picture is drawn once before it is copied: the old copy goes at once.
    view->setImage(std::make_shared<UIImage>(pattern(c.picture.width(), c.picture.height(), !c.withAlpha), 2));
    const QImage other = Renderer::renderView(*root, 2);
    EXPECT_FALSE(view->keepsDeviceSizedCopy());
    EXPECT_NE(other, twice);
    const QImage otherAgain = Renderer::renderView(*root, 2);
    EXPECT_EQ(otherAgain, other) << largestChannelDifference(otherAgain, other);
  }
}

TEST(SerialImageWorkDeathTest, StretchingLargePicturesWakesNoThreadPool) {
  EXPECT_EXIT(stretchLargePictures(), ::testing::ExitedWithCode(0), "");
}
