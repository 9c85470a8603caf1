/*
 * Feeds damaged, foreign and hostile archives to KeyedUnarchiver and checks that decoding is all
 * or nothing: a bad part gives a null object or a nil root value, not a partly filled tree.
 * Archives come either from KeyedArchiver, and are then cut short or rewritten through `edited`,
 * or are built entry by entry with libplist. Entries refer to each other by their index in
 * "$objects", so the order in which the hand-built lists are appended decides what each reference
 * means. Numbers of an unexpected kind are the exception: they are converted and the object still
 * decodes.
 */
#include "ArchiveFixtures.h"
#include "CraftedFiles.h"

#include "Foundation/FileManager.h"
#include "Foundation/PlistHandle.h"
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"

#include <QDir>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

// Three children make the archive hold nested objects and a list besides the root's own fields,
// which gives the damaging edits something to hit.
std::shared_ptr<TestNode> smallTree() {
  auto root = std::make_shared<TestNode>();
  root->name = QStringLiteral("root");
  for (int i = 0; i < 3; ++i) TestNode::child(root, QStringLiteral("child %1").arg(i), i);
  return root;
}

// Rewrites a valid archive with libplist so that it is damaged in one precise way.
QByteArray edited(const QByteArray& archive, const std::function<void(plist_t objects, plist_t top)>& edit) {
  // The two nodes handed to `edit` still belong to `root`: the callback changes them in place and
  // must not free them. Setting a key that exists replaces and frees the old value.
  PlistHandle root = PlistHandle::fromBytes(archive);
  edit(plist_dict_get_item(root.get(), "$objects"), plist_dict_get_item(root.get(), "$top"));
  return PlistHandle::toBinary(root.get());
}

// A hand-built archive whose "$objects" are given.
QByteArray archiveWithObjects(plist_t objects, uint64_t root) {
  // Attaching a node hands it over to its parent, so `objects` belongs to the archive from here
  // on. A caller must neither free it nor pass the same list to a second call.
  PlistHandle archive(plist_new_dict());
  plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
  plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", plist_new_uid(root));
  plist_dict_set_item(archive.get(), "$top", top);
  plist_dict_set_item(archive.get(), "$objects", objects);
  return PlistHandle::toBinary(archive.get());
}

// Describes a class the way keyed archives do: its name, then the chain of classes an unarchiver
// may fall back on. The node has no owner until the caller appends it to a list.
plist_t arrayClass() {
  plist_t info = plist_new_dict();
  plist_dict_set_item(info, "$classname", plist_new_string("NSArray"));
  plist_t classes = plist_new_array();
  plist_array_append_item(classes, plist_new_string("NSArray"));
  plist_dict_set_item(info, "$classes", classes);
  return info;
}

// An array entry whose elements are the entries `element`, `copies` times over.
plist_t arrayEntry(uint64_t element, uint64_t classUid, int copies = 1) {
  plist_t array = plist_new_dict();
  plist_t refs = plist_new_array();
  // A node can have only one parent, so each copy needs a new reference node. All of them name the
  // same entry, which lets a small archive stand for a large number of values.
  for (int i = 0; i < copies; ++i) plist_array_append_item(refs, plist_new_uid(element));
  plist_dict_set_item(array, "NS.objects", refs);
  plist_dict_set_item(array, "$class", plist_new_uid(classUid));
  return array;
}

}  // namespace

TEST(KeyedUnarchiver, EveryTruncationOfAnArchiveDecodesToNothing) {
  const QByteArray archive = KeyedArchiver::archivedDataWithRootObject(smallTree());
  // The whole archive has to decode first; otherwise the loop below would pass just as well on an
  // archive that was never readable. The loop stops one byte short of the full length.
  ASSERT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(archive));
  SystemLog::Capture quiet;
  for (qsizetype length = 0; length < archive.size(); ++length)
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(archive.left(length))) << "length " << length;
}

