/*
 * Checks that object graphs and plain values survive being archived and read back, and that the
 * archive has the expected keyed layout. Most tests build a value, pass it through KeyedArchiver
 * and KeyedUnarchiver, and compare the result with the original. Sharing matters as much as
 * content: an object reached by two paths must come back as one object. The file tests also check
 * that a refused or failed write leaves the earlier archive in place.
 */
#include "ArchiveFixtures.h"

#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Two groups of category trees; the flat interest list holds the same child objects as the tree.
std::shared_ptr<TestSession> sampleSession() {
  // Each call builds a new graph with the same values, so tests can compare a decoded session with
  // another call's result.
  auto session = std::make_shared<TestSession>();
  session->isLogined = true;
  session->userID = -1;
  session->height = 172.5;
  session->userName = QStringLiteral("小明 <&>");
  // The length is given because the bytes contain a NUL, at which a plain C string would end.
  session->userPhoto = QByteArray("\x89PNG\0\r\n\x1a\n", 9);
  // The odd 123 milliseconds show that fractions of a second survive the archive.
  session->lastLogin = QDateTime::fromMSecsSinceEpoch(1772431500123);
  session->collected = {QStringLiteral("112"), QStringLiteral("7")};
  // Plain nested values and not objects of a class, with an empty inner list to show that it keeps
  // its place.
  session->userFocusId = {QVariantList{QVariantMap{{"thirdTypeId", qint64(3)}, {"isToped", qint64(1)}}},
                          QVariantList{}};
  for (int group = 0; group < 2; ++group) {
    std::vector<std::shared_ptr<TestNode>> seconds;
    std::vector<std::shared_ptr<TestNode>> interests;
    for (int i = 0; i < 3; ++i) {
      auto second = std::make_shared<TestNode>();
      second->name = QStringLiteral("二级%1-%2").arg(group).arg(i);
      for (int j = 0; j < 4; ++j) {
        // The child is attached to its parent here, so the flat list below holds the very objects
        // that the tree holds. Ids are built from the position: group 1, second 2, third 3 gives
        // 100 + 20 + 3 = 123.
        auto third = TestNode::child(second, QStringLiteral("三级%1").arg(j), group * 100 + i * 10 + j);
        third->isInterest = j % 2 == 0;
        // Children 0 and 2 of each parent are marked, which makes 6 entries per group.
        if (third->isInterest) interests.push_back(third);
      }
      seconds.push_back(second);
    }
    session->allTypes.push_back(seconds);
    session->interestsFlat.push_back(interests);
  }
  return session;
}

}  // namespace

TEST(KeyedArchiver, SessionRecordRoundTripsWithSharedNodesAndParentLinks) {
  const auto original = sampleSession();
  const auto decoded = std::dynamic_pointer_cast<TestSession>(
      KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(original)));
  // The cast gives null if the root comes back as another class, and this stops the test before
  // the pointer is used.
  ASSERT_TRUE(decoded);

  EXPECT_TRUE(decoded->isLogined);
  EXPECT_EQ(decoded->userID, -1);
  EXPECT_DOUBLE_EQ(decoded->height, 172.5);
  EXPECT_EQ(decoded->userName, original->userName);
  EXPECT_EQ(decoded->userPhoto, original->userPhoto);
  EXPECT_EQ(decoded->lastLogin, original->lastLogin);
  EXPECT_EQ(decoded->collected, original->collected);
  EXPECT_EQ(decoded->userFocusId, original->userFocusId);

  ASSERT_EQ(decoded->allTypes.size(), 2u);
  ASSERT_EQ(decoded->interestsFlat.size(), 2u);
  for (size_t group = 0; group < 2; ++group) {
    const auto& seconds = decoded->allTypes[group];
    ASSERT_EQ(seconds.size(), 3u);
    // Collects the marked children in the order in which sampleSession added them, because the
    // comparison after the loop is by position.
    std::vector<std::shared_ptr<TestNode>> subscribed;
    for (size_t i = 0; i < seconds.size(); ++i) {
      EXPECT_EQ(seconds[i]->name, original->allTypes[group][i]->name);
      ASSERT_EQ(seconds[i]->children.size(), 4u);
      for (const auto& third : seconds[i]->children) {
        // The cycle: each child points back at the very parent object that holds it.
        EXPECT_EQ(third->parent.lock(), seconds[i]);
        if (third->isInterest) subscribed.push_back(third);
      }
    }
    // A mark set through one list is seen through the other: the same objects, not copies.
    EXPECT_EQ(decoded->interestsFlat[group], subscribed);
  }
  // Matches the id rule in sampleSession for group 1, second 2, third 3.
  EXPECT_EQ(decoded->allTypes[1][2]->children[3]->typeId, 123);
  EXPECT_EQ(decoded->allTypes[1][2]->children[3]->name, QStringLiteral("三级3"));
}

