/*
 * Checks the line breaking, run splitting, metrics and clipping of laid-out text frames against a
 * QTextLayout built from the same text, font and width. The tests pass styled text through a
 * framesetter to a frame, then read its lines, runs and origins. Qt's own result is the yardstick
 * for breaks, cursor offsets and line metrics, so both sides must use the same font and wrap mode.
 * Run delegates, which reserve room for a picture in place of a character, are checked against the
 * same text without one.
 */
#include "UIKit/CTFrame.h"
#include "UIKit/CTFramesetter.h"

#include <QTextLayout>
#include <cfloat>
#include <gtest/gtest.h>

namespace {

const UIFont kTextFont = UIFont::systemFontOfSize(15);
const QString kRunKey = QStringLiteral("RunKey");
// Too large for line origins to be told apart: taking an ascent from about 3.4e38 leaves the same
// floating-point number. A test that reads origins has to pass a modest height, such as 200.
const CGFloat kLargestHeight = FLT_MAX;

// Spaced words, Chinese without spaces, a mix of both, surrogate pairs and an address with no
// spaces to break at. The first test stamps up to index 30, so a new text needs at least 30 UTF-16
// units, and one more if that index is to be read.
const QStringList kTexts{
    QStringLiteral("The quick brown fox jumps over the lazy dog and keeps running through the campus gardens"),
    QStringLiteral("今天在图书馆自习了一整天，晚上和同学们一起去食堂吃饭，然后回宿舍继续复习功课"),
    QStringLiteral("@小明 今天的 #校园生活# 分享给大家 see you at the library tomorrow 好吗"),
    QStringLiteral("开心😀😀 today 🎉🎉🎉 我们一起 👍 庆祝吧 😀😀😀😀😀😀"),
    QStringLiteral("看看这个 http://www.example.com/a/very/long/path/without/any/spaces/at/all/index.html?id=1234567890 吧"),
};
const QList<double> kWidths{100, 245, 320};

struct QtLine {
  qint64 start;
  qint64 length;
};

// The plain Qt result for the same text, font and width.
std::unique_ptr<QTextLayout> qtLayout(const QString& text, double width) {
  auto layout = std::make_unique<QTextLayout>(text, kTextFont.toQFont());
  QTextOption option;
  // Breaks between words where it can and inside a word that is wider than the line, as the long
  // address is at width 100.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->beginLayout();
  // The width is set before the next createLine because it decides how much text this line takes,
  // and so where the next one starts. An invalid line means that the text is used up.
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) line.setLineWidth(width);
  layout->endLayout();
  return layout;
}

NSMutableAttributedString styled(const QString& text, double lineSpacing = 0) {
  NSTextAttributes attributes;
  attributes.font = kTextFont;
  attributes.paragraphStyle = NSParagraphStyle{.lineSpacing = lineSpacing};
  return NSMutableAttributedString(text, attributes);
}

std::shared_ptr<const CTFrame> frameFor(const NSAttributedString& text, double width,
                                        double height = kLargestHeight) {
  return CTFramesetter::create(text)->createFrame(CGRect(0, 0, width, height));
}

// A placeholder sized like the community's emoji: the font's ascender, its descender, and their difference wide.
std::shared_ptr<const CTRunDelegate> emojiDelegate(const UIFont& font) {
  // The lambdas capture nothing and get the font through ref, so the shared font given to create
  // is what they read. The descender is negative, which makes the width the full height: an
  // ascender of 14 and a descender of -3 would give 17.
  CTRunDelegateCallbacks callbacks;
  callbacks.getAscent = [](void* ref) { return static_cast<UIFont*>(ref)->ascender(); };
  callbacks.getDescent = [](void* ref) { return static_cast<UIFont*>(ref)->descender(); };
  callbacks.getWidth = [](void* ref) {
    return static_cast<UIFont*>(ref)->ascender() - static_cast<UIFont*>(ref)->descender();
  };
  return CTRunDelegate::create(callbacks, std::make_shared<UIFont>(font));
}

}  // namespace

