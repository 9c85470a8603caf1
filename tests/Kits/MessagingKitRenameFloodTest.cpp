// Another user renames themselves thousands of times while the kit shows them, as the account routes let anyone do
// hundreds of times a second: the hub tells each rename, and the kit asks its provider for the user once at a time
// and once more, a second after the last question, after an answer that may be of before; it tells each answer
// once and ends on the last name. A user the kit has not shown since it connected is not asked for.
#include "MessagingKitFixture.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/MessagingUserInfoDataSource.h"
#include "Kits/MessagingUserRefresh.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// A provider whose cards wait until the case gives them.
class HeldCards : public MessagingUserInfoDataSource {
public:
  void getUserInfoWithUserId(const QString& userId,
                             std::function<void(const MessagingUserInfo& userInfo)> completion) override {
    asked.append(userId);
    waiting.emplace_back(userId, std::move(completion));
  }
  void answer(const QString& name) {
    for (const auto& [userId, completion] : std::exchange(waiting, {})) completion({userId, name, {}});
  }
  QStringList asked;
  std::vector<std::pair<QString, std::function<void(const MessagingUserInfo&)>>> waiting;
};

class MessagingKitRenameFloodTest : public MessagingKitFixture {
protected:
  static constexpr int kRenames = 5000;
  static inline const QString kBPhone = QStringLiteral("13800138006");

  // B renames itself back and forth on the account routes, then sends A a text: once A holds the text, every
  // rename the hub told before it has reached A.
  void bRenames(MessagingKit& b, int times) {
    const auto account = server().accounts()->account(kBPhone);
    for (int i = 0; i < times; ++i)
      server().accounts()->setProfile(kUserB, i % 2 ? QStringLiteral("小B") : QStringLiteral("B哥"), account->sex,
                                      account->school, account->schoolYear);
    const QString marker = QStringLiteral("改完了 %1").arg(++markers_);
    b.sendTextMessage(1, QString::number(kUserA), marker, {}, {});
    ASSERT_TRUE(waitFor([&] {
      return MessagingKit::sharedKit().getLatestMessages(1, QString::number(kUserB), 1).value(0).text() == marker;
    }));
    RunLoop::main().runFor(0.1);
  }

  int markers_ = 0;
};

}  // namespace

TEST_F(MessagingKitRenameFloodTest, AFloodOfRenamesAsksTheProviderOnceAtATimeAndTellsEachAnswerOnce) {
  auto& kit = MessagingKit::sharedKit();
  ASSERT_TRUE(connected(kit, kUserA));
  const auto cards = std::make_shared<HeldCards>();
  kit.setUserInfoDataSource(cards);
  kit.refreshUserInfoCache({QString::number(kUserB), QStringLiteral("小B"), {}}, QString::number(kUserB));
  QStringList told;
  const Subscription watch = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::userInfoChangedNotification, nullptr,
      [&](const Notification& notification) { told.append(notification.userInfo.value("userId").toString()); });
  const auto b = otherClient("b");
  ASSERT_TRUE(connected(*b, kUserB));
  renameForTheCase(kBPhone, QStringLiteral("小B"));  // given back after the case
  renameForTheCase(QStringLiteral("13800138003"), QStringLiteral("没人看"));  // never shown

  bRenames(*b, kRenames);
  EXPECT_EQ(cards->asked, QStringList{QString::number(kUserB)});
  bRenames(*b, kRenames);
  EXPECT_EQ(cards->asked.size(), 1) << "not while its answer is out";

  cards->answer(QStringLiteral("B哥"));
  EXPECT_EQ(told, QStringList{QString::number(kUserB)});
  RunLoop::main().runFor(MessagingUserRefresh::kAskInterval);
  EXPECT_EQ(cards->asked.size(), 2) << "once more: that answer may have been of before the renames";
  cards->answer(QStringLiteral("小B"));
  RunLoop::main().runFor(60.0);
  EXPECT_EQ(cards->asked.size(), 2);
  EXPECT_EQ(told.size(), 2);
  EXPECT_EQ(kit.getUserInfoCache(QString::number(kUserB))->name, QStringLiteral("小B"));
}
