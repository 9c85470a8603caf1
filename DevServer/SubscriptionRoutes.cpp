/*
 * Takes a user's whole choice of subscribed categories in one POST and stores it. The body is
 * turned into groups of category ids first, and a single bad group or id refuses all of it, so
 * setFocus is never called with part of a request.
 */
#include "SubscriptionRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "BoundedInteger.h"
#include "CategoryRoutes.h"
#include "DevServer.h"
#include "DevServerReply.h"
#include "DevServerRequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <bitset>

namespace {

// Keeps the order of first mention: 3, 5, 3 becomes 3, 5. An empty array is valid and gives an
// empty group, unlike nullopt, which marks a bad one.
std::optional<QList<qint64>> focusIds(const QJsonValue& group) {
  if (!group.isArray()) return std::nullopt;
  QList<qint64> ids;
  std::bitset<CategoryRoutes::kLastCategoryId + 1> listed;
  for (const QJsonValue& id : group.toArray()) {
    const auto categoryId = BoundedInteger::fromJson(id);
    // Must come before the bitset is used, since test and set throw for a position beyond its
    // size.
    if (!categoryId || !CategoryRoutes::inTree(*categoryId)) return std::nullopt;
    // An id listed twice is kept once, so that no list is longer than the tree.
    if (listed.test(size_t(*categoryId))) continue;
    listed.set(size_t(*categoryId));
    ids.append(*categoryId);
  }
  return ids;
}

}  // namespace

std::optional<QList<QList<qint64>>> SubscriptionRoutes::focusGroups(const QJsonValue& body) {
  const QJsonValue focus = body.toObject().value(QStringLiteral("updateFocusStr"));
  if (!focus.isArray() || focus.toArray().size() != AccountStore::kFocusGroupCount) return std::nullopt;
  QList<QList<qint64>> groups;
  for (const QJsonValue& group : focus.toArray()) {
    auto ids = focusIds(group);
    if (!ids) return std::nullopt;
    groups.append(*ids);
  }
  return groups;
}

void SubscriptionRoutes::install(DevServer& server, std::shared_ptr<AccountStore> accounts) {
  server.addJsonRoute("POST", DevServer::longBasePath() + "/subscri/changeUserFocus/%ld",
                      [accounts](const DevServerRequest& request) -> DevServerReply {
                        const qint64 userId = request.integerArgument(0);
                        // The checks run in order: unknown user 404, malformed body 400, someone
                        // else's account 403. Nothing is stored until all three pass.
                        if (!accounts->hasUser(userId)) return DevServerReply::error(404);
                        const auto groups = focusGroups(request.json());
                        if (!groups) return DevServerReply::error(400);
                        if (AccountRoutes::actingUser(request, *accounts, userId) != userId)
                          return DevServerReply::error(403);
                        accounts->setFocus(userId, *groups);
                        return DevServerReply::json(QJsonObject{{"changeResult", 1}});
                      });
}
