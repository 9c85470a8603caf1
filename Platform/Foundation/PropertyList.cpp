/*
 * Converts QVariant trees to and from libplist nodes, and those to and from bytes and files.
 * Writing goes through toNode, which recurses by value type and builds the whole tree before a
 * byte is written; reading goes through PlistHandle::fromBytes and then fromNode. Both directions
 * are all or nothing: a null node or an invalid QVariant from a child is passed up to the root, so
 * the caller gets a failure and not a shortened tree. PlistHandle owns each unfinished container,
 * so an early return frees what was built so far.
 */
#include "Foundation/PropertyList.h"

#include "Foundation/FileManager.h"
#include "Foundation/PlistHandle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <limits>

namespace {

// Property-list dates count from 2001-01-01 00:00:00 UTC.
constexpr qint64 kPlistReferenceDateMSecs = 978307200000LL;

plist_t toNode(const QVariant& value, int depth);

// libplist keeps C strings: a NUL would cut a text or a key where the reader could not tell.
bool holdsNul(const QString& text) { return text.contains(QChar(0)); }

plist_t dictNode(const QVariantMap& map, int depth) {
  PlistHandle dict(plist_new_dict());
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    if (holdsNul(it.key())) return nullptr;
    plist_t item = toNode(it.value(), depth + 1);
    if (!item) return nullptr;
    // The dictionary takes over the item here, so nothing else may free it; the key is copied from
    // a buffer that lives only until this statement ends.
    plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), item);
  }
  return dict.release();
}

plist_t arrayNode(const QVariantList& list, int depth) {
  PlistHandle array(plist_new_array());
  for (const QVariant& element : list) {
    plist_t item = toNode(element, depth + 1);
    if (!item) return nullptr;
    plist_array_append_item(array.get(), item);
  }
  return array.release();
}

plist_t dateNode(const QDateTime& date) {
  if (!date.isValid()) return nullptr;
  const qint64 msecs = date.toMSecsSinceEpoch() - kPlistReferenceDateMSecs;
  qint64 seconds = msecs / 1000;
  qint64 remainder = msecs % 1000;
  // C++ division rounds toward zero, so this keeps the fraction within 0 to 999: 1.5 s before the
  // reference date gives -1 s and -500 ms, which become -2 s and 500 ms.
  if (remainder < 0) {
    seconds -= 1;
    remainder += 1000;
  }
  // libplist takes 32-bit seconds, about 68 years either side of 2001; a date outside that fails
  // the write rather than wrapping into another one.
  if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max()) return nullptr;
  return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>(remainder * 1000));
}

plist_t stringNode(const QString& text) {
  return holdsNul(text) ? nullptr : plist_new_string(text.toUtf8().constData());
}

// A tree deeper than the reader accepts is not written.
plist_t toNode(const QVariant& value, int depth) {
  // The root is depth 0, so a value 512 levels below it is still written and one at 513 makes the
  // whole tree fail.
  if (depth > PropertyList::kMaximumDepth) return nullptr;
  switch (value.typeId()) {
    case QMetaType::Bool: return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    // libplist's integer node takes a uint64_t: -1 is handed over as 2^64 - 1, and the cast in
    // integerOf turns that back into -1.
    case QMetaType::LongLong: return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: return plist_new_real(value.toDouble());
    case QMetaType::QString: return stringNode(value.toString());
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QDateTime: return dateNode(value.toDateTime());
    case QMetaType::QVariantMap: return dictNode(value.toMap(), depth);
    case QMetaType::QVariantHash: {
      // The hash goes through a QVariantMap to share dictNode, which also puts the keys in sorted
      // order whatever the hash's own. The depth stays the same, since no level is added.
      QVariantMap map;
      const QVariantHash hash = value.toHash();
      for (auto it = hash.constBegin(); it != hash.constEnd(); ++it) map.insert(it.key(), it.value());
      return dictNode(map, depth);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: return arrayNode(value.toList(), depth);
    // JSON is first turned into a QVariant tree and then sent through this switch again at the
    // same depth; a JSON null comes back as a type that falls to the default case and fails the
    // write.
    case QMetaType::QJsonValue: return toNode(PropertyList::fromJson(value.toJsonValue()), depth);
    case QMetaType::QJsonObject: return toNode(PropertyList::fromJson(value.toJsonObject()), depth);
    case QMetaType::QJsonArray: return toNode(PropertyList::fromJson(value.toJsonArray()), depth);
    case QMetaType::QJsonDocument: {
      const QJsonDocument document = value.toJsonDocument();
      if (document.isObject()) return toNode(PropertyList::fromJson(document.object()), depth);
      if (document.isArray()) return toNode(PropertyList::fromJson(document.array()), depth);
      return nullptr;
    }
    default: return nullptr;  // invalid, null, and every type the format has no place for
  }
}

// Failure is an invalid QVariant. An empty string, dictionary or data node still gives a valid
// one, so emptiness is not taken for failure.
QVariant fromNode(plist_t node, int depth) {
  // A crafted file could nest deep enough to exhaust the stack.
  if (!node || depth > PropertyList::kMaximumDepth) return {};
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      QVariantMap map;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!item) {
          std::free(key);
          break;
        }
        const QString name = PlistHandle::takeString(key);
        QVariant child = fromNode(item, depth + 1);
        if (!child.isValid()) {
          std::free(it);
          return {};
        }
        map.insert(name, child);
      }
      std::free(it);
      return map;
    }
    case PLIST_ARRAY: {
      QVariantList list;
      const std::vector<plist_t> items = PlistHandle::items(node);
      list.reserve(static_cast<qsizetype>(items.size()));
      for (plist_t item : items) {
        QVariant child = fromNode(item, depth + 1);
        if (!child.isValid()) return {};
        list.append(child);
      }
      return list;
    }
    case PLIST_STRING: return PlistHandle::stringOf(node);
    case PLIST_BOOLEAN: return PlistHandle::boolOf(node);
    case PLIST_UINT: return PlistHandle::integerOf(node);
    case PLIST_REAL: return PlistHandle::realOf(node);
    case PLIST_DATA: return PlistHandle::dataOf(node);
    case PLIST_DATE: {
      int32_t seconds = 0, micros = 0;
      plist_get_date_val(node, &seconds, &micros);
      // Microseconds are cut to milliseconds, the resolution of QDateTime, and the result is in
      // local time though the instant is counted from UTC.
      return QDateTime::fromMSecsSinceEpoch(kPlistReferenceDateMSecs + qint64(seconds) * 1000 + micros / 1000);
    }
    case PLIST_UID: {
      uint64_t uid = 0;
      plist_get_uid_val(node, &uid);
      // A UID has no QVariant type of its own, so it becomes a map with one key; toNode would
      // write that map as an ordinary dictionary.
      return QVariantMap{{QStringLiteral("CF$UID"), static_cast<qint64>(uid)}};
    }
    default: return {};
  }
}

}  // namespace

