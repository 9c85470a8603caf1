#pragma once
// How many rows a list read from server pages keeps. The server is outside input: a page longer than the bound is
// cut to it, and a list whose pages never end stops taking rows (and asking for pages) once it holds that many.
// The bound is every paged list's (PagedRows).

#include "Foundation/PagedRows.h"

#include <QJsonArray>

class VLListBound {
public:
  static constexpr qsizetype kMaxRows = PagedRows::kMaxRows;

  VLListBound() = delete;

  // The rows of `page` that still fit a list already holding `shown` rows.
  static QJsonArray rows(const QJsonArray& page, qsizetype shown = 0) {
    return PagedRows::fitting(page, kMaxRows - shown);
  }
  static bool full(qsizetype shown) { return shown >= kMaxRows; }
};
