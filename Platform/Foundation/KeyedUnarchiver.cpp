/*
 * Turns a keyed archive back into values and objects. root() checks the outer structure and
 * indexes "$objects"; value() resolves a reference, and build() and buildClassed() make what it
 * names. An object reads its own fields by calling the decode methods from initWithCoder, which
 * lead back into value(), so the whole graph is built by recursion. Finished entries are kept by
 * uid, which keeps shared objects shared. The first failure makes every later lookup return nil
 * and the whole result is dropped. A class needs its factory registered through setClass before an
 * archive naming it is read.
 */
#include "Foundation/KeyedUnarchiver.h"

#include "Foundation/FileManager.h"
#include "Foundation/PlistHandle.h"
#include "Foundation/SystemLog.h"
#include "Foundation/NumberText.h"

#include <QHash>
#include <QMutex>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr qint64 kUnarchiverReferenceDateMSecs = 978307200000LL;  // 2001-01-01 00:00:00 UTC
// Deeper than any tree the application builds; a crafted file must not exhaust the stack.
constexpr int kMaximumDepth = KeyedUnarchiver::kMaximumDepth;
// Every reference hands out a copy of a collection, so a crafted file of lists that each name the next one
// twice would grow without end: each reference spends the values it copies (a decoded object or string counts
// once, being shared), and no real archive comes near this many.
constexpr qint64 kMaximumValues = KeyedUnarchiver::kMaximumValues;

struct Registry {
  QMutex mutex;
  QHash<QString, KeyedUnarchiver::Factory> factories;
};

// Built at first use, so setClass can also be called while other static objects are being
// initialized.
Registry& registry() {
  static Registry r;
  return r;
}

// Returns a copy, so the lock is released before the factory runs and a factory may itself call
// setClass.
KeyedUnarchiver::Factory factoryFor(const QString& className) {
  auto& r = registry();
  QMutexLocker lock(&r.mutex);
  return r.factories.value(className);
}

// Must match the escaping in KeyedArchiver: the key "$x" is stored and looked up as "$$x".
QByteArray escapedArchiveKey(const QString& key) { return (key.startsWith(u'$') ? QStringLiteral("$") + key : key).toUtf8(); }

// False for a null node, so a missing key is treated like one of the wrong type.
bool isType(plist_t node, plist_type type) { return node && plist_get_node_type(node) == type; }

QString stringOf(plist_t node) { return PlistHandle::stringOf(node); }

}  // namespace

struct KeyedUnarchiver::Impl {
  // Holds the tree that the nodes in `objects` and `current` point into, so it must outlive their
  // use.
  PlistHandle archive;
  std::vector<plist_t> objects;  // "$objects", indexed once
  uint64_t count = 0;
  // What a reference hands out, and how many values a copy of it is worth.
  struct Decoded {
    ArchiveValue value;
    // A list of three strings weighs 4: one for itself and one for each element.
    qint64 weight = 1;
  };
  std::unordered_map<uint64_t, Decoded> decoded;
  // Collections are values and can be handed out only when complete, so a reference to one still
  // being built cannot be answered. Objects need no such mark, since they are entered in `decoded`
  // before their fields are read.
  std::unordered_set<uint64_t> containersInProgress;
  plist_t current = nullptr;  // fields of the object whose initWithCoder is running
  int depth = 0;
  // Total spent by this decoding; it only grows and is checked against kMaximumValues.
  qint64 produced = 0;
  bool failed = false;

  // Only the first reason is logged.
  ArchiveValue fail(const QString& why) {
    if (!failed) NSLog(QStringLiteral("KeyedUnarchiver: %1").arg(why));
    failed = true;
    return {};
  }

  std::optional<uint64_t> uidIn(plist_t node) const {
    if (!isType(node, PLIST_UID)) return std::nullopt;
    uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    return uid;
  }

  QString classNameOf(plist_t object) {
    const auto uid = uidIn(plist_dict_get_item(object, "$class"));
    if (!uid || *uid >= count) return {};
    plist_t info = objects[*uid];
    if (!isType(info, PLIST_DICT)) return {};
    return stringOf(plist_dict_get_item(info, "$classname"));
  }

