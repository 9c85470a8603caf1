#pragma once
// Property lists as the phone writes them with writeToFile:atomically: and reads them with
// dictionaryWithContentsOfFile:. Values are QVariant trees: QVariantMap, QVariantList, QString, integers
// (read back as qint64), double, bool, QByteArray (data) and QDateTime (date). JSON values convert directly,
// because server replies are cached as property lists; a value the format cannot hold (a JSON null, an invalid
// QVariant) anywhere in the tree makes the write fail and leaves the file on disk as it was. So does what the reader
// would refuse: a tree nested deeper than kMaximumDepth, a text or key holding a NUL character.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

enum class PropertyListFormat { XML, Binary };

class PropertyList {
public:
  PropertyList() = delete;

  // Levels below the root; a crafted file must not exhaust the stack.
  static constexpr int kMaximumDepth = 512;

  // Atomic by default: a temporary file in the same directory replaces the old one only when complete.
  static bool writeToFile(const QVariant& plist, const QString& path, bool atomically = true);
  static bool writeToFile(const QJsonValue& plist, const QString& path, bool atomically = true);

  // Invalid when the file is missing, unreadable or not a property list (XML or binary).
  static QVariant readFromFile(const QString& path);
  static std::optional<QVariantMap> dictionaryWithContentsOfFile(const QString& path);
  static std::optional<QVariantList> arrayWithContentsOfFile(const QString& path);

  static std::optional<QByteArray> dataWithPropertyList(const QVariant& plist,
                                                        PropertyListFormat format = PropertyListFormat::XML);
  static QVariant propertyListWithData(const QByteArray& data);

  static bool isValidPropertyList(const QVariant& plist);
  // JSON null stays a null QVariant so that writing it fails instead of silently dropping the key.
  static QVariant fromJson(const QJsonValue& value);
};
