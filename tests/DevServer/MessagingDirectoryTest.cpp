// What the hub holds for users who are offline, on the server's clock: a sender's share, everybody's budget, and
// messages held longer than a week going first when room is needed.
#include "MessagingDirectory.h"

#include <gtest/gtest.h>

namespace {

constexpr double kDay = 24 * 3600;
constexpr qint64 kMiB = 1024 * 1024;

// One shared array: the directory counts its bytes once per message held, the test allocates them once.
const QByteArray& mebibyte() {
  static const QByteArray bytes(kMiB, 'm');
  return bytes;
}

// Holds as many mebibytes from `sender` as it may, each for a recipient of its own; answers how many it held.
int holdAllOf(MessagingDirectory& directory, const QString& sender, double now) {
  int held = 0;
  while (directory.hold(sender + QStringLiteral("-to-%1").arg(held), sender, mebibyte(), now)) ++held;
  return held;
}

TEST(MessagingDirectoryTest, ASendersHeldMessagesAreBoundedByItsShareWhichComesBackWhenTheyAreTaken) {
  MessagingDirectory directory;
  const int share = int(MessagingDirectory::kHeldBytesPerSender / kMiB);
  EXPECT_EQ(holdAllOf(directory, "2001", 0), share);
  EXPECT_EQ(directory.heldBytesFrom("2001"), MessagingDirectory::kHeldBytesPerSender);
  EXPECT_FALSE(directory.hold("1101", "2001", "{}", 0)) << "past the share, nothing more is held";
  EXPECT_TRUE(directory.hold("1101", "2002", "{}", 0)) << "another sender's share is its own";

  EXPECT_EQ(directory.takeHeld("2001-to-0").size(), 1);
  EXPECT_EQ(directory.heldBytesFrom("2001"), MessagingDirectory::kHeldBytesPerSender - kMiB);
  EXPECT_TRUE(directory.hold("1101", "2001", "{}", 0));
}

TEST(MessagingDirectoryTest, TwentyAccountsCannotTakeEverybodysBudget) {
  MessagingDirectory directory;
  for (int account = 0; account < 20; ++account) holdAllOf(directory, QStringLiteral("30%1").arg(account), 0);
  EXPECT_TRUE(directory.hold("1101", "1001", mebibyte(), 0)) << "a real user's text to an offline friend is held";
  EXPECT_EQ(directory.heldCount("1101"), 1);
}

TEST(MessagingDirectoryTest, MessagesHeldLongerThanAWeekGoFirstWhenTheBudgetIsFull) {
  MessagingDirectory directory;
  const int senders = int(MessagingDirectory::kHeldBytesTotal / MessagingDirectory::kHeldBytesPerSender);
  // Everybody's budget filled: a first half of the senders a week and a day ago, the rest two days ago.
  for (int sender = 0; sender < senders; ++sender)
    holdAllOf(directory, QStringLiteral("40%1").arg(sender), sender < senders / 2 ? 0 : 6 * kDay);
  const double now = 8 * kDay;
  ASSERT_TRUE(directory.hold("1101", "1001", "{}", now));
  EXPECT_EQ(directory.heldCount("400-to-0"), 0) << "held since before a week ago";
  EXPECT_EQ(directory.heldBytesFrom("400"), 0);
  EXPECT_EQ(directory.heldCount(QStringLiteral("40%1-to-0").arg(senders - 1)), 1) << "held for two days";
  EXPECT_EQ(directory.takeHeld("1101"), QList<QByteArray>{"{}"});
}

// However many accounts fill everybody's budget, a user holding less than the others keeps room for its own: the
// sender holding the most gives way, its oldest message first, until the newcomer would hold as much.
TEST(MessagingDirectoryTest, ASenderHoldingLessGetsRoomFromThoseHoldingTheMost) {
  MessagingDirectory directory;
  constexpr qint64 kEach = 4 * kMiB;
  const int senders = int(MessagingDirectory::kHeldBytesTotal / kEach);
  auto senderOf = [](int sender) { return QStringLiteral("60%1").arg(sender); };
  for (int sender = 0; sender < senders; ++sender) {
    for (int i = 0; i < kEach / kMiB; ++i)
      ASSERT_TRUE(directory.hold(senderOf(sender) + QStringLiteral("-to-%1").arg(i), senderOf(sender), mebibyte(), 0));
  }
  const QByteArray text = QStringLiteral("{\"text\":\"明天图书馆见，带上笔记本\"}").toUtf8();
  EXPECT_TRUE(directory.hold("1101", "1001", text, 0)) << "a user's twelve characters to an offline friend";
  int held = 0;
  while (directory.hold("1101", "1001", mebibyte(), 0)) ++held;
  EXPECT_EQ(held, int(kEach / kMiB) - 1) << "as long as it holds less than the others";
  qint64 total = directory.heldBytesFrom("1001");
  int gaveWay = 0;
  for (int sender = 0; sender < senders; ++sender) {
    const qint64 bytes = directory.heldBytesFrom(senderOf(sender));
    EXPECT_GE(bytes, kEach - kMiB) << sender;
    if (bytes < kEach) {
      ++gaveWay;
      EXPECT_EQ(directory.heldCount(senderOf(sender) + "-to-0"), 0) << "its oldest went first";
    }
    total += bytes;
  }
  EXPECT_GE(gaveWay, held);
  EXPECT_LE(total, MessagingDirectory::kHeldBytesTotal);
}

TEST(MessagingDirectoryTest, ARecipientsMessagesFromManySendersStayWithinItsOwnBound) {
  MessagingDirectory directory;
  const int fitting = int(MessagingDirectory::kHeldBytesPerUser / kMiB);
  for (int sender = 0; sender < fitting + 3; ++sender)
    EXPECT_TRUE(directory.hold("1101", QString::number(5000 + sender), mebibyte(), sender));
  EXPECT_EQ(directory.heldCount("1101"), fitting);
  EXPECT_EQ(directory.heldBytesFrom("5000"), 0) << "the oldest went, and with it its sender's share";
}

}  // namespace
