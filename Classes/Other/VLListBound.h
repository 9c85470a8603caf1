#pragma once
// How many rows a list read from server pages keeps. The server is outside input: a page longer than the bound is
// cut to it, and a list whose pages never end stops taking rows (and asking for pages) once it holds that many.
// The bound is every paged list's (PagedRows). A reply's banner list is bounded far lower: the carousel shows a
// handful of pages, a dot each.

#include "Foundation/PagedRows.h"

#include <QJsonArray>

class VLListBound {
public:
  static constexpr qsizetype kMaxRows = PagedRows::kMaxRows;
  // The page control draws a dot every 16 points in the 12 a page the carousel gives it, right-aligned 10 points
  // in: past five pages the last dot leaves the banner.
  static constexpr qsizetype kMaxBanners = 5;

  VLListBound() = delete;

  // The rows of `page` that still fit a list already holding `shown` rows.
  static QJsonArray rows(const QJsonArray& page, qsizetype shown = 0) {
    return PagedRows::fitting(page, kMaxRows - shown);
  }
  static bool full(qsizetype shown) { return shown >= kMaxRows; }
  // The banners of a reply's banner list that the carousel shows.
  static QJsonArray banners(const QJsonArray& list) { return PagedRows::fitting(list, kMaxBanners); }
};
