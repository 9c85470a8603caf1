#pragma once
// A community text laid out with its tappable runs, in two roles. As a layout object (rectDictionaryWithSize),
// made once per text ahead of display, it builds the attributed string, stamps the link, topic and user runs (in
// that order, so where matches overlap the later kind owns the characters), makes the framesetter and measures
// the height; it is never shown. As a display view it takes a layout's string, framesetter and runs
// (setMutiStyleTextViewProperty), draws them shifted by pointOffset, records where each run was drawn on every
// draw, and hands a tap to clickOnlinkText with the run under it or none. A tapped link without scheme gets
// "http://" in front of its text for good (the run is shared with the layout). Main thread only.

#include "TaviMutiTextRun.h"

#include "Other/VLFontScale.h"
#include "UIKit/CTFramesetter.h"
#include "UIKit/UIView.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CTFrame;
class UIGestureRecognizer;

class TaviMutiStyleTextView : public UIView {
public:
  using ClickBlock = std::function<void(TaviMutiStyleTextView& view, const std::shared_ptr<TaviMutiTextRun>& run)>;
  // Which runs a layout makes: 1, 2 or 3 make link, topic and user runs; any other value none.
  static constexpr quint64 kRunTypeAll = 3;
  // Callers lay out for the largest single-precision height, so that the width alone breaks the lines.
  static constexpr double kUnlimitedHeight = std::numeric_limits<float>::max();
  static constexpr double kTapBand = 2;

  explicit TaviMutiStyleTextView(const CGRect& frame = {});

  // A new layout object for the text; an empty text gives one without string, runs or height.
  static std::shared_ptr<TaviMutiStyleTextView> rectDictionaryWithSize(const CGSize& size, const UIFont& font,
                                                                       const QString& attString, double lineSpace,
                                                                       quint64 runType, const QStringList& checkWords);
  // The text in the font, with a paragraph style of the line spacing that wraps by words.
  static NSMutableAttributedString createAttributedStringWithText(const QString& text, const UIFont& font,
                                                                  double lineSpace);
  // Stamps the runs of the run type onto the string, in the community's link blue: links, topics, then users.
  static TaviMutiTextRunList createTextRunsWithAttString(NSMutableAttributedString& attString, quint64 runType,
                                                         const UIFont& font, const QStringList& checkWords);
  // Lays the text out on this object for its run type and check words.
  void rectDictionaryWithSize(const CGSize& size, const UIFont& font, const QString& attString, double lineSpace);

  // Shows a layout object's text (none for a null layout); the caller sizes the view from the layout's totalHeight.
  void setMutiStyleTextViewProperty(const std::shared_ptr<TaviMutiStyleTextView>& layout);
  // What a tap at a point of this view finds (also what the tap recogniser does).
  void tapAtPoint(const CGPoint& point);

  QStringList checkWords() const { return checkWords_; }
  void setCheckWords(const QStringList& words) { checkWords_ = words; }
  ClickBlock clickOnlinkText() const { return clickOnlinkText_; }
  void setClickOnlinkText(ClickBlock block) { clickOnlinkText_ = std::move(block); }
  QString text() const { return text_; }
  void setText(const QString& text);
  const std::optional<NSMutableAttributedString>& attributedText() const { return attributedText_; }
  UIFont font() const { return font_; }
  void setFont(const UIFont& font) { font_ = font; }
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color) { textColor_ = color; }
  quint64 runType() const { return runType_; }
  void setRunType(quint64 runType) { runType_ = runType; }
  double lineSpace() const { return lineSpace_; }
  void setLineSpace(double lineSpace) { lineSpace_ = lineSpace; }
  double totalHeight() const { return totalHeight_; }
  void setTotalHeight(double height) { totalHeight_ = height; }
  CGPoint pointOffset() const { return pointOffset_; }
  void setPointOffset(const CGPoint& offset);
  std::shared_ptr<const CTFramesetter> framesetterRef() const { return framesetter_; }
  const TaviMutiTextRunList& runs() const { return runs_; }
  // Rectangles in the frame's coordinates (y upward from the bottom, from the baseline up), in drawing order.
  const std::vector<std::pair<CGRect, std::shared_ptr<TaviMutiTextRun>>>& runRectDictionary() const {
    return runRectDictionary_;
  }
  std::shared_ptr<TaviMutiTextRun> touchRun() const { return touchRun_; }

  // UIView:
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString className() const override { return QStringLiteral("TaviMutiStyleTextView"); }
  QString accessibilityText() const override;

private:
  // The height rule: one line with its leading, more lines without, each with the line spacing; plus half of it.
  static double measuredHeight(const CTFrame& frame, double lineSpacing);
  // The string laid out in `rect`, kept until the view's text, offset or size changes.
  const CTFrame& frameFor(const CGRect& rect) const;
  void setRunsKeysToRunRectWithFrameRef(const CTFrame& frame, QPainter& flippedPainter);
  void recordRect(const CGRect& rect, const std::shared_ptr<TaviMutiTextRun>& run);
  void tapInCerrentView(UIGestureRecognizer& recognizer);
  // A link written without scheme opens as "http://" and the link.
  static void completeLink(TaviMutiTextRun& run);

  QStringList checkWords_;
  ClickBlock clickOnlinkText_;
  QString text_;
  std::optional<NSMutableAttributedString> attributedText_;
  UIFont font_ = UIFont::systemFontOfSize(VLFontScale::kFootnote);
  QColor textColor_ = Qt::black;
  quint64 runType_ = 0;
  double lineSpace_ = 2.0;
  double totalHeight_ = 0;
  CGPoint pointOffset_;
  std::shared_ptr<const CTFramesetter> framesetter_;
  TaviMutiTextRunList runs_;
  std::vector<std::pair<CGRect, std::shared_ptr<TaviMutiTextRun>>> runRectDictionary_;
  std::shared_ptr<TaviMutiTextRun> touchRun_;
};
