#include "UIKit/CTFrame.h"
#include "UIKit/CTFramesetter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr int kImageWidth = 320;
constexpr int kImageHeight = 120;

// Draws the frame as a view does: into a painter flipped to y upward over the image.
QImage drawn(const CTFrame& frame) {
  QImage image(kImageWidth, kImageHeight, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(0, kImageHeight);
  painter.scale(1, -1);
  frame.draw(painter);
  return image;
}

bool isInk(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 160; }

// The bounding box of the ink within `area` (the whole image by default); empty when there is none.
QRect inkBounds(const QImage& image, QRect area = {}) {
  if (area.isNull()) area = image.rect();
  area &= image.rect();
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (isInk(image, x, y)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Where a run's glyphs belong, in image pixels: from its line origin and offset, up by its ascent and down by
// its descent.
QRectF runBox(const CTFrame& frame, std::size_t lineIndex, const CTRun& run) {
  const CTLine& line = frame.lines()[lineIndex];
  const CGPoint origin = frame.lineOrigins()[lineIndex];
  const double x = frame.path().x() + origin.x() + line.offsetForStringIndex(run.stringRange().location);
  const double baseline = kImageHeight - (frame.path().y() + origin.y());
  return QRectF(x, baseline - run.ascent(), run.typographicWidth(), run.ascent() + run.descent());
}

std::shared_ptr<const CTFrame> frameOf(const NSAttributedString& text, const CGRect& rect) {
  return CTFramesetter::create(text)->createFrame(rect);
}

}  // namespace

// Each run's ink lies inside the box its line origin, offset and metrics give, and every run with glyphs has ink.
TEST(CTFrameDrawingTest, RunInkLiesInsideTheBoxOfItsMetrics) {
  NSMutableAttributedString text(QStringLiteral("校园 Life 分享 #话题# 给大家看看今天的图书馆"),
                                 {.font = UIFont::systemFontOfSize(15)});
  text.addAttributes({.font = UIFont::boldSystemFontOfSize(17), .foregroundColor = QColor("#4A90E2")}, 3, 4);
  text.addAttribute(QStringLiteral("contentType"), "2", 11, 4);
  const auto frame = frameOf(text, CGRect(0, 0, 200, kImageHeight));
  ASSERT_GE(frame->lines().size(), 2u);
  const QImage image = drawn(*frame);
  QRect allRuns;
  for (std::size_t i = 0; i < frame->lines().size(); ++i) {
    for (const CTRun& run : frame->lines()[i].glyphRuns()) {
      const QRectF box = runBox(*frame, i, run);
      allRuns |= box.toAlignedRect().adjusted(-1, -1, 1, 1);
      if (text.string().mid(run.stringRange().location, run.stringRange().length).trimmed().isEmpty()) continue;
      SCOPED_TRACE(run.stringRange().location);
      const QRect ink = inkBounds(image, box.toAlignedRect().adjusted(-1, -1, 1, 1));
      EXPECT_FALSE(ink.isEmpty());
    }
  }
  const QRect ink = inkBounds(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(allRuns.contains(ink)) << "ink outside the runs' boxes";
}

// Glyphs stand upright in a flipped painter: capitals sit on their baseline and reach up by their cap height.
TEST(CTFrameDrawingTest, TextIsUpright) {
  const UIFont font = UIFont::systemFontOfSize(30);
  const auto frame = frameOf(NSAttributedString(QStringLiteral("HTE"), {.font = font}), CGRect(0, 0, 300, 100));
  const QImage image = drawn(*frame);
  const double baseline = kImageHeight - frame->lineOrigins()[0].y();
  const QRect ink = inkBounds(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.bottom() + 1, baseline, 1.0);
  EXPECT_NEAR(ink.height(), font.metrics().capHeight(), 2.0);
  // The bar of the T is at the top: its top row has ink across, its bottom row only the stem.
  const QRect letterT = inkBounds(image, QRect(int(frame->lines()[0].offsetForStringIndex(1)), 0,
                                               int(font.metrics().horizontalAdvance(u'T')), kImageHeight));
  int topRow = 0, bottomRow = 0;
  for (int x = letterT.left(); x <= letterT.right(); ++x) {
    topRow += isInk(image, x, letterT.top() + 1);
    bottomRow += isInk(image, x, letterT.bottom() - 1);
  }
  EXPECT_GT(topRow, 2 * bottomRow);
}

// A frame made for (ox, -oy, w, h) reports the origins of one made for (0, 0, w, h) and draws ox further right
// and oy lower.
TEST(CTFrameDrawingTest, FrameOriginShiftsTheDrawingNotTheLineOrigins) {
  const NSAttributedString text(QStringLiteral("今天天气很好 we go out 一起出去玩吧"), {.font = UIFont::systemFontOfSize(15)});
  const auto plain = frameOf(text, CGRect(0, 0, 150, 100));
  const auto shifted = frameOf(text, CGRect(7, -5, 150, 100));
  ASSERT_EQ(plain->lines().size(), 2u);
  EXPECT_EQ(shifted->lineOrigins(), plain->lineOrigins());
  const QRect plainInk = inkBounds(drawn(*plain));
  ASSERT_FALSE(plainInk.isEmpty());
  EXPECT_EQ(inkBounds(drawn(*shifted)), plainInk.translated(7, 5));
}

// Placeholders of run delegates and text in a clear colour draw nothing, whatever their characters.
TEST(CTFrameDrawingTest, PlaceholdersAndClearTextDrawNothing) {
  CTRunDelegateCallbacks callbacks;
  callbacks.getAscent = [](void*) { return 14.0; };
  callbacks.getDescent = [](void*) { return -3.0; };
  callbacks.getWidth = [](void*) { return 17.0; };
  NSMutableAttributedString text(QStringLiteral("ab WWW cd MMM"), {.font = UIFont::systemFontOfSize(15)});
  text.addAttributes({.runDelegate = CTRunDelegate::create(callbacks, nullptr)}, 3, 3);
  text.addAttributes({.foregroundColor = QColor(Qt::transparent)}, 10, 3);
  const auto frame = frameOf(text, CGRect(0, 0, 300, 100));
  const QImage image = drawn(*frame);
  const auto& runs = frame->lines()[0].glyphRuns();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_NEAR(runs[1].typographicWidth(), 3 * 17.0, 0.01);
  EXPECT_TRUE(inkBounds(image, runBox(*frame, 0, runs[1]).toAlignedRect().adjusted(1, 0, -1, 0)).isEmpty());
  EXPECT_TRUE(inkBounds(image, runBox(*frame, 0, runs[3]).toAlignedRect().adjusted(1, 0, 0, 0)).isEmpty());
  EXPECT_FALSE(inkBounds(image, runBox(*frame, 0, runs[2]).toAlignedRect()).isEmpty());
}
