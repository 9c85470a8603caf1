#pragma once
// The peer a Qt developer would pick for the application's scrolling lists: a Qt Widgets QListView of the phone's
// size (375 x 667 points) rendered at scale 2, as the application's frames are, its rows drawn by a delegate or,
// for the grids, shown in icon mode. Each measured frame either scrolls `step` points (back to the top past the
// end) or lays the items out again.

#include <QListView>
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

  // Icons of `iconSize` on cells of `gridSize`, left to right and wrapping, as a grid of tiles lists them.
  struct IconGrid {
    QSize iconSize;
    QSize gridSize;
  };

  ListViewPeer() = delete;

  static void run(benchmark::State& state, QStandardItemModel& model, QStyledItemDelegate& delegate,
                  const Options& options);
  // Scrolls `view` in icon mode over `model`, one frame per iteration.
  static void runIcons(benchmark::State& state, QStandardItemModel& model, const IconGrid& grid, int step);

  // Shows `view` offscreen at the phone's size; `showIcons` first sets the icon mode of `grid`.
  static void show(QListView& view, QStandardItemModel& model);
  static void showIcons(QListView& view, QStandardItemModel& model, const IconGrid& grid);
  // A frame of the phone's 750 x 1334 pixels at scale 2.
  static QImage frameImage();
  // Scrolls `step` points, back to the top past the end, and renders the view into `frame`.
  static void scrollFrame(QListView& view, int step, QImage& frame);
};
