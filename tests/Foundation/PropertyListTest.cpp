/*
 * Writes value trees as property lists, to files in the sandbox's caches folder or to bytes in
 * memory, and reads them back to compare. The tests fix both sides of the contract: what can be
 * written reads back equal, in XML and in binary, and what cannot be written fails as a whole and
 * leaves the earlier file untouched. Missing, damaged or too deeply nested input gives an invalid
 * variant or no value. Several tests reuse the name 0.plist, so each writes its own file before
 * reading it.
 */
#include "Foundation/FileManager.h"
#include "Foundation/PlistHandle.h"
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <gtest/gtest.h>

namespace {

QString cachePath(const QString& name) { return QDir(Sandbox::cachesDirectory()).filePath(name); }

// A file that cannot be read gives the same empty bytes as an empty one, so callers first assert
// that the write succeeded.
QByteArray fileBytes(const QString& path) { return FileManager::contentsAtPath(path).value_or(QByteArray()); }

// Every value type, as it reads back: integers as qint64.
QVariantMap everyType() {
  // The large integer needs more than 32 bits, and the data has an explicit length of 3 because it
  // starts with a NUL, at which a plain C string would end.
  return {
      {"string", QStringLiteral("中文 <tag> & \"quotes\"")},
      {"empty string", QString()},
      {"integer", qint64(42)},
      {"negative", qint64(-1)},
      {"large", qint64(5000000000)},
      {"real", 0.1},
      {"yes", true},
      {"no", false},
      {"data", QByteArray("\0\xff\x01", 3)},
      // XML keeps whole seconds.
      {"date", QDateTime::fromSecsSinceEpoch(1772431500)},
      {"list", QVariantList{qint64(1), QStringLiteral("two"), QVariantMap{{"three", 3.5}}, QVariantList{}}},
      {"empty map", QVariantMap()},
  };
}

}  // namespace

TEST(PropertyList, EveryValueTypeRoundTripsInBothFormats) {
  const QVariantMap tree = everyType();
  ASSERT_TRUE(PropertyList::writeToFile(tree, cachePath("0.plist")));
  EXPECT_TRUE(fileBytes(cachePath("0.plist")).startsWith("<?xml"));
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(cachePath("0.plist")), tree);

  // Files are written as XML unless told otherwise, as the check above shows, so the binary form
  // is tested through bytes in memory.
  const auto binary = PropertyList::dataWithPropertyList(tree, PropertyListFormat::Binary);
  ASSERT_TRUE(binary);
  EXPECT_EQ(PropertyList::propertyListWithData(*binary), QVariant(tree));

  // Plain ints and string lists are written as integers and arrays.
  const QVariantList list{1, QStringList{"a", "b"}};
  ASSERT_TRUE(PropertyList::writeToFile(list, cachePath("list.plist")));
  EXPECT_EQ(PropertyList::arrayWithContentsOfFile(cachePath("list.plist")),
            (QVariantList{qint64(1), QVariantList{QStringLiteral("a"), QStringLiteral("b")}}));
  // The file is a good list, but its root is an array: asking for a dictionary gives no value
  // rather than an empty map.
  EXPECT_FALSE(PropertyList::dictionaryWithContentsOfFile(cachePath("list.plist")));
}

TEST(PropertyList, AJsonReplyIsCachedAsReceived) {
  const QJsonObject reply = QJsonDocument::fromJson(R"({"result": [{"title": "标题", "id": 112, "score": 4.5,
      "tags": ["a"], "chosen": true}], "isLast": 0, "title": "精选"})")
                                .object();
  // The page cache: {"0": reply}, with the reply held as JSON inside the map.
  ASSERT_TRUE(PropertyList::writeToFile(QVariantMap{{"0", QVariant::fromValue(reply)}}, cachePath("0.plist")));
  const auto cached = PropertyList::dictionaryWithContentsOfFile(cachePath("0.plist"));
  ASSERT_TRUE(cached);
  const QVariantMap page = cached->value("0").toMap();
  EXPECT_EQ(QJsonObject::fromVariantMap(page), reply);
  // JSON has one number type, so the reply's 0 must come back as an integer, neither a real nor a
  // boolean, while 4.5 keeps its fraction.
  EXPECT_EQ(page.value("isLast").typeId(), QMetaType::LongLong);
  EXPECT_EQ(page.value("result").toList().first().toMap().value("score").toDouble(), 4.5);

  // JSON as the root takes the same form as JSON held inside a map, so the file reads back equal
  // to the page above.
  ASSERT_TRUE(PropertyList::writeToFile(QJsonValue(reply), cachePath("3.plist")));
  EXPECT_EQ(PropertyList::readFromFile(cachePath("3.plist")), QVariant(page));
}

