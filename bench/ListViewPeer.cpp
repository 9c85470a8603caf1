/*
 * Sets up a QListView without putting it on the screen and times how long it takes to draw frames
 * into an image. Both benchmark loops prepare the view first, then draw into one image reused for
 * every iteration, so neither setup nor image allocation is timed. The view only borrows the model
 * and delegate, which the caller must keep alive during the run.
 */
#include "ListViewPeer.h"

#include <QImage>
#include <QScrollBar>

void ListViewPeer::show(QListView& view, QStandardItemModel& model) {
  // Makes the scroll bar count pixels instead of rows, which the step relies on.
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.setModel(&model);
  view.resize(375, 667);
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
}

void ListViewPeer::showIcons(QListView& view, QStandardItemModel& model, const IconGrid& grid) {
  view.setViewMode(QListView::IconMode);
  view.setIconSize(grid.iconSize);
  view.setGridSize(grid.gridSize);
  view.setUniformItemSizes(true);
  view.setMovement(QListView::Static);
  view.setResizeMode(QListView::Adjust);
  show(view, model);
}

QImage ListViewPeer::frameImage() {
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  return frame;
}

void ListViewPeer::scrollFrame(QListView& view, int step, QImage& frame) {
  auto* bar = view.verticalScrollBar();
  // With a maximum of 1000 and a step of 40, 960 moves to 1000 and the next frame starts again at
  // 0.
  bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
  view.render(&frame);
  benchmark::DoNotOptimize(frame.bits());
}

void ListViewPeer::run(benchmark::State& state, QStandardItemModel& model, QStyledItemDelegate& delegate,
                       const Options& options) {
  QListView view;
  view.setItemDelegate(&delegate);
  view.setUniformItemSizes(options.uniformItemSizes);
  show(view, model);
  QImage frame = frameImage();
  for (auto _ : state) {
    if (options.frame == Frame::Scroll) {
      scrollFrame(view, options.step, frame);
      continue;
    }
    // Resetting drops the layout, and doItemsLayout() rebuilds it at once, inside the timed
    // iteration.
    view.reset();
    view.doItemsLayout();
    view.verticalScrollBar()->setValue(0);
    view.render(&frame);
    benchmark::DoNotOptimize(frame.bits());
  }
}

void ListViewPeer::runIcons(benchmark::State& state, QStandardItemModel& model, const IconGrid& grid, int step) {
  QListView view;
  showIcons(view, model, grid);
  QImage frame = frameImage();
  for (auto _ : state) scrollFrame(view, step, frame);
}
