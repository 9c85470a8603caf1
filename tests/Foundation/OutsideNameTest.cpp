/*
 * Checks that OutsideName::segment turns text into a name usable as one path segment and that
 * different texts get different names. Escaped characters become "_" and two hex digits for each
 * UTF-8 byte.
 */
#include "Foundation/OutsideName.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(OutsideName, OrdinaryIdsKeepTheirNamesAndTheRestIsEscaped) {
  struct Case {
    const char* text;
    const char* name;
  };
  // "_" is escaped too; otherwise "a/" and "a_2F" would both be named "a_2F". A dot is escaped
  // only at the start, so ".." gives "_2E.".
  for (const Case& c : {Case{"42", "42"}, Case{"u1101", "u1101"}, Case{"p2-99", "p2-99"}, Case{"a.b~c", "a.b~c"},
                        Case{"a/", "a_2F"}, Case{"a_2F", "a_5F2F"}, Case{"_", "_5F"}, Case{"..", "_2E."},
                        Case{".hidden", "_2Ehidden"}, Case{"a\\b", "a_5Cb"}, Case{"中", "_E4_B8_AD"}}) {
    EXPECT_EQ(OutsideName::segment(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
  }
  EXPECT_TRUE(OutsideName::segment(QString()).isNull());
}

// Texts written alike by an escape that left "_" as it is: each keeps a name of its own.
TEST(OutsideName, TextsThatOnceSharedANameNoLongerDo) {
  const QStringList texts{"a/", "a_2F", "a_2f", "a%2F", "a_5F2F", "/", "_2F", ".", "_2E", "%2E", ".x", "_2Ex",
                          "_", "_5F", "%", "_25"};
  QSet<QString> names;
  for (const QString& text : texts) {
    const QString name = OutsideName::segment(text);
    EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.')) << text.toStdString();
    names.insert(name);
  }
  // The set drops duplicates, so equal sizes mean that no two texts share a name.
  EXPECT_EQ(names.size(), texts.size());
}

}  // namespace