TEST(PropertyList, AValueTheFormatCannotHoldFailsTheWriteAndKeepsTheOldFile) {
  // The listing at the end of this test expects 0.plist alone, so the caches folder must hold no
  // other files when the test starts; other tests here leave list.plist, 3.plist and broken.plist
  // there.
  const QString path = cachePath("0.plist");
  ASSERT_TRUE(PropertyList::writeToFile(QVariantMap{{"0", "previous"}}, path));
  const QByteArray before = fileBytes(path);

  const QJsonObject nullDeepInside =
      QJsonDocument::fromJson(R"({"result": [{"title": "t", "imageSrc": null}]})").object();
  struct Case {
    const char* name;
    QVariant tree;
  };
  // The texts with a NUL are built with explicit lengths, 5 and 4 UTF-16 units, so the NUL and
  // what follows it are really in the string.
  const std::vector<Case> cases = {
      {"JSON null deep in a reply", QVariantMap{{"0", QVariant::fromValue(nullDeepInside)}}},
      {"JSON null converted to a variant", PropertyList::fromJson(nullDeepInside)},
      {"invalid variant in a list", QVariantList{1, QVariant()}},
      {"null variant as a value", QVariantMap{{"k", QVariant::fromValue(nullptr)}}},
      {"type without a property-list form", QVariantMap{{"point", QPointF(1, 2)}}},
      {"date out of range", QVariantMap{{"d", QDateTime(QDate(1800, 1, 1), QTime(0, 0))}}},
      {"invalid root", QVariant()},
      {"text holding a NUL", QVariantMap{{"t", QString::fromUtf16(u"标题\0尾巴", 5)}}},
      {"key holding a NUL", QVariantMap{{QString::fromUtf16(u"k\0ey", 4), 1}}},
      {"NUL in a list", QVariantList{QString(QChar(0))}},
  };
  // All cases aim at the same path. Comparing the bytes after each one shows which value, if any,
  // damaged the file.
  for (const Case& c : cases) {
    EXPECT_FALSE(PropertyList::isValidPropertyList(c.tree)) << c.name;
    EXPECT_FALSE(PropertyList::writeToFile(c.tree, path)) << c.name;
    EXPECT_EQ(fileBytes(path), before) << c.name;
  }
  EXPECT_FALSE(PropertyList::writeToFile(QJsonValue(nullDeepInside), path));
  EXPECT_EQ(fileBytes(path), before);
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(Sandbox::cachesDirectory()).entryList(QDir::Files | QDir::Hidden), QStringList{"0.plist"});
}

TEST(PropertyList, MissingOrCorruptFilesReadAsNothing) {
  const QByteArray validXml = *PropertyList::dataWithPropertyList(everyType());
  const QByteArray validBinary = *PropertyList::dataWithPropertyList(everyType(), PropertyListFormat::Binary);
  // A damaged binary list whose key holds a NUL: libplist itself would abort when asked for such a key.
  QByteArray nulInKey = *PropertyList::dataWithPropertyList(QVariantMap{{"中Xb", "v"}}, PropertyListFormat::Binary);
  // A binary list stores a key with a non-ASCII character as UTF-16, where X is the bytes 00 58.
  // Clearing the 58 makes that unit a NUL without changing any length, so the offsets still hold.
  nulInKey.replace('X', '\0');
  // The bytes still parse at this level, so the refusal below is due to the key and not to a
  // broken file.
  ASSERT_TRUE(PlistHandle::fromBytes(nulInKey));
  const std::vector<std::pair<const char*, QByteArray>> contents = {
      {"key with a NUL", nulInKey},
      {"empty", QByteArray()},
      {"text", QByteArray("not a plist at all")},
      {"half of an XML list", validXml.left(validXml.size() / 2)},
      {"half of a binary list", validBinary.left(validBinary.size() / 2)},
      {"binary without its trailer", validBinary.chopped(1)},
  };
  for (const auto& [name, bytes] : contents) {
    const QString path = cachePath("broken.plist");
    ASSERT_TRUE(FileManager::writeToFile(bytes, path));
    EXPECT_FALSE(PropertyList::readFromFile(path).isValid()) << name;
    EXPECT_FALSE(PropertyList::dictionaryWithContentsOfFile(path)) << name;
  }
  EXPECT_FALSE(PropertyList::readFromFile(cachePath("missing.plist")).isValid());
  // A path that exists but is a folder also reads as nothing.
  EXPECT_FALSE(PropertyList::dictionaryWithContentsOfFile(Sandbox::cachesDirectory()));
}

namespace {

// The leaf is not counted: 0 levels give the bare string, 2 give a list holding a list holding it.
QVariant nestedLists(int levels) {
  QVariant tree = QStringLiteral("leaf");
  for (int i = 0; i < levels; ++i) tree = QVariantList{tree};
  return tree;
}

}  // namespace

TEST(PropertyList, WhatIsWrittenReadsBackAtEveryDepthAndWhatCouldNotIsNotWritten) {
  const QString path = cachePath("deep.plist");
  const int limit = PropertyList::kMaximumDepth;
  for (const PropertyListFormat format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
    // Both sides of the edge are tried: exactly the limit is still written, and one level more
    // gives no bytes. Whatever is written must also be readable, so the reader may not be stricter
    // than the writer.
    for (const int levels : {limit - 1, limit, limit + 1, limit + 40}) {
      SCOPED_TRACE(testing::Message() << "levels " << levels << " binary " << (format == PropertyListFormat::Binary));
      const QVariant tree = nestedLists(levels);
      const auto bytes = PropertyList::dataWithPropertyList(tree, format);
      EXPECT_EQ(bytes.has_value(), levels <= limit);
      if (bytes) { EXPECT_EQ(PropertyList::propertyListWithData(*bytes), tree); }
    }
  }
  ASSERT_TRUE(PropertyList::writeToFile(nestedLists(limit), path));
  EXPECT_EQ(PropertyList::readFromFile(path), nestedLists(limit));
  // One level too many is refused before the file is replaced, so the tree at the limit, written
  // just above, is still what the path holds.
  EXPECT_FALSE(PropertyList::writeToFile(nestedLists(limit + 1), path));
  EXPECT_EQ(PropertyList::readFromFile(path), nestedLists(limit)) << "the previous good file stays";
}
