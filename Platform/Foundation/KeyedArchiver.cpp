#include "Foundation/KeyedArchiver.h"

#include "Foundation/FileManager.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/PlistHandle.h"

namespace {

constexpr qint64 kReferenceDateMSecs = 978307200000LL;  // 2001-01-01 00:00:00 UTC

// Keys the archive itself uses start with "$"; a coder key that does too gets one more, as the phone does.
QByteArray escapedKey(const QString& key) { return (key.startsWith(u'$') ? QStringLiteral("$") + key : key).toUtf8(); }

}  // namespace

struct KeyedArchiver::Impl {
  // "$objects" is assembled at the end: libplist 2.2 replaces an array item in time proportional to the array.
  std::vector<plist_t> objects;
  // The objects being written are kept alive so that their addresses cannot be reused meanwhile.
  std::unordered_map<const NSCoding*, std::pair<uint64_t, std::shared_ptr<NSCoding>>> objectUids;
  QHash<QString, uint64_t> stringUids;
  QHash<QString, uint64_t> classUids;
  plist_t current = nullptr;  // the dictionary of the object whose encodeWithCoder is running
  // What the unarchiver would refuse is not written: its nesting and the references it follows are counted as it
  // counts them (each reference written here is one value there, since lists and maps are never shared).
  int depth = 0;
  qint64 references = 0;
  bool unreadable = false;

  ~Impl() {
    for (plist_t node : objects)
      if (node) plist_free(node);
  }

  uint64_t append(plist_t node) {
    objects.push_back(node);
    return objects.size() - 1;
  }

  plist_t takeObjects() {
    plist_t array = plist_new_array();
    for (plist_t& node : objects) {
      plist_array_append_item(array, node ? node : plist_new_string("$null"));
      node = nullptr;
    }
    return array;
  }

  uint64_t classUid(const QString& name, const QStringList& hierarchy) {
    if (auto it = classUids.constFind(name); it != classUids.constEnd()) return *it;
    plist_t info = plist_new_dict();
    plist_dict_set_item(info, "$classname", plist_new_string(name.toUtf8().constData()));
    plist_t classes = plist_new_array();
    for (const QString& c : hierarchy) plist_array_append_item(classes, plist_new_string(c.toUtf8().constData()));
    plist_dict_set_item(info, "$classes", classes);
    const uint64_t uid = append(info);
    classUids.insert(name, uid);
    return uid;
  }

  // Counts one reference at the current depth; false once the archive could not be read back.
  bool admit() {
    if (depth >= KeyedUnarchiver::kMaximumDepth || ++references > KeyedUnarchiver::kMaximumValues) unreadable = true;
    return !unreadable;
  }

  uint64_t stringUid(const QString& s) {
    // libplist keeps C strings: a NUL would cut the text.
    if (s.contains(QChar(0))) unreadable = true;
    if (auto it = stringUids.constFind(s); it != stringUids.constEnd()) return *it;
    const uint64_t uid = append(plist_new_string(s.toUtf8().constData()));
    stringUids.insert(s, uid);
    return uid;
  }

  // A container's own entry is reserved before its elements so that it precedes them, as the phone writes.
  uint64_t reserve() { return append(nullptr); }
  void fill(uint64_t uid, plist_t node) { objects[uid] = node; }

  uint64_t uidOf(const ArchiveValue& value, KeyedArchiver& coder) {
    if (value.type() == ArchiveValue::Type::Nil || !admit()) return 0;
    ++depth;
    const uint64_t uid = newUidOf(value, coder);
    --depth;
    return uid;
  }

