/*
 * Reads an archive value as the type the caller wants and converts whole trees to and from
 * QVariant. The accessors look at the held type first and fall back to an empty or zero result
 * instead of failing. fromVariant() and toVariant() recurse through lists and maps; JSON is first
 * turned into plain variants by PropertyList and then takes the same path.
 */
#include "Foundation/ArchiveValue.h"

#include "Foundation/PropertyList.h"
#include "Foundation/NumberText.h"

#include <QJsonArray>
#include <QJsonObject>

bool ArchiveValue::toBool() const {
  // type() is the variant's index cast to Type, so the enumerators and the variant's alternatives
  // must stay in the same order; otherwise std::get throws here.
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_);
    case Type::Integer: return std::get<qint64>(value_) != 0;
    case Type::Real: return std::get<double>(value_) != 0.0;
    case Type::String: {
      const QString s = std::get<QString>(value_).trimmed().toLower();
      // Text that is not a whole number converts to 0, so "2" is true while "no" and "1.5" are
      // false.
      return s == u"yes" || s == u"true" || s.toLongLong() != 0;
    }
    default: return false;
  }
}

qint64 ArchiveValue::toInteger() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? 1 : 0;
    case Type::Integer: return std::get<qint64>(value_);
    case Type::Real: return NumberText::truncated<qint64>(std::get<double>(value_));
    // The whole text must be an integer: " 12 " gives 12, but "3.7" and "12abc" give 0.
    case Type::String: return std::get<QString>(value_).trimmed().toLongLong();
    default: return 0;
  }
}

double ArchiveValue::toReal() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<qint64>(value_));
    case Type::Real: return std::get<double>(value_);
    case Type::String: return std::get<QString>(value_).trimmed().toDouble();
    default: return 0.0;
  }
}

QString ArchiveValue::toString() const { return type() == Type::String ? std::get<QString>(value_) : QString(); }

QByteArray ArchiveValue::toData() const { return type() == Type::Data ? std::get<QByteArray>(value_) : QByteArray(); }

QDateTime ArchiveValue::toDate() const { return type() == Type::Date ? std::get<QDateTime>(value_) : QDateTime(); }

// Returns a reference, so a value of another type needs a static empty list to refer to. A
// reference to a held list is good only while this value lives and is not reassigned.
const ArchiveValue::List& ArchiveValue::toList() const {
  static const List empty;
  return type() == Type::List ? std::get<List>(value_) : empty;
}

const ArchiveValue::Map& ArchiveValue::toMap() const {
  static const Map empty;
  return type() == Type::Map ? std::get<Map>(value_) : empty;
}

// Shares ownership with the archive value. The null for other types passes through the typed
// toObject(), which is how toObjectList() skips entries that are not objects.
ArchiveValue::Object ArchiveValue::toObject() const {
  return type() == Type::Object ? std::get<Object>(value_) : nullptr;
}

ArchiveValue ArchiveValue::fromVariant(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    // Integer widths are not kept: an Int comes back from toVariant() as a qint64, just as a Float
    // comes back as a double.
    case QMetaType::ULongLong: return qint64(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return value.toString();
    case QMetaType::QByteArray: return value.toByteArray();
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
      Map map;
      const QVariantMap source = value.toMap();
      for (auto it = source.constBegin(); it != source.constEnd(); ++it) map.emplace(it.key(), fromVariant(it.value()));
      return map;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      List list;
      for (const QVariant& element : value.toList()) list.push_back(fromVariant(element));
      return list;
    }
    // The recursion ends only because fromJson() yields something other than the JSON type handed
    // in.
    case QMetaType::QJsonValue: return fromVariant(PropertyList::fromJson(value.toJsonValue()));
    case QMetaType::QJsonObject: return fromVariant(PropertyList::fromJson(value.toJsonObject()));
    case QMetaType::QJsonArray: return fromVariant(PropertyList::fromJson(value.toJsonArray()));
    default: return {};
  }
}

ArchiveValue ArchiveValue::fromJson(const QJsonValue& value) { return fromVariant(PropertyList::fromJson(value)); }

QVariant ArchiveValue::toVariant() const {
  switch (type()) {
    case Type::Nil: return {};
    case Type::Bool: return std::get<bool>(value_);
    case Type::Integer: return std::get<qint64>(value_);
    case Type::Real: return std::get<double>(value_);
    case Type::String: return std::get<QString>(value_);
    case Type::Data: return std::get<QByteArray>(value_);
    case Type::Date: return std::get<QDateTime>(value_);
    case Type::List: {
      QVariantList list;
      for (const ArchiveValue& element : std::get<List>(value_)) list.append(element.toVariant());
      return list;
    }
    case Type::Map: {
      QVariantMap map;
      // A nested object or nil keeps its key with an invalid QVariant, so the map's size does not
      // change; lists keep their positions likewise.
      for (const auto& [key, element] : std::get<Map>(value_)) map.insert(key, element.toVariant());
      return map;
    }
    case Type::Object: return {};
  }
  return {};
}
