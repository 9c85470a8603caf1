#pragma once
// Owns a libplist node tree (plist_t is a bare pointer), for the property-list and keyed-archive code.

#include "Foundation/PropertyListScanner.h"
#include "Foundation/SystemLog.h"

#include <plist/plist.h>

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <memory>
#include <vector>

class PlistHandle {
public:
  PlistHandle() = default;
  explicit PlistHandle(plist_t node) : node_(node) {}
  ~PlistHandle() { reset(); }
  PlistHandle(const PlistHandle&) = delete;
  PlistHandle& operator=(const PlistHandle&) = delete;
  PlistHandle(PlistHandle&& other) noexcept : node_(other.release()) {}
  PlistHandle& operator=(PlistHandle&& other) noexcept {
    if (this != &other) {
      reset();
      node_ = other.release();
    }
    return *this;
  }

  plist_t get() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }
  plist_t release() {
    plist_t node = node_;
    node_ = nullptr;
    return node;
  }
  void reset(plist_t node = nullptr) {
    if (node_) plist_free(node_);
    node_ = node;
  }

  // Parses XML or binary; empty on any error, and for bytes that would make libplist's recursive reader
  // overflow the stack or expand past memory (PropertyListScanner). libplist takes 32-bit lengths.
  static PlistHandle fromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > 0x7fffffff) return {};
    if (const auto problem = PropertyListScanner::problemWith(bytes)) {
      NSLog(QStringLiteral("Property list refused: %1").arg(*problem));
      return {};
    }
    plist_t node = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &node);
    return PlistHandle(node);
  }
  static QByteArray toXml(plist_t node) {
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &out, &length);
    QByteArray bytes(out, out ? static_cast<qsizetype>(length) : 0);
    if (out) plist_to_xml_free(out);
    return bytes;
  }
  static QByteArray toBinary(plist_t node) {
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &out, &length);
    QByteArray bytes(out, out ? static_cast<qsizetype>(length) : 0);
    if (out) plist_to_bin_free(out);
    return bytes;
  }
  // The items of an array in one pass: libplist 2.2 finds an item of a parsed array by walking from the first.
  static std::vector<plist_t> items(plist_t array) {
    std::vector<plist_t> out;
    if (!array || plist_get_node_type(array) != PLIST_ARRAY) return out;
    out.reserve(plist_array_get_size(array));
    plist_array_iter it = nullptr;
    plist_array_new_iter(array, &it);
    for (;;) {
      plist_t item = nullptr;
      plist_array_next_item(array, it, &item);
      if (!item) break;
      out.push_back(item);
    }
    std::free(it);
    return out;
  }
  // Reads a string node in place: libplist's copying getter aborts on a string with an embedded NUL, which a
  // damaged file can hold.
  static QString stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, static_cast<qsizetype>(length)) : QString();
  }
  // Scalar nodes; a node of another type reads as 0, false or empty.
  static bool boolOf(plist_t node) {
    uint8_t flag = 0;
    if (node && plist_get_node_type(node) == PLIST_BOOLEAN) plist_get_bool_val(node, &flag);
    return flag != 0;
  }
  static qint64 integerOf(plist_t node) {
    uint64_t number = 0;
    if (node && plist_get_node_type(node) == PLIST_UINT) plist_get_uint_val(node, &number);
    return static_cast<qint64>(number);
  }
  static double realOf(plist_t node) {
    double number = 0;
    if (node && plist_get_node_type(node) == PLIST_REAL) plist_get_real_val(node, &number);
    return number;
  }
  static QByteArray dataOf(plist_t node) {
    uint64_t length = 0;
    const char* bytes = node && plist_get_node_type(node) == PLIST_DATA ? plist_get_data_ptr(node, &length) : nullptr;
    return QByteArray(bytes, bytes ? static_cast<qsizetype>(length) : 0);
  }
  // libplist hands out strings the caller frees.
  static QString takeString(char* text) {
    QString s = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return s;
  }

private:
  plist_t node_ = nullptr;
};
