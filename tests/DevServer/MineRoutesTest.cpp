#include "AccountRoutes.h"
#include "AccountStore.h"
#include "DevServerFixture.h"
#include "MineRoutes.h"
#include "Network/SynchronousRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class MineRoutesTest : public DevServerFixture {
protected:
  // The names on both pages of a user's list ("reply" or "praise", whose rows name their sender under
  // `nameKey`); "" for a row that names nobody.
  static QStringList senderNames(qint64 reader, const QString& list, const QString& nameKey) {
    QStringList names;
    for (int page = 1; page <= MineRoutes::kMessagePages; ++page) {
      const QString url = baseUrl() + QStringLiteral("/user/message/%1/%2/%3").arg(list).arg(reader).arg(page);
      const auto reply = SynchronousRequest::sendSynchronousRequest(QUrl(url), 5.0);
      const QJsonObject body = QJsonDocument::fromJson(reply.data).object();
      const QJsonArray rows = body.value(list + QStringLiteral("List")).toArray();
      EXPECT_EQ(rows.size(), MineRoutes::kMessagesPerPage) << url.toStdString();
      for (const QJsonValue& row : rows) names << row[nameKey].toString();
    }
    return names;
  }
};

}  // namespace

// The lists show a name that is the reader's as the reader (their own portrait beside it): "小薇 赞了你的评论" to
// 小薇 herself. Every reader's replies and praise come from others, one of them unnamed.
TEST_F(MineRoutesTest, RepliesAndPraiseComeFromOtherUsersThanTheReader) {
  // 林小夕 renamed as the platform user is called: not that user, yet shown as the reader.
  renameForTheCase(QStringLiteral("13800138002"), QStringLiteral("小拉"));
  const struct {
    qint64 reader;
    QString name;
  } cases[] = {
      {AccountRoutes::kSampleUserId, QStringLiteral("小薇")},
      {AccountRoutes::kPlatformUserId, QStringLiteral("小拉")},
      {AccountRoutes::kSecondUserId, QStringLiteral("阿杰")},
      {1102, QStringLiteral("小拉")},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(server().accounts()->nameOfUser(c.reader), c.name);
    for (const auto& [list, nameKey] : {std::pair(QStringLiteral("reply"), QStringLiteral("replyerName")),
                                        std::pair(QStringLiteral("praise"), QStringLiteral("praiserName"))}) {
      SCOPED_TRACE(c.name.toStdString() + " " + list.toStdString());
      const QStringList names = senderNames(c.reader, list, nameKey);
      EXPECT_FALSE(names.contains(c.name));
      EXPECT_TRUE(names.contains(QString())) << "an unnamed sender stays";
      EXPECT_GE(QSet<QString>(names.cbegin(), names.cend()).size(), 3) << "from several users";
    }
  }
}
