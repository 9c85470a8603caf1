// The user centre's fans grid (TaviUserCenterCollectionView) with 1,000 users at 750 x 1334 pixels (375 x 667
// points, scale 2), each tile's circular portrait already loaded (the gender portraits the grid shows for users
// without a picture of their own) and its name: one frame of the grid scrolling. Beside it the peer a Qt developer
// would pick: a Qt Widgets QListView in icon mode showing the same portraits and names, rendered offscreen in the
// same run. Target: no slower than the QListView peer.

#include "ListViewPeer.h"

#include "Community/Feeds/TaviImageView.h"
#include "Community/Users/TaviUserCenterCollectionView.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindow.h"

#include <QPainter>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

namespace {

constexpr int kUsers = 1000;
constexpr double kFansScrollStep = 40;
constexpr double kHeaderHeight = 236;

QList<CommunityUserRef> fans() {
  QList<CommunityUserRef> users;
  for (int i = 0; i < kUsers; ++i) {
    auto user = std::make_shared<CommunityUser>();
    user->uid = QStringLiteral("bench%1").arg(i);
    user->name = QStringLiteral("同学%1").arg(i);
    user->gender = i % 2;
    users.append(user);
  }
  return users;
}

void paintFansFrame(QImage& frame) {
  QPainter painter(&frame);
  painter.scale(2, 2);
  Renderer::paintScreen(painter);
}

void BM_FansGridScrollFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto controller = std::make_shared<UIViewController>();
  window->setRootViewController(controller);
  window->makeKeyAndVisible();
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setHeaderReferenceSize({375, kHeaderHeight});
  auto grid = TaviUserCenterCollectionView::create(CGRectMake(0, 0, 375, 667), layout);
  grid->userList() = fans();
  controller->view()->addSubview(grid);
  grid->reloadData();
  window->layoutIfNeeded();
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  paintFansFrame(frame);
  CGFloat y = 0;
  for (auto _ : state) {
    y = y + kFansScrollStep > grid->maximumContentOffset().y() ? 0 : y + kFansScrollStep;
    grid->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
    paintFansFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.counters["users"] = double(grid->userList().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_FansGridScrollFrame)->Unit(benchmark::kMicrosecond);

// The same portraits, made round as the tiles show them, and names in a QListView in icon mode, four to a row.
void BM_FansGridScrollFrameQListView(benchmark::State& state) {
  QPixmap portraits[2];
  for (int gender = 0; gender < 2; ++gender) {
    const QImage source = TaviImageView::placeHolderImageGender(gender)->qImage().scaled(
        90, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage round(90, 90, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(source);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(round.rect());
    portraits[gender] = QPixmap::fromImage(round);
  }
  QStandardItemModel model;
  for (const CommunityUserRef& user : fans()) {
    auto* item = new QStandardItem(user->name);
    item->setData(portraits[user->gender], Qt::DecorationRole);
    model.appendRow(item);
  }
  ListViewPeer::runIcons(state, model, {QSize(45, 45), QSize(92, 92)}, int(kFansScrollStep));
}
BENCHMARK(BM_FansGridScrollFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