// Line breaks are Qt's; runs cut the lines exactly where attributes change and carry the stamped objects.
TEST(CTFrameTest, LinesFollowQtBreaksAndRunsSplitWhereAttributesChange) {
  const auto first = std::make_shared<QString>("first");
  const auto second = std::make_shared<QString>("second");
  for (const QString& string : kTexts) {
    // Stamped over whole characters, as stamps over matched words are.
    auto at = [&string](qint64 index) { return string.at(index).isLowSurrogate() ? index + 1 : index; };
    NSMutableAttributedString text = styled(string);
    // In the emoji text index 3 is the second half of a surrogate pair and moves to 4, and 14
    // moves to 15, so no stamp cuts a character. The first two stamps meet at at(9): the same key
    // changes value there with no gap between.
    text.addAttribute(kRunKey, first, at(3), at(9) - at(3));
    text.addAttribute(kRunKey, second, at(9), at(14) - at(9));
    text.addAttribute(QStringLiteral("contentType"), "2", at(20), at(30) - at(20));
    for (const double width : kWidths) {
      SCOPED_TRACE(string.toStdString() + " at " + std::to_string(width));
      const auto expected = qtLayout(string, width);
      const auto frame = frameFor(text, width);
      // Fatal on a mismatch, since the loop below uses the same index for both layouts.
      ASSERT_EQ(qsizetype(frame->lines().size()), expected->lineCount());
      EXPECT_EQ(frame->visibleStringRange(), NSMakeRange(0, string.size()));
      for (std::size_t i = 0; i < frame->lines().size(); ++i) {
        const CTLine& line = frame->lines()[i];
        const QTextLine qtLine = expected->lineAt(int(i));
        EXPECT_EQ(line.stringRange(), NSMakeRange(qtLine.textStart(), qtLine.textLength()));
        // Carries the expected start of the next run, which proves that the runs cover the line
        // without gap or overlap.
        qint64 next = line.stringRange().location;
        double widths = 0;
        // Starts afresh for each line: a line end also cuts a run, so equal attributes on both
        // sides of a line break are allowed.
        const NSTextAttributes* previous = nullptr;
        for (const CTRun& run : line.glyphRuns()) {
          EXPECT_EQ(run.stringRange().location, next);
          next = run.stringRange().end();
          for (qint64 at = run.stringRange().location; at < next; ++at)
            EXPECT_EQ(run.attributes(), text.attributesAtIndex(at)) << at;
          if (previous) {
            EXPECT_NE(*previous, run.attributes());
          }
          previous = &run.attributes();
          widths += run.typographicWidth();
        }
        EXPECT_EQ(next, line.stringRange().end());
        EXPECT_NEAR(widths, line.typographicWidth(), 0.01);
      }
    }
  }
  // The stamped objects themselves come back from the runs.
  const auto frame = frameFor([&] {
    NSMutableAttributedString text = styled(kTexts[0]);
    text.addAttribute(kRunKey, first, 4, 5);
    return text;
  }(), 320);
  // Run 0 is "The " (indices 0 to 3), so the stamped "quick" is run 1.
  const CTRun& stamped = frame->lines()[0].glyphRuns()[1];
  EXPECT_EQ(stamped.stringRange(), NSMakeRange(4, 5));
  // Compares shared pointers, so an equal copy of the string would fail.
  EXPECT_EQ(stamped.attributes().customAttribute(kRunKey).object<QString>(), first);
}

TEST(CTFrameTest, OffsetsOnASecondLineAreQtCursorPositions) {
  const QString string = kTexts[1];
  const auto expected = qtLayout(string, 100);
  const auto frame = frameFor(styled(string), 100);
  ASSERT_GE(frame->lines().size(), 3u);
  const CTLine& line = frame->lines()[1];
  const NSRange range = line.stringRange();
  // Indices count from the start of the whole text, while offsets are measured from the start of
  // the line: the line's first index gives 0 although it isn't 0 itself. The end index is allowed
  // too and means the position after the last character.
  for (const qint64 index : {range.location, range.location + range.length / 2, range.end()}) {
    SCOPED_TRACE(index);
    EXPECT_NEAR(line.offsetForStringIndex(index), expected->lineAt(1).cursorToX(int(index)), 0.001);
  }
  EXPECT_EQ(line.offsetForStringIndex(range.location), 0.0);
  EXPECT_NEAR(line.offsetForStringIndex(range.end()), line.typographicWidth(), 0.001);
}

// The community's height rule reads ascent, descent and leading; line spacing lies between lines.
TEST(CTFrameTest, MetricsAndLineSpacingGiveTheHeightRule) {
  const QString string = QStringLiteral("校园生活 campus life 一起来");
  const auto qt = qtLayout(string, 320);
  const QTextLine qtLine = qt->lineAt(0);
  const auto one = frameFor(styled(string, 3), 320);
  ASSERT_EQ(one->lines().size(), 1u);
  const CTLine& line = one->lines()[0];
  EXPECT_DOUBLE_EQ(line.ascent(), qtLine.ascent());
  EXPECT_DOUBLE_EQ(line.descent(), qtLine.descent());
  EXPECT_DOUBLE_EQ(line.leading(), qtLine.leading());
  EXPECT_NEAR(line.ascent() + line.descent(), kTextFont.metrics().height(), 0.01);
  // A single line still counts its leading and one spacing of 3; with the added 1.5 that makes the
  // 4.5 expected below.
  const double oneLineHeight = line.ascent() + line.descent() + line.leading() + 3 + 1.5;
  EXPECT_NEAR(oneLineHeight, kTextFont.metrics().height() + kTextFont.metrics().leading() + 4.5, 0.01);

  // Two lines: the second baseline lies the first line's descent, leading and the spacing, then its own ascent,
  // below the first.
  const auto two = frameFor(styled(string, 3), 120, 200);
  ASSERT_EQ(two->lines().size(), 2u);
  const auto& lines = two->lines();
  const auto& origins = two->lineOrigins();
  // y grows upward from the bottom of the frame, so the first baseline lies one ascent below the
  // top at 200.
  EXPECT_DOUBLE_EQ(origins[0].y(), 200 - lines[0].ascent());
  EXPECT_DOUBLE_EQ(origins[0].y() - origins[1].y(),
                   lines[0].descent() + lines[0].leading() + 3 + lines[1].ascent());
  // Unlike the one-line sum this one has no leading. The spacing counts twice, between the lines
  // and after the last: 3 + 3 + 1.5 = 7.5.
  const double twoLineHeight = lines[0].ascent() + lines[0].descent() + 3 + lines[1].ascent() + lines[1].descent() + 3 + 1.5;
  EXPECT_NEAR(twoLineHeight, 2 * kTextFont.metrics().height() + 7.5, 0.01);
}

