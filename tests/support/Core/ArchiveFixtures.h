/*
 * Two classes write their fields to a keyed archive and read them back under the same keys, so a
 * round trip can be compared field by field. A session holds groups of nodes, and each node holds
 * its children strongly and its parent weakly. Nested groups are wrapped into archive values on
 * the way out and unwrapped on the way in. The registrations at the end tie each archived class
 * name to its type, and a program gets them just by including the header.
 */
#pragma once
// Small archivable classes, for tests and benchmarks, shaped like the application's session record and category
// tree: scalars, strings, image bytes, a list of strings, groups of nodes shared between lists, and children that
// point back at their parent weakly.

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"

#include <QStringList>
#include <memory>
#include <vector>

class TestNode : public NSCoding {
public:
  QString name;
  qint64 typeId = 0;
  bool isInterest = false;
  // Weak, because the parent already owns its children and a strong pointer back would keep both
  // alive for good. Someone else must therefore hold the root.
  std::weak_ptr<TestNode> parent;
  std::vector<std::shared_ptr<TestNode>> children;

  QString archiveClassName() const override { return QStringLiteral("TestNode"); }
  void encodeWithCoder(KeyedArchiver& coder) const override {
    // The keys differ from the member names, and "isIntrest" is spelled that way on purpose of
    // matching: initWithCoder must use the same strings, letter for letter, or the field is not
    // found.
    coder.encodeObject(name, QStringLiteral("name_3"));
    coder.encodeInteger(typeId, QStringLiteral("TypeThreeID"));
    coder.encodeBool(isInterest, QStringLiteral("isIntrest"));
    // Null for a root, and also for a node whose parent has already been destroyed.
    coder.encodeObject(parent.lock(), QStringLiteral("parent"));
    coder.encodeObject(children, QStringLiteral("array"));
  }
  void initWithCoder(KeyedUnarchiver& coder) override {
    name = coder.decodeObjectForKey(QStringLiteral("name_3")).toString();
    typeId = coder.decodeIntegerForKey(QStringLiteral("TypeThreeID"));
    isInterest = coder.decodeBoolForKey(QStringLiteral("isIntrest"));
    // Storing the result here does not keep the parent alive; it lasts only while something else
    // owns it.
    parent = coder.decodeObjectOfClass<TestNode>(QStringLiteral("parent"));
    children = coder.decodeObjectForKey(QStringLiteral("array")).toObjectList<TestNode>();
  }

  // Links both ways, the parent owning the new node, so a caller may drop the result. The parent
  // must not be null, and children keep the order in which they are made.
  static std::shared_ptr<TestNode> child(const std::shared_ptr<TestNode>& parent, const QString& name, qint64 id) {
    auto node = std::make_shared<TestNode>();
    node->name = name;
    node->typeId = id;
    node->parent = parent;
    parent->children.push_back(node);
    return node;
  }
};

class TestSession : public NSCoding {
public:
  bool isLogined = false;
  qint64 userID = -1;
  double height = 0;
  QString userName;
  QByteArray userPhoto;
  QDateTime lastLogin;
  QStringList collected;
  QVariantList userFocusId;  // a server reply kept as received
  // Groups of top-level nodes; the flat groups hold the very child objects of the tree.
  std::vector<std::vector<std::shared_ptr<TestNode>>> allTypes;
  std::vector<std::vector<std::shared_ptr<TestNode>>> interestsFlat;

  QString archiveClassName() const override { return QStringLiteral("TestSession"); }
  void encodeWithCoder(KeyedArchiver& coder) const override {
    coder.encodeBool(isLogined, QStringLiteral("isLogined"));
    coder.encodeInteger(userID, QStringLiteral("userID"));
    coder.encodeDouble(height, QStringLiteral("userHeight"));
    coder.encodeObject(userName, QStringLiteral("userName"));
    coder.encodeObject(userPhoto, QStringLiteral("userPhoto"));
    coder.encodeObject(lastLogin, QStringLiteral("lastLogin"));
    coder.encodeObject(ArchiveValue::fromVariant(collected), QStringLiteral("userCollect"));
    coder.encodeObject(ArchiveValue::fromVariant(userFocusId), QStringLiteral("userFocusId"));
    coder.encodeObject(groups(allTypes), QStringLiteral("userAllTypeArray"));
    coder.encodeObject(groups(interestsFlat), QStringLiteral("userInterestNoStructArray"));
  }
  void initWithCoder(KeyedUnarchiver& coder) override {
    isLogined = coder.decodeBoolForKey(QStringLiteral("isLogined"));
    userID = coder.decodeIntegerForKey(QStringLiteral("userID"));
    height = coder.decodeDoubleForKey(QStringLiteral("userHeight"));
    userName = coder.decodeObjectForKey(QStringLiteral("userName")).toString();
    userPhoto = coder.decodeObjectForKey(QStringLiteral("userPhoto")).toData();
    lastLogin = coder.decodeObjectForKey(QStringLiteral("lastLogin")).toDate();
    collected = coder.decodeObjectForKey(QStringLiteral("userCollect")).toVariant().toStringList();
    userFocusId = coder.decodeObjectForKey(QStringLiteral("userFocusId")).toVariant().toList();
    allTypes = ungroup(coder.decodeObjectForKey(QStringLiteral("userAllTypeArray")));
    interestsFlat = ungroup(coder.decodeObjectForKey(QStringLiteral("userInterestNoStructArray")));
  }

private:
  // Makes each inner list one archive value, so {{a, b}, {c}} becomes a list of two lists. An
  // empty group keeps its place, which matters because groups are told apart by position alone.
  // The shared pointers themselves are passed on, so a node in both the tree and the flat groups
  // is offered to the coder as one object.
  static ArchiveValue groups(const std::vector<std::vector<std::shared_ptr<TestNode>>>& lists) {
    ArchiveValue::List out;
    for (const auto& list : lists) out.emplace_back(list);
    return out;
  }
  // The reverse of groups: one inner vector for each entry, in the same order, and an empty result
  // when the value lists nothing.
  static std::vector<std::vector<std::shared_ptr<TestNode>>> ungroup(const ArchiveValue& value) {
    std::vector<std::vector<std::shared_ptr<TestNode>>> out;
    for (const ArchiveValue& list : value.toList()) out.push_back(list.toObjectList<TestNode>());
    return out;
  }
};

// The name must equal what archiveClassName returns for the type. Being inline, the object exists
// once in a program, however many sources include the header.
inline const KeyedUnarchiver::Registration<TestNode> testNodeRegistration{QStringLiteral("TestNode")};
inline const KeyedUnarchiver::Registration<TestSession> testSessionRegistration{QStringLiteral("TestSession")};