QVariant PropertyList::fromJson(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Object: {
      QVariantMap map;
      const QJsonObject object = value.toObject();
      for (auto it = object.begin(); it != object.end(); ++it) map.insert(it.key(), fromJson(it.value()));
      return map;
    }
    case QJsonValue::Array: {
      QVariantList list;
      for (const QJsonValue& element : value.toArray()) list.append(fromJson(element));
      return list;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QVariant::fromValue(nullptr);
    default: return value.toVariant();  // strings, bools, integers as qint64, other numbers as double
  }
}

bool PropertyList::isValidPropertyList(const QVariant& plist) { return PlistHandle(toNode(plist, 0)).get() != nullptr; }

std::optional<QByteArray> PropertyList::dataWithPropertyList(const QVariant& plist, PropertyListFormat format) {
  PlistHandle node(toNode(plist, 0));
  if (!node) return std::nullopt;
  QByteArray bytes =
      format == PropertyListFormat::XML ? PlistHandle::toXml(node.get()) : PlistHandle::toBinary(node.get());
  if (bytes.isEmpty()) return std::nullopt;
  return bytes;
}

// Two checks come before fromNode: fromBytes refuses what the scanner rejects, and the XML pass
// refuses a NUL, which has to happen before the dictionary iteration asks for the keys.
QVariant PropertyList::propertyListWithData(const QByteArray& data) {
  PlistHandle node = PlistHandle::fromBytes(data);
  if (!node) return {};
  // libplist aborts when asked for a key holding a NUL, which only a damaged file has; its XML writer shows it.
  if (PlistHandle::toXml(node.get()).contains('\0')) return {};
  return fromNode(node.get(), 0);
}

// The bytes are complete in memory before FileManager is called, so a value that cannot be
// converted never touches the file.
bool PropertyList::writeToFile(const QVariant& plist, const QString& path, bool atomically) {
  const auto bytes = dataWithPropertyList(plist, PropertyListFormat::XML);
  return bytes && FileManager::writeToFile(*bytes, path, atomically);
}

bool PropertyList::writeToFile(const QJsonValue& plist, const QString& path, bool atomically) {
  return writeToFile(fromJson(plist), path, atomically);
}

QVariant PropertyList::readFromFile(const QString& path) {
  const auto bytes = FileManager::contentsAtPath(path);
  return bytes ? propertyListWithData(*bytes) : QVariant();
}

// An empty dictionary gives an empty map, not nullopt; nullopt stands for an unreadable file or a
// root of another type.
std::optional<QVariantMap> PropertyList::dictionaryWithContentsOfFile(const QString& path) {
  const QVariant plist = readFromFile(path);
  if (plist.typeId() != QMetaType::QVariantMap) return std::nullopt;
  return plist.toMap();
}

std::optional<QVariantList> PropertyList::arrayWithContentsOfFile(const QString& path) {
  const QVariant plist = readFromFile(path);
  if (plist.typeId() != QMetaType::QVariantList) return std::nullopt;
  return plist.toList();
}
