// What the hub remembers of each sender's sends by the sender's own ids: a bounded number for each sender, each in
// its budget, the oldest going first, and nothing of it in another sender's room.
#include "MessagingSentMessages.h"
#include "UserStoreBudget.h"

#include <gtest/gtest.h>

namespace {

class MessagingSentMessagesTest : public ::testing::Test {
protected:
  using Answer = MessagingSentMessages::Answer;
  static constexpr qint64 kOwnRoom = 4 * MessagingSentMessages::kEntryBytes;

  // Room for four entries a user, and no seat past it.
  std::shared_ptr<UserStoreBudget> budget_ = std::make_shared<UserStoreBudget>(UserStoreBudget::Limits{kOwnRoom, kOwnRoom, 0});
  MessagingSentMessages sent_{budget_};

  void remember(const QString& sender, int first, int count) {
    for (int n = first; n < first + count; ++n) sent_.remember(sender, idOf(n), 1, "1106", {n, 1000 + n});
  }
  static QString idOf(int n) { return QStringLiteral("m%1").arg(n); }
  std::optional<qint64> answerOf(const QString& sender, int n) const {
    const auto found = sent_.find(sender, idOf(n), 1, "1106");
    return found ? std::optional(found->messageId) : std::nullopt;
  }
};

}  // namespace

TEST_F(MessagingSentMessagesTest, ASendIsKnownByItsSendersIdInItsConversationOnly) {
  sent_.remember("1105", "m1", 1, "1106", {7, 1234});
  const auto found = sent_.find("1105", "m1", 1, "1106");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->messageId, 7);
  EXPECT_EQ(found->sentTime, 1234);
  EXPECT_FALSE(sent_.find("1106", "m1", 1, "1106")) << "another sender's id is its own";
  EXPECT_FALSE(sent_.find("1105", "m1", 1, "1107")) << "another conversation";
  EXPECT_FALSE(sent_.find("1105", "m1", 2, "1106")) << "another kind of conversation";
  EXPECT_FALSE(sent_.find("1105", "m2", 1, "1106"));
}

TEST_F(MessagingSentMessagesTest, ASenderKeepsItsLatestSendsWithinItsBoundAndItsBudget) {
  budget_->setLimits({1 << 20, 1 << 20, 0});
  const int bound = int(MessagingSentMessages::kPerSender);
  remember("1105", 0, bound + 3);
  EXPECT_EQ(sent_.count("1105"), MessagingSentMessages::kPerSender);
  EXPECT_FALSE(answerOf("1105", 2)) << "the oldest went first";
  EXPECT_EQ(answerOf("1105", 3), 3);
  EXPECT_EQ(answerOf("1105", bound + 2), bound + 2);
  EXPECT_EQ(budget_->held("1105"), bound * MessagingSentMessages::kEntryBytes);
  sent_.clear();
  EXPECT_EQ(budget_->held("1105"), 0) << "given back";

  // Past its budget a sender's own oldest make room, and another sender's entries stay.
  budget_->setLimits({kOwnRoom, kOwnRoom, 0});
  remember("1106", 0, 4);
  remember("1105", 0, 6);
  EXPECT_EQ(sent_.count("1105"), 4u);
  EXPECT_FALSE(answerOf("1105", 1));
  EXPECT_EQ(answerOf("1105", 5), 5);
  EXPECT_EQ(sent_.count("1106"), 4u);
  EXPECT_EQ(budget_->held("1105"), kOwnRoom);

  // A budget held by other things leaves no room: the send is not remembered.
  std::optional<UserStoreBudget::Charge> otherThings = budget_->charge("1107", kOwnRoom);
  ASSERT_TRUE(otherThings);
  remember("1107", 0, 1);
  EXPECT_EQ(sent_.count("1107"), 0u);
  EXPECT_FALSE(answerOf("1107", 0));
  budget_->giveBack(*otherThings);
}
