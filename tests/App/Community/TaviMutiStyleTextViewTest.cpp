/*
 * Lays out short texts, draws them once and taps computed points to check heights, runs and
 * reported taps. A layout made by the static builder is handed to a second view in `shown`, which
 * draws it, because drawing is what records where the runs lie. Tests then take a rectangle from
 * that record, turn it into a view point with `viewPoint` and tap there. The recorded rectangles
 * are in the frame's coordinates, with y growing upwards, so a point taken from them has to be
 * flipped before it can be tapped.
 */
#include "Community/Feeds/TaviMutiStyleTextView.h"
#include "Community/Feeds/TaviMutiTextRunClickUser.h"
#include "Community/Feeds/TaviMutiTextRunTopic.h"
#include "Community/Feeds/TaviMutiTextRunURL.h"

#include "ScreenDriver.h"
#include "UIKit/CTFrame.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const UIFont kTextFont = UIFont::systemFontOfSize(15);
// With no limit on the height, only the width decides where a text wraps.
constexpr double kHuge = TaviMutiStyleTextView::kUnlimitedHeight;

// Lives in the test and is written through a reference, so it must outlive the taps on its view.
// Assigning a fresh value resets it without breaking that link.
struct Tapped {
  int calls = 0;
  std::shared_ptr<TaviMutiTextRun> run;
  QString text;  // the run's text when it was reported
};

// A display view showing `layout`, drawn once, reporting taps into `tapped`.
std::shared_ptr<TaviMutiStyleTextView> shown(const std::shared_ptr<TaviMutiStyleTextView>& layout, double width,
                                             Tapped& tapped, CGPoint offset = {}) {
  // The view takes the layout's exact height, since the flip between view and frame coordinates
  // depends on the height of the bounds.
  auto view = std::make_shared<TaviMutiStyleTextView>(CGRect(0, 0, width, layout->totalHeight()));
  view->setMutiStyleTextViewProperty(layout);
  view->setPointOffset(offset);
  view->setClickOnlinkText([&tapped](TaviMutiStyleTextView&, const std::shared_ptr<TaviMutiTextRun>& run) {
    ++tapped.calls;
    tapped.run = run;
    tapped.text = run ? run->text() : QString();
  });
  // A QImage of zero height is null and cannot be painted on, so an empty layout still gets one
  // row of pixels.
  QImage canvas(int(width), std::max(1, int(layout->totalHeight())), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&canvas);
  view->drawRect(painter, view->bounds());
  return view;
}

// The point of the view that the hit test maps onto `flipped` (a point in the frame's coordinates).
CGPoint viewPoint(const TaviMutiStyleTextView& view, const CGPoint& flipped) {
  // The inverse of the hit test: y is counted from the other end of the bounds, then moved by the
  // offset and the tap band. In a view 30 high with no offset, a frame y of 10 gives 30 - 10 = 20,
  // plus the band.
  return CGPoint(flipped.x() + view.pointOffset().x(),
                 view.bounds().height() - flipped.y() + view.pointOffset().y() + TaviMutiStyleTextView::kTapBand);
}

// Compares run pointers, so two runs with equal text stay apart. A run wrapped over two lines has
// a rectangle on each of them.
std::vector<CGRect> rectsOf(const TaviMutiStyleTextView& view, const std::shared_ptr<TaviMutiTextRun>& run) {
  std::vector<CGRect> rects;
  for (const auto& [rect, owner] : view.runRectDictionary())
    if (owner == run) rects.push_back(rect);
  return rects;
}

TEST(TaviMutiStyleTextView, HeightsFollowTheLineRule) {
  const QFontMetricsF metrics = kTextFont.metrics();
  const auto one = TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(300, kHuge), kTextFont, "今天天气不错", 3, 3, {});
  // A single line counts the font's leading; the two-line case below leaves it out and counts the
  // spacing of 3 once per line. With an ascent of 14, a descent of 4 and a leading of 1, for
  // example, one line gives 14 + 4 + 1 + 3 + 1.5 = 23.5 and two give 2 * 21 + 1.5 = 43.5.
  EXPECT_NEAR(one->totalHeight(), metrics.ascent() + metrics.descent() + metrics.leading() + 3 + 1.5, 0.01);

  const auto two = TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(100, kHuge), kTextFont,
                                                                 "今天天气不错今天天气不错", 3, 3, {});
  // Confirms that a width of 100 really breaks the text into two lines, as the height expected
  // next is worked out for exactly two.
  ASSERT_EQ(CTFramesetter::create(*two->attributedText())->createFrame(CGRect(0, 0, 100, kHuge))->lines().size(), 2u);
  EXPECT_NEAR(two->totalHeight(), 2 * (metrics.ascent() + metrics.descent() + 3) + 1.5, 0.01);
  EXPECT_EQ(two->attributedText()->paragraphStyle()->lineSpacing, 3);
}

