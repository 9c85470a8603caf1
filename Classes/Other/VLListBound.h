#pragma once
// How many rows a list read from server pages keeps. The server is outside input: a page longer than the bound is
// cut to it, and a list whose pages never end stops taking rows (and asking for pages) once it holds that many.

#include <QJsonArray>

class VLListBound {
public:
  static constexpr qsizetype kMaxRows = 1000;

  VLListBound() = delete;

  // The rows of `page` that still fit a list already holding `shown` rows.
  static QJsonArray rows(const QJsonArray& page, qsizetype shown = 0) {
    const qsizetype room = shown < kMaxRows ? kMaxRows - shown : 0;
    if (page.size() <= room) return page;
    QJsonArray kept;
    for (qsizetype i = 0; i < room; ++i) kept.append(page.at(i));
    return kept;
  }
  static bool full(qsizetype shown) { return shown >= kMaxRows; }
};
