#pragma once
// Reads keyed archives written by KeyedArchiver (or any archive in the standard layout that holds only plain
// values and registered classes). Each object is created once through the factory registered for its class
// name and made known before it decodes its fields, so an object that refers back to one still being decoded
// (a node's parent) gets that same instance. A truncated, foreign or damaged archive, or one naming a class
// nobody registered, decodes to no object at all.

#include "Foundation/ArchiveValue.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class KeyedUnarchiver {
public:
  using Factory = std::function<std::shared_ptr<NSCoding>()>;

  // Limits a crafted file must not pass (the stack, and memory through copies of shared collections); the
  // archiver writes nothing that passes them, so an archive it wrote always reads back.
  static constexpr int kMaximumDepth = 1000;
  static constexpr qint64 kMaximumValues = 200000;

  // Registers how to create a blank instance of an archived class (the phone's setClass:forClassName:).
  static void setClass(const QString& className, Factory factory);
  template <class T>
  static void registerClass(const QString& className) {
    setClass(className, [] { return std::make_shared<T>(); });
  }
  // A static instance in a class's .cpp registers it at start-up.
  template <class T>
  struct Registration {
    explicit Registration(const QString& className) { registerClass<T>(className); }
  };

  KeyedUnarchiver(const KeyedUnarchiver&) = delete;
  KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;
  ~KeyedUnarchiver();

  // The root object, or nullptr when there is none (missing file, damage, a root that is no object).
  static std::shared_ptr<NSCoding> unarchiveObjectWithData(const QByteArray& data);
  static std::shared_ptr<NSCoding> unarchiveObjectWithFile(const QString& path);
  // Any root (a list of objects, a plain value); nil on failure.
  static ArchiveValue unarchiveRootValueWithData(const QByteArray& data);
  static ArchiveValue unarchiveRootValueWithFile(const QString& path);

  // The root with every object decoded beside it, all alive as long as the result: a caller takes its hold on an
  // object that only weak references reach (a node's parent) before the others are let go. Empty on failure.
  struct Decoding {
    ArchiveValue root;
    std::vector<std::shared_ptr<NSCoding>> objects;
  };
  static Decoding unarchiveWithData(const QByteArray& data);

  // Called from initWithCoder:. Missing keys give nil, 0, 0.0 or false.
  bool containsValueForKey(const QString& key) const;
  ArchiveValue decodeObjectForKey(const QString& key);
  template <class T>
  std::shared_ptr<T> decodeObjectOfClass(const QString& key) {
    return decodeObjectForKey(key).toObject<T>();
  }
  bool decodeBoolForKey(const QString& key) const;
  qint64 decodeIntegerForKey(const QString& key) const;
  qint32 decodeInt32ForKey(const QString& key) const { return static_cast<qint32>(decodeIntegerForKey(key)); }
  double decodeDoubleForKey(const QString& key) const;

private:
  KeyedUnarchiver();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