TEST(KeyedUnarchiver, ForeignAndDamagedArchivesDecodeToNothing) {
  const QByteArray valid = KeyedArchiver::archivedDataWithRootObject(smallTree());
  const QVariantMap notAnArchive{{"version", "1.0.0"}};
  const QVariantMap otherArchiver{{"$archiver", "SomethingElse"}, {"$objects", QVariantList{"$null"}}};
  struct Case {
    const char* name;
    QByteArray data;
  };
  // The two root edits differ in kind: 9999 is a proper reference that points past the last entry,
  // while the plain integer 1 has a plausible value but is not a reference node.
  const std::vector<Case> cases = {
      {"empty", QByteArray()},
      {"text", QByteArray("this is not a property list")},
      {"plain property list", *PropertyList::dataWithPropertyList(notAnArchive)},
      {"another archiver", *PropertyList::dataWithPropertyList(otherArchiver, PropertyListFormat::Binary)},
      {"root out of range",
       edited(valid, [](plist_t, plist_t top) { plist_dict_set_item(top, "root", plist_new_uid(9999)); })},
      {"root not a reference",
       edited(valid, [](plist_t, plist_t top) { plist_dict_set_item(top, "root", plist_new_uint(1)); })},
      {"class reference to a string", edited(valid,
                                             [](plist_t objects, plist_t) {
                                               // Entry 0 is the "$null" string and entry 1 the root
                                               // object, so a class reference of 0 lands on a
                                               // string where a class description is needed.
                                               plist_t root = plist_array_get_item(objects, 1);
                                               plist_dict_set_item(root, "$class", plist_new_uid(0));
                                             })},
      {"children list replaced by a number", edited(valid,
                                                    [](plist_t objects, plist_t) {
                                                      // The list is searched for by its key because its
                                                      // index depends on the order in which the archiver
                                                      // wrote the entries. Strings and numbers sit among
                                                      // them, hence the type check before a key is looked
                                                      // up.
                                                      for (uint32_t i = 0; i < plist_array_get_size(objects); ++i) {
                                                        plist_t entry = plist_array_get_item(objects, i);
                                                        if (plist_get_node_type(entry) == PLIST_DICT &&
                                                            plist_dict_get_item(entry, "NS.objects"))
                                                          plist_dict_set_item(entry, "NS.objects", plist_new_uint(3));
                                                      }
                                                    })},
  };
  SystemLog::Capture quiet;
  for (const Case& c : cases) {
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(c.data)) << c.name;
    EXPECT_TRUE(KeyedUnarchiver::unarchiveRootValueWithData(c.data).isNil()) << c.name;
  }
}

TEST(KeyedUnarchiver, RealNumbersReadAsIntegersSaturate) {
  const QByteArray valid = KeyedArchiver::archivedDataWithRootObject(smallTree());
  struct Case {
    double stored;
    qint64 decoded;
  };
  // Values beyond 64 bits stop at the nearest limit, since a plain C++ cast of them would be
  // undefined. NaN has no nearest integer and gives 0. Fractions are cut towards zero, so -7.9
  // becomes -7 and not -8.
  const Case cases[] = {{1e300, std::numeric_limits<qint64>::max()},
                        {-1e300, std::numeric_limits<qint64>::min()},
                        {std::nan(""), 0},
                        {-7.9, -7}};
  for (const Case& c : cases) {
    const QByteArray archive = edited(valid, [&](plist_t objects, plist_t) {
      // "TypeThreeID" is the key that ends up in the node's `typeId`. Only the root entry is
      // altered, so the rest of the tree stays valid.
      plist_dict_set_item(plist_array_get_item(objects, 1), "TypeThreeID", plist_new_real(c.stored));
    });
    const auto root = KeyedUnarchiver::unarchiveObjectWithData(archive);
    ASSERT_TRUE(root) << c.stored;
    EXPECT_EQ(std::static_pointer_cast<TestNode>(root)->typeId, c.decoded) << c.stored;
  }
}

