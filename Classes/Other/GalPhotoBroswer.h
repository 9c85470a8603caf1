#pragma once
// The full-screen picture viewer: grows out of the middle of the screen, pages horizontally through a list of
// pictures (URL strings, or image views whose pictures it shows), shows the position in the lower left and a
// "保存" button in the lower right that asks its delegate to save the picture on screen. The article page opens
// it with the article's picture URLs; the community feeds and the post editor with their own image views.

#include "GalImageViewDelegate.h"
#include "GalPhotoBroswerDelegate.h"

#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIView.h"

#include <QString>
#include <memory>
#include <variant>
#include <vector>

class GalImageVIew;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;

class GalPhotoBroswer : public UIView, public UIScrollViewDelegate, public GalImageViewDelegate {
  // Only initWithImageArray makes viewers: their pages and pager need a weak reference to them.
  class PassKey {
    friend class GalPhotoBroswer;
    explicit PassKey() = default;
  };

public:
  // A URL string (photo type 0) or an image view whose picture is shown (any other photo type).
  using Photo = std::variant<QString, std::shared_ptr<UIImageView>>;

  static constexpr double kShowDuration = 0.5;
  static constexpr double kDismissDuration = 0.5;

  // Builds the viewer on page `currentIndex` (kept within the list); the caller sets the delegate and shows it.
  static std::shared_ptr<GalPhotoBroswer> initWithImageArray(std::vector<Photo> imageArray, qint64 currentIndex,
                                                             qint64 photoType);
  explicit GalPhotoBroswer(PassKey);
  GalPhotoBroswer(const GalPhotoBroswer&) = delete;
  GalPhotoBroswer& operator=(const GalPhotoBroswer&) = delete;

  // Onto the key window, growing from nothing; off again, shrinking away.
  void show();
  void dismiss();
  // The save button's action.
  void saveImage();

  const std::vector<Photo>& imageArray() const { return imageArray_; }
  void setImageArray(std::vector<Photo> imageArray) { imageArray_ = std::move(imageArray); }
  // The page on screen, from 0.
  qint64 index() const { return index_; }
  void setIndex(qint64 index) { index_ = index; }
  qint64 photoType() const { return photoType_; }
  void setPhotoType(qint64 photoType) { photoType_ = photoType; }
  std::weak_ptr<GalPhotoBroswerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<GalPhotoBroswerDelegate> delegate) { delegate_ = std::move(delegate); }
  // Made on first access.
  std::shared_ptr<UIScrollView> scrollView();
  std::shared_ptr<UILabel> numberLabel();
  std::shared_ptr<UIButton> saveImageButton();

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("GalPhotoBroswer"); }

  // UIScrollViewDelegate:
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

  // GalImageViewDelegate:
  void galImageVIewSingleClick(GalImageVIew& imageView) override;

private:
  void addPages();
  // The pager's pages, in list order.
  std::vector<GalImageVIew*> pages() const;
  std::shared_ptr<GalImageVIew> makePage(const Photo& photo, qint64 tag);
  void followPaging(const UIScrollView& scrollView);
  QString numberText() const;
  qint64 count() const { return qint64(imageArray_.size()); }

  std::vector<Photo> imageArray_;
  qint64 index_ = 0;
  qint64 photoType_ = 0;
  std::weak_ptr<GalPhotoBroswerDelegate> delegate_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UILabel> numberLabel_;
  std::shared_ptr<UIButton> saveImageButton_;
};
