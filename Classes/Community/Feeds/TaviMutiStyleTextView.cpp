/*
 * Lays out text with tappable links, topics and user names, draws it, and finds which of them a
 * tap hit. One instance can serve purely as a layout: the static rectDictionaryWithSize fills it
 * and measures its height, and setMutiStyleTextViewProperty hands its result to the view that is
 * shown. Drawing records a rectangle for each marked glyph run, and tapAtPoint searches those
 * rectangles, so taps can find a run only after a drawing. Rectangles are kept in Core Text's
 * coordinates, with y growing upwards, and tap points are converted to match.
 */
#include "TaviMutiStyleTextView.h"

#include "TaviMutiTextRunClickUser.h"
#include "TaviMutiTextRunTopic.h"
#include "TaviMutiTextRunURL.h"

#include "Foundation/WeakSelf.h"
#include "Other/TaviTools.h"
#include "Other/VLPalette.h"
#include "UIKit/CTFrame.h"
#include "UIKit/UITapGestureRecognizer.h"

TaviMutiStyleTextView::TaviMutiStyleTextView(const CGRect& frame) : UIView(frame) {
  // The recogniser lives and dies with the view.
  addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer& tap) { tapInCerrentView(tap); }));
}

std::shared_ptr<TaviMutiStyleTextView> TaviMutiStyleTextView::rectDictionaryWithSize(
    const CGSize& size, const UIFont& font, const QString& attString, double lineSpace, quint64 runType,
    const QStringList& checkWords) {
  auto layout = std::make_shared<TaviMutiStyleTextView>();
  // The run type and check words must be set before the layout call, which reads them while
  // searching for runs.
  layout->setRunType(runType);
  layout->setCheckWords(checkWords);
  layout->rectDictionaryWithSize(size, font, attString, lineSpace);
  return layout;
}

NSMutableAttributedString TaviMutiStyleTextView::createAttributedStringWithText(const QString& text,
                                                                                const UIFont& font,
                                                                                double lineSpace) {
  NSTextAttributes attributes;
  attributes.font = UIFont(font.fontName(), font.pointSize());
  attributes.paragraphStyle = NSParagraphStyle{.lineSpacing = lineSpace, .lineBreakMode = NSLineBreakMode::ByWordWrapping};
  return NSMutableAttributedString(text, attributes);
}

// The run type switches the whole search on or off: a value from 1 to kRunTypeAll looks for all
// three kinds, and any other value gives an empty list.
TaviMutiTextRunList TaviMutiStyleTextView::createTextRunsWithAttString(NSMutableAttributedString& attString,
                                                                       quint64 runType, const UIFont& font,
                                                                       const QStringList& checkWords) {
  TaviMutiTextRunList runs;
  if (runType < 1 || runType > kRunTypeAll) return runs;
  static const QColor colour = VLPalette::Community::kLink;
  // A braced list is evaluated left to right, so links are sought first, then topics, then users,
  // all in the same string.
  for (auto&& kind : {TaviMutiTextRunURL::runsWithAttributedString(attString, font, colour),
                      TaviMutiTextRunTopic::runsWithAttributedString(attString, font, colour, checkWords),
                      TaviMutiTextRunClickUser::runsWithAttributedString(attString, font, colour, checkWords)})
    runs.insert(runs.end(), kind.begin(), kind.end());
  return runs;
}

void TaviMutiStyleTextView::rectDictionaryWithSize(const CGSize& size, const UIFont& font, const QString& attString,
                                                   double lineSpace) {
  // Empty text leaves the earlier layout, runs and height in place.
  if (attString.isEmpty()) return;
  NSMutableAttributedString string = createAttributedStringWithText(attString, font, lineSpace);
  const double lineSpacing = string.paragraphStyle().value_or(NSParagraphStyle()).lineSpacing;
  // Must come before the framesetter is made: drawing finds a run through an attribute of the
  // string that was laid out.
  runs_ = createTextRunsWithAttString(string, runType_, font, checkWords_);
  framesetter_ = CTFramesetter::create(string);
  const auto frame = framesetter_->createFrame(CGRect(0, 0, size.width(), size.height()));
  totalHeight_ = measuredHeight(*frame, lineSpacing);
  attributedText_ = std::move(string);
}

// Only a single line counts its leading, and half a line spacing is added at the end. With ascent
// 12, descent 4, leading 1 and spacing 6, one line gives 23 + 3 = 26 and two lines give 44 + 3 =
// 47. No lines give just the 3.
double TaviMutiStyleTextView::measuredHeight(const CTFrame& frame, double lineSpacing) {
  const auto& lines = frame.lines();
  double height = 0;
  if (lines.size() == 1) {
    height = lines.front().ascent() + lines.front().descent() + lines.front().leading() + lineSpacing;
  } else {
    for (const CTLine& line : lines) height += line.ascent() + line.descent() + lineSpacing;
  }
  return height + lineSpacing / 2;
}

// A null layout clears the text, framesetter and runs. The measured height is not taken over, so
// callers read it from the layout.
void TaviMutiStyleTextView::setMutiStyleTextViewProperty(const std::shared_ptr<TaviMutiStyleTextView>& layout) {
  attributedText_ = layout ? layout->attributedText_ : std::nullopt;
  framesetter_ = layout ? layout->framesetter_ : nullptr;
  runs_ = layout ? layout->runs_ : TaviMutiTextRunList();
  setNeedsDisplay();
}

void TaviMutiStyleTextView::setText(const QString& text) {
  text_ = text;
  setNeedsDisplay();
}

