#pragma once
// One value of a keyed archive: nil, a number, a string, data, a date, a list, a dictionary with string keys,
// or an archivable object. Lists may hold objects and other lists, as the session record's category groups do.

#include "Foundation/NSCoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

class ArchiveValue {
public:
  using List = std::vector<ArchiveValue>;
  using Map = std::map<QString, ArchiveValue>;
  using Object = std::shared_ptr<NSCoding>;
  enum class Type { Nil, Bool, Integer, Real, String, Data, Date, List, Map, Object };

  ArchiveValue() = default;
  ArchiveValue(bool value) : value_(value) {}
  ArchiveValue(int value) : value_(qint64(value)) {}
  ArchiveValue(qint64 value) : value_(value) {}
  ArchiveValue(double value) : value_(value) {}
  ArchiveValue(const QString& value) : value_(value) {}
  ArchiveValue(const char* value) : value_(QString::fromUtf8(value)) {}
  ArchiveValue(const QByteArray& value) : value_(value) {}
  ArchiveValue(const QDateTime& value) : value_(value) {}
  ArchiveValue(List value) : value_(std::move(value)) {}
  ArchiveValue(Map value) : value_(std::move(value)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<NSCoding, T>>>
  ArchiveValue(std::shared_ptr<T> object) {
    if (object) value_ = Object(std::move(object));
  }
  // A list of objects of one class, e.g. the third-level nodes of a category.
  template <class T, class = std::enable_if_t<std::is_base_of_v<NSCoding, T>>>
  ArchiveValue(const std::vector<std::shared_ptr<T>>& objects) {
    List list;
    list.reserve(objects.size());
    for (const auto& object : objects) list.emplace_back(object);
    value_ = std::move(list);
  }

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isNil() const { return type() == Type::Nil; }

  // Numbers convert among themselves as NSNumber does; anything else gives 0, false or empty.
  bool toBool() const;
  qint64 toInteger() const;
  double toReal() const;
  QString toString() const;
  QByteArray toData() const;
  QDateTime toDate() const;
  const List& toList() const;
  const Map& toMap() const;
  Object toObject() const;
  template <class T>
  std::shared_ptr<T> toObject() const {
    return std::dynamic_pointer_cast<T>(toObject());
  }
  // The objects of class T in a list, in order; other entries are skipped.
  template <class T>
  std::vector<std::shared_ptr<T>> toObjectList() const {
    std::vector<std::shared_ptr<T>> objects;
    for (const ArchiveValue& element : toList())
      if (auto object = element.toObject<T>()) objects.push_back(std::move(object));
    return objects;
  }

  // Plain trees (user data, server replies): QVariant maps, lists, strings, numbers, data and dates.
  // An invalid or null QVariant becomes nil; objects have no QVariant form and become invalid.
  static ArchiveValue fromVariant(const QVariant& value);
  // A server reply kept as received (a subscription list); JSON null becomes nil.
  static ArchiveValue fromJson(const QJsonValue& value);
  QVariant toVariant() const;

private:
  std::variant<std::monostate, bool, qint64, double, QString, QByteArray, QDateTime, List, Map, Object> value_;
};
