#include "ListViewPeer.h"

#include <QImage>
#include <QListView>
#include <QScrollBar>

void ListViewPeer::run(benchmark::State& state, QStandardItemModel& model, QStyledItemDelegate& delegate,
                       const Options& options) {
  QListView view;
  view.setItemDelegate(&delegate);
  view.setModel(&model);
  view.setUniformItemSizes(options.uniformItemSizes);
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.resize(375, 667);
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  int y = 0;
  for (auto _ : state) {
    auto* bar = view.verticalScrollBar();
    if (options.frame == Frame::Scroll) {
      y = y + options.step > bar->maximum() ? 0 : y + options.step;
      bar->setValue(y);
    } else {
      view.reset();
      view.doItemsLayout();
      bar->setValue(0);
    }
    view.render(&frame);
    benchmark::DoNotOptimize(frame.bits());
  }
}
