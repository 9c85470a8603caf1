#include "PagedRows.h"

#include "JSON.h"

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
    lastPage_.clear();
  }
  const QByteArray written = JSON::serialize(page);
  repeated_ = repeated_ || (!page.isEmpty() && written == lastPage_);
  lastPage_ = written;
  if (ended()) return {};
  const QJsonArray kept = fitting(page, std::min(std::max<qsizetype>(limit, 0), kMaxRows - rows_));
  rows_ += kept.size();
  return kept;
}
