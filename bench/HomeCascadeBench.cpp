// The interest channel's cascade layout: a full preparation, and the elements of one screen, for 100, 1,000 and
// 10,000 cards of varied aspect ratios. Preparation grows linearly (the per-card time is reported as a counter)
// and stays under 2 ms for 1,000 cards; a one-screen query costs about the elements near that screen, so its
// time stays nearly flat as the list grows.

#include "Home/CascadeFlowLayout.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UICollectionViewDataSource.h"

#include <benchmark/benchmark.h>

namespace {

class CascadeBenchSource : public UICollectionViewDataSource, public CascadeFlowLayoutDelegate {
public:
  explicit CascadeBenchSource(qint64 count) {
    for (qint64 i = 0; i < count; ++i) sizes.emplace_back(600, 300 + (i * 137) % 600);
  }
  qint64 numberOfItemsInSection(UICollectionView&, qint64) override { return qint64(sizes.size()); }
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override {
    return std::make_shared<UICollectionViewCell>();
  }
  CGSize sizeForItemAtIndexPath(UICollectionView&, CascadeFlowLayout&, const NSIndexPath& indexPath) override {
    return sizes[size_t(indexPath.item())];
  }
  std::optional<CGFloat> heightForHeaderInSection(UICollectionView&, CascadeFlowLayout&, qint64) override {
    return 375.0 * 9 / 16;
  }

  std::vector<CGSize> sizes;
};

struct CascadeBenchPage {
  explicit CascadeBenchPage(qint64 count) : source(std::make_shared<CascadeBenchSource>(count)) {
    layout->setSectionInset({10, 10, 10, 10});
    collectionView = std::make_shared<UICollectionView>(CGRect(0, 0, 375, 667), layout);
    collectionView->setDataSource(source);
    collectionView->setDelegate(source);
    collectionView->reloadData();
  }
  std::shared_ptr<CascadeBenchSource> source;
  std::shared_ptr<CascadeFlowLayout> layout = std::make_shared<CascadeFlowLayout>();
  std::shared_ptr<UICollectionView> collectionView;
};

void BM_CascadePrepare(benchmark::State& state) {
  CascadeBenchPage page(state.range(0));
  for (auto _ : state) {
    page.layout->prepareLayout();
    benchmark::DoNotOptimize(page.layout->allItemAttributes().data());
  }
  state.counters["per_card"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CascadePrepare)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CascadeOneScreen(benchmark::State& state) {
  CascadeBenchPage page(state.range(0));
  page.layout->prepareLayout();
  // A screen in the middle of the list.
  const double middle = page.layout->collectionViewContentSize().height() / 2;
  const CGRect screen(0, middle, 375, 667);
  size_t found = 0;
  for (auto _ : state) {
    auto attributes = page.layout->layoutAttributesForElementsInRect(screen);
    found = attributes.size();
    benchmark::DoNotOptimize(attributes.data());
  }
  state.counters["elements"] = double(found);
}
BENCHMARK(BM_CascadeOneScreen)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
