/*
 * Sends thousands of numbered texts from B to A at a steady rate and checks that the open chat,
 * the conversation list and the notifications keep up without stalling the screen. The flood
 * helper returns when everything has been sent, not when it has arrived, so each case then waits
 * for a sign of its own that the last text was handled. Each flood numbers its texts from 1, which
 * lets the cases work out which text must be in which row. Where smoothness matters, a frame watch
 * draws alongside the flood and keeps the longest gap.
 */
#include "MessagingKitScreenFixture.h"
#include "TestEnvironment.h"

#include "Kits/MessagingKitConversationListViewController.h"
#include "Kits/MessagingNotificationThrottle.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIApplication.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Screen = MessagingKitConversationViewController;

// Draws the screen every frame of the loop's clock and keeps the longest wait between two frames in the main
// thread's own time: the work the thread did between them. On a busy machine the thread also waits for a core,
// which is no gap of the screen's making.
class FrameWatch {
public:
  // Draws the first frame at once, and each frame schedules the next. The scheduled call holds a
  // pointer to this object, so it must stay where it was created.
  FrameWatch() { tick(); }
  double longestGapSeconds() const { return longest_; }
  int frames() const { return frames_; }

private:
  // The time is taken after drawing, so a gap runs from the end of one frame to the end of the
  // next and includes the cost of drawing.
  void tick() {
    Renderer::renderScreen(1);
    const double now = TestEnvironment::threadSeconds();
    // The first frame has no predecessor to measure from, so it only raises the count.
    if (frames_++ > 0) longest_ = std::max(longest_, now - last_);
    last_ = now;
    next_ = RunLoop::main().schedule(1.0 / 60, TimerModes::Common, [this] { tick(); });
  }
  double last_ = 0;
  double longest_ = 0;
  int frames_ = 0;
  Subscription next_;
};

// Counts the calls to the two methods and hands both on, so the list behaves as the kit's own
// does.
class CountingList : public MessagingKitConversationListViewController {
public:
  int reloads = 0;
  int counts = 0;
  void refreshConversationTableViewIfNeeded() override {
    ++reloads;
    MessagingKitConversationListViewController::refreshConversationTableViewIfNeeded();
  }
  void notifyUpdateUnreadMessageCount() override {
    ++counts;
    MessagingKitConversationListViewController::notifyUpdateUnreadMessageCount();
  }
};

}  // namespace

class MessagingKitFloodTest : public MessagingKitScreenFixture {
protected:
  // B sends `count` texts, `perFrame` each 60th of a second (12,000 a second by default), while the loop runs.
  void bFloods(int count, int perFrame = 200) {
    // The counter, the pending timer and the step itself are shared, because later steps run from
    // the loop and need the same state as the first.
    auto sent = std::make_shared<int>(0);
    auto next = std::make_shared<Subscription>();
    // The function refers to itself only weakly; holding a strong pointer to itself would keep it
    // alive for good. The local pointer keeps it alive while this method waits for the last step.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, count, perFrame, sent, next, weakStep = std::weak_ptr(step)] {
      // Both limits are checked, so the last batch may be smaller. By default 20,000 texts take
      // 100 steps of 200.
      for (int i = 0; i < perFrame && *sent < count; ++i)
        b().sendTextMessage(1, "1105", QStringLiteral("洪水 %1").arg(++*sent), {}, {});
      if (*sent < count) *next = RunLoop::main().schedule(1.0 / 60, TimerModes::Common, [weakStep] {
        if (auto again = weakStep.lock()) (*again)();
      });
    };
    (*step)();
    ASSERT_TRUE(waitFor([&] { return *sent == count; }, 120.0));
  }
};

TEST_F(MessagingKitFloodTest, TwentyThousandTextsReachAnOpenChatAsAFewUpdatesEachShownOnceWhileFramesGoOn) {
  auto chat = openChat();
  // Started after the chat has opened, so the cost of opening is not measured.
  FrameWatch frames;
  constexpr int kTexts = 20000;
  bFloods(kTexts);
  ASSERT_TRUE(waitFor(
      [&] {
        return !chat->conversationDataRepository().empty() &&
               chat->conversationDataRepository().back().message.text() == QStringLiteral("洪水 %1").arg(kTexts);
      },
      60.0));
  const auto& models = chat->conversationDataRepository();
  EXPECT_EQ(models.size(), size_t(Screen::kMaximumShownMessages)) << "the oldest rows left the top";
  QSet<qint64> ids;
  for (size_t i = 0; i < models.size(); ++i) {
    ids.insert(models[i].message.messageId);
    // Row i holds text total - rows + 1 + i. With 1000 rows kept of 20,000 texts, the first row is
    // number 19,001 and the last is 20,000, with no hole or swap between them.
    EXPECT_EQ(models[i].message.text(), QStringLiteral("洪水 %1").arg(kTexts - int(models.size()) + 1 + int(i)));
  }
  EXPECT_EQ(ids.size(), qsizetype(models.size())) << "each message once";
  // Asks for ten more than were sent, so that a text stored twice would raise the count.
  EXPECT_EQ(kit().getLatestMessages(1, "1106", kTexts + 10).size(), kTexts);
  EXPECT_EQ(kit().getUnreadCount(1, "1106"), 0) << "an open chat reads what arrives";
  EXPECT_FALSE(chat->isScrolledUp());
  // Before, each text reloaded and laid out the whole list: minutes without a frame.
  EXPECT_LT(frames.longestGapSeconds(), 0.5) << frames.frames() << " frames";

  // A pull brings the rows that left the top back from the store.
  chat->conversationMessageCollectionView()->setContentOffset(CGPointMake(0, 0));
  EXPECT_TRUE(chat->loadOlderMessages());
  // The older page goes above the rows still shown, so the first row moves back by exactly one
  // page.
  EXPECT_EQ(chat->conversationDataRepository().front().message.text(),
            QStringLiteral("洪水 %1").arg(kTexts - Screen::kMaximumShownMessages - Screen::kPageSize + 1));
}