// A frame keeps the lines whose descent fits; the largest finite height keeps them all.
TEST(CTFrameTest, FrameHeightDecidesWhichLinesAreKept) {
  QString string;
  for (int i = 0; i < 40; ++i) string += kTexts[i % kTexts.size()];
  const NSMutableAttributedString text = styled(string, 3);
  const auto all = frameFor(text, 245);
  EXPECT_EQ(qsizetype(all->lines().size()), qtLayout(string, 245)->lineCount());
  EXPECT_EQ(all->visibleStringRange(), NSMakeRange(0, string.size()));

  const CTLine& line = all->lines()[0];
  const double lineHeight = line.ascent() + line.descent();
  const double pitch = lineHeight + line.leading() + 3;
  // Two lines need one pitch plus the second line's ascent and descent; the leading and spacing
  // after the last line need no room. Half a point less drops the second line whole.
  EXPECT_EQ(frameFor(text, 245, pitch + lineHeight)->lines().size(), 2u);
  EXPECT_EQ(frameFor(text, 245, pitch + lineHeight - 0.5)->lines().size(), 1u);
  // Two ways to an empty frame: a height too small for the first line, and no text at an ample
  // height. Both report the range (0, 0).
  for (const auto& none : {frameFor(text, 245, lineHeight - 0.5), frameFor(NSAttributedString(), 245)}) {
    EXPECT_TRUE(none->lines().empty());
    EXPECT_EQ(none->visibleStringRange(), NSMakeRange(0, 0));
  }
}

// A 15-point placeholder in 12-point text: as wide as the delegate says, as tall as its ascent, and its
// negative descent leaves the text's own descent.
TEST(CTFrameTest, RunDelegateSizesItsPlaceholder) {
  const UIFont small = UIFont::systemFontOfSize(12);
  const auto delegate = emojiDelegate(UIFont::systemFontOfSize(15));
  NSMutableAttributedString plain(QStringLiteral("好的ab"), {.font = small});
  NSMutableAttributedString withEmoji(QStringLiteral("好的 ab"), {.font = small});
  // The space at index 2 is the placeholder's character; without it the text equals the plain one,
  // so the difference in width is the delegate's alone.
  withEmoji.addAttributes({.foregroundColor = QColor(Qt::transparent), .runDelegate = delegate}, 2, 1);

  // A copy, because the frame is a temporary that may go at the end of this statement; a reference
  // into its lines could dangle.
  const CTLine bare = frameFor(plain, 320)->lines().at(0);
  const auto frame = frameFor(withEmoji, 320);
  ASSERT_EQ(frame->lines().size(), 1u);
  const CTLine& line = frame->lines()[0];
  EXPECT_NEAR(line.typographicWidth(), bare.typographicWidth() + delegate->width(), 0.01);
  EXPECT_DOUBLE_EQ(line.ascent(), delegate->ascent());
  EXPECT_GT(line.ascent(), bare.ascent());
  EXPECT_LT(delegate->descent(), 0.0);
  // The line takes the larger descent. The placeholder's is below zero, so that of the text
  // stands.
  EXPECT_DOUBLE_EQ(line.descent(), bare.descent());

  ASSERT_EQ(line.glyphRuns().size(), 3u);
  const CTRun& placeholder = line.glyphRuns()[1];
  EXPECT_EQ(placeholder.stringRange(), NSMakeRange(2, 1));
  EXPECT_NEAR(placeholder.typographicWidth(), delegate->width(), 0.01);
  EXPECT_DOUBLE_EQ(placeholder.ascent(), delegate->ascent());
  EXPECT_DOUBLE_EQ(placeholder.descent(), delegate->descent());
  EXPECT_NEAR(line.offsetForStringIndex(3) - line.offsetForStringIndex(2), delegate->width(), 0.01);

  // At the end of a line the placeholder moves to the next line whole, or stays whole.
  const double before = line.offsetForStringIndex(2);
  // Half the placeholder's width is too little, so the break falls before index 2.
  const auto wrapped = frameFor(withEmoji, before + delegate->width() / 2);
  ASSERT_GE(wrapped->lines().size(), 2u);
  EXPECT_EQ(wrapped->lines()[1].stringRange().location, 2);
  // Half a point of slack holds the placeholder but not the "ab" after it, so the first line is
  // indices 0 to 2.
  const auto kept = frameFor(withEmoji, before + delegate->width() + 0.5);
  ASSERT_GE(kept->lines().size(), 2u);
  EXPECT_EQ(kept->lines()[0].stringRange(), NSMakeRange(0, 3));
}