  // One entry that is not a reference spoils the whole list; skipping it would shift the pairing
  // of dictionary keys and values.
  std::optional<std::vector<uint64_t>> uidList(plist_t array) {
    if (!isType(array, PLIST_ARRAY)) return std::nullopt;
    std::vector<uint64_t> uids;
    const std::vector<plist_t> items = PlistHandle::items(array);
    uids.reserve(items.size());
    for (plist_t item : items) {
      const auto uid = uidIn(item);
      if (!uid) return std::nullopt;
      uids.push_back(*uid);
    }
    return uids;
  }

  bool spend(qint64 values) {
    produced += values;
    if (produced <= kMaximumValues) return true;
    fail(QStringLiteral("too many values"));
    return false;
  }

  // The value a reference names; `weight` receives how many values it holds (a copy of a list holds them all).
  ArchiveValue value(uint64_t uid, KeyedUnarchiver& coder, qint64* weight = nullptr) {
    // Set before any return, so a nil element still counts as one in the weight of its collection.
    if (weight) *weight = 1;
    if (failed) return {};
    // Index 0 is "$null": nil, and free of charge.
    if (uid == 0) return {};
    if (uid >= count) return fail(QStringLiteral("reference out of range"));
    // A repeated reference pays the full weight again. If list A holds two strings it weighs 3; a
    // list naming A twice weighs 1 + 3 + 3 = 7, the next such level 15, so doubling soon meets the
    // limit.
    if (auto it = decoded.find(uid); it != decoded.end()) {
      if (!spend(it->second.weight)) return {};
      if (weight) *weight = it->second.weight;
      return it->second.value;
    }
    // Tested after `decoded`, so a finished collection may be referred to many times. An object
    // inside a list that refers back to that list fails here as well.
    if (containersInProgress.count(uid)) return fail(QStringLiteral("a collection contains itself"));
    // Fields read through decodeObjectForKey use the same counter, so nested objects are limited
    // along with nested collections.
    if (depth >= kMaximumDepth) return fail(QStringLiteral("nested too deeply"));
    if (!spend(1)) return {};
    ++depth;
    qint64 built = 1;
    ArchiveValue result = build(uid, objects[uid], coder, built);
    --depth;
    if (failed) return {};
    // Objects were kept for their identity before their fields were read (buildClassed).
    if (result.type() != ArchiveValue::Type::Object) decoded.insert_or_assign(uid, Decoded{result, built});
    if (weight) *weight = built;
    return result;
  }

  // `weight` grows by the values of a collection's elements.
  ArchiveValue build(uint64_t uid, plist_t node, KeyedUnarchiver& coder, qint64& weight) {
    // A null node is mapped to PLIST_NONE and ends in the default branch as a failure.
    switch (node ? plist_get_node_type(node) : PLIST_NONE) {
      case PLIST_STRING: return stringOf(node);
      case PLIST_BOOLEAN: return PlistHandle::boolOf(node);
      case PLIST_UINT: return PlistHandle::integerOf(node);
      case PLIST_REAL: return PlistHandle::realOf(node);
      case PLIST_DATA: return PlistHandle::dataOf(node);
      case PLIST_DICT: return buildClassed(uid, node, coder, weight);
      default: return fail(QStringLiteral("unexpected entry in the archive"));
    }
  }

