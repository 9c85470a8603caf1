/*
 * Checks that the scanner reports a problem for crafted XML and binary lists, and that
 * PropertyList and KeyedUnarchiver then return nothing for the same bytes. The other half holds
 * the limits from the inside: shared objects, 64,000 expanded values and 500 nested lists must
 * still pass, so a stricter scanner fails here as surely as a looser one.
 */
#include "CraftedFiles.h"

#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/PropertyList.h"
#include "Foundation/PropertyListScanner.h"
#include "Foundation/SystemLog.h"

#include <gtest/gtest.h>

namespace {

// A valid binary list whose three elements are one shared string.
QByteArray sharedStringList() {
  return CraftedFiles::binary({CraftedFiles::binaryArray({1, 1, 1}), CraftedFiles::binaryString("x")});
}

}  // namespace

TEST(PropertyListScanner, CraftedFilesAreRefusedBeforeTheRecursiveReader) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const QByteArray valid = sharedStringList();
  QByteArray referenceOutOfRange = valid;
  // The list holds two objects, numbered 0 and 1, so a reference to 9 names nothing.
  referenceOutOfRange[10] = 9;  // the array's first reference
  QByteArray offsetPastTable = valid;
  // Counted from the end: a 32-byte trailer, before it two offsets of 4 bytes, and index 3 is the
  // low byte of the first. An offset of 127 lies beyond this small file.
  offsetPastTable[valid.size() - 32 - 8 + 3] = char(0x7f);  // the first offset
  const std::vector<Case> cases = {
      {"XML nested 30,000 deep", CraftedFiles::deepXml(30000)},
      {"binary nested 30,000 deep", CraftedFiles::deepBinary(30000)},
      {"binary of 30 lists naming the next twice (2^30 values)", CraftedFiles::expandingBinary(30, 2)},
      {"binary of 4 lists naming the next 60 times (60^4 values)", CraftedFiles::expandingBinary(4, 60)},
      {"binary list holding itself", CraftedFiles::binary({CraftedFiles::binaryArray({0})})},
      {"binary reference out of range", referenceOutOfRange},
      {"binary offset past the table", offsetPastTable},
      {"binary trailer cut off", valid.left(valid.size() - 1)},
      {"XML element never closed", "<plist><array><string>a</string></plist>"},
      {"XML markup never closed", "<plist><array"},
  };
  SystemLog::Capture log;
  for (const Case& c : cases) {
    EXPECT_TRUE(PropertyListScanner::problemWith(c.bytes)) << c.name;
    EXPECT_FALSE(PropertyList::propertyListWithData(c.bytes).isValid()) << c.name;
    EXPECT_TRUE(KeyedUnarchiver::unarchiveRootValueWithData(c.bytes).isNil()) << c.name;
  }
  EXPECT_TRUE(log.contains(QStringLiteral("Property list refused")));
}

TEST(PropertyListScanner, SharedObjectsAndNestingWithinTheLimitsAreRead) {
  EXPECT_EQ(PropertyList::propertyListWithData(sharedStringList()), QVariantList({"x", "x", "x"}));
  // 40^3 = 64,000 values: within the limit, and counted as expanded.
  EXPECT_FALSE(PropertyListScanner::problemWith(CraftedFiles::expandingBinary(3, 40)));
  // The same bytes fail once 50,000 nodes are allowed, although the file stores far fewer objects:
  // the count is of values after expansion, 40 * 40 * 40.
  PropertyListScanner::Limits tight;
  tight.nodes = 50000;
  EXPECT_TRUE(PropertyListScanner::problemWith(CraftedFiles::expandingBinary(3, 40), tight));

  QVariant nested = QStringLiteral("bottom");
  // Each turn wraps the value so far in one more list, so the string ends up 500 lists deep.
  for (int i = 0; i < 500; ++i) nested = QVariantList{nested};
  for (const auto format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
    const auto bytes = PropertyList::dataWithPropertyList(nested, format);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(PropertyList::propertyListWithData(*bytes), nested);
  }
}