TEST_F(MessagingKitFloodTest, ScrolledUpTheListStopsAtItsBoundAndTheIconCatchesUpWithTheNewest) {
  auto chat = openChat([](Screen& s) { s.setEnableNewComingMessageIcon(true); });
  // A text unlike the flood's, sent first, so it marks the top row that has to stay.
  bSends({QStringLiteral("第一条")});
  screen().runFor(0.5);
  // Together with the first text this gives 801 rows, still under the bound, so nothing has left
  // the top when the user scrolls up.
  bFloods(Screen::kMaximumShownMessages - 200);
  ASSERT_TRUE(waitFor([&] { return chat->conversationDataRepository().size() > 700; }, 30.0));
  chat->conversationMessageCollectionView()->setContentOffset(CGPointMake(0, 0));
  ASSERT_TRUE(chat->isScrolledUp());
  bFloods(1000);
  // 1 + 800 + 1000 = 1801: the store takes everything, while the list stops at its bound. Here the
  // newest texts are held back, where a chat at its bottom drops the oldest.
  ASSERT_TRUE(waitFor([&] { return kit().getLatestMessages(1, "1106", 3000).size() == 1801; }, 30.0));
  screen().runFor(0.5);
  EXPECT_EQ(chat->conversationDataRepository().size(), size_t(Screen::kMaximumShownMessages));
  EXPECT_EQ(chat->conversationDataRepository().front().message.text(), QStringLiteral("第一条"))
      << "what the user reads stays";
  EXPECT_TRUE(ScreenDriver::isVisible(*chat->newMessageIcon()));

  screen().tap(chat->newMessageIcon().get());
  screen().runFor(1);
  // The first flood ended at 800, so this text can only be the last of the second one. It was not
  // among the rows before the tap, so the tap has to load it and not merely scroll.
  EXPECT_EQ(chat->conversationDataRepository().back().message.text(), QStringLiteral("洪水 1000"));
  EXPECT_FALSE(chat->isScrolledUp());
}

TEST_F(MessagingKitFloodTest, AFloodUpdatesTheListsRowAndCountsAFrameAtATimeWithoutReadingTheListAgain) {
  auto list = std::make_shared<CountingList>();
  screen().show(std::make_shared<UINavigationController>(list));
  screen().runFor(0.5);
  // Opening the list reloads and counts by itself, so the values after that are the base for what
  // the flood adds.
  const int reloads = list->reloads;
  const int counts = list->counts;
  FrameWatch frames;
  constexpr int kTexts = 2000;
  bFloods(kTexts);
  ASSERT_TRUE(waitFor([&] { return list->unreadCount() == kTexts; }, 30.0));
  screen().runFor(0.5);
  ASSERT_EQ(list->conversationListDataSource().size(), 1u);
  EXPECT_EQ(list->conversationListDataSource().front().unreadMessageCount, kTexts);
  EXPECT_EQ(list->conversationListDataSource().front().lastestMessage.text(), QStringLiteral("洪水 %1").arg(kTexts));
  EXPECT_EQ(list->reloads, reloads) << "a lone sender's texts move one row";
  // The extra one allows for a count that falls outside the frames watched.
  EXPECT_LE(list->counts - counts, frames.frames() + 1) << "counted at most once a frame";
  EXPECT_LT(frames.longestGapSeconds(), 0.5);
}

// Away from the program, each text of a flood used to post a notification of its own, kept until tapped.
TEST_F(MessagingKitFloodTest, AFloodWhileAwayLeavesOneNotificationOfItsNewestTextChangedAtMostOnceASecond) {
  auto& application = UIApplication::sharedApplication();
  // Counts every presentation, including those that replace an earlier notification, while the
  // application's own list shows only what is left.
  auto presented = std::make_shared<int>(0);
  application.setLocalNotificationPresenter([presented](const UILocalNotification&) { ++*presented; });
  application.enterBackground();
  const double start = RunLoop::main().now();
  constexpr int kTexts = 2000;
  bFloods(kTexts);
  ASSERT_TRUE(waitFor([&] { return kit().getLatestMessages(1, "1106", kTexts + 10).size() == kTexts; }, 30.0));
  // The newest text may still be held back by the throttle when the flood ends. Two intervals give
  // it time to be shown.
  screen().runFor(2 * MessagingNotificationThrottle::kInterval);
  const auto& shown = application.presentedLocalNotifications();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown.front().alertBody.endsWith(QStringLiteral("洪水 %1").arg(kTexts)))
      << shown.front().alertBody.toStdString();
  // The notification carries the id of the sender's conversation.
  EXPECT_EQ(shown.front().userInfo.value("rc").toMap().value("tId").toString(), "1106");
  const double seconds = RunLoop::main().now() - start;
  // One presentation for each full interval, plus two for the ends of the period: a run of ten
  // intervals allows 12.
  EXPECT_LE(*presented, int(seconds / MessagingNotificationThrottle::kInterval) + 2) << "over " << seconds << " s";
  // The application object is shared, so the presenter is taken off again before other cases run.
  application.setLocalNotificationPresenter(nullptr);
}
