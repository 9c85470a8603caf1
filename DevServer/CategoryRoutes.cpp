#include "CategoryRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CategoryTree.h"
#include "DevServer.h"
#include "DevServerRequest.h"

#include <QHash>
#include <QJsonArray>
#include <memory>

namespace {

constexpr int kCategoryArticlesPerPage = 6;
// The channel routes draw six pictures under "/channel-images/".
constexpr int kChannelPictureCount = 6;

QString categoryDescription(qint64 thirdTypeId) {
  static const QHash<qint64, QString> descriptions{
      {25, QStringLiteral("从经典力学到量子世界，理解万物运行的规律，用实验和推理看清身边的现象。")},
      {26, QStringLiteral("数学是思维的体操：从微积分到线性代数，一步步搭起解决问题的工具箱。")},
      {27, QStringLiteral("分子之间的相遇与变化，实验室里的安全守则与有趣的反应。")},
  };
  return descriptions.value(thirdTypeId,
                            QStringLiteral("这里汇集了同学们在这个方向上的学习笔记、经验分享和实用资料。"));
}

const QStringList& categoryTitleWords() {
  static const QStringList words{
      QStringLiteral("入门书单"),   QStringLiteral("期末复习提纲"),   QStringLiteral("学霸的笔记"),
      QStringLiteral("一道经典题"), QStringLiteral("实验报告怎么写"), QStringLiteral("考研经验与长期规划的分享"),
  };
  return words;
}

constexpr qint64 kCategoryArticleIdBase = 50'000;

// An article of the category's page names the category (the article page offers it for subscription, or, for
// one of the news group, shows no card).
QJsonObject categoryArticle(const CategoryTree::Category& category, qint64 page, qint64 index,
                            const QString& rootUrl) {
  const qint64 pageId = kCategoryArticleIdBase + category.thirdType * 100 + page * 10 + index;
  return QJsonObject{
      {"pageId", pageId},
      {"secondType", category.secondType},
      {"thirdTypeName", category.name},
      {"pageTitle", categoryTitleWords().at(int(pageId % categoryTitleWords().size()))},
      {"imageSrc", QStringLiteral("%1/channel-images/channel%2.png").arg(rootUrl).arg(pageId % kChannelPictureCount)},
      {"readNumber", 30 + pageId * 7 % 500},
      {"pageDate", QStringLiteral("2026-04-%1").arg(10 + page, 2, 10, QLatin1Char('0'))},
  };
}

// A category (un)subscribed on its page changes the user's subscription set, which the next login answers with.
// False for a user other than the token's, a first-level type below 1 or a category outside the tree; first-level
// types beyond the four channel groups are accepted and not kept.
bool changeCategorySubscription(AccountStore& accounts, const DevServerRequest& request, bool subscribe) {
  const qint64 userId = AccountRoutes::actingUser(request, accounts, request.integerArgument(0));
  const qint64 firstType = request.integerArgument(1);
  const qint64 thirdTypeId = request.integerArgument(2);
  if (userId < 0 || firstType < 1 || !CategoryRoutes::inTree(thirdTypeId)) return false;
  // The server's first-level types 2 ... 5 are the groups subject, ability, planning and interest.
  constexpr qint64 kFirstGroupType = 2;
  accounts.changeFocus(userId, firstType - kFirstGroupType, thirdTypeId, subscribe);
  return true;
}

}  // namespace

QJsonObject CategoryRoutes::categoryPage(qint64 thirdTypeId, qint64 page, const QString& rootUrl) {
  const auto category = CategoryTree::withId(thirdTypeId);
  if (!category || page < 1 || page > kPageCount) return QJsonObject{{"isLast", 1}, {"result", QJsonArray()}};
  QJsonArray result;
  for (int i = 0; i < kCategoryArticlesPerPage; ++i) result.append(categoryArticle(*category, page, i, rootUrl));
  return QJsonObject{{"isLast", 0}, {"result", result}, {"description", categoryDescription(thirdTypeId)}};
}

std::optional<CategoryTree::Category> CategoryRoutes::listedCategory(qint64 pageId) {
  if (pageId < kCategoryArticleIdBase) return std::nullopt;
  const qint64 thirdTypeId = (pageId - kCategoryArticleIdBase) / 100, page = pageId % 100 / 10, index = pageId % 10;
  const auto category = CategoryTree::withId(thirdTypeId);
  if (!category || page < 1 || page > kPageCount || index >= kCategoryArticlesPerPage) return std::nullopt;
  return category;
}

std::optional<QJsonObject> CategoryRoutes::listedArticle(qint64 pageId, const QString& rootUrl) {
  const auto category = listedCategory(pageId);
  if (!category) return std::nullopt;
  return categoryArticle(*category, pageId % 100 / 10, pageId % 10, rootUrl);
}

void CategoryRoutes::install(DevServer& server, std::shared_ptr<AccountStore> accounts) {
  const QString base = DevServer::longBasePath();
  DevServer* host = &server;
  server.addJsonRoute("GET", base + "/page/thirdPage/%ld/%ld", [host](const DevServerRequest& request) {
    return categoryPage(request.integerArgument(0), request.integerArgument(1), host->rootUrl());
  });
  server.addJsonRoute("POST", base + "/subscri/subscriThirdType/%ld/%ld/%ld",
                      [accounts](const DevServerRequest& request) {
                        const bool done = changeCategorySubscription(*accounts, request, true);
                        return QJsonObject{{"subscriResult", done ? 1 : 0}};
                      });
  server.addJsonRoute("POST", base + "/subscri/removeSubscri/%ld/%ld/%ld", [accounts](const DevServerRequest& request) {
    const bool done = changeCategorySubscription(*accounts, request, false);
    return QJsonObject{{"removeSubscriResult", done ? 1 : 0}};
  });
}
