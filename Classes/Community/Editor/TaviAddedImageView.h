#pragma once
// The strip of pictures picked for a post: square tiles (the strip's height is their side), four a row with the
// gap g = (screenWidth - 4 side) / 5, each with a delete mark, and an add tile after the last picture while
// fewer than nine are held. It keeps the pictures it shows (`arrayImages`, never more than nine) and reports
// through its blocks: the add tile tapped, pictures added or removed, which index was removed, a picture tapped.

#include "UIKit/UIScrollView.h"

#include <QList>
#include <functional>
#include <memory>

class TaviActionPickerAddView;
class TaviAddedImageCellView;
class UIImage;

class TaviAddedImageView : public UIScrollView {
public:
  static constexpr int kMaxImages = 9;
  using Action = std::function<void()>;
  using DeleteFinish = std::function<void(qint64 index)>;

  // Made through initWithUIImages: the tiles' handles hold the strip weakly, so it must be shared first.
  explicit TaviAddedImageView(double screenWidth);
  // `frame`'s height is the tile side.
  static std::shared_ptr<TaviAddedImageView> initWithUIImages(const QList<std::shared_ptr<UIImage>>& images,
                                                              double screenWidth, const CGRect& frame);

  const QList<std::shared_ptr<UIImage>>& arrayImages() const { return arrayImages_; }
  std::shared_ptr<TaviActionPickerAddView> actionView() const { return actionView_; }
  double screenWidth() const { return screenWidth_; }
  void setScreemWidth(double width) { screenWidth_ = width; }
  double imageSpace() const { return imageSpace_; }

  void setPickerAction(Action action) { pickerAction_ = std::move(action); }
  void setImagesChangeFinish(Action action) { imagesChangeFinish_ = std::move(action); }
  void setImagesDeleteFinish(DeleteFinish action) { imagesDeleteFinish_ = std::move(action); }
  void setActionWithTapImages(Action action) { actionWithTapImages_ = std::move(action); }

  // Adds tiles for the pictures while nine or fewer are held; the rest are dropped.
  void addImages(const QList<std::shared_ptr<UIImage>>& images);
  // Forgets the picture at `index` (its tile already off the strip) and moves the later tiles back one place;
  // an index out of range is ignored.
  void deleteImageAtIndex(qint64 index);
  void setOrign(const CGPoint& point);
  CGRect getRectForIndex(quint64 index, double iamgeSpace) const;
  CGSize getViewSizeWithCount(quint64 count, double iamgeSpace) const;
  void tapImageView(const UIView& tapped);

  // UIView:
  QString className() const override { return QStringLiteral("TaviAddedImageView"); }

private:
  double tileSide() const { return frame().height(); }
  double contentHeightForTiles(quint64 count) const;
  std::shared_ptr<TaviAddedImageCellView> makeTile(const std::shared_ptr<UIImage>& image, quint64 index);
  void removeTile(TaviAddedImageCellView& tile);
  void placeActionView(quint64 count);
  void addTapRecognizer(UIView& view);

  QList<std::shared_ptr<UIImage>> arrayImages_;
  std::shared_ptr<TaviActionPickerAddView> actionView_;
  double screenWidth_ = 0;
  double imageSpace_ = 0;
  Action pickerAction_;
  Action imagesChangeFinish_;
  DeleteFinish imagesDeleteFinish_;
  Action actionWithTapImages_;
};
