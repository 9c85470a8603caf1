// Grouping one page of a grouped channel (subject, planning: by category name) for 5,000 and 50,000 articles,
// each under a category of its own (the worst case: as many groups as articles) and under 20 categories.
// Grouping is linear: the per-article time (a counter) stays flat as the page grows. The peer is bare Qt: the
// same JSON array grouped into a QHash of lists, no models.

#include "Home/VLColumnAllData.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QJsonObject channelPage(qint64 articles, qint64 categories) {
  QJsonArray result;
  for (qint64 i = 0; i < articles; ++i)
    result.append(QJsonObject{{"pageId", i},
                              {"pageTitle", QStringLiteral("文章 %1").arg(i)},
                              {"readNumber", i % 1000},
                              {"secondType", i % categories},
                              {"thirdTypeName", QStringLiteral("分类 %1").arg(i % categories)}});
  return {{"result", result}, {"title", QJsonArray()}, {"isLast", 0}};
}

void perArticle(benchmark::State& state) {
  state.counters["per_article"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ChannelPageGrouping(benchmark::State& state) {
  const QJsonObject page = channelPage(state.range(0), state.range(1));
  for (auto _ : state) {
    VLColumnAllData parser;
    VLColumnList list = VLColumnGroupList();
    parser.setDataWithDictionary(page, list, VLColumnAllData::kSubject);
    benchmark::DoNotOptimize(std::get<VLColumnGroupList>(list).size());
  }
  perArticle(state);
}
BENCHMARK(BM_ChannelPageGrouping)
    ->Args({5000, 5000})
    ->Args({50000, 50000})
    ->Args({50000, 20})
    ->Unit(benchmark::kMillisecond);

void BM_ChannelPageGroupingBareQt(benchmark::State& state) {
  const QJsonObject page = channelPage(state.range(0), state.range(1));
  for (auto _ : state) {
    QHash<QString, QList<QJsonObject>> groups;
    QStringList order;
    for (const QJsonValue& value : page.value("result").toArray()) {
      const QJsonObject article = value.toObject();
      const QString name = article.value("thirdTypeName").toString();
      auto found = groups.find(name);
      if (found == groups.end()) {
        order.append(name);
        found = groups.insert(name, {});
      }
      found->append(article);
    }
    benchmark::DoNotOptimize(order.size());
  }
  perArticle(state);
}
BENCHMARK(BM_ChannelPageGroupingBareQt)
    ->Args({5000, 5000})
    ->Args({50000, 50000})
    ->Args({50000, 20})
    ->Unit(benchmark::kMillisecond);

}  // namespace