void TaviMutiStyleTextView::setPointOffset(const CGPoint& offset) {
  pointOffset_ = offset;
  setNeedsDisplay();
}

QString TaviMutiStyleTextView::accessibilityText() const {
  return attributedText_ ? attributedText_->string() : QString();
}

namespace {
// The text laid out for the view's rectangle: laying it out again every frame cost more than drawing it.
struct LaidOutFrame : UIView::RenderCache {
  CGRect rect;
  std::shared_ptr<const CTFramesetter> framesetter;
  std::shared_ptr<const CTFrame> frame;
};
}  // namespace

const CTFrame& TaviMutiStyleTextView::frameFor(const CGRect& rect) const {
  auto* cache = dynamic_cast<LaidOutFrame*>(renderCache());
  // A new layout brings a new framesetter and so misses the cache. The cache holds a reference to
  // the old one, so its address cannot be reused by a new framesetter and pass for a match.
  if (!cache || cache->rect != rect || cache->framesetter != framesetter_) {
    auto fresh = std::make_unique<LaidOutFrame>();
    fresh->rect = rect;
    fresh->framesetter = framesetter_;
    fresh->frame = framesetter_->createFrame(rect);
    // Taken before the move, which leaves the unique pointer null. The returned frame belongs to
    // the cache and lasts until that is replaced.
    cache = fresh.get();
    setRenderCache(std::move(fresh));
  }
  return *cache->frame;
}

void TaviMutiStyleTextView::drawRect(QPainter& painter, const CGRect& rect) {
  if (!attributedText_ || attributedText_->isEmpty() || !framesetter_) return;
  painter.save();
  // Turns the painter's downward y into Core Text's upward y: at height 100, text at y = 80 is
  // painted at 20. The offset's y is negated below for the same reason, so a positive offset moves
  // the text down.
  painter.translate(0, rect.height());
  painter.scale(1, -1);
  const CTFrame& frame = frameFor(CGRect(pointOffset_.x(), -pointOffset_.y(), rect.width(), rect.height()));
  frame.draw(painter);
  // Rectangles from the previous drawing would let taps hit runs that have moved or gone.
  runRectDictionary_.clear();
  setRunsKeysToRunRectWithFrameRef(frame, painter);
  painter.restore();
}

void TaviMutiStyleTextView::setRunsKeysToRunRectWithFrameRef(const CTFrame& frame, QPainter& flippedPainter) {
  for (std::size_t i = 0; i < frame.lines().size(); ++i) {
    const CTLine& line = frame.lines()[i];
    const CGPoint origin = frame.lineOrigins()[i];
    for (const CTRun& glyphRun : line.glyphRuns()) {
      const auto run = glyphRun.attributes().customAttribute(TaviMutiTextRun::kAttributedName).object<TaviMutiTextRun>();
      if (!run) continue;
      // The rectangle starts at the line's origin, which is on the baseline, and at the x of the
      // run's first character. A run broken over two lines gets a rectangle on each.
      CGRect rect(origin.x() + line.offsetForStringIndex(glyphRun.stringRange().location), origin.y(),
                  glyphRun.typographicWidth(), glyphRun.ascent() + glyphRun.descent());
      if (run->isDrawSelf()) {
        // A run that draws itself gets the height of the whole line, and this taller rectangle is
        // also the one recorded for taps.
        rect.setHeight(line.ascent() + line.descent());
        run->drawRunWithRect(flippedPainter, rect);
      }
      recordRect(rect, run);
    }
  }
}

// Works as a dictionary keyed by rectangle: a later run with an equal rectangle replaces the owner
// but keeps its position in the list.
void TaviMutiStyleTextView::recordRect(const CGRect& rect, const std::shared_ptr<TaviMutiTextRun>& run) {
  for (auto& [recorded, owner] : runRectDictionary_) {
    if (recorded == rect) {
      owner = run;
      return;
    }
  }
  runRectDictionary_.emplace_back(rect, run);
}

void TaviMutiStyleTextView::tapInCerrentView(UIGestureRecognizer& recognizer) {
  tapAtPoint(recognizer.locationInView(this));
}

void TaviMutiStyleTextView::tapAtPoint(const CGPoint& point) {
  if (!clickOnlinkText_) return;
  // Keeps the view alive for the rest of the method, even if the block releases its last other
  // owner.
  auto self = sharedSelf(this);
  if (runRectDictionary_.empty()) return clickOnlinkText_(*this, nullptr);
  // Undoes the flip and the text offset. At height 40 with offset (0, 5), a tap at y = 30 becomes
  // 40 - 30 + 5 = 15, to which kTapBand is added.
  const CGPoint flipped(point.x() - pointOffset_.x(), bounds().height() - point.y() + pointOffset_.y() + kTapBand);
  for (const auto& [rect, run] : runRectDictionary_) {
    if (!CGRectContainsPoint(rect, flipped)) continue;
    touchRun_ = run;
    // Done before the block is called, so that it reads the completed address. The first rectangle
    // containing the point wins.
    if (dynamic_cast<TaviMutiTextRunURL*>(run.get())) completeLink(*run);
    return clickOnlinkText_(*this, run);
  }
  clickOnlinkText_(*this, nullptr);
}

// The comparison ignores case and also accepts "https". Once the prefix is added the test
// succeeds, so tapping the same link again does not add it twice.
void TaviMutiStyleTextView::completeLink(TaviMutiTextRun& run) {
  if (!run.text().toLower().startsWith(QStringLiteral("http")))
    run.setText(QStringLiteral("http://%1").arg(run.text()));
}