TEST(TaviMutiStyleTextView, AnEmptyTextMakesNothingAndATapReportsNoRun) {
  const auto layout = TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(300, kHuge), kTextFont, "", 3, 3, {"@a"});
  EXPECT_FALSE(layout->attributedText());
  EXPECT_TRUE(layout->runs().empty());
  EXPECT_FALSE(layout->framesetterRef());
  EXPECT_EQ(layout->totalHeight(), 0);
  Tapped tapped;
  auto view = shown(layout, 300, tapped);
  // The layout's height is 0, so the view is given 20 points to make the tapped point lie inside
  // it.
  view->setFrame(CGRect(0, 0, 300, 20));
  view->tapAtPoint(CGPoint(5, 5));
  EXPECT_EQ(tapped.calls, 1);
  EXPECT_FALSE(tapped.run);
}

TEST(TaviMutiStyleTextView, RunTypesOneToThreeMakeRunsInTheOrderLinkTopicUser) {
  const QString text = QStringLiteral("@张三 #校园# www.example.com");
  const QStringList words{"@张三", "#校园#"};
  // 0 and 4 lie just outside the accepted range; they make no runs even though the text holds a
  // link, a topic and a mention.
  for (quint64 runType : {0u, 1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(runType);
    const auto layout = TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(300, kHuge), kTextFont, text, 3, runType, words);
    const bool makesRuns = runType >= 1 && runType <= 3;
    ASSERT_EQ(layout->runs().size(), makesRuns ? 3u : 0u);
    if (!makesRuns) {
      Tapped tapped;
      auto view = shown(layout, 300, tapped);
      view->tapAtPoint(CGPoint(10, layout->totalHeight() / 2));
      EXPECT_EQ(tapped.calls, 1);
      EXPECT_FALSE(tapped.run);
      continue;
    }
    // The text has them in the opposite order, so this order comes from the sequence of the
    // searches and not from the positions.
    EXPECT_TRUE(dynamic_cast<TaviMutiTextRunURL*>(layout->runs()[0].get()));
    EXPECT_TRUE(dynamic_cast<TaviMutiTextRunTopic*>(layout->runs()[1].get()));
    EXPECT_TRUE(dynamic_cast<TaviMutiTextRunClickUser*>(layout->runs()[2].get()));
    EXPECT_EQ(layout->runs()[2]->textColor(), QColor(0x4A, 0x90, 0xE2));
  }
}

TEST(TaviMutiStyleTextView, ALinkWrappedOverTwoLinesAnswersOnBothHalves) {
  const auto layout = TaviMutiStyleTextView::rectDictionaryWithSize(
      CGSize(120, kHuge), kTextFont, "看 http://example.com/a/very/long/path/that/wraps 吧", 3, 3, {});
  ASSERT_EQ(layout->runs().size(), 1u);
  Tapped tapped;
  auto view = shown(layout, 120, tapped);
  const auto rects = rectsOf(*view, layout->runs().front());
  ASSERT_GE(rects.size(), 2u);
  // Different y values show that the two rectangles lie on different lines.
  EXPECT_NE(rects.front().y(), rects.back().y());
  for (const CGRect& rect : {rects.front(), rects.back()}) {
    view->tapAtPoint(viewPoint(*view, rect.center()));
    EXPECT_EQ(tapped.run, layout->runs().front());
  }
  EXPECT_EQ(tapped.calls, 2);
  EXPECT_EQ(view->touchRun(), layout->runs().front());
}