TEST(KeyedUnarchiver, SelfContainingDeepAndExplodingCollectionsDecodeToNothing) {
  SystemLog::Capture quiet;
  // Entry 1 is an array holding itself.
  plist_t selfObjects = plist_new_array();
  // Entry 0 is taken by "$null", which puts the array at 1 and its class at 2, the numbers given
  // to `arrayEntry(1, 2)`.
  plist_array_append_item(selfObjects, plist_new_string("$null"));
  plist_array_append_item(selfObjects, arrayEntry(1, 2));
  plist_array_append_item(selfObjects, arrayClass());
  EXPECT_TRUE(KeyedUnarchiver::unarchiveRootValueWithData(archiveWithObjects(selfObjects, 1)).isNil());

  // Arrays nested far deeper than any real tree: refused, not a stack overflow.
  const uint64_t depth = 5000;
  plist_t deepObjects = plist_new_array();
  plist_array_append_item(deepObjects, plist_new_string("$null"));
  plist_array_append_item(deepObjects, arrayClass());
  // Entry i holds entry i + 1, and the last array, 4999, holds 5000, where "bottom" is appended
  // next. The chain is therefore complete, and a dangling reference cannot be the reason for the
  // refusal.
  for (uint64_t i = 2; i < depth; ++i) plist_array_append_item(deepObjects, arrayEntry(i + 1, 1));
  plist_array_append_item(deepObjects, plist_new_string("bottom"));
  EXPECT_TRUE(KeyedUnarchiver::unarchiveRootValueWithData(archiveWithObjects(deepObjects, 2)).isNil());

  // Sixty lists, each naming the next twice: 2^60 values if expanded. Refused, and quickly.
  plist_t doublingObjects = plist_new_array();
  plist_array_append_item(doublingObjects, plist_new_string("$null"));
  plist_array_append_item(doublingObjects, arrayClass());
  // Lists 2 to 61 end at the leaf in entry 62, so the archive has just 63 entries. Its size on
  // disk gives no hint of what it expands to.
  for (uint64_t i = 2; i < 62; ++i) plist_array_append_item(doublingObjects, arrayEntry(i + 1, 1, 2));
  plist_array_append_item(doublingObjects, plist_new_string("leaf"));
  EXPECT_TRUE(KeyedUnarchiver::unarchiveRootValueWithData(archiveWithObjects(doublingObjects, 2)).isNil());

  // A list naming another 2,000 times, which names one string 2,000 times: four million values from a few
  // kilobytes. Every reference to a decoded list or string counts.
  EXPECT_TRUE(KeyedUnarchiver::unarchiveRootValueWithData(CraftedFiles::crossReferencingArchive(2000)).isNil());
  // The same shape at 100 x 100 is within the cap and decodes whole.
  const ArchiveValue shared = KeyedUnarchiver::unarchiveRootValueWithData(CraftedFiles::crossReferencingArchive(100));
  // The size is asserted before index 99, the last element, is read. Sharing one inner list a
  // hundred times must still give each place its full contents.
  ASSERT_EQ(shared.toList().size(), 100u);
  EXPECT_EQ(shared.toList()[99].toList().size(), 100u);
  EXPECT_EQ(shared.toList()[99].toList()[99].toString(), QStringLiteral("repeated"));
}

// Can be archived under its name, but is not registered here, so the unarchiver meets a class name
// it cannot turn into an instance.
class UnregisteredThing : public NSCoding {
public:
  QString archiveClassName() const override { return QStringLiteral("UnregisteredThing"); }
  void encodeWithCoder(KeyedArchiver& coder) const override { coder.encodeInteger(1, QStringLiteral("x")); }
  void initWithCoder(KeyedUnarchiver&) override {}
};

class NodeHoldingUnregistered : public TestNode {
public:
  QString archiveClassName() const override { return QStringLiteral("NodeHoldingUnregistered"); }
  void encodeWithCoder(KeyedArchiver& coder) const override {
    TestNode::encodeWithCoder(coder);
    coder.encodeObject(std::make_shared<UnregisteredThing>(), QStringLiteral("extra"));
  }
  void initWithCoder(KeyedUnarchiver& coder) override {
    TestNode::initWithCoder(coder);
    // The result is dropped and this method returns nothing, so the node cannot report the failure
    // itself. The unarchiver has to remember it and refuse the root.
    coder.decodeObjectForKey(QStringLiteral("extra"));
  }
};

TEST(KeyedUnarchiver, AnUnknownClassDecodesToNothing) {
  // With the outer class registered, the second archive can fail only because of the object nested
  // in it.
  KeyedUnarchiver::registerClass<NodeHoldingUnregistered>("NodeHoldingUnregistered");
  SystemLog::Capture log;
  EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(
      KeyedArchiver::archivedDataWithRootObject(std::make_shared<UnregisteredThing>())));
  // Checked before the second decode, which meets the same class and could otherwise be the one
  // that logged the name.
  EXPECT_TRUE(log.contains(QStringLiteral("UnregisteredThing")));
  // Nested below a known root, it still spoils the whole archive rather than yielding a half-filled record.
  EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(
      KeyedArchiver::archivedDataWithRootObject(std::make_shared<NodeHoldingUnregistered>())));
}

TEST(KeyedUnarchiver, MissingOrForeignFilesDecodeToNothing) {
  const QDir documents(Sandbox::documentsDirectory());
  EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithFile(documents.filePath("LocalThirdType.data")));
  EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithFile(documents.path()));
  // Asserted because a failed write would turn the last check into a repeat of the missing-file
  // case. The file must exist and be a readable property list that is no archive.
  ASSERT_TRUE(PropertyList::writeToFile(QVariantMap{{"version", "1.0.0"}}, documents.filePath("version.plist")));
  EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithFile(documents.filePath("version.plist")));
}
