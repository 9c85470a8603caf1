/*
 * Gathers the articles of the recommend page, the channels and the category pages into one array,
 * and looks up a single article's summary or category. The array is kept for the latest root
 * address, as the articles carry addresses built on it. Lookups of one article do not use that
 * array: they ask the channels first, then the category pages, and fall back to the sample.
 */
#include "ServedArticles.h"

#include "CategoryRoutes.h"
#include "CategoryTree.h"
#include "ChannelRoutes.h"
#include "SampleContent.h"

#include <mutex>

namespace {

void appendArticles(QJsonArray& articles, const QJsonValue& list) {
  for (const QJsonValue& article : list.toArray()) articles.append(article);
}

}  // namespace

QJsonArray ServedArticles::all(const QString& rootUrl) {
  // The same for every search of a server: made once for the latest root.
  static std::mutex mutex;
  static QString madeFor;
  static QJsonArray made;
  std::lock_guard lock(mutex);
  // The emptiness check covers the first call. The lock is held while building, so a second search
  // waits for the finished array instead of making its own.
  if (madeFor == rootUrl && !made.isEmpty()) return made;
  QJsonArray articles;
  const QJsonObject recommend = SampleContent::recommendPage(rootUrl);
  for (const char* list : {"title", "chosenList", "confirmList", "breakList"})
    appendArticles(articles, recommend[list]);
  for (const QJsonValue& subject : recommend["subjectList"].toArray()) appendArticles(articles, subject["pageList"]);
  appendArticles(articles, ChannelRoutes::everyListableArticle(rootUrl));
  for (qint64 category = 1; category <= CategoryRoutes::kLastCategoryId; ++category) {
    for (qint64 page = 1; page <= CategoryRoutes::kPageCount; ++page)
      appendArticles(articles, CategoryRoutes::categoryPage(category, page, rootUrl)["result"]);
  }
  madeFor = rootUrl;
  made = articles;
  return articles;
}

// Lays the listed fields over the sample's: a field the list carries wins, and one it lacks keeps
// the sample's value.
QJsonObject ServedArticles::article(qint64 pageId, const QString& rootUrl) {
  QJsonObject summary = SampleContent::article(pageId, rootUrl);
  auto listed = ChannelRoutes::listedArticle(pageId, rootUrl);
  if (!listed) listed = CategoryRoutes::listedArticle(pageId, rootUrl);
  if (listed) {
    for (auto field = listed->constBegin(); field != listed->constEnd(); ++field) summary.insert(field.key(), *field);
  }
  return summary;
}

std::optional<qint64> ServedArticles::categoryOf(qint64 pageId) {
  // As `article` takes the summary: a channel's over a category page's over the sample's.
  auto category = ChannelRoutes::listedCategory(pageId);
  if (!category) category = CategoryRoutes::listedCategory(pageId);
  const qint64 id = category ? category->thirdType : SampleContent::categoryOf(pageId);
  // An id the tree does not hold becomes nullopt, so callers get only categories that can be
  // found.
  return CategoryTree::find(id) ? std::optional(id) : std::nullopt;
}
