/*
 * Measures, truncates, shrinks and draws text through labels and through the layout objects
 * beneath them, often comparing results with multiples of the font's line height so that no font
 * metrics are written down. A label keeps the layout behind its last measurement, which the tests
 * observe through a running count of layouts made. Drawing is checked by rendering a label and
 * scanning the pixels for ink or colour. The last test covers attributed text itself, whose runs
 * must stay in step with the string through edits.
 */
#include "ScreenDriver.h"
#include "UIKit/Renderer.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UILabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// About 40 full-width characters, so roughly 600 points at size 15: enough for at least three
// lines at width 200, which the size and truncation cases rely on. It has no spaces, so wrapping
// must break between characters.
const QString kLong =
    QStringLiteral("大学生活不只是上课和考试，还有社团、讲座、实习和很多新朋友。每一天都值得好好记录。");

std::shared_ptr<UILabel> label(const QString& text, double width, qint64 lines) {
  auto l = std::make_shared<UILabel>(CGRectMake(0, 0, width, 100));
  l->setFont(UIFont::systemFontOfSize(15));
  l->setNumberOfLines(lines);
  l->setText(text);
  return l;
}

// Rows of `image` that hold any dark pixel.
std::pair<int, int> inkRows(const QImage& image) {
  // Both stay -1 when nothing dark is found, which callers must rule out before comparing rows.
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Fully transparent pixels read as black and would pass for ink without the alpha test.
      if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

// A label that puts its text at the top, the way applications subclass it.
class TopLabel : public UILabel {
public:
  using UILabel::UILabel;
  CGRect textRectForBounds(const CGRect& bounds, qint64 lines) const override {
    CGRect r = UILabel::textRectForBounds(bounds, lines);
    r.moveTop(bounds.top());
    return r;
  }
  // The rect handed on is just as tall as the measured text, which leaves the base class no spare
  // height to centre in. The call goes to the override above, so measuring and drawing agree.
  void drawTextInRect(QPainter& painter, const CGRect& rect) override {
    UILabel::drawTextInRect(painter, textRectForBounds(rect, numberOfLines()));
  }
};

}  // namespace

TEST(UILabel, SizesFollowLinesFontAndSpacing) {
  // Label heights are rounded up once, after the lines are added up, while the bounding rects
  // further down are compared unrounded, so 3 hard lines are exactly 3 times this.
  const double lineHeight = UIFont::systemFontOfSize(15).lineHeight();
  auto one = label(kLong, 200, 1);
  const CGSize single = one->sizeThatFits(CGSizeMake(200, 0));
  EXPECT_GT(single.width(), 200);  // one line is as wide as the text
  EXPECT_EQ(single.height(), std::ceil(lineHeight));

  auto two = label(kLong, 200, 2);
  EXPECT_EQ(two->sizeThatFits(CGSizeMake(200, 0)).height(), std::ceil(2 * lineHeight));
  auto all = label(kLong, 200, 0);
  const CGSize wrapped = all->sizeThatFits(CGSizeMake(200, 0));
  EXPECT_LE(wrapped.width(), 200);
  EXPECT_GE(wrapped.height(), std::ceil(3 * lineHeight));
  EXPECT_EQ(wrapped.height(), TextMeasure::heightForWidth(kLong, UIFont::systemFontOfSize(15), 200));

  // Line spacing from an attributed paragraph style adds between lines only.
  NSParagraphStyle paragraph;
  paragraph.lineSpacing = 6;
  auto spaced = label({}, 200, 2);
  spaced->setAttributedText(
      NSAttributedString(kLong, {.font = UIFont::systemFontOfSize(15), .paragraphStyle = paragraph}));
  // Two lines have one gap between them, so 6 is added once.
  EXPECT_EQ(spaced->sizeThatFits(CGSizeMake(200, 0)).height(), std::ceil(2 * lineHeight + 6));

  // Hard line breaks count as lines.
  EXPECT_EQ(TextMeasure::boundingRectWithSize("a\nb\nc", CGSizeMake(300, 0), UIFont::systemFontOfSize(15)).height(),
            3 * lineHeight);
  // A height limit keeps whole lines only.
  EXPECT_EQ(TextMeasure::boundingRectWithSize(kLong, CGSizeMake(200, 2.5 * lineHeight), UIFont::systemFontOfSize(15))
                .height(),
            2 * lineHeight);
  EXPECT_EQ(TextMeasure::sizeWithAttributes("", UIFont::systemFontOfSize(15)), CGSizeMake(0, 0));
}