  uint64_t newUidOf(const ArchiveValue& value, KeyedArchiver& coder) {
    switch (value.type()) {
      case ArchiveValue::Type::Nil: return 0;
      case ArchiveValue::Type::Bool: return append(plist_new_bool(value.toBool()));
      case ArchiveValue::Type::Integer: return append(plist_new_uint(static_cast<uint64_t>(value.toInteger())));
      case ArchiveValue::Type::Real: return append(plist_new_real(value.toReal()));
      case ArchiveValue::Type::String: return stringUid(value.toString());
      case ArchiveValue::Type::Data: {
        const QByteArray bytes = value.toData();
        return append(plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size())));
      }
      case ArchiveValue::Type::Date: {
        const uint64_t uid = reserve();
        plist_t date = plist_new_dict();
        const QDateTime d = value.toDate();
        const double seconds = d.isValid() ? double(d.toMSecsSinceEpoch() - kReferenceDateMSecs) / 1000.0 : 0.0;
        plist_dict_set_item(date, "NS.time", plist_new_real(seconds));
        plist_dict_set_item(date, "$class", plist_new_uid(classUid("NSDate", {"NSDate", "NSObject"})));
        fill(uid, date);
        return uid;
      }
      case ArchiveValue::Type::List: {
        const uint64_t uid = reserve();
        PlistHandle refs(plist_new_array());
        for (const ArchiveValue& element : value.toList())
          plist_array_append_item(refs.get(), plist_new_uid(uidOf(element, coder)));
        plist_t array = plist_new_dict();
        plist_dict_set_item(array, "NS.objects", refs.release());
        plist_dict_set_item(array, "$class",
                            plist_new_uid(classUid("NSMutableArray", {"NSMutableArray", "NSArray", "NSObject"})));
        fill(uid, array);
        return uid;
      }
      case ArchiveValue::Type::Map: {
        const uint64_t uid = reserve();
        PlistHandle keys(plist_new_array());
        PlistHandle refs(plist_new_array());
        for (const auto& [key, element] : value.toMap()) {
          admit();
          plist_array_append_item(keys.get(), plist_new_uid(stringUid(key)));
          plist_array_append_item(refs.get(), plist_new_uid(uidOf(element, coder)));
        }
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "NS.keys", keys.release());
        plist_dict_set_item(dict, "NS.objects", refs.release());
        plist_dict_set_item(
            dict, "$class",
            plist_new_uid(classUid("NSMutableDictionary", {"NSMutableDictionary", "NSDictionary", "NSObject"})));
        fill(uid, dict);
        return uid;
      }
      case ArchiveValue::Type::Object: return objectUid(value.toObject(), coder);
    }
    return 0;
  }

  uint64_t objectUid(const std::shared_ptr<NSCoding>& object, KeyedArchiver& coder) {
    if (auto it = objectUids.find(object.get()); it != objectUids.end()) return it->second.first;
    // Known before its fields are written: a field that leads back here becomes a reference.
    const uint64_t uid = reserve();
    objectUids.emplace(object.get(), std::make_pair(uid, object));
    plist_t fields = plist_new_dict();
    plist_t outer = current;
    current = fields;
    object->encodeWithCoder(coder);
    current = outer;
    const QString name = object->archiveClassName();
    plist_dict_set_item(fields, "$class", plist_new_uid(classUid(name, {name, "NSObject"})));
    fill(uid, fields);
    return uid;
  }

  void set(const QString& key, plist_t node) {
    if (!current) {
      plist_free(node);  // encode called outside encodeWithCoder: nothing to attach it to
      return;
    }
    plist_dict_set_item(current, escapedKey(key).constData(), node);
  }
};

KeyedArchiver::KeyedArchiver() : impl_(std::make_unique<Impl>()) {}
KeyedArchiver::~KeyedArchiver() = default;

QByteArray KeyedArchiver::archivedDataWithRootObject(const ArchiveValue& rootObject) {
  KeyedArchiver coder;
  coder.impl_->reserve();  // index 0 is "$null"
  const uint64_t root = coder.impl_->uidOf(rootObject, coder);
  if (coder.impl_->unreadable) return {};

  PlistHandle archive(plist_new_dict());
  plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
  plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", plist_new_uid(root));
  plist_dict_set_item(archive.get(), "$top", top);
  plist_dict_set_item(archive.get(), "$objects", coder.impl_->takeObjects());
  return PlistHandle::toBinary(archive.get());
}

bool KeyedArchiver::archiveRootObject(const ArchiveValue& rootObject, const QString& path) {
  const QByteArray data = archivedDataWithRootObject(rootObject);
  return !data.isEmpty() && FileManager::writeToFile(data, path, true);
}

void KeyedArchiver::encodeObject(const ArchiveValue& object, const QString& key) {
  impl_->set(key, plist_new_uid(impl_->uidOf(object, *this)));
}

void KeyedArchiver::encodeBool(bool value, const QString& key) { impl_->set(key, plist_new_bool(value)); }

void KeyedArchiver::encodeInteger(qint64 value, const QString& key) {
  impl_->set(key, plist_new_uint(static_cast<uint64_t>(value)));
}

void KeyedArchiver::encodeDouble(double value, const QString& key) { impl_->set(key, plist_new_real(value)); }
