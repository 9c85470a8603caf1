#pragma once
// The pictures of a post as up to nine square thumbnails in three columns (tags 100 to 108), each the small
// picture cropped square, with the given gap. The height follows the number of pictures (ten pictures are sized
// for four rows while nine show); no pictures collapse the grid to the zero rectangle. A tapped thumbnail builds
// the full-screen viewer on its picture and hands it, with the tapped view, to TapInImage: the grid presents
// nothing itself. Main thread only.

#include "TaviGridViewerController.h"
#include "TaviImageView.h"

#include "Kits/CommunityImage.h"
#include "UIKit/UIView.h"

#include <QList>
#include <functional>

class UIGestureRecognizer;
class UIImage;

class TaviGridView : public UIView {
public:
  using TapBlock = std::function<void(const std::shared_ptr<TaviGridViewerController>& viewer,
                                      const std::shared_ptr<TaviImageView>& imageView)>;
  static constexpr int kMaximumPictures = 9;
  static constexpr int kColumns = 3;
  static constexpr qint64 kFirstTag = 100;
  static constexpr double kCacheSeconds = 604800;

  explicit TaviGridView(const CGRect& frame = {});
  // initWithArray:placeholder:cellPad: the thumbnails are made without frames; setImages lays them out.
  static std::shared_ptr<TaviGridView> make(const QList<CommunityImage>& images,
                                            const std::shared_ptr<UIImage>& placeholder, quint64 cellPad);

  // Makes nine new thumbnails for the grid's current width, then shows the pictures.
  void setImages(const QList<CommunityImage>& images, const std::shared_ptr<UIImage>& placeholder, quint64 cellPad);
  // Shows the pictures in the thumbnails there are and sets the grid's height.
  void setArray(const QList<CommunityImage>& images);
  void removeAllSubviews();
  // What a tap at a point of the grid opens (also what the thumbnails' tap recognisers do).
  void tapAtPoint(const CGPoint& point);
  void setPresentFatherViewController(const std::shared_ptr<UIViewController>& controller) {
    fatherController_ = controller;
  }
  void setCacheSecondes(double seconds) { cacheSecondes_ = seconds; }
  double cacheSecondes() const { return cacheSecondes_; }
  void startDownload();

  TapBlock tapInImage() const { return tapInImage_; }
  void setTapInImage(TapBlock block) { tapInImage_ = std::move(block); }
  quint64 cellPad() const { return cellPad_; }
  std::shared_ptr<UIImage> placeholder() const { return placeholder_; }
  const QList<CommunityImage>& imageModels() const { return imageModels_; }
  const std::vector<std::shared_ptr<TaviImageView>>& arrayImageView() const { return arrayImageView_; }
  std::shared_ptr<TaviGridViewerController> viewerController() const { return viewerController_; }
  std::shared_ptr<UIViewController> fatherController() const { return fatherController_; }
  float imageDeltaWidth() const { return imageDeltaWidth_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviGridView"); }

private:
  void makeThumbnails(double side);
  void tapImageView(UIGestureRecognizer& recognizer);

  TapBlock tapInImage_;
  quint64 cellPad_ = 0;
  std::shared_ptr<UIImage> placeholder_;
  QList<CommunityImage> imageModels_;
  std::vector<std::shared_ptr<TaviImageView>> arrayImageView_;
  std::shared_ptr<TaviGridViewerController> viewerController_;
  std::shared_ptr<UIViewController> fatherController_;
  float imageDeltaWidth_ = 0;
  double cacheSecondes_ = kCacheSeconds;
};
