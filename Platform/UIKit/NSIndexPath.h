#pragma once
// A position in a sectioned list: (section, row) for tables, (section, item) for collection views. A value type,
// ordered section first, so that index paths sort and key maps as the phone's compare: does.

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <functional>

class NSIndexPath {
public:
  NSIndexPath() = default;
  NSIndexPath(qint64 section, qint64 row) : section_(section), row_(row) {}

  static NSIndexPath indexPathForRow(qint64 row, qint64 inSection) { return NSIndexPath(inSection, row); }
  static NSIndexPath indexPathForItem(qint64 item, qint64 inSection) { return NSIndexPath(inSection, item); }

  qint64 section() const { return section_; }
  qint64 row() const { return row_; }
  qint64 item() const { return row_; }

  auto operator<=>(const NSIndexPath&) const = default;
  bool operator==(const NSIndexPath&) const = default;

  QString description() const { return QStringLiteral("{%1, %2}").arg(section_).arg(row_); }

private:
  qint64 section_ = 0;
  qint64 row_ = 0;
};

inline size_t qHash(const NSIndexPath& path, size_t seed = 0) { return qHashMulti(seed, path.section(), path.row()); }

template <>
struct std::hash<NSIndexPath> {
  size_t operator()(const NSIndexPath& path) const noexcept { return qHash(path); }
};
