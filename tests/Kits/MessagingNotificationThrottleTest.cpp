#include "Kits/MessagingNotificationThrottle.h"

#include "Foundation/RunLoop.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <vector>

namespace {

MessagingMessage textIn(int conversationType, const QString& targetId, const QString& text) {
  MessagingMessage message;
  message.conversationType = conversationType;
  message.targetId = targetId;
  message.senderUserId = QStringLiteral("1106");
  message.content = QJsonObject{{"text", text}};
  return message;
}

struct Shown {
  QString text;
  qint64 replaces;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << shown.text.toStdString() << " replaces " << shown.replaces;
}

}  // namespace

// A sender floods one conversation while another gets a text: the first is told at once, the rest a quiet spell later
// as the newest of each conversation, each in place of its own last notification; after a quiet spell the next text
// is told at once again.
TEST(MessagingNotificationThrottle, AFloodIsToldAsEachConversationsNewestAtMostOnceASpell) {
  std::vector<Shown> shown;
  qint64 lastIdentifier = 100;
  MessagingNotificationThrottle throttle([&](const MessagingMessage& newest, qint64 replaces) {
    shown.push_back({newest.text(), replaces});
    return ++lastIdentifier;
  });
  constexpr double kSpell = MessagingNotificationThrottle::kInterval;
  auto& loop = RunLoop::main();

  throttle.add(textIn(1, "1106", "洪水 1"));
  EXPECT_EQ(shown, (std::vector<Shown>{{"洪水 1", 0}}));
  for (int i = 2; i <= 2000; ++i) {
    throttle.add(textIn(1, "1106", QStringLiteral("洪水 %1").arg(i)));
    if (i == 1000) throttle.add(textIn(2, "77", "讨论组里一句"));
  }
  loop.runFor(kSpell * 0.9);
  EXPECT_EQ(shown.size(), 1u) << "the rest wait for the spell's end";
  loop.runFor(kSpell * 0.2);
  EXPECT_EQ(shown, (std::vector<Shown>{{"洪水 1", 0}, {"洪水 2000", 101}, {"讨论组里一句", 0}}));

  throttle.add(textIn(1, "1106", "洪水 2001"));
  loop.runFor(kSpell * 0.5);
  EXPECT_EQ(shown.size(), 3u) << "a spell follows each telling";
  loop.runFor(kSpell * 0.6);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.back(), (Shown{"洪水 2001", 102}));

  loop.runFor(kSpell * 3);
  EXPECT_EQ(shown.size(), 4u) << "nothing new, nothing told";
  throttle.add(textIn(2, "77", "安静之后"));
  ASSERT_EQ(shown.size(), 5u) << "after a quiet spell, at once";
  EXPECT_EQ(shown.back(), (Shown{"安静之后", 103}));
}
