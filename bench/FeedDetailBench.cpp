// A next comment page arriving in the layer's post detail while 200 comments show: every comment's text
// ("回复@name：" and the content, its user and link runs found) measured again at the detail's text width, as
// the detail rebuilds its rows, next to a bare QTextLayout breaking the same 200 texts into lines at the same
// width. Target: within 2x of the bare figure.

#include "Community/Feeds/TaviFeedDetailViewController.h"
#include "Kits/CommunityIdentityMap.h"

#include <QJsonObject>
#include <QTextLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr int kShownComments = 200;
constexpr double kTextWidth = 375 - TaviFeedDetailViewController::kCommentTextInset;

QJsonObject benchUser(int seed) {
  return {{"uid", QStringLiteral("du%1").arg(seed % 31)}, {"name", QStringLiteral("同学%1").arg(seed % 31)}};
}

QList<CommunityCommentRef> comments() {
  QList<CommunityCommentRef> list;
  for (int i = 0; i < kShownComments; ++i) {
    const QString content = QStringLiteral("说得对，下午一起去图书馆自习吧 http://www.example.com/%1").arg(i) +
                            QStringLiteral("，顺便借两本书").repeated(i % 3);
    QJsonObject json{{"id", QStringLiteral("dbc%1").arg(i)},
                     {"content", content},
                     {"creator", benchUser(i)},
                     {"create_time", "2026-03-02 13:05:00"}};
    if (i % 4 == 3) json.insert("reply_user", benchUser(i + 5));
    list << CommunityIdentityMap::comment(json);
  }
  return list;
}

QString shownText(const CommunityComment& comment) {
  QString text;
  if (comment.replyUser) text = QStringLiteral("回复@") + comment.replyUser->name + QStringLiteral("：");
  text += comment.content;
  return text;
}

void BM_FeedDetailCommentRebuild(benchmark::State& state) {
  const auto shown = comments();
  for (auto _ : state) {
    double height = 0;
    for (const auto& comment : shown)
      height += TaviFeedDetailViewController::commentTextLayout(*comment, kTextWidth)->totalHeight();
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(BM_FeedDetailCommentRebuild)->Unit(benchmark::kMillisecond);

void BM_FeedDetailBareQtLayout(benchmark::State& state) {
  const auto shown = comments();
  const QFont font = TaviFeedStyle::textFont().toQFont();
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (auto _ : state) {
    double height = 0;
    for (const auto& comment : shown) {
      QTextLayout layout(shownText(*comment), font);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kTextWidth);
        height += line.height() + 2;
      }
      layout.endLayout();
    }
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(BM_FeedDetailBareQtLayout)->Unit(benchmark::kMillisecond);

}  // namespace
