#include "Kits/CommunityPaging.h"

#include "Foundation/JSON.h"

#include <algorithm>

CommunityPaging::Page CommunityPaging::take(const QJsonObject& answer, const QString& askedCursor, qint64 count) {
  if (askedCursor.isEmpty()) {
    rows_ = 0;
    lastItems_.clear();
  }
  const QJsonArray items = jsonArray(answer, u"items");
  const QByteArray written = JSON::serialize(items);
  const QString next = jsonString(answer, u"next_cursor");
  const bool repeated = (!askedCursor.isEmpty() && next == askedCursor) || (!items.isEmpty() && written == lastItems_);
  lastItems_ = written;
  Page page;
  if (!repeated) {
    const qsizetype room = std::min<qint64>(std::max<qint64>(count, 0), kMaxRows - rows_);
    for (qsizetype i = 0; i < items.size() && i < room; ++i) page.items.append(items.at(i));
    rows_ += page.items.size();
  }
  cursor_ = next;
  page.hasNext = jsonBool(answer, u"has_next") && !next.isEmpty() && !repeated && rows_ < kMaxRows;
  hasNextPage_ = page.hasNext;
  return page;
}
