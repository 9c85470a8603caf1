// Answers that repeat themselves, as a hostile server sends them, from their bytes to what the program keeps of
// them, on the main thread as the program does it:
// - a channel page whose banner list holds 3,000 banners (about 2 MB): parsed, taken into the page's list and
//   banner models, and the banners installed in the channel's carousel with their pages looked up once;
// - a login answer naming one category 100,000 times in each of the four groups: parsed, and the subscriptions
//   derived from it into the category tree and kept.
// Each beside a bare Qt peer doing the visible work in the same run: the same bytes parsed with QJsonDocument, the
// few banners shown read out, and the subscribed ids of each group put in a QSet.

#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "Home/VLColumnAllData.h"
#include "Home/VLColumnScrollerView.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLListBound.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBanners = 3000;
constexpr int kRepeats = 100000;

// Not addresses of the network: the carousel looks each page up in its cache and asks for nothing.
QByteArray channelReplyBytes() {
  QJsonArray title;
  for (int i = 0; i < kBanners; ++i)
    title.append(QJsonObject{{"pageId", 900000 + i},
                             {"imageSrc", QStringLiteral("banner/cover%1.jpg").arg(i % 6)},
                             {"pageTitle", QString(QStringLiteral("横幅 %1 ").arg(i) + QStringLiteral("长标题").repeated(100))},
                             {"secondType", 11},
                             {"thirdTypeName", QStringLiteral("Excel")},
                             {"readNumber", i},
                             {"pageDate", QStringLiteral("2026-03-01")},
                             {"infoImgType", 1}});
  QJsonArray result;
  for (int i = 0; i < 20; ++i)
    result.append(QJsonObject{{"pageId", i}, {"pageTitle", QStringLiteral("文章 %1").arg(i)}, {"secondType", 11},
                              {"thirdTypeName", QStringLiteral("Excel")}});
  return QJsonDocument(QJsonObject{{"isLast", 0}, {"result", result}, {"title", title}}).toJson(QJsonDocument::Compact);
}

QByteArray loginReplyBytes() {
  const qint64 ids[] = {3, 31, 70, 121};
  QJsonArray groups;
  for (qint64 id : ids) {
    QJsonArray entries;
    for (int i = 0; i < kRepeats; ++i) entries.append(QJsonObject{{"thirdTypeId", id}, {"isToped", 0}});
    groups.append(entries);
  }
  return QJsonDocument(QJsonObject{{"userId", 1001}, {"userFocusId", groups}}).toJson(QJsonDocument::Compact);
}

void BM_HostileChannelReplyWithBanners(benchmark::State& state) {
  const QByteArray bytes = channelReplyBytes();
  auto header = std::make_shared<VLColumnScrollerView>(CGRect(0, 0, 375, 211), std::weak_ptr<BnrCycleScrollViewDelegate>());
  for (auto _ : state) {
    const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
    VLColumnAllData parser;
    VLColumnList list = VLColumnGroupList();
    parser.setDataWithDictionary(reply, list, VLColumnAllData::kAbility);
    header->buildScrollerViewImagesWith(parser.title);
    RunLoop::main().runFor(0);
    benchmark::DoNotOptimize(parser.title.size());
  }
  state.counters["reply_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_HostileChannelReplyWithBanners)->Unit(benchmark::kMillisecond);

void BM_HostileChannelReplyWithBannersBareQt(benchmark::State& state) {
  const QByteArray bytes = channelReplyBytes();
  for (auto _ : state) {
    const QJsonArray title = QJsonDocument::fromJson(bytes).object().value("title").toArray();
    QStringList shown;
    for (qsizetype i = 0; i < std::min<qsizetype>(title.size(), VLListBound::kMaxBanners); ++i)
      shown.append(title.at(i).toObject().value("imageSrc").toString());
    benchmark::DoNotOptimize(shown.size());
  }
}
BENCHMARK(BM_HostileChannelReplyWithBannersBareQt)->Unit(benchmark::kMillisecond);

void BM_HostileLoginReplyWithRepeatedCategories(benchmark::State& state) {
  const QByteArray bytes = loginReplyBytes();
  for (auto _ : state) {
    const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
    auto tree = VLAllTypeInfoModel::resetinstance();
    const auto lists = tree->useFocuArrayReturnInterestStruct(jsonArray(reply, u"userFocusId"));
    const QJsonArray kept = tree->subscribedFocusList();
    benchmark::DoNotOptimize(tree->ReturnInterestNoStruct().size() + lists.size() + kept.size());
  }
  state.counters["reply_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_HostileLoginReplyWithRepeatedCategories)->Unit(benchmark::kMillisecond);

void BM_HostileLoginReplyWithRepeatedCategoriesBareQt(benchmark::State& state) {
  const QByteArray bytes = loginReplyBytes();
  for (auto _ : state) {
    const QJsonArray groups = QJsonDocument::fromJson(bytes).object().value("userFocusId").toArray();
    qsizetype subscribed = 0;
    for (const QJsonValue& group : groups) {
      QSet<qint64> ids;
      for (const QJsonValue& entry : group.toArray()) ids.insert(entry.toObject().value("thirdTypeId").toInteger());
      subscribed += ids.size();
    }
    benchmark::DoNotOptimize(subscribed);
  }
}
BENCHMARK(BM_HostileLoginReplyWithRepeatedCategoriesBareQt)->Unit(benchmark::kMillisecond);

}  // namespace