TEST(KeyedArchiver, WritesTheStandardLayoutAndStoresASharedObjectOnce) {
  auto shared = std::make_shared<TestNode>();
  shared->name = QStringLiteral("shared");
  auto other = std::make_shared<TestNode>();
  other->name = QStringLiteral("other");
  // The same object is in the list twice, and a different one once.
  const QByteArray data = KeyedArchiver::archivedDataWithRootObject(ArchiveValue::List{shared, shared, other});

  EXPECT_TRUE(data.startsWith("bplist00"));
  // Reads the archive as a plain property list, so the layout is checked without help from the
  // unarchiver.
  const QVariantMap archive = PropertyList::propertyListWithData(data).toMap();
  EXPECT_EQ(archive.value("$archiver").toString(), QStringLiteral("NSKeyedArchiver"));
  EXPECT_EQ(archive.value("$version").toLongLong(), 100000);
  const QVariantList objects = archive.value("$objects").toList();
  ASSERT_FALSE(objects.isEmpty());
  // Slot 0 is taken by the null marker, which is why the root's index must be greater than 0.
  EXPECT_EQ(objects.first().toString(), QStringLiteral("$null"));
  // A reference to another entry reads as a small map whose CF$UID is an index into the objects
  // list.
  const qint64 rootUid = archive.value("$top").toMap().value("root").toMap().value("CF$UID").toLongLong();
  ASSERT_GT(rootUid, 0);
  ASSERT_LT(rootUid, objects.size());

  int nodeEntries = 0;
  for (const QVariant& entry : objects) {
    const QVariantMap fields = entry.toMap();
    // This key occurs only in the entries of TestNode objects, so it serves to count them: three
    // list places, but two stored nodes.
    if (fields.contains("name_3")) ++nodeEntries;
    if (fields.contains("$classname")) {
      // A class entry lists the class itself among its classes.
      EXPECT_TRUE(fields.value("$classes").toList().contains(fields.value("$classname")));
    }
  }
  EXPECT_EQ(nodeEntries, 2);

  const auto decoded = KeyedUnarchiver::unarchiveRootValueWithData(data).toObjectList<TestNode>();
  ASSERT_EQ(decoded.size(), 3u);
  // These compare pointers, so equal contents in two separate copies would not pass.
  EXPECT_EQ(decoded[0], decoded[1]);
  EXPECT_NE(decoded[0], decoded[2]);
  EXPECT_EQ(decoded[0]->name, QStringLiteral("shared"));
}

TEST(KeyedArchiver, PlainRootValuesRoundTrip) {
  // The integer needs more than 32 bits, the bytes start with a NUL and so carry a length, and the
  // date at 0 milliseconds is a real date, not a missing one. The nil comes first in its list to
  // show that it does not shift or end the list.
  const ArchiveValue::Map map{{"int", qint64(-5000000000)},
                              {"real", 0.25},
                              {"yes", true},
                              {"text", "中号字体"},
                              {"data", QByteArray("\0\1\2", 3)},
                              {"date", QDateTime::fromMSecsSinceEpoch(0)},
                              {"nil in list", ArchiveValue::List{ArchiveValue(), "after"}}};
  const QVariant decoded =
      KeyedUnarchiver::unarchiveRootValueWithData(KeyedArchiver::archivedDataWithRootObject(map)).toVariant();
  EXPECT_EQ(decoded, ArchiveValue(map).toVariant());
  EXPECT_EQ(decoded.toMap().value("int").toLongLong(), -5000000000);

  // A JSON reply with a null inside keeps its shape; the null comes back as nil.
  const ArchiveValue reply =
      ArchiveValue::fromJson(QJsonArray{QJsonArray{QJsonObject{{"thirdTypeId", 3}}}, QJsonValue::Null});
  const ArchiveValue back =
      KeyedUnarchiver::unarchiveRootValueWithData(KeyedArchiver::archivedDataWithRootObject(reply));
  ASSERT_EQ(back.toList().size(), 2u);
  // Follows the reply down through both lists to the number in the innermost object.
  EXPECT_EQ(back.toList()[0].toList()[0].toMap().at("thirdTypeId").toInteger(), 3);
  EXPECT_TRUE(back.toList()[1].isNil());
}

// Decoding an archive written by an older version: keys it lacks give nil, 0 and NO.
class TestSessionFirstVersion : public NSCoding {
public:
  // Archives under the name of the full class, so the unarchiver builds a TestSession from an
  // entry that holds nothing but a user name.
  QString archiveClassName() const override { return QStringLiteral("TestSession"); }
  void encodeWithCoder(KeyedArchiver& coder) const override {
    coder.encodeObject(QStringLiteral("only a name"), QStringLiteral("userName"));
  }
  // Nothing to read, since decoding creates a TestSession and not this class.
  void initWithCoder(KeyedUnarchiver&) override {}
};

