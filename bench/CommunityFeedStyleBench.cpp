// Post row layouts (TaviFeedStyle) of community posts, each with its own text and the text of the post it
// forwards, their runs found and both texts laid out into text frames at a list's width, next to a bare
// QTextLayout breaking the same two texts of each post into lines at the same widths. Target: within 2x of the
// bare figure, and linear from 100 to 10,000 posts (the per-post time is reported as a counter).

#include "Community/Feeds/TaviFeedStyle.h"
#include "Kits/CommunityIdentityMap.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr float kRowWidth = 320;

QJsonObject user(int seed) {
  return {{"uid", QStringLiteral("bu%1").arg(seed % 97)}, {"name", QStringLiteral("小明%1").arg(seed % 97)}};
}

// A post mentioning a user, tagged with a topic, with a link, forwarding a post that does the same.
QJsonObject post(int seed, bool withOrigin) {
  const QString text = QStringLiteral("今天在图书馆自习，").repeated(1 + seed % 3) +
                       QStringLiteral("@小明%1 说下午一起去操场跑步 #校园生活# ，顺便看看 http://www.example.com/post/%2 "
                                      "的活动[smile] 大家一起来吧")
                           .arg(seed % 97)
                           .arg(seed);
  QJsonObject json{{"id", QStringLiteral("bench%1%2").arg(withOrigin ? "" : "o").arg(seed)},
                   {"content", text},
                   {"creator", user(seed + 1)},
                   {"topics", QJsonArray{QJsonObject{{"id", "bt1"}, {"name", "校园生活"}}}},
                   {"related_user", QJsonArray{user(seed)}},
                   {"create_time", "2026-03-02 13:05:00"}};
  if (withOrigin) json.insert("origin_feed", post(seed + 7, false));
  return json;
}

std::vector<CommunityFeedRef> posts(qint64 count) {
  std::vector<CommunityFeedRef> feeds;
  for (qint64 i = 0; i < count; ++i) feeds.push_back(CommunityIdentityMap::feed(post(int(i), true)));
  return feeds;
}

void setPerPostCounter(benchmark::State& state) {
  state.counters["per_post"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TaviFeedStyle(benchmark::State& state) {
  const auto feeds = posts(state.range(0));
  for (auto _ : state) {
    double height = 0;
    for (const auto& feed : feeds) height += TaviFeedStyle::feedStyleWithFeed(feed, kRowWidth, 0)->totalHeight();
    benchmark::DoNotOptimize(height);
  }
  setPerPostCounter(state);
}
BENCHMARK(BM_TaviFeedStyle)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

double bareHeight(const QString& text, const QFont& font, const QTextOption& option, double width) {
  QTextLayout layout(text, font);
  layout.setTextOption(option);
  layout.beginLayout();
  double height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height += line.height();
  }
  layout.endLayout();
  return height;
}

void BM_FeedStyleBareQtLayout(benchmark::State& state) {
  const auto feeds = posts(state.range(0));
  const QFont font = UIFont::systemFontOfSize(15).toQFont();
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (auto _ : state) {
    double height = 0;
    for (const auto& feed : feeds) {
      height += bareHeight(feed->text, font, option, kRowWidth - 75);
      const QString box = QStringLiteral("@%1：%2").arg(feed->originFeed->creator->name, feed->originFeed->text);
      height += bareHeight(box, font, option, kRowWidth - 85);
    }
    benchmark::DoNotOptimize(height);
  }
  setPerPostCounter(state);
}
BENCHMARK(BM_FeedStyleBareQtLayout)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