// A label answers a repeated measurement from what it laid out; any change that can move the answer lays the
// text out again, and the answer is the one a fresh label gives.
TEST(UILabel, KeepsItsMeasurementUntilTheTextFontOrWidthChanges) {
  auto measured = label(kLong, 200, 0);
  measured->sizeThatFits(CGSizeMake(200, 0));
  const qint64 before = TextLayout::madeCount();
  // The first label was measured before the count was taken, so it must add nothing here.
  EXPECT_EQ(measured->sizeThatFits(CGSizeMake(200, 0)), label(kLong, 200, 0)->sizeThatFits(CGSizeMake(200, 0)));
  EXPECT_EQ(TextLayout::madeCount(), before + 1);  // the fresh label's only

  struct Change {
    const char* name;
    std::function<void(UILabel&)> apply;
    double width;
  };
  const std::vector<Change> changes{
      {"text", [](UILabel& l) { l.setText(kLong + kLong); }, 200},
      {"font", [](UILabel& l) { l.setFont(UIFont::boldSystemFontOfSize(19)); }, 200},
      {"lines", [](UILabel& l) { l.setNumberOfLines(2); }, 200},
      {"attributed text",
       [](UILabel& l) { l.setAttributedText(NSAttributedString(kLong, {.font = UIFont::systemFontOfSize(11)})); }, 200},
      {"width", [](UILabel&) {}, 120},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    // Both labels get the same change, but this one holds an answer for width 200 that the change
    // must make stale; fresh has none and gives the reference.
    auto changed = label(kLong, 200, 0);
    auto fresh = label(kLong, 200, 0);
    changed->sizeThatFits(CGSizeMake(200, 0));
    change.apply(*changed);
    change.apply(*fresh);
    // Taken after the change, so a layout made by a setter would not count; the next question
    // alone has to cost one.
    const qint64 start = TextLayout::madeCount();
    const CGSize answer = changed->sizeThatFits(CGSizeMake(change.width, 0));
    EXPECT_EQ(TextLayout::madeCount(), start + 1);
    EXPECT_EQ(answer, fresh->sizeThatFits(CGSizeMake(change.width, 0)));
    EXPECT_EQ(changed->sizeThatFits(CGSizeMake(change.width, 0)), answer);
    EXPECT_EQ(TextLayout::madeCount(), start + 2);  // the fresh label's, and none for the repeat
  }
}

TEST(UILabel, TruncatesOnlyWhatDoesNotFit) {
  struct Case {
    const char* name;
    QString text;
    qint64 lines;
    NSLineBreakMode mode;
    bool truncated;
  };
  // A line limit hides text even where the width is no problem: the text with a hard break counts
  // as truncated at one line because its second line is not shown.
  const Case cases[] = {
      {"short text fits", "短文本", 1, NSLineBreakMode::ByTruncatingTail, false},
      {"long single line", kLong, 1, NSLineBreakMode::ByTruncatingTail, true},
      {"long, head mode", kLong, 1, NSLineBreakMode::ByTruncatingHead, true},
      {"long, middle mode", kLong, 1, NSLineBreakMode::ByTruncatingMiddle, true},
      {"two lines of four", kLong, 2, NSLineBreakMode::ByTruncatingTail, true},
      {"unlimited lines", kLong, 0, NSLineBreakMode::ByTruncatingTail, false},
      {"second line after a break", "第一行\n第二行", 1, NSLineBreakMode::ByTruncatingTail, true},
  };
  for (const auto& c : cases) {
    auto l = label(c.text, 200, c.lines);
    // 200 points are tall enough for the whole text, so the line limit and not the height decides.
    l->setFrame(CGRectMake(0, 0, 200, 200));
    l->setLineBreakMode(c.mode);
    EXPECT_EQ(l->isTruncated(), c.truncated) << c.name;
  }
}

