#include "ServedArticles.h"

#include "CategoryRoutes.h"
#include "ChannelRoutes.h"
#include "SampleContent.h"

namespace {

void appendArticles(QJsonArray& articles, const QJsonValue& list) {
  for (const QJsonValue& article : list.toArray()) articles.append(article);
}

}  // namespace

QJsonArray ServedArticles::all(const QString& rootUrl) {
  QJsonArray articles;
  const QJsonObject recommend = SampleContent::recommendPage(rootUrl);
  for (const char* list : {"title", "chosenList", "confirmList", "breakList"}) appendArticles(articles, recommend[list]);
  for (const QJsonValue& subject : recommend["subjectList"].toArray()) appendArticles(articles, subject["pageList"]);
  for (qint64 channel = ChannelRoutes::kFirstChannel; channel <= ChannelRoutes::kLastChannel; ++channel) {
    for (qint64 page = 1; page <= ChannelRoutes::kPageCount; ++page) {
      const QJsonObject served = ChannelRoutes::channelPage(channel, page, rootUrl);
      appendArticles(articles, served["title"]);
      appendArticles(articles, served["result"]);
    }
  }
  for (qint64 category = 1; category <= CategoryRoutes::kLastCategoryId; ++category) {
    for (qint64 page = 1; page <= CategoryRoutes::kPageCount; ++page)
      appendArticles(articles, CategoryRoutes::categoryPage(category, page, rootUrl)["result"]);
  }
  return articles;
}

QJsonObject ServedArticles::article(qint64 pageId, const QString& rootUrl) {
  QJsonObject summary = SampleContent::article(pageId, rootUrl);
  auto listed = ChannelRoutes::listedArticle(pageId, rootUrl);
  if (!listed) listed = CategoryRoutes::listedArticle(pageId, rootUrl);
  if (listed) {
    for (auto field = listed->constBegin(); field != listed->constEnd(); ++field) summary.insert(field.key(), *field);
  }
  return summary;
}
