// Reading an article list reply into models, as the channel and search pages do with every answer: 200
// articles with Chinese titles, image URLs, ids as numbers and as text, and some nulls.

#include "Foundation/JSON.h"
#include "Foundation/ModelMapping.h"

#include <benchmark/benchmark.h>

namespace {

// Adding a field here takes two more edits: an entry in articleMap() and a line in the loop of
// BM_JsonArticleListByHelpers. Otherwise the mapped and the hand-written readings no longer do the
// same work.
struct Article {
  qint64 pageId = 0;
  QString pageTitle;
  QString imageSrc;
  QString thirdTypeName;
  // Kept as raw JSON because the reply sends it as a number in even articles and as text in odd
  // ones.
  QJsonValue secondType;
  int praiseNum = 0;
  int commentNum = 0;
  bool isTop = false;
  QString date;
};

struct ArticleList {
  QList<Article> pageList;
  int isLast = 0;
};

// Built on the first call and kept until the program ends, so later iterations only read it.
const ModelMap<Article>& articleMap() {
  static const auto map = ModelMap<Article>()
                              .field("pageId", &Article::pageId)
                              .field("pageTitle", &Article::pageTitle)
                              .field("imageSrc", &Article::imageSrc)
                              .field("thirdTypeName", &Article::thirdTypeName)
                              .field("secondType", &Article::secondType)
                              .field("praiseNum", &Article::praiseNum)
                              .field("commentNum", &Article::commentNum)
                              .field("isTop", &Article::isTop)
                              .field("date", &Article::date);
  return map;
}

// Calling articleMap() in the initializer makes sure the element map exists before the list map
// that uses it.
const ModelMap<ArticleList>& listMap() {
  static const auto map = ModelMap<ArticleList>()
                              .list("pageList", &ArticleList::pageList, articleMap())
                              .field("isLast", &ArticleList::isLast);
  return map;
}

// Gives the same bytes on every call, so the benchmarks all work on equal input.
QByteArray articleListReply() {
  static const QStringList titles = {"考研英语复习计划：从基础到冲刺", "大学生如何高效利用寒假时间",
                                     "四六级听力提分的五个小技巧", "校园跑步打卡活动开始报名啦",
                                     "实习面试中最常见的十个问题"};
  static const QStringList types = {"考研", "学习方法", "英语", "运动", "求职"};
  QJsonArray pages;
  for (int i = 0; i < 200; ++i) {
    // The index alone decides the shape of each article. Number 7 has secondType "7" as text,
    // praiseNum "21" as text and a null commentNum; number 11 has a null date; number 0 has both
    // nulls and a numeric secondType. No map entry covers summary, so it stands for data a reader
    // must pass over. The titles must hold no place marker such as %1, or the second arg() would
    // put the issue number there.
    QJsonObject page{{"pageId", 100000 + i},
                     {"pageTitle", QStringLiteral("%1（第%2期）").arg(titles[i % titles.size()]).arg(i)},
                     {"imageSrc", QStringLiteral("http://127.0.0.1:8080/images/article/%1.jpg").arg(i)},
                     {"thirdTypeName", types[i % types.size()]},
                     {"secondType", i % 2 ? QJsonValue(QString::number(i % 9)) : QJsonValue(i % 9)},
                     {"praiseNum", QString::number(i * 3)},
                     {"commentNum", i % 7 == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(i)},
                     {"isTop", i < 3},
                     {"date", i % 11 == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue("2026-03-02 14:05:00")},
                     {"summary", "不在模型里的字段"}};
    pages.append(page);
  }
  return JSON::serialize(QJsonObject{{"pageList", pages}, {"isLast", 0}});
}

void BM_JsonParseArticleList(benchmark::State& state) {
  // Built before the loop, so that making the reply is not timed.
  const QByteArray body = articleListReply();
  for (auto _ : state) {
    auto result = JSON::parse(body);
    benchmark::DoNotOptimize(result.value);
  }
  state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_JsonParseArticleList);

void BM_JsonArticleListToModels(benchmark::State& state) {
  const QByteArray body = articleListReply();
  for (auto _ : state) {
    // Parsing is repeated inside the loop, so the time covers text to models;
    // BM_JsonParseArticleList gives the parsing share to take off.
    const ArticleList list = listMap().fromJson(JSON::parse(body).value.toObject());
    // Only the number of articles is checked, not their contents.
    if (list.pageList.size() != 200) state.SkipWithError("articles lost");
    benchmark::DoNotOptimize(list.pageList.data());
  }
  // The 200 is the loop count in articleListReply(); change both together, along with the check
  // above and the other two item counts.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_JsonArticleListToModels);

// The same through the value helpers by hand, as models without a map read their fields.
void BM_JsonArticleListByHelpers(benchmark::State& state) {
  const QByteArray body = articleListReply();
  for (auto _ : state) {
    const QJsonObject reply = jsonObject(JSON::parse(body).value);
    // A new list for each iteration, filled without reserving, so its growth is part of the time.
    // Unlike the mapped reading, this one leaves out isLast.
    QList<Article> articles;
    for (const QJsonValue& value : jsonArray(reply, u"pageList")) {
      const QJsonObject page = jsonObject(value);
      Article article;
      article.pageId = jsonInteger(page, u"pageId");
      article.pageTitle = jsonString(page, u"pageTitle");
      article.imageSrc = jsonString(page, u"imageSrc");
      article.thirdTypeName = jsonString(page, u"thirdTypeName");
      article.secondType = page.value(u"secondType");
      // The reply holds this number as text, "597" in the last article, while the next one is a
      // number or null.
      article.praiseNum = jsonInt(page, u"praiseNum");
      article.commentNum = jsonInt(page, u"commentNum");
      article.isTop = jsonBool(page, u"isTop");
      article.date = jsonString(page, u"date");
      articles.append(article);
    }
    benchmark::DoNotOptimize(articles.data());
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_JsonArticleListByHelpers);

// Writing the models back, as a reply cache does.
void BM_JsonArticleListFromModels(benchmark::State& state) {
  // The models are read once outside the loop, so only turning them into JSON and then into bytes
  // is timed.
  const ArticleList list = listMap().fromJson(JSON::parse(articleListReply()).value.toObject());
  for (auto _ : state) {
    const QByteArray body = JSON::serialize(listMap().toJson(list));
    benchmark::DoNotOptimize(body.data());
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_JsonArticleListFromModels);

}  // namespace