TEST(UILabel, TruncationShowsAnEllipsisWithinTheWidth) {
  TextStyle style;
  style.font = UIFont::systemFontOfSize(15);
  style.numberOfLines = 1;
  style.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
  TextLayout tail(NSAttributedString(kLong), style, 120);
  EXPECT_TRUE(tail.isTruncated());
  EXPECT_LE(tail.size().width(), 120);
  EXPECT_EQ(tail.lineCount(), 1);
  // Word wrapping with a line limit cuts without an ellipsis but still reports it.
  style.numberOfLines = 2;
  style.lineBreakMode = NSLineBreakMode::ByWordWrapping;
  TextLayout cut(NSAttributedString(kLong), style, 120);
  EXPECT_TRUE(cut.isTruncated());
  EXPECT_EQ(cut.lineCount(), 2);
}

TEST(UILabel, AdjustsFontSizeDownToTheMinimumScale) {
  auto l = label(kLong, 200, 1);
  l->setFrame(CGRectMake(0, 0, 200, 30));
  l->setAdjustsFontSizeToFitWidth(true);
  l->setMinimumScaleFactor(0.8);
  EXPECT_DOUBLE_EQ(l->effectiveFont().pointSize(), 12);  // the floor: 15 x 0.8
  EXPECT_TRUE(l->isTruncated());
  // One line needs about 15 x 200 / 600 = 5 points, which lies above the new floor of 1.5 and
  // below the old one of 12, so the text now fits whole.
  l->setMinimumScaleFactor(0.1);
  EXPECT_LT(l->effectiveFont().pointSize(), 12);
  EXPECT_FALSE(l->isTruncated());
  // Shrinking starts from the label's own font and not from the last shrunk size, so the size
  // comes back up once a short text fits.
  l->setText("短");
  EXPECT_EQ(l->effectiveFont().pointSize(), 15);  // fits: untouched
}

TEST(UILabel, TextIsCentredVerticallyUnlessASubclassMovesIt) {
  auto centred = label("居中", 100, 1);
  auto top = std::make_shared<TopLabel>(CGRectMake(0, 0, 100, 100));
  top->setFont(UIFont::systemFontOfSize(15));
  top->setText("顶部");
  centred->setFrame(CGRectMake(0, 0, 100, 100));
  const auto [cFirst, cLast] = inkRows(Renderer::renderView(*centred, 1));
  const auto [tFirst, tLast] = inkRows(Renderer::renderView(*top, 1));
  // inkRows gives -1 for a blank image, and a blank top label would otherwise pass the check on
  // tLast.
  ASSERT_GE(cFirst, 0);
  ASSERT_GE(tFirst, 0);
  EXPECT_NEAR((cFirst + cLast) / 2.0, 50, 4);
  EXPECT_LT(tLast, 25);
}

TEST(UILabel, AttributedRunsKeepTheirColours) {
  NSMutableAttributedString text(QStringLiteral("红色和蓝色"));
  text.addAttributes({.foregroundColor = QColor(Qt::red)}, 0, 2);
  text.addAttributes({.foregroundColor = QColor(Qt::blue)}, 3, 2);
  // Index 2 is left without a colour between the ranges 0 to 1 and 3 to 4, which makes the third
  // run.
  ASSERT_EQ(text.runs().size(), 3u);
  EXPECT_EQ(text.attributesAtIndex(4).foregroundColor, QColor(Qt::blue));
  EXPECT_FALSE(text.attributesAtIndex(2).foregroundColor.has_value());

  auto l = label({}, 200, 1);
  l->setFrame(CGRectMake(0, 0, 200, 40));
  l->setFont(UIFont::systemFontOfSize(30));
  l->setAttributedText(text);
  const QImage image = Renderer::renderView(*l, 1);
  int reds = 0, blues = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 200 && c.red() > 200 && c.blue() < 60) ++reds;
      if (c.alpha() > 200 && c.blue() > 200 && c.red() < 60) ++blues;
    }
  }
  EXPECT_GT(reds, 30);
  EXPECT_GT(blues, 30);
}

