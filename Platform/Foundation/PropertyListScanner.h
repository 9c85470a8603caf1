#pragma once
// Measures property-list bytes (XML or binary) before libplist reads them. libplist parses, writes and frees
// its trees by recursion, one stack frame per nesting level, and its binary parser makes a new node at every
// reference to an object, so a small crafted file could exhaust the stack or expand to gigabytes. The scan
// works without recursion and in time linear in the file: for binary it reads the offset table and every
// object's references once and computes the nesting depth, the number of nodes and the bytes of strings and
// data that the tree will have once each reference is expanded; for XML it follows the nesting of the
// elements. Anything beyond the limits, which lie far above any file the application writes, is refused.

#include <QByteArray>
#include <QString>
#include <optional>

class PropertyListScanner {
public:
  struct Limits {
    int depth = 512;            // containers inside containers
    qint64 nodes = 200'000;     // values once every reference is expanded
    qint64 bytes = 64ll << 20;  // of the file, and of its strings and data once expanded
  };

  PropertyListScanner() = delete;

  // Why the bytes must not be given to libplist, or nothing when they may. Bytes that are neither a binary
  // property list nor well-nested XML are refused too.
  static std::optional<QString> problemWith(const QByteArray& bytes, const Limits& limits);
  static std::optional<QString> problemWith(const QByteArray& bytes) { return problemWith(bytes, Limits()); }

private:
  static std::optional<QString> binaryProblem(const QByteArray& bytes, const Limits& limits);
  static std::optional<QString> xmlProblem(const QByteArray& bytes, const Limits& limits);
};
