#pragma once
// The JSON-to-object mapper the models are written for, as explicit maps instead of reflection. A map names,
// for each property, the reply key (the property's own name) and the member it fills; the mapper's rules then
// hold for every model:
//   - keys the map does not name are ignored;
//   - a missing key or a JSON null leaves the member as it was (empty or zero in a fresh model);
//   - numbers and texts convert both ways with the phone's rules (jsonInt, jsonString...);
//   - a list names its element model, and elements that are not dictionaries are skipped;
//   - toJson writes every member under its key, leaving out null texts and absent raw values.
//
//   static const auto map = ModelMap<VLReplyModel>()
//       .field("replyerName", &VLReplyModel::replyerName)
//       .field("replyDate", &VLReplyModel::replyDate);
//   VLReplyModel reply = map.fromJson(dictionary);

#include "JSON.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ModelMapping {

// Conversions of one value; false when the value is absent or null and the member must stay as it was.
bool read(const QJsonValue& value, QString& out);
bool read(const QJsonValue& value, int& out);
bool read(const QJsonValue& value, qint64& out);
bool read(const QJsonValue& value, double& out);
bool read(const QJsonValue& value, bool& out);
bool read(const QJsonValue& value, QJsonValue& out);
bool read(const QJsonValue& value, QStringList& out);

QJsonValue write(const QString& value);
QJsonValue write(int value);
QJsonValue write(qint64 value);
QJsonValue write(double value);
QJsonValue write(bool value);
QJsonValue write(const QJsonValue& value);
QJsonValue write(const QStringList& value);

}  // namespace ModelMapping

template <typename T>
class ModelMap {
public:
  // A plain member: QString, int, qint64, double, bool, QJsonValue (kept as delivered) or QStringList.
  template <typename V>
  ModelMap& field(const QString& key, V T::*member) {
    bindings_.push_back({key, [member](T& model, const QJsonValue& value) { ModelMapping::read(value, model.*member); },
                         [member](const T& model) { return ModelMapping::write(model.*member); }});
    return *this;
  }

  // A list of sub-models of the element class E.
  template <typename E>
  ModelMap& list(const QString& key, QList<E> T::*member, const ModelMap<E>& elementMap) {
    auto elements = std::make_shared<const ModelMap<E>>(elementMap);
    bindings_.push_back(
        {key,
         [member, elements](T& model, const QJsonValue& value) {
           if (value.isArray()) model.*member = elements->arrayFromJson(value.toArray());
         },
         [member, elements](const T& model) { return QJsonValue(elements->toJsonArray(model.*member)); }});
    return *this;
  }

  // One sub-model; a value that is not a dictionary leaves it as it was.
  template <typename E>
  ModelMap& object(const QString& key, E T::*member, const ModelMap<E>& objectMap) {
    auto map = std::make_shared<const ModelMap<E>>(objectMap);
    bindings_.push_back({key,
                         [member, map](T& model, const QJsonValue& value) {
                           if (value.isObject()) map->fill(model.*member, value.toObject());
                         },
                         [member, map](const T& model) { return QJsonValue(map->toJson(model.*member)); }});
    return *this;
  }

  T fromJson(const QJsonObject& dictionary) const {
    T model{};
    fill(model, dictionary);
    return model;
  }

  // Sets the members whose keys the dictionary holds, leaving the others (the phone's setKeyValues).
  void fill(T& model, const QJsonObject& dictionary) const {
    for (const Binding& binding : bindings_) {
      const auto found = dictionary.constFind(binding.key);
      if (found != dictionary.constEnd()) binding.read(model, found.value());
    }
  }

  QJsonObject toJson(const T& model) const {
    QJsonObject dictionary;
    for (const Binding& binding : bindings_) {
      const QJsonValue value = binding.write(model);
      if (!value.isUndefined()) dictionary.insert(binding.key, value);
    }
    return dictionary;
  }

  QList<T> arrayFromJson(const QJsonArray& array) const {
    QList<T> models;
    models.reserve(array.size());
    for (const QJsonValue& element : array) {
      if (element.isObject()) models.append(fromJson(element.toObject()));
    }
    return models;
  }

  QJsonArray toJsonArray(const QList<T>& models) const {
    QJsonArray array;
    for (const T& model : models) array.append(toJson(model));
    return array;
  }

private:
  struct Binding {
    QString key;
    std::function<void(T&, const QJsonValue&)> read;
    std::function<QJsonValue(const T&)> write;
  };
  std::vector<Binding> bindings_;
};
