/*
 * Runs the account store by itself, with no server started. Each test builds a store of its own,
 * changes it through a setter and reads the change back: a profile through the login reply built
 * from the store, subscriptions through the focus list. Both also give the setter an input it must
 * refuse.
 */
#include "AccountRoutes.h"
#include "AccountStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(AccountStoreTest, ASavedProfileIsWhatTheNextLoginAnswers) {
  AccountStore accounts;
  const QJsonObject login{{"telnumber", AccountRoutes::kSamplePhone}, {"password", AccountRoutes::kSamplePassword}};
  const QJsonObject before = AccountRoutes::loginReply(login, "http://localhost", accounts);
  EXPECT_EQ(before.value("school").toString(), QStringLiteral("北京大学"));
  EXPECT_EQ(before.value("userSex").toString(), QStringLiteral("女"));

  ASSERT_TRUE(accounts.setProfile(AccountRoutes::kSampleUserId, QStringLiteral("新名字"), QStringLiteral("男"),
                                  QStringLiteral("复旦大学"), 2016));
  const QJsonObject after = AccountRoutes::loginReply(login, "http://localhost", accounts);
  EXPECT_EQ(after.value("userName").toString(), QStringLiteral("新名字"));
  EXPECT_EQ(after.value("userSex").toString(), QStringLiteral("男"));
  EXPECT_EQ(after.value("school").toString(), QStringLiteral("复旦大学"));
  EXPECT_EQ(after.value("schoolYear").toInteger(), 2016);
  // No account was made under 987654, so the setter has to answer false.
  EXPECT_FALSE(accounts.setProfile(987654, QStringLiteral("无人"), QStringLiteral("男"), QString(), 0));
}

TEST(AccountStoreTest, ACategoryChangedOnItsPageJoinsTheSetTheNextLoginAnswers) {
  AccountStore accounts;
  const qint64 user = AccountRoutes::kSampleUserId;
  // A group is addressed by its position, 0 to 3. Group 0 starts with category 25 and the other
  // three are empty.
  accounts.setFocus(user, {{25}, {}, {}, {}});
  ASSERT_TRUE(accounts.changeFocus(user, 0, 26, true));
  ASSERT_TRUE(accounts.changeFocus(user, 3, 120, true));
  ASSERT_TRUE(accounts.changeFocus(user, 0, 26, true)) << "subscribing twice keeps one entry";
  // Four groups end at index 3, so 4 is the first index past them.
  EXPECT_FALSE(accounts.changeFocus(user, 4, 7, true));
  const QJsonArray groups = accounts.focusList(user);
  ASSERT_EQ(groups.size(), 4);
  EXPECT_EQ(groups.at(0).toArray().size(), 2);
  // A new category goes behind those already there: 25 stays at 0 and 26 is found at 1.
  EXPECT_EQ(groups.at(0).toArray().at(1).toObject().value("thirdTypeId").toInteger(), 26);
  EXPECT_EQ(groups.at(3).toArray().at(0).toObject().value("thirdTypeId").toInteger(), 120);

  ASSERT_TRUE(accounts.changeFocus(user, 0, 25, false));
  EXPECT_EQ(accounts.focusList(user).at(0).toArray().size(), 1);
  // A user without a set yet gets four groups.
  ASSERT_TRUE(accounts.changeFocus(4242, 1, 40, true));
  EXPECT_EQ(accounts.focusList(4242).size(), 4);
}
