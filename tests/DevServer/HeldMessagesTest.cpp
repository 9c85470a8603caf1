// What the hub holds for users who are offline: each message in its sender's budget, each inbox shared out by
// sender, and messages held longer than a week going first when room is needed, on the server's clock.
#include "HeldMessages.h"
#include "UserStoreBudget.h"

#include <gtest/gtest.h>

namespace {

constexpr double kDay = 24 * 3600;
constexpr qint64 kKiB = 1024;

QByteArray textMessage(const QString& words) { return QStringLiteral("{\"text\":\"%1\"}").arg(words).toUtf8(); }

class HeldMessagesTest : public ::testing::Test {
protected:
  // Past 64 KiB a sender needs one of many seats, and holds at most 1 MiB.
  std::shared_ptr<UserStoreBudget> budget_ =
      std::make_shared<UserStoreBudget>(UserStoreBudget::Limits{64 * kKiB, 1024 * kKiB, 100});
  HeldMessages held_{budget_};
};

TEST_F(HeldMessagesTest, ASendersHeldMessagesAreBoundedByItsBudgetWhichComesBackWhenTheyAreTaken) {
  const QByteArray message(100 * kKiB, 'm');
  int fitting = 0;
  while (held_.hold(QStringLiteral("2%1").arg(fitting, 3, 10, QChar('0')), "1201", message, 0)) ++fitting;
  EXPECT_EQ(fitting, int(budget_->limits().seatBytes / (message.size() + HeldMessages::kMessageBytes)));
  EXPECT_LE(budget_->held("1201"), budget_->limits().seatBytes);
  EXPECT_TRUE(held_.hold("2000", "1202", message, 0)) << "another sender's budget is its own";

  EXPECT_EQ(held_.take("2000"), (QList<QByteArray>{message, message}));
  EXPECT_EQ(held_.bytesFrom("1201"), (fitting - 1) * message.size());
  EXPECT_EQ(budget_->held("1202"), 0);
  EXPECT_TRUE(held_.hold("2000", "1201", message, 0));
}

// A stranger's flood of short texts fills the receiver's inbox with its own messages only: past the inbox's
// bound its own oldest go, never the one text a friend left; a flood of large messages the same.
TEST_F(HeldMessagesTest, AStrangersFloodTakesItsOwnRoomAndNeverAFriendsMessage) {
  budget_->setLimits({64 * kKiB, 64 * 1024 * kKiB, 100});
  const QByteArray fromFriend = textMessage(QStringLiteral("明天图书馆见，带上笔记本"));
  const struct {
    const char* flood;
    QByteArray message;
    int count;
  } cases[] = {
      {"2,100 one-character texts", textMessage("x"), HeldMessages::kHeldLimit + 100},
      {"texts of 1 MiB", QByteArray(1024 * kKiB, 'x'), int(HeldMessages::kHeldBytesPerUser / (1024 * kKiB)) + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flood);
    held_.clear();
    ASSERT_TRUE(held_.hold("1106", "1105", fromFriend, 0));
    for (int i = 0; i < c.count; ++i) ASSERT_TRUE(held_.hold("1106", "1300", c.message, 1 + i)) << i;
    EXPECT_LE(held_.count("1106"), HeldMessages::kHeldLimit);
    EXPECT_LE(held_.bytes("1106"), HeldMessages::kHeldBytesPerUser);
    const QList<QByteArray> messages = held_.take("1106");
    EXPECT_EQ(messages.first(), fromFriend);
    EXPECT_GT(messages.size(), 1);
  }
}

// A full inbox is shared by what each sender holds there: whoever would hold the most after its message gives
// way itself, a newcomer takes room from the sender holding the most, and where every sender holds as little as a
// newcomer would, the newcomer is refused rather than anyone's message dropped.
TEST_F(HeldMessagesTest, SendersShareAFullInboxByWhatEachHolds) {
  const int senders = 4;
  const int each = HeldMessages::kHeldLimit / senders;
  for (int i = 0; i < each; ++i) {
    for (int sender = 0; sender < senders; ++sender)
      ASSERT_TRUE(held_.hold("1106", QString::number(1300 + sender), textMessage(QString::number(i)), i));
  }
  EXPECT_TRUE(held_.hold("1106", "1300", textMessage("late"), each));
  EXPECT_TRUE(held_.hold("1106", "1105", textMessage("new"), each));
  const QList<QByteArray> messages = held_.take("1106");
  ASSERT_EQ(messages.size(), HeldMessages::kHeldLimit);
  EXPECT_EQ(messages.count(textMessage("0")), senders - 2) << "1300's own oldest, and one of another holding as much";
  EXPECT_EQ(messages.count(textMessage("late")) + messages.count(textMessage("new")), 2);

  for (int sender = 0; sender < HeldMessages::kHeldLimit; ++sender)
    ASSERT_TRUE(held_.hold("1106", QString::number(10000 + sender), textMessage("x"), 0));
  EXPECT_FALSE(held_.hold("1106", "1105", textMessage("x"), 0));
  EXPECT_EQ(held_.count("1106"), HeldMessages::kHeldLimit);
}

TEST_F(HeldMessagesTest, MessagesHeldLongerThanAWeekGoFirstWhenRoomIsNeeded) {
  const QByteArray message(100 * kKiB, 'm');
  // The sender's budget filled: its first half a week and a day ago, the rest two days ago.
  int held = 0;
  while (held_.hold(QStringLiteral("2%1").arg(held, 3, 10, QChar('0')), "1201", message, held < 5 ? 0 : 6 * kDay))
    ++held;
  ASSERT_GT(held, 5);
  const double now = 8 * kDay;
  EXPECT_TRUE(held_.hold("1101", "1201", message, now));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(held_.count(QStringLiteral("2%1").arg(i, 3, 10, QChar('0'))), 0) << i;
  EXPECT_EQ(held_.count(QStringLiteral("2%1").arg(held - 1, 3, 10, QChar('0'))), 1) << "held for two days";

  // A full inbox too drops what it held longer than a week before anything else (its sender's budget holds it).
  held_.clear();
  budget_->setLimits({64 * kKiB, 64 * 1024 * kKiB, 100});
  ASSERT_TRUE(held_.hold("1106", "1105", textMessage("old"), 0));
  for (int i = 1; i < HeldMessages::kHeldLimit; ++i) ASSERT_TRUE(held_.hold("1106", "1300", textMessage("x"), 6 * kDay));
  EXPECT_TRUE(held_.hold("1106", "1300", textMessage("new"), now));
  EXPECT_NE(held_.take("1106").first(), textMessage("old"));
}

TEST_F(HeldMessagesTest, AMessageHeldUnderAKeyIsTheOneADropWithItFinds) {
  ASSERT_TRUE(held_.hold("1106", "1105", textMessage("first"), 0, "request:1105"));
  ASSERT_TRUE(held_.hold("1106", "1105", textMessage("other"), 0));
  EXPECT_FALSE(held_.drop("1106", "request:1300"));
  EXPECT_TRUE(held_.drop("1106", "request:1105"));
  EXPECT_FALSE(held_.drop("1106", "request:1105"));
  EXPECT_EQ(held_.take("1106"), QList<QByteArray>{textMessage("other")});
  EXPECT_EQ(budget_->held("1105"), 0) << "what went and what was taken are given back";
}

}  // namespace
