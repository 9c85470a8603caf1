// The album picker's grid (TvAssetsCollectionController) over an album of 2,000 pictures at 750 x 1334 pixels
// (375 x 667 points, scale 2): the first frame with the thumbnails already cached (the album read, rows laid out,
// cells made and drawn), and one frame of the grid scrolling. Beside them the peer a Qt developer would pick: a
// Qt Widgets QListView in icon mode showing the same thumbnails, rendered offscreen in the same run.
// Targets: no slower than the QListView peer, and a scrolling frame under 4 ms. The grid loads the thumbnails of
// the rows around the visible ones on a worker thread, so a frame finds them in memory, and keeps opaque pictures
// opaque at device size, so a frame copies them. On a loaded 8-core machine a scrolling frame went from 11.6-12.3 ms
// to 3.3-4.1 ms (mean 3.6 ms), the QListView peer 9.5-11.7 ms in the same runs.

#include "ListViewPeer.h"

#include "Community/Editor/TvAssetsCollectionController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "UIKit/ALAssetsLibrary.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/Renderer.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIWindow.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPictures = 2000;
constexpr double kAlbumScrollStep = 40;

// One sandbox and album for the whole run: 2,000 small JPEGs written once, their thumbnails made once.
struct Album {
  QTemporaryDir folder;
  ALAssetsGroupRef group;

  Album() {
    Sandbox::setRoot(folder.path());
    const QString photos = folder.filePath(QStringLiteral("Photos"));
    QDir().mkpath(photos);
    Settings::setValue(QStringLiteral("photoAlbumFolder"), photos);
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int i = 0; i < kPictures; ++i) {
      picture.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
      QPainter(&picture).fillRect(20, 20, 40, 40, Qt::white);
      picture.save(QDir(photos).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), "JPEG", 80);
    }
    ALAssetsLibrary library;
    library.enumerateGroupsWithTypes(
        ALAssetsGroupType::SavedPhotos,
        [this](const ALAssetsGroupRef& found) {
          if (found) group = found;
        },
        [](const NSError&) {});
    RunLoop::main().runUntil([this] { return group != nullptr; }, 5);
    group->setAssetsFilter(ALAssetsFilter::AllPhotos);
    for (const ALAssetRef& asset : group->assets()) asset->thumbnail();
  }
};

Album& album() {
  static Album shared;
  return shared;
}

struct Grid {
  std::shared_ptr<TvAssetsCollectionController> controller = std::make_shared<TvAssetsCollectionController>();
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));

  Grid() {
    controller->setMaximumNumberOfSelection(9);
    window->setRootViewController(std::make_shared<UINavigationController>(controller));
    window->makeKeyAndVisible();
  }
};

void paintAlbumFrame(QImage& frame) {
  QPainter painter(&frame);
  painter.scale(2, 2);
  Renderer::paintScreen(painter);
}

void BM_AlbumGridFirstFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  const ALAssetsGroupRef group = album().group;
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    Grid grid;
    grid.controller->setAssetsGroup(group);
    grid.window->layoutIfNeeded();
    paintAlbumFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
    state.PauseTiming();
    UIWindow::resetAll();
    state.ResumeTiming();
  }
  state.counters["pictures"] = double(group->numberOfAssets());
}
BENCHMARK(BM_AlbumGridFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_AlbumGridScrollFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  Grid grid;
  grid.controller->setAssetsGroup(album().group);
  grid.window->layoutIfNeeded();
  auto table = grid.controller->tableView();
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  CGFloat y = 0;
  for (auto _ : state) {
    y = y + kAlbumScrollStep > table->maximumContentOffset().y() ? 0 : y + kAlbumScrollStep;
    table->setContentOffset(CGPoint(0, y));
    grid.window->layoutIfNeeded();
    paintAlbumFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  UIWindow::resetAll();
}
BENCHMARK(BM_AlbumGridScrollFrame)->Unit(benchmark::kMicrosecond);

// The same thumbnails in a QListView in icon mode, four to a row of 375 points.
constexpr ListViewPeer::IconGrid kThumbnailGrid{QSize(75, 75), QSize(90, 80)};

void thumbnailModel(QStandardItemModel& model) {
  for (const ALAssetRef& asset : album().group->assets()) {
    auto* item = new QStandardItem;
    item->setData(QPixmap::fromImage(asset->thumbnail()->qImage()), Qt::DecorationRole);
    model.appendRow(item);
  }
}

void BM_AlbumGridFirstFrameQListView(benchmark::State& state) {
  album();
  QImage frame = ListViewPeer::frameImage();
  for (auto _ : state) {
    QStandardItemModel model;
    thumbnailModel(model);
    QListView view;
    ListViewPeer::showIcons(view, model, kThumbnailGrid);
    view.render(&frame);
    benchmark::DoNotOptimize(frame.bits());
  }
}
BENCHMARK(BM_AlbumGridFirstFrameQListView)->Unit(benchmark::kMicrosecond);

void BM_AlbumGridScrollFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  thumbnailModel(model);
  ListViewPeer::runIcons(state, model, kThumbnailGrid, int(kAlbumScrollStep));
}
BENCHMARK(BM_AlbumGridScrollFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
