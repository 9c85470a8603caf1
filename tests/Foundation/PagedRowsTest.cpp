/*
 * Feeds hand-made pages through a new PagedRows for each case and checks how many items take()
 * returns for each page, whether the list has ended after the last page, and how many rows it
 * counts. Pages are taken in order, since what one adds depends on those before it: a later page
 * can be cut by the bound or add nothing as a repeat, while a first page starts the count afresh.
 */
#include "Foundation/PagedRows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <gtest/gtest.h>

namespace {

// Rows "x<from>" ... of `count` items, with a tail of `tail` further items that differ from page to page.
QJsonArray rows(int from, int count, int tail = 0, int tailFrom = 100000) {
  // The tail's ids depend on tailFrom alone: rows(0, 20, 1980, 0) ends in t0 to t1979, and with
  // 50000 the same x0 to x19 are followed by t50000 to t51979.
  QJsonArray page;
  for (int i = from; i < from + count; ++i) page.append(QJsonObject{{"id", QStringLiteral("x%1").arg(i)}});
  for (int i = tailFrom; i < tailFrom + tail; ++i) page.append(QJsonObject{{"id", QStringLiteral("t%1").arg(i)}});
  return page;
}

struct Page {
  QJsonArray items;
  bool first;
  qsizetype limit;
};

}  // namespace

TEST(PagedRowsTest, AListTakesAtMostItsLimitAndItsBoundAndEndsOnARepeatedPage) {
  struct Case {
    const char* what;
    QList<Page> pages;
    QList<qsizetype> kept;
    bool ended;
  };
  const QList<Case> cases = {
      {"a page longer than asked gives what was asked", {{rows(0, 20000), true, 20}}, {20}, false},
      {"pages that never end stop at the bound",
       {{rows(0, 1500), true, 2147483647}, {rows(1500, 1500), false, 2147483647}},
       {PagedRows::kMaxRows, 0},
       true},
      {"the asked rows of the page before, with another tail, add nothing",
       {{rows(0, 20, 1980, 0), true, 20}, {rows(0, 20, 1980, 50000), false, 20}},
       {20, 0},
       true},
      {"new rows with the same tail go on",
       {{rows(0, 20, 100), true, 20}, {rows(20, 20, 100), false, 20}, {rows(40, 20, 100), false, 20}},
       {20, 20, 20},
       false},
      {"a first page starts again after the end",
       {{rows(0, 20), true, 20}, {rows(0, 20), false, 20}, {rows(0, 20), true, 20}},
       {20, 0, 20},
       false},
      {"an empty page repeats nothing", {{rows(0, 0), true, 20}, {rows(0, 0), false, 20}}, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PagedRows list;
    QList<qsizetype> kept;
    qsizetype total = 0;
    for (const Page& page : c.pages) {
      const QJsonArray taken = list.take(page.items, page.first, page.limit);
      if (!taken.isEmpty()) {
        EXPECT_EQ(taken.first(), page.items.first()) << "rows come from the page's start";
      }
      kept.append(taken.size());
      // A first page replaces the total instead of adding to it: pages keeping 20, 0 and 20, the
      // last a first page, end at 20, not 40.
      total = page.first ? taken.size() : total + taken.size();
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(list.ended(), c.ended);
    EXPECT_EQ(list.rows(), total);
  }
}
