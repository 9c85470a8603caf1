#include "AccountRoutes.h"
#include "AccountStore.h"

#include <gtest/gtest.h>

TEST(AccountStoreTest, ASavedProfileIsWhatTheNextLoginAnswers) {
  AccountStore accounts;
  const QJsonObject login{{"telnumber", AccountRoutes::kSamplePhone}, {"password", AccountRoutes::kSamplePassword}};
  const QJsonObject before = AccountRoutes::loginReply(login, "http://localhost", accounts);
  EXPECT_EQ(before.value("school").toString(), QStringLiteral("北京大学"));
  EXPECT_EQ(before.value("userSex").toString(), QStringLiteral("男"));

  ASSERT_TRUE(accounts.setProfile(AccountRoutes::kSampleUserId, QStringLiteral("新名字"), QStringLiteral("女"),
                                  QStringLiteral("复旦大学"), 2016));
  const QJsonObject after = AccountRoutes::loginReply(login, "http://localhost", accounts);
  EXPECT_EQ(after.value("userName").toString(), QStringLiteral("新名字"));
  EXPECT_EQ(after.value("userSex").toString(), QStringLiteral("女"));
  EXPECT_EQ(after.value("school").toString(), QStringLiteral("复旦大学"));
  EXPECT_EQ(after.value("schoolYear").toInteger(), 2016);
  EXPECT_FALSE(accounts.setProfile(987654, QStringLiteral("无人"), QStringLiteral("男"), QString(), 0));
}
