#include "CTFramesetter.h"

#include "CTFrame.h"
#include "ColourEmoji.h"
#include "TextLayout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <optional>

namespace {

// Stands in for each character under a run delegate: breakable on both sides like any ideograph, and set in a
// font small enough to leave the line's own metrics to the text around it (below six pixels Qt's line breaking
// counts glyph bearings that no longer scale, and a placeholder would need up to a point more room than its width).
constexpr char16_t kPlaceholder = u'\u4e00';

QFont placeholderFont() {
  QFont font = UIFont::systemFontOfSize(6).toQFont();
  font.setPixelSize(6);
  return font;
}

QTextOption::WrapMode wrapMode(NSLineBreakMode mode) {
  switch (mode) {
    case NSLineBreakMode::ByWordWrapping: return QTextOption::WrapAtWordBoundaryOrAnywhere;
    case NSLineBreakMode::ByCharWrapping: return QTextOption::WrapAnywhere;
    default: return QTextOption::NoWrap;
  }
}

// Whether two attribute sets lay out alike. Colours are left to drawing, so that runs differing only in colour
// or in named attributes are one item for Qt to shape.
bool layOutAlike(const NSTextAttributes& a, const NSTextAttributes& b) {
  return a.font == b.font && a.kern == b.kern && a.underline == b.underline && a.strikethrough == b.strikethrough;
}

// Nothing but the font shapes the text.
bool isPlain(const NSTextAttributes& attributes) {
  return !attributes.kern && !attributes.underline && !attributes.strikethrough;
}

// The font of a text whose runs all lay out alike in a plain look: such a text lays out in that font without
// formats, as Qt resolves a format's font again for every item it shapes. Colours are drawn run by run either way.
std::optional<QFont> oneLookFont(const NSAttributedString& string, const TextStyle& style) {
  const auto& runs = string.runs();
  if (runs.empty() || !isPlain(runs.front().attributes)) return std::nullopt;
  for (const auto& run : runs) {
    if (run.attributes.runDelegate || !layOutAlike(runs.front().attributes, run.attributes)) return std::nullopt;
  }
  return runs.front().attributes.font.value_or(style.font).toQFont();
}

TextStyle frameStyle() {
  TextStyle style;
  style.font = UIFont::systemFontOfSize(12);
  return style;
}

QTextCharFormat layoutFormat(const NSTextAttributes& attributes, const TextStyle& style) {
  NSTextAttributes shape;
  shape.font = attributes.font;
  shape.kern = attributes.kern;
  shape.underline = attributes.underline;
  shape.strikethrough = attributes.strikethrough;
  return TextLayout::charFormat(shape, style);
}

}  // namespace

std::shared_ptr<const CTFramesetter> CTFramesetter::create(const NSAttributedString& string) {
  return std::make_shared<CTFramesetter>(Key(), string);
}

CTFramesetter::CTFramesetter(Key, const NSAttributedString& string) : string_(string) { prepare(); }

void CTFramesetter::prepare() {
  // Every framesetter starts from the same style: its font is made once per thread.
  thread_local const TextStyle style = frameStyle();
  defaultFont_ = style.font.toQFont();
  layoutText_ = string_.string();
  // Hard breaks end lines; Qt's layout takes them as line separators.
  layoutText_.replace(QLatin1Char('\n'), QChar::LineSeparator);
  const NSParagraphStyle paragraph = string_.paragraphStyle().value_or(NSParagraphStyle());
  textOption_.setWrapMode(wrapMode(paragraph.lineBreakMode));
  if (const auto font = oneLookFont(string_, style)) {
    defaultFont_ = *font;
    const QFontMetricsF metrics(defaultFont_);
    runMetrics_.assign(string_.runs().size(), {0, metrics.ascent(), metrics.descent(), metrics.leading()});
    formats_ = ColourEmoji::formats(layoutText_);
    return;
  }
  runMetrics_.reserve(string_.runs().size());
  formats_.reserve(qsizetype(string_.runs().size()));
  // Runs that lay out alike share one format and its metrics.
  struct Look {
    const NSTextAttributes* attributes;
    QTextCharFormat format;
    CTRun::Metrics metrics;
  };
  std::vector<Look> looks;
  for (const auto& run : string_.runs()) {
    if (const auto& delegate = run.attributes.runDelegate) {
      std::fill(layoutText_.begin() + run.location, layoutText_.begin() + run.location + run.length,
                QChar(kPlaceholder));
      formats_.append(placeholderFormat(run));
      runMetrics_.push_back({0, delegate->ascent(), delegate->descent(), 0});
      continue;
    }
    auto look = std::find_if(looks.begin(), looks.end(),
                             [&run](const Look& known) { return layOutAlike(*known.attributes, run.attributes); });
    if (look == looks.end()) {
      const QFontMetricsF metrics(run.attributes.font.value_or(style.font).toQFont());
      looks.push_back({&run.attributes, layoutFormat(run.attributes, style),
                       {0, metrics.ascent(), metrics.descent(), metrics.leading()}});
      look = looks.end() - 1;
    }
    appendFormat(int(run.location), int(run.length), look->format);
    runMetrics_.push_back(look->metrics);
  }
  // Over the runs' own formats; placeholders are no emoji.
  formats_ += ColourEmoji::formats(layoutText_);
}

// Neighbours of one format make one range: fewer ranges, fewer items for Qt to shape.
void CTFramesetter::appendFormat(int start, int length, const QTextCharFormat& format) {
  if (!formats_.isEmpty() && formats_.last().start + formats_.last().length == start &&
      formats_.last().format == format) {
    formats_.last().length += length;
  } else {
    formats_.append({start, length, format});
  }
}

QTextLayout::FormatRange CTFramesetter::placeholderFormat(const NSRangeAttributes& run) const {
  static const QFont font = placeholderFont();
  static const double advance = QFontMetricsF(font).horizontalAdvance(QChar(kPlaceholder));
  static const QTextCharFormat base = [] {
    QTextCharFormat made;
    made.setFont(font);
    made.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    return made;
  }();
  QTextCharFormat format = base;
  // Letter spacing widens each placeholder to the delegate's width, so line breaking counts it whole.
  format.setFontLetterSpacing(run.attributes.runDelegate->width() - advance);
  return {int(run.location), int(run.length), format};
}

std::size_t CTFramesetter::attributeRunAt(qint64 index) const {
  const auto& runs = string_.runs();
  const auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                      [](qint64 at, const NSRangeAttributes& run) { return at < run.location; });
  return after == runs.begin() ? 0 : std::size_t(after - runs.begin() - 1);
}

std::shared_ptr<const CTFrame> CTFramesetter::createFrame(const CGRect& rect) const {
  return std::make_shared<const CTFrame>(shared_from_this(), rect);
}
