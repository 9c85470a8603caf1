// The users the hub names as changed, asked for again: however many changes come, a user is asked for once at a
// time, at most once a second whether the answers come before or after the next change, and once more after an
// answer that may predate them; users not shown are not asked; what waits is bounded; an answer that never comes
// frees its user after its time.
#include "Kits/MessagingUserRefresh.h"

#include "Foundation/RunLoop.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class MessagingUserRefreshTest : public ::testing::Test {
protected:
  // Answers wait until the case gives them.
  void answer(const QString& userId) {
    const auto answers = std::exchange(out_[userId], {});
    for (const auto& answered : answers) answered();
  }
  static void nextTurns() { RunLoop::main().runFor(0.01); }

  std::function<bool(const QString&)> shown_ = [](const QString& userId) {
    return userId == u"1101" || userId == u"1102";
  };
  QStringList asked_;
  double lastAsked_ = 0;
  QHash<QString, std::vector<std::function<void()>>> out_;
  MessagingUserRefresh refresh_{[this](const QString& userId) { return shown_(userId); },
                                [this](const QString& userId, std::function<void()> answered) {
                                  asked_.append(userId);
                                  lastAsked_ = RunLoop::main().now();
                                  out_[userId].push_back(std::move(answered));
                                }};
};

}  // namespace

TEST_F(MessagingUserRefreshTest, AFloodOfChangesAsksOnceAtATimeAndOnceMoreAfterTheAnswer) {
  for (int i = 0; i < 30000; ++i) refresh_.changed(QStringLiteral("1101"));
  EXPECT_TRUE(asked_.isEmpty()) << "the changes of a turn are asked for on a later turn";
  nextTurns();
  EXPECT_EQ(asked_, QStringList{"1101"});

  for (int i = 0; i < 30000; ++i) refresh_.changed(QStringLiteral("1101"));
  nextTurns();
  EXPECT_EQ(asked_.size(), 1) << "not while the answer is out";
  answer(QStringLiteral("1101"));
  RunLoop::main().runFor(MessagingUserRefresh::kAskInterval * 0.9);
  EXPECT_EQ(asked_.size(), 1) << "not sooner than a second after the last question";
  RunLoop::main().runFor(MessagingUserRefresh::kAskInterval * 0.2);
  EXPECT_EQ(asked_.size(), 2) << "once more: the answer may have been of before the changes";
  answer(QStringLiteral("1101"));
  RunLoop::main().runFor(5.0);
  EXPECT_EQ(asked_.size(), 2);
  EXPECT_EQ(refresh_.askingCount(), 0);
  EXPECT_EQ(refresh_.waitingCount(), 0);
}

// Renames all the while: the user is asked for once a second, also when each answer comes before the next change.
TEST_F(MessagingUserRefreshTest, ChangesThatNeverStopAskOnceASecond) {
  struct Pace {
    const char* name;
    int changeEveryMs;
    int answerAfterMs;
  };
  const Pace paces[] = {{"a change each millisecond, each answered at once", 1, 0},
                        {"a change each 10 ms, each answer after 4 ms", 10, 4}};
  constexpr int kMilliseconds = 20000;
  for (const Pace& pace : paces) {
    SCOPED_TRACE(pace.name);
    refresh_.clear();
    asked_.clear();
    out_.clear();
    for (int ms = 0; ms < kMilliseconds; ++ms) {
      if (ms % pace.changeEveryMs == 0) refresh_.changed(QStringLiteral("1101"));
      if (RunLoop::main().now() - lastAsked_ >= pace.answerAfterMs / 1000.0 - 1e-9) answer(QStringLiteral("1101"));
      RunLoop::main().runFor(0.001);
    }
    const double seconds = kMilliseconds / 1000.0;
    EXPECT_GE(asked_.size(), seconds / MessagingUserRefresh::kAskInterval - 1);
    EXPECT_LE(asked_.size(), seconds / MessagingUserRefresh::kAskInterval + 1);
  }
}

TEST_F(MessagingUserRefreshTest, OnlyShownUsersAreAskedForAndWhatWaitsIsBounded) {
  for (int id = 200000; id < 300000; ++id) refresh_.changed(QString::number(id));
  refresh_.changed(QStringLiteral("1102"));
  EXPECT_EQ(refresh_.waitingCount(), 1) << "nobody shows the others";
  nextTurns();
  EXPECT_EQ(asked_, QStringList{"1102"});

  shown_ = [](const QString&) { return true; };
  for (int id = 200000; id < 300000; ++id) refresh_.changed(QString::number(id));
  EXPECT_EQ(refresh_.waitingCount(), MessagingUserRefresh::kMaxWaitingUsers) << "the rest are dropped";
  nextTurns();
  EXPECT_EQ(refresh_.waitingCount(), 0);
  EXPECT_EQ(asked_.size(), 1 + MessagingUserRefresh::kMaxWaitingUsers);
  refresh_.changed(QStringLiteral("1101"));
  EXPECT_EQ(refresh_.waitingCount(), 1) << "room again";
}

TEST_F(MessagingUserRefreshTest, AnAnswerThatNeverComesFreesItsUserAfterItsTime) {
  refresh_.changed(QStringLiteral("1101"));
  nextTurns();
  RunLoop::main().runFor(MessagingUserRefresh::kAnswerTimeout - 1);
  refresh_.changed(QStringLiteral("1101"));
  nextTurns();
  EXPECT_EQ(asked_.size(), 1);
  RunLoop::main().runFor(1.0);
  refresh_.changed(QStringLiteral("1101"));
  nextTurns();
  EXPECT_EQ(asked_.size(), 2) << "asked anew";
  answer(QStringLiteral("1101"));  // the late answer and the new one
  RunLoop::main().runFor(MessagingUserRefresh::kAskInterval);
  EXPECT_EQ(asked_.size(), 2) << "the late answer counts for nothing, the new one ends it";
  EXPECT_EQ(refresh_.askingCount(), 0);
}

TEST_F(MessagingUserRefreshTest, AClearForgetsWhatWaitsAndWhatIsOut) {
  refresh_.changed(QStringLiteral("1101"));
  nextTurns();
  refresh_.changed(QStringLiteral("1101"));
  refresh_.changed(QStringLiteral("1102"));
  refresh_.clear();
  nextTurns();
  answer(QStringLiteral("1101"));
  EXPECT_EQ(asked_, QStringList{"1101"});
  EXPECT_EQ(refresh_.askingCount(), 0);
}
