#pragma once
// The banner carousel's internals, for its tests.

#include "Other/BnrCycleScrollView.h"

#include "Foundation/NSTimer.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UIControl.h"

#include <QBuffer>
#include <QImage>

// A small picture of one colour, as the content server sends a banner.
inline QByteArray pngBytes(const QColor& color) {
  QImage image(32, 18, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class BnrCycleScrollViewTestAPI {
public:
  explicit BnrCycleScrollViewTestAPI(BnrCycleScrollView& view) : view_(view) {}

  UICollectionView& mainView() const { return *view_.mainView_; }
  qint64 totalItemsCount() const { return view_.totalItemsCount_; }
  const BnrCycleScrollView::ImageList& imagesGroup() const { return view_.imagesGroup_; }
  std::shared_ptr<UIControl> pageControl() const { return view_.pageControl_.lock(); }
  bool timerRunning() const { return view_.timer_.isActive(); }
  int retryCount() const { return view_.retryCount_; }

  // The item whose page fills the carousel now (offsets rest on whole pages).
  double currentItem() const {
    const double width = view_.mainView_->bounds().width();
    return width > 0 ? view_.mainView_->contentOffset().x() / width : -1;
  }
  void showItem(qint64 item) const {
    view_.mainView_->setContentOffset(CGPoint(item * view_.mainView_->bounds().width(), 0));
  }

private:
  BnrCycleScrollView& view_;
};
