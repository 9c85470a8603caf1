#pragma once
// The rows a list read from server pages has taken. The server is outside input, so the list is bounded whatever
// it says: it keeps at most kMaxRows rows, and a page whose rows (the first it may give) are those of the page
// before adds nothing and ends the list; a page that starts the list again (the first page) starts the count and
// the comparison afresh.

#include <QJsonArray>

class PagedRows {
public:
  static constexpr qsizetype kMaxRows = 1000;

  // The first `room` rows of `page` (none for a room below 1).
  static QJsonArray fitting(const QJsonArray& page, qsizetype room);

  // The rows of `page` the list keeps, at most `limit` of them; `first`: the page starts the list again.
  QJsonArray take(const QJsonArray& page, bool first, qsizetype limit = kMaxRows);
  // No page adds rows any more: one repeated the page before, or the list is full.
  bool ended() const { return repeated_ || rows_ >= kMaxRows; }
  qsizetype rows() const { return rows_; }

private:
  qsizetype rows_ = 0;
  bool repeated_ = false;
  QJsonArray lastPage_;
};