// The style's font is only for runs without one of their own, whether the text has one font or several.
TEST(TextLayout, RunsLayOutInTheirOwnFonts) {
  const QString text = QStringLiteral("同学们好");
  const UIFont big = UIFont::systemFontOfSize(30);
  const UIFont small = UIFont::systemFontOfSize(12);
  const auto plainSize = [&text](const UIFont& font) {
    TextStyle style;
    style.font = font;
    return TextLayout(NSAttributedString(text), style, 0).size();
  };
  // The style asks for the small font, so a run that wrongly fell back to it would measure too
  // small.
  TextStyle style;
  style.font = small;

  NSMutableAttributedString oneFont(text, {.font = big});
  oneFont.addAttributes({.foregroundColor = QColor(Qt::blue)}, 1, 2);
  const CGSize oneFontSize = TextLayout(oneFont, style, 0).size();
  EXPECT_DOUBLE_EQ(oneFontSize.width(), plainSize(big).width());
  EXPECT_DOUBLE_EQ(oneFontSize.height(), plainSize(big).height());

  NSMutableAttributedString twoFonts(text, {.font = big});
  twoFonts.addAttributes({.font = small, .foregroundColor = QColor(Qt::blue)}, 2, 2);
  const CGSize twoFontsSize = TextLayout(twoFonts, style, 0).size();
  // Four equally wide characters on one line, two in each font: half the big width plus half the
  // small, so 120 and 48 points would give 84. The taller font sets the line height.
  EXPECT_NEAR(twoFontsSize.width(), (plainSize(big).width() + plainSize(small).width()) / 2, 1);
  EXPECT_DOUBLE_EQ(twoFontsSize.height(), plainSize(big).height());
}

TEST(NSAttributedString, EditsKeepRunsAlignedWithTheText) {
  NSMutableAttributedString text(QStringLiteral("你好世界"), {.foregroundColor = QColor(Qt::black)});
  text.addAttributes({.font = UIFont::boldSystemFontOfSize(20)}, 2, 2);
  // Three characters take the place of two, so the bold run moves from index 2 to 3 and keeps its
  // length of 2.
  text.replaceCharactersInRange(0, 2, QStringLiteral("再见了"));  // takes the replaced text's attributes
  EXPECT_EQ(text.string(), QStringLiteral("再见了世界"));
  ASSERT_EQ(text.runs().size(), 2u);
  EXPECT_EQ(text.runs()[0].length, 3);
  EXPECT_FALSE(text.attributesAtIndex(2).font.has_value());
  EXPECT_EQ(text.attributesAtIndex(3).font, UIFont::boldSystemFontOfSize(20));
  EXPECT_EQ(text.attributesAtIndex(3).foregroundColor, QColor(Qt::black));  // merged, not replaced

  text.appendAttributedString(NSAttributedString("!", {.foregroundColor = QColor(Qt::red)}));
  EXPECT_EQ(text.runs().back().location, 5);
  // Removes the end of the first run and the start of the bold one, leaving one character in each
  // run.
  text.deleteCharactersInRange(1, 3);
  EXPECT_EQ(text.string(), QStringLiteral("再界!"));
  EXPECT_EQ(text.attributesAtIndex(1).font, UIFont::boldSystemFontOfSize(20));
  // Out-of-range edits are clamped, never a crash.
  text.addAttributes({.underline = true}, 2, 100);
  text.deleteCharactersInRange(10, 5);
  EXPECT_TRUE(text.attributesAtIndex(2).underline);
  EXPECT_EQ(text.attributedSubstringFromRange(1, 99).string(), QStringLiteral("界!"));
}
