#include "PagedRows.h"

#include <algorithm>

QJsonArray PagedRows::fitting(const QJsonArray& page, qsizetype room) {
  if (page.size() <= room) return page;
  QJsonArray kept;
  for (qsizetype i = 0; i < room; ++i) kept.append(page.at(i));
  return kept;
}

QJsonArray PagedRows::take(const QJsonArray& page, bool first, qsizetype limit) {
  if (first) {
    rows_ = 0;
    repeated_ = false;
    lastPage_ = {};
  }
  // Only the rows a page may give are compared and kept: a page of any length costs what the list can take.
  const QJsonArray asked = fitting(page, std::clamp<qsizetype>(limit, 0, kMaxRows));
  repeated_ = repeated_ || (!asked.isEmpty() && asked == lastPage_);
  lastPage_ = asked;
  if (ended()) return {};
  const QJsonArray kept = fitting(asked, kMaxRows - rows_);
  rows_ += kept.size();
  return kept;
}