  ArchiveValue buildClassed(uint64_t uid, plist_t node, KeyedUnarchiver& coder, qint64& weight) {
    const QString className = classNameOf(node);
    if (className.isEmpty()) return fail(QStringLiteral("object without a class"));

    // Sets become lists too, in the order the archive stores them.
    if (className == u"NSArray" || className == u"NSMutableArray" || className == u"NSSet" ||
        className == u"NSMutableSet") {
      const auto uids = uidList(plist_dict_get_item(node, "NS.objects"));
      if (!uids) return fail(QStringLiteral("damaged array"));
      containersInProgress.insert(uid);
      ArchiveValue::List list;
      list.reserve(uids->size());
      for (uint64_t element : *uids) {
        qint64 elementWeight = 1;
        list.push_back(value(element, coder, &elementWeight));
        weight += elementWeight;
      }
      containersInProgress.erase(uid);
      return list;
    }
    if (className == u"NSDictionary" || className == u"NSMutableDictionary") {
      const auto keys = uidList(plist_dict_get_item(node, "NS.keys"));
      const auto uids = uidList(plist_dict_get_item(node, "NS.objects"));
      if (!keys || !uids || keys->size() != uids->size()) return fail(QStringLiteral("damaged dictionary"));
      containersInProgress.insert(uid);
      ArchiveValue::Map map;
      for (size_t i = 0; i < keys->size(); ++i) {
        qint64 elementWeight = 1;
        const ArchiveValue key = value((*keys)[i], coder);
        const ArchiveValue element = value((*uids)[i], coder, &elementWeight);
        weight += elementWeight;
        // An entry whose key is not a string is left out, and of two equal keys the later one
        // wins.
        if (key.type() == ArchiveValue::Type::String) map.insert_or_assign(key.toString(), element);
      }
      containersInProgress.erase(uid);
      return map;
    }
    if (className == u"NSDate") {
      plist_t time = plist_dict_get_item(node, "NS.time");
      double seconds = 0;
      if (isType(time, PLIST_REAL)) plist_get_real_val(time, &seconds);
      else return fail(QStringLiteral("damaged date"));
      // Rounded rather than cut: 1.005 * 1000.0 is slightly below 1005 in a double, and cutting
      // would lose a millisecond.
      return QDateTime::fromMSecsSinceEpoch(kUnarchiverReferenceDateMSecs + qint64(std::llround(seconds * 1000.0)));
    }
    if (className == u"NSMutableString" || className == u"NSString") {
      return stringOf(plist_dict_get_item(node, "NS.string"));
    }
    if (className == u"NSMutableData" || className == u"NSData") {
      // Going through build() makes a missing "NS.data" a failure instead of empty data.
      return build(uid, plist_dict_get_item(node, "NS.data"), coder, weight);
    }

    // The factory supplies an empty object that initWithCoder fills. A child that refers back to
    // its parent therefore receives the right pointer, but the parent's fields may not all be read
    // yet.
    const Factory factory = factoryFor(className);
    std::shared_ptr<NSCoding> object = factory ? factory() : nullptr;
    if (!object) return fail(QStringLiteral("cannot decode object of class (%1)").arg(className));
    // Known before its fields are read, so that references back to it find it.
    decoded.emplace(uid, Decoded{ArchiveValue(object), 1});
    // Decoding a child inside initWithCoder comes through here again; without restoring `current`,
    // the parent would read its remaining fields from the child's dictionary.
    plist_t outer = current;
    current = node;
    object->initWithCoder(coder);
    current = outer;
    return object;
  }

  // Null outside initWithCoder, so the decode methods then answer nil, zero or false.
  plist_t field(const QString& key) const {
    return current ? plist_dict_get_item(current, escapedArchiveKey(key).constData()) : nullptr;
  }

  // Data that is not a keyed archive gives nil without a log entry; only failures met while
  // resolving references are logged.
  ArchiveValue root(const QByteArray& data, KeyedUnarchiver& coder) {
    archive = PlistHandle::fromBytes(data);
    if (!isType(archive.get(), PLIST_DICT)) return {};
    if (stringOf(plist_dict_get_item(archive.get(), "$archiver")) != u"NSKeyedArchiver") return {};
    plist_t objectList = plist_dict_get_item(archive.get(), "$objects");
    plist_t top = plist_dict_get_item(archive.get(), "$top");
    if (!isType(objectList, PLIST_ARRAY) || !isType(top, PLIST_DICT)) return {};
    objects = PlistHandle::items(objectList);
    count = objects.size();
    const auto rootUid = uidIn(plist_dict_get_item(top, "root"));
    if (!rootUid) return {};
    ArchiveValue result = value(*rootUid, coder);
    return failed ? ArchiveValue() : result;
  }
};

