#pragma once
// The peer a Qt developer would pick for the application's scrolling lists: a Qt Widgets QListView of the phone's
// size (375 x 667 points) drawn by a delegate and rendered at scale 2, as the application's frames are. Each
// measured frame either scrolls `step` points (back to the top past the end) or lays the items out again.

#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

class ListViewPeer {
public:
  enum class Frame { Scroll, Relayout };

  struct Options {
    int step = 40;
    Frame frame = Frame::Scroll;
    bool uniformItemSizes = false;
  };

  ListViewPeer() = delete;

  static void run(benchmark::State& state, QStandardItemModel& model, QStyledItemDelegate& delegate,
                  const Options& options);
};