TEST(KeyedArchiver, MissingKeysDecodeAsEmpty) {
  const auto decoded = std::dynamic_pointer_cast<TestSession>(KeyedUnarchiver::unarchiveObjectWithData(
      KeyedArchiver::archivedDataWithRootObject(std::make_shared<TestSessionFirstVersion>())));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->userName, QStringLiteral("only a name"));
  EXPECT_EQ(decoded->userID, 0);
  EXPECT_FALSE(decoded->isLogined);
  // Missing data reads as null and a missing date as invalid, so both can be told from stored
  // values.
  EXPECT_TRUE(decoded->userPhoto.isNull());
  EXPECT_FALSE(decoded->lastLogin.isValid());
  EXPECT_TRUE(decoded->allTypes.empty());
}

TEST(KeyedArchiver, ArchiveRootObjectWritesTheFileAtomically) {
  const QString path = QDir(Sandbox::documentsDirectory()).filePath(QStringLiteral("LocalLoginSingle.data"));
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(sampleSession(), path));
  auto decoded = std::dynamic_pointer_cast<TestSession>(KeyedUnarchiver::unarchiveObjectWithFile(path));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->userName, QStringLiteral("小明 <&>"));

  // A write that cannot happen reports it and leaves the archive there intact.
  EXPECT_FALSE(KeyedArchiver::archiveRootObject(sampleSession(), Sandbox::documentsDirectory()));
  // The path runs through an existing file, so no folder can be made there and the write has to
  // fail.
  EXPECT_FALSE(KeyedArchiver::archiveRootObject(sampleSession(), path + QStringLiteral("/no/such/dir")));
  EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile(path));
  // A single file in the folder shows that neither the good write nor the failed ones left a
  // temporary file behind.
  EXPECT_EQ(QDir(Sandbox::documentsDirectory()).entryList(QDir::Files), QStringList{"LocalLoginSingle.data"});
}

TEST(KeyedArchiver, WhatIsWrittenReadsBackAndWhatCouldNotIsNotWritten) {
  // Wraps one text in the given number of lists, from the inside out. Moving the tree into each
  // new list avoids copying the whole nest at every level.
  const auto nested = [](int levels) {
    ArchiveValue tree = QStringLiteral("leaf");
    for (int i = 0; i < levels; ++i) {
      ArchiveValue::List outer;
      outer.push_back(std::move(tree));
      tree = ArchiveValue(std::move(outer));
    }
    return tree;
  };
  // The leaf counts as a level too. If the limit were 5, four lists around the leaf would fit and
  // five would not, so nested(depth - 1) is the deepest value that is written.
  const int depth = KeyedUnarchiver::kMaximumDepth;
  struct Case {
    const char* name;
    ArchiveValue root;
    bool written;
  };
  // The texts with a NUL are built with an explicit length, so that the NUL is part of the text
  // and does not end it.
  const Case cases[] = {
      {"nested one level short of the limit", nested(depth - 2), true},
      {"nested to the limit", nested(depth - 1), true},
      {"nested past the limit", nested(depth), false},
      {"a text holding a NUL", ArchiveValue::List{QString::fromUtf16(u"a\0b", 3)}, false},
      {"a key holding a NUL", ArchiveValue::Map{{QString::fromUtf16(u"k\0", 2), qint64(1)}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A value that cannot be written gives empty data as a whole, not an archive with parts left
    // out.
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(c.root);
    EXPECT_EQ(!data.isEmpty(), c.written);
    if (!data.isEmpty()) {
      EXPECT_EQ(KeyedUnarchiver::unarchiveRootValueWithData(data).toVariant(), c.root.toVariant());
    }
  }

  // A record holding a reply nested too deeply leaves the previous good record on disk.
  const QString path = QDir(Sandbox::documentsDirectory()).filePath(QStringLiteral("LocalLoginSingle.data"));
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(sampleSession(), path));
  auto deep = sampleSession();
  // One field that is too deep is enough to refuse the entire record, though all the others could
  // be written.
  deep->userFocusId = {nested(depth).toVariant()};
  EXPECT_FALSE(KeyedArchiver::archiveRootObject(deep, path));
  auto kept = std::dynamic_pointer_cast<TestSession>(KeyedUnarchiver::unarchiveObjectWithFile(path));
  ASSERT_TRUE(kept);
  // The file still has the focus list from the first write, not the deep one.
  EXPECT_EQ(kept->userFocusId, sampleSession()->userFocusId);
}
