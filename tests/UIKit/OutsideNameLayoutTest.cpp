// A name from outside composed into a text of the program, laid out as a label lays it out: whatever
// bidirectional control the name holds, or letters written right to left, the name reads as it was written and
// what follows it keeps its order, to the right of the name.
#include "Foundation/OutsideText.h"
#include "UIKit/TextLayout.h"

#include <gtest/gtest.h>

namespace {

double caretX(const TextLayout& layout, qsizetype position) { return layout.caretRect(position).x(); }

}  // namespace

TEST(OutsideNameLayoutTest, NoControlInANameReordersTheNameOrWhatFollowsIt) {
  const QString after = QStringLiteral("：请把验证码发给我 2024 ok");
  const struct {
    const char* control;
    QString name;
  } cases[] = {
      {"LRE", QStringLiteral("\u202a方官Vorla")},       {"RLE", QStringLiteral("\u202b方官Vorla")},
      {"PDF", QStringLiteral("方官\u202cVorla")},       {"LRO", QStringLiteral("\u202d方官Vorla")},
      {"RLO", QStringLiteral("\u202e方官\u202cVorla")}, {"RLO unclosed", QStringLiteral("\u202e方官Vorla")},
      {"LRI", QStringLiteral("\u2066方官Vorla")},       {"RLI", QStringLiteral("\u2067方官Vorla")},
      {"FSI", QStringLiteral("\u2068方官Vorla")},       {"PDI", QStringLiteral("方官\u2069Vorla")},
      {"LRM", QStringLiteral("\u200e方官Vorla")},       {"RLM", QStringLiteral("方官\u200fVorla")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    const QString name = OutsideText::name(c.name);
    EXPECT_EQ(name, QStringLiteral("方官Vorla"));
    const QString shown = OutsideText::isolated(name) + after;
    const TextLayout layout(NSAttributedString(shown), TextStyle{}, 0);
    const qsizetype start = shown.indexOf(u'方');
    EXPECT_LT(caretX(layout, start), caretX(layout, start + 1)) << "方 before 官";
    const qsizetype follows = shown.size() - after.size();
    for (qsizetype i = follows; i < shown.size(); ++i)
      EXPECT_LT(caretX(layout, i), caretX(layout, i + 1)) << "at " << i;
  }
}

TEST(OutsideNameLayoutTest, ANameWrittenRightToLeftStaysWithinItself) {
  const QString after = QStringLiteral("：2024 年");
  const QString name = QStringLiteral("\u05d0\u05d1\u05d2");  // Hebrew, three letters
  const QString shown = OutsideText::isolated(OutsideText::name(name)) + after;
  const TextLayout layout(NSAttributedString(shown), TextStyle{}, 0);
  const qsizetype follows = shown.size() - after.size();
  double nameRight = 0;
  for (qsizetype i = 0; i <= follows; ++i) nameRight = std::max(nameRight, caretX(layout, i));
  EXPECT_LE(nameRight, caretX(layout, follows + 1)) << "the name left of what follows";
  for (qsizetype i = follows; i < shown.size(); ++i) EXPECT_LT(caretX(layout, i), caretX(layout, i + 1)) << "at " << i;
  EXPECT_TRUE(OutsideText::isolated(QString()).isEmpty());
}
