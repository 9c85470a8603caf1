#pragma once
// Where one paged community list stands, and what a page of the service's answer ("items", "has_next",
// "next_cursor") adds to it. The service is outside input, so the list is bounded whatever it says: a page gives
// at most the count asked, the list stops at kMaxRows rows (PagedRows), and a page that repeats the one before
// (asked with the cursor it names as the next, or holding the same items) gives nothing and ends the list.

#include "Foundation/PagedRows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <algorithm>

class CommunityPaging {
public:
  static constexpr qsizetype kMaxRows = PagedRows::kMaxRows;

  struct Page {
    QJsonArray items;
    bool hasNext = false;
  };

  // The most rows a page asked for `count` items can give.
  static qsizetype rowsAsked(qint64 count) { return qsizetype(std::clamp<qint64>(count, 0, kMaxRows)); }

  // The page answered to a request made with `askedCursor` (empty: the first page, which starts the list again)
  // for `count` items.
  Page take(const QJsonObject& answer, const QString& askedCursor, qint64 count);

  const QString& cursor() const { return cursor_; }
  bool hasNextPage() const { return hasNextPage_; }

private:
  QString cursor_;
  bool hasNextPage_ = false;
  PagedRows rows_;
};