KeyedUnarchiver::KeyedUnarchiver() : impl_(std::make_unique<Impl>()) {}
KeyedUnarchiver::~KeyedUnarchiver() = default;

// A later registration replaces an earlier one for the same name, and an empty factory removes it.
void KeyedUnarchiver::setClass(const QString& className, Factory factory) {
  auto& r = registry();
  QMutexLocker lock(&r.mutex);
  if (factory) r.factories.insert(className, std::move(factory));
  else r.factories.remove(className);
}

ArchiveValue KeyedUnarchiver::unarchiveRootValueWithData(const QByteArray& data) {
  KeyedUnarchiver coder;
  return coder.impl_->root(data, coder);
}

KeyedUnarchiver::Decoding KeyedUnarchiver::unarchiveWithData(const QByteArray& data) {
  KeyedUnarchiver coder;
  Decoding decoding;
  decoding.root = coder.impl_->root(data, coder);
  // A failed decoding returns no objects either, although some may have been built before the
  // failure.
  if (decoding.root.isNil()) return {};
  // `decoded` also holds the objects reached only through other objects. It is an unordered map,
  // so the order of the list means nothing.
  for (const auto& [uid, entry] : coder.impl_->decoded)
    if (auto object = entry.value.toObject()) decoding.objects.push_back(std::move(object));
  return decoding;
}

ArchiveValue KeyedUnarchiver::unarchiveRootValueWithFile(const QString& path) {
  const auto data = FileManager::contentsAtPath(path);
  return data ? unarchiveRootValueWithData(*data) : ArchiveValue();
}

std::shared_ptr<NSCoding> KeyedUnarchiver::unarchiveObjectWithData(const QByteArray& data) {
  return unarchiveRootValueWithData(data).toObject();
}

std::shared_ptr<NSCoding> KeyedUnarchiver::unarchiveObjectWithFile(const QString& path) {
  return unarchiveRootValueWithFile(path).toObject();
}

// A field archived as nil still counts as present, because it is stored as a reference to index 0.
bool KeyedUnarchiver::containsValueForKey(const QString& key) const { return impl_->field(key) != nullptr; }

ArchiveValue KeyedUnarchiver::decodeObjectForKey(const QString& key) {
  const auto uid = impl_->uidIn(impl_->field(key));
  return uid ? impl_->value(*uid, *this) : ArchiveValue();
}

bool KeyedUnarchiver::decodeBoolForKey(const QString& key) const {
  plist_t node = impl_->field(key);
  if (isType(node, PLIST_BOOLEAN)) {
    uint8_t flag = 0;
    plist_get_bool_val(node, &flag);
    return flag != 0;
  }
  // Cannot loop: decodeIntegerForKey comes back here only for boolean nodes, which are answered
  // above.
  return decodeIntegerForKey(key) != 0;
}

qint64 KeyedUnarchiver::decodeIntegerForKey(const QString& key) const {
  plist_t node = impl_->field(key);
  if (isType(node, PLIST_UINT)) {
    uint64_t number = 0;
    plist_get_uint_val(node, &number);
    // The archiver writes negative numbers as their unsigned 64-bit pattern: -1 is stored as 2^64
    // - 1 and this cast restores it.
    return static_cast<qint64>(number);
  }
  if (isType(node, PLIST_REAL)) return NumberText::truncated<qint64>(decodeDoubleForKey(key));
  if (isType(node, PLIST_BOOLEAN)) return decodeBoolForKey(key) ? 1 : 0;
  return 0;
}

double KeyedUnarchiver::decodeDoubleForKey(const QString& key) const {
  plist_t node = impl_->field(key);
  if (isType(node, PLIST_REAL)) {
    double number = 0;
    plist_get_real_val(node, &number);
    return number;
  }
  // Converted through qint64 so that a stored -3 becomes -3.0 and not a huge positive number.
  if (isType(node, PLIST_UINT)) return static_cast<double>(decodeIntegerForKey(key));
  if (isType(node, PLIST_BOOLEAN)) return decodeBoolForKey(key) ? 1.0 : 0.0;
  return 0.0;
}