TEST(TaviMutiStyleTextView, ARunAnswersFromTwoPointsBelowItsBaselineToTwoPointsUnderItsRectanglesTop) {
  const auto layout = TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(300, kHuge), kTextFont, "找 @张三 玩", 3, 3, {"@张三"});
  Tapped tapped;
  auto view = shown(layout, 300, tapped);
  const auto rects = rectsOf(*view, layout->runs().front());
  ASSERT_EQ(rects.size(), 1u);
  const CGRect rect = rects.front();
  const double x = rect.center().x();
  // The rectangle's y is the distance of the baseline from the bottom of the view.
  const double baseline = view->bounds().height() - rect.y();  // in view coordinates
  struct Case {
    const char* name;
    double y;
    bool hits;
  };
  // The tap band moves the whole target down by 2 points. A rectangle 20 high with its baseline at
  // 25 in the view answers from 25 - 20 + 2 = 7 down to 25 + 2 = 27. The cases sit just inside and
  // just outside both ends.
  const Case cases[] = {
      {"on the baseline", baseline, true},
      {"two points under it", baseline + 2, true},
      {"lower in the descender", baseline + 2.5, false},
      {"just above the glyphs", baseline - kTextFont.metrics().ascent() - 1, true},
      {"two points under the rectangle's top", baseline - rect.height() + 2.1, true},
      {"above that", baseline - rect.height() + 1.9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tapped = Tapped();
    view->tapAtPoint(CGPoint(x, c.y));
    EXPECT_EQ(tapped.calls, 1);
    EXPECT_EQ(tapped.run != nullptr, c.hits);
  }
}

TEST(TaviMutiStyleTextView, ATappedLinkWithoutSchemeGetsHttpOnceAndSchemesInCapitalsStay) {
  struct Case {
    QString link;
    QString reported;
  };
  const Case cases[] = {
      {"www.example.com/x", "http://www.example.com/x"},
      {"HTTPS://EXAMPLE.COM/X", "HTTPS://EXAMPLE.COM/X"},
      {"ftp://example.com/x", "http://ftp://example.com/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.toStdString());
    const auto layout = TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(300, kHuge), kTextFont, c.link, 3, 3, {});
    Tapped tapped;
    auto view = shown(layout, 300, tapped);
    const CGPoint point = viewPoint(*view, view->runRectDictionary().front().first.center());
    view->tapAtPoint(point);
    // The first tap may have rewritten the run's own text, so this one meets a link that already
    // starts with http and must leave it alone.
    view->tapAtPoint(point);
    EXPECT_EQ(tapped.calls, 2);
    EXPECT_EQ(tapped.text, c.reported);
    EXPECT_EQ(layout->runs().front()->text(), c.reported);  // the layout shares the run
  }
}

TEST(TaviMutiStyleTextView, AnOffsetMovesTheTextAndItsTapsAlike) {
  const auto layout = TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(300, kHuge), kTextFont, "@张三", 3, 3, {"@张三"});
  Tapped plain;
  auto flat = shown(layout, 300, plain);
  Tapped moved;
  auto lowered = shown(layout, 300, moved, CGPoint(0, 0.5));
  ASSERT_EQ(flat->runRectDictionary().size(), 1u);
  // The recorded rectangles leave the offset out; it comes in when drawing and when hit testing.
  EXPECT_EQ(lowered->runRectDictionary().front().first, flat->runRectDictionary().front().first);
  const CGRect rect = flat->runRectDictionary().front().first;
  // The lowest point that hits without an offset. Half a point further down misses the flat view
  // but hits the one whose text is lowered by 0.5.
  const CGPoint lowestHit(rect.center().x(), flat->bounds().height() - rect.y() + 2);
  flat->tapAtPoint(lowestHit + CGPoint(0, 0.5));
  lowered->tapAtPoint(lowestHit + CGPoint(0, 0.5));
  EXPECT_FALSE(plain.run);
  EXPECT_TRUE(moved.run);

  QImage top(300, 30, QImage::Format_ARGB32_Premultiplied), shifted(300, 30, QImage::Format_ARGB32_Premultiplied);
  for (auto [image, view] : {std::pair{&top, flat}, std::pair{&shifted, lowered}}) {
    image->fill(Qt::white);
    QPainter painter(image);
    view->drawRect(painter, CGRect(0, 0, 300, 30));
  }
  EXPECT_NE(top, shifted);
}

TEST(TaviMutiStyleTextView, ATapOnTheScreenReachesTheBlockThroughTheRecogniser) {
  const auto layout = TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(300, kHuge), kTextFont, "去 #校园# 看看", 3, 3, {"#校园#"});
  Tapped tapped;
  auto view = shown(layout, 300, tapped);
  // Away from the origin a view point and its screen point differ by (20, 100), so the tap lands
  // only if the conversion below is made.
  view->setFrame(CGRect(20, 100, 300, layout->totalHeight()));
  ScreenDriver driver;
  driver.show(view);
  driver.screenshot();
  const CGRect rect = rectsOf(*view, layout->runs().front()).front();
  driver.tap(view->convertPointToView(viewPoint(*view, rect.center()), nullptr));
  EXPECT_EQ(tapped.calls, 1);
  EXPECT_EQ(tapped.text, QStringLiteral("#校园#"));
}

}  // namespace
