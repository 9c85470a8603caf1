// Names from outside cut to their bound: a short name as it is, a long one to its head, never through a character
// (a surrogate pair, a letter with its marks, a joined emoji), and a name of megabytes without reading all of it;
// direction controls are taken out before the cut, so a name padded with them keeps what it shows.
#include "Foundation/OutsideText.h"

#include <gtest/gtest.h>

TEST(OutsideTextTest, ANameIsCutToItsBoundAtACharactersEdge) {
  constexpr qsizetype kBound = OutsideText::kNameLength;
  const QString filler(kBound - 1, u'名');
  const QString emoji = QStringLiteral("\U0001F600");            // a surrogate pair
  const QString accented = QStringLiteral("e\u0301");             // e and a combining acute
  const QString family = QStringLiteral("\U0001F468\u200D\U0001F469");  // two people joined
  const struct {
    const char* what;
    QString text;
    QString cut;
  } cases[] = {
      {"empty", QString(), QString()},
      {"short", QStringLiteral("阿杰"), QStringLiteral("阿杰")},
      {"exactly the bound", filler + u'x', filler + u'x'},
      {"one past", filler + QStringLiteral("xy"), filler + u'x'},
      {"a pair across the bound", filler + emoji, filler},
      {"a mark across the bound", filler + accented, filler},
      {"a joined emoji across the bound", QString(kBound - 3, u'x') + family, QString(kBound - 3, u'x')},
      {"ten megabytes", QString(10 * 1024 * 1024, u'x'), QString(kBound, u'x')},
      {"padded with a hundred controls", QString(100, u'\u202e') + QStringLiteral("阿杰"), QStringLiteral("阿杰")},
      {"controls between its letters", QString(kBound - 1, u'x') + QString(100, u'\u2066') + QStringLiteral("yz"),
       QString(kBound - 1, u'x') + u'y'},
      {"nothing but controls", QString(1000, u'\u200f'), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OutsideText::name(c.text), c.cut);
  }
  EXPECT_EQ(OutsideText::title(QString(1000, u'x')).size(), OutsideText::kTitleLength);
  EXPECT_EQ(OutsideText::title(QString(300, u'\u202d') + QStringLiteral("讨论组")), QStringLiteral("讨论组"));
}
