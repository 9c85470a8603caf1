// Community texts laid out into text frames at width 245, with every line, glyph run and run rectangle a tap
// needs, next to a bare QTextLayout breaking the same strings into lines at the same width. Target: within 2x
// of the bare figure, and linear from 100 to 10,000 texts (the per-text time is reported as a counter).

#include "UIKit/CTFrame.h"
#include "UIKit/CTFramesetter.h"

#include <QTextLayout>
#include <benchmark/benchmark.h>
#include <cfloat>

namespace {

constexpr double kRichTextWidth = 245;
const QString kRunName = QStringLiteral("TextRunName");

// A stand-in for the community's run objects: the layout only carries and compares them.
struct BenchTextRun {
  QString text;
};

struct CommunityText {
  NSMutableAttributedString attributed;
  QString plain;
};

// One mention, one topic, a link and emoji placeholders in Chinese, varied by `seed`.
CommunityText communityText(int seed) {
  const UIFont font = UIFont::systemFontOfSize(15);
  const QStringList pieces{QStringLiteral("今天在图书馆自习，"), QStringLiteral("@小明%1 ").arg(seed % 97),
                           QStringLiteral("说下午一起去操场跑步"), QStringLiteral("#校园生活#"),
                           QStringLiteral("，顺便看看 http://www.example.com/post/%1 的活动").arg(seed),
                           QStringLiteral(" "), QStringLiteral("大家一起来吧"), QStringLiteral(" ")};
  CTRunDelegateCallbacks callbacks;
  callbacks.getAscent = [](void*) { return 16.0; };
  callbacks.getDescent = [](void*) { return -4.0; };
  callbacks.getWidth = [](void*) { return 20.0; };
  const auto emoji = CTRunDelegate::create(callbacks, nullptr);
  CommunityText text{NSMutableAttributedString(QString(), {}), {}};
  NSTextAttributes base{.font = font, .paragraphStyle = NSParagraphStyle{.lineSpacing = 3}};
  for (int i = 0; i < pieces.size(); ++i) {
    // Texts of one to three sentences before the mention.
    const QString piece = i == 0 ? pieces[0].repeated(1 + seed % 3) : pieces[i];
    NSMutableAttributedString part(piece, base);
    if (i == 1 || i == 3 || i == 4) {
      part.addAttributes({.foregroundColor = QColor("#4A90E2")}, 0, piece.size());
      part.addAttribute(kRunName, std::make_shared<BenchTextRun>(BenchTextRun{piece}), 0, piece.size());
    } else if (i == 5 || i == 7) {
      part.addAttributes({.foregroundColor = QColor(Qt::transparent), .runDelegate = emoji}, 0, piece.size());
    }
    text.attributed.appendAttributedString(part);
  }
  text.plain = text.attributed.string();
  return text;
}

std::vector<CommunityText> communityTexts(qint64 count) {
  std::vector<CommunityText> texts;
  texts.reserve(std::size_t(count));
  for (qint64 i = 0; i < count; ++i) texts.push_back(communityText(int(i)));
  return texts;
}

void setPerTextCounter(benchmark::State& state) {
  state.counters["per_text"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RichTextFrames(benchmark::State& state) {
  const auto texts = communityTexts(state.range(0));
  for (auto _ : state) {
    double covered = 0;
    for (const auto& text : texts) {
      const auto frame = CTFramesetter::create(text.attributed)->createFrame(CGRect(0, 0, kRichTextWidth, FLT_MAX));
      for (std::size_t i = 0; i < frame->lines().size(); ++i) {
        const CTLine& line = frame->lines()[i];
        const CGPoint origin = frame->lineOrigins()[i];
        for (const CTRun& run : line.glyphRuns()) {
          if (run.attributes().customAttribute(kRunName).isNull()) continue;
          const CGRect rect(origin.x() + line.offsetForStringIndex(run.stringRange().location), origin.y(),
                            run.typographicWidth(), run.ascent() + run.descent());
          covered += rect.width();
        }
      }
    }
    benchmark::DoNotOptimize(covered);
  }
  setPerTextCounter(state);
}
BENCHMARK(BM_RichTextFrames)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RichTextBareQtLayout(benchmark::State& state) {
  const auto texts = communityTexts(state.range(0));
  const QFont font = UIFont::systemFontOfSize(15).toQFont();
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (auto _ : state) {
    double height = 0;
    for (const auto& text : texts) {
      QTextLayout layout(text.plain, font);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kRichTextWidth);
        height += line.height();
      }
      layout.endLayout();
    }
    benchmark::DoNotOptimize(height);
  }
  setPerTextCounter(state);
}
BENCHMARK(BM_RichTextBareQtLayout)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
