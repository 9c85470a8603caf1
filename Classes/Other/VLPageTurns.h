#pragma once
// Which answer of a paged list still counts. Starting the first page again makes every answer still awaited
// stale; a next page is asked for only while no page is awaited, so no page is asked twice and none skipped.
// Each load takes a turn and hands it back with its answer: `take` says whether that answer may change the list.
//
//   const auto turn = turns_.more();
//   if (!turn) return;   // a page is on its way
//   requests_.get(url).onAccepted([this, t = *turn](const QJsonObject& page) { if (turns_.take(t)) show(page); });

#include <QtGlobal>
#include <optional>

class VLPageTurns {
public:
  using Turn = quint64;

  // The first page: earlier turns no longer count.
  Turn first();
  // The next page, or nothing while a page is awaited.
  std::optional<Turn> more();
  // True for the answer of the turn awaited, once; that turn is over then.
  bool take(Turn turn);
  bool awaiting() const { return awaited_.has_value(); }

private:
  Turn last_ = 0;
  std::optional<Turn> awaited_;
};
