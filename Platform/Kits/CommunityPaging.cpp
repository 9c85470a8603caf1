/*
 * Applies one answer to a list's position: the rows it adds, the next cursor and whether more may
 * follow.
 */
#include "Kits/CommunityPaging.h"

#include "Foundation/JSON.h"

#include <algorithm>

CommunityPaging::Page CommunityPaging::take(const QJsonObject& answer, const QString& askedCursor, qint64 count) {
  const QString next = jsonString(answer, u"next_cursor");
  // Asked with "c2" and answered "c2" again, the page gives 0 rows and hasNext is false.
  const bool cursorRepeated = !askedCursor.isEmpty() && next == askedCursor;
  Page page;
  page.items = rows_.take(jsonArray(answer, u"items"), askedCursor.isEmpty(), cursorRepeated ? 0 : rowsAsked(count));
  cursor_ = next;
  page.hasNext = jsonBool(answer, u"has_next") && !next.isEmpty() && !cursorRepeated && !rows_.ended();
  hasNextPage_ = page.hasNext;
  return page;
}
