/*
 * Gives request bodies to focusGroups and compares the parsed groups. A body is accepted when
 * updateFocusStr holds four lists of positive whole numbers; otherwise the result is empty as a
 * whole, not cut down to the valid part.
 */
#include "SubscriptionRoutes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(SubscriptionRoutes, TakesOnlyFourListsOfPositiveIds) {
  const QJsonArray none{QJsonArray(), QJsonArray(), QJsonArray(), QJsonArray()};
  const QJsonArray some{QJsonArray{25, 26}, QJsonArray(), QJsonArray{73}, QJsonArray()};
  struct Case {
    const char* what;
    QJsonValue body;
    // An empty optional means a refused body. Four empty groups are something else: a valid report
    // of no subscriptions.
    std::optional<QList<QList<qint64>>> groups;
  };
  const Case cases[] = {
      {"no subscriptions", QJsonObject{{"updateFocusStr", none}}, QList<QList<qint64>>{{}, {}, {}, {}}},
      {"some", QJsonObject{{"updateFocusStr", some}}, QList<QList<qint64>>{{25, 26}, {}, {73}, {}}},
      {"no body", QJsonValue(), std::nullopt},
      {"three groups", QJsonObject{{"updateFocusStr", QJsonArray{QJsonArray(), QJsonArray(), QJsonArray()}}},
       std::nullopt},
      {"a text id",
       QJsonObject{{"updateFocusStr", QJsonArray{QJsonArray{"25"}, QJsonArray(), QJsonArray(), QJsonArray()}}},
       std::nullopt},
      {"a zero id",
       QJsonObject{{"updateFocusStr", QJsonArray{QJsonArray{0}, QJsonArray(), QJsonArray(), QJsonArray()}}},
       std::nullopt},
      {"a fraction",
       QJsonObject{{"updateFocusStr", QJsonArray{QJsonArray{2.5}, QJsonArray(), QJsonArray(), QJsonArray()}}},
       std::nullopt},
      {"a group that is no list",
       QJsonObject{{"updateFocusStr", QJsonArray{1, QJsonArray(), QJsonArray(), QJsonArray()}}}, std::nullopt},
  };
  // JSON has a single number type, so 2.5 must be refused and not shortened to 2, and "25" is not
  // converted to a number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SubscriptionRoutes::focusGroups(c.body), c.groups);
  }
}
