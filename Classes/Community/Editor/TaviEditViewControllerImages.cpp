// TaviEditViewController: pictures from the album and the camera, the strip and a draft's pictures.
#include "TaviEditViewController.h"

#include "TaviAddedImageView.h"
#include "TaviEditViewModel.h"
#include "TvImagePickerController.h"

#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviNavigationController.h"

#include "Foundation/Dispatch.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WeakSelf.h"
#include "UIKit/ALAssetsLibrary.h"
#include "UIKit/CameraSource.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UITextView.h"

#include <QRegularExpression>

namespace {

// Gathers post pictures from the album or the camera and keeps two parallel lists in step: the
// full pictures in originImages_ and the thumbnails in the strip. Album picks go from setUpPicker
// through dealWithAssets, which converts them in a background task, to setUpAddedImageView; a
// camera photo goes through dealWithOriginImages to the same place. The strip is built on first
// use, and its callbacks lead back here to add, delete and lay out again. Both lists must grow in
// the same order, because a deletion arrives as an index only.
struct ConvertedAssets {
  QList<std::shared_ptr<UIImage>> thumbnails;
  QList<std::shared_ptr<UIImage>> postImages;
};

// An asset missing either picture is left out of both lists, so a strip index always names the same post picture.
ConvertedAssets convert(const QList<ALAssetRef>& assets) {
  ConvertedAssets converted;
  for (const ALAssetRef& asset : assets) {
    if (!asset) continue;
    auto thumbnail = asset->thumbnail();
    auto full = asset->defaultRepresentation().fullScreenImage();
    if (!thumbnail || !full) continue;
    // A picture that is not upright is redrawn so that its pixels no longer depend on the
    // orientation flag; if redrawing yields nothing, the picture is kept as it was.
    auto upright = full->imageOrientation() == UIImageOrientation::Up ? full : full->redrawnImage();
    converted.thumbnails.append(thumbnail);
    converted.postImages.append(upright ? upright : full);
  }
  return converted;
}

QString rangeText(const NSRange& range) { return QStringLiteral("{%1, %2}").arg(range.location).arg(range.length); }

// Reverses rangeText: "{3, 2}" gives location 3 and length 2, with the space optional. Empty or
// malformed text gives a default NSRange.
NSRange rangeFromText(const QString& text) {
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^\\{(\\d+), ?(\\d+)\\}$")).match(text);
  if (!match.hasMatch()) return {};
  return NSMakeRange(match.captured(1).toLongLong(), match.captured(2).toLongLong());
}

// Only a restricted or denied status stops the flow; an undetermined one passes, so the user can
// still be asked.
bool refused(ALAuthorizationStatus status) {
  return status == ALAuthorizationStatus::Restricted || status == ALAuthorizationStatus::Denied;
}

bool refused(AVAuthorizationStatus status) {
  return status == AVAuthorizationStatus::Restricted || status == AVAuthorizationStatus::Denied;
}

// The limit is written out in the Chinese text, so it has to change together with kMaxImages.
QString tooManyImages() {
  return taviCommunityText(QStringLiteral("Too many images"), QStringLiteral("图片最多只能选9张"));
}

}  // namespace

void TaviEditViewController::showImagePicker() {
  if (originImages_.size() >= kMaxImages) {
    alert(taviCommunityText(QStringLiteral("Sorry"), QStringLiteral("抱歉")), tooManyImages(),
          taviCommunityText(QStringLiteral("OK"), QStringLiteral("好")));
    return;
  }
  setUpPicker();
}

// Reached from showImagePicker and directly from the strip's own add action, which skips the
// nine-picture alert, so the remaining room is worked out again here.
void TaviEditViewController::setUpPicker() {
  editViewModel_->setSeletedRange(seletedRange_);
  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  // Stored before the permission check, so the finish handler can put the selection back after the
  // modal picker has been shown.
  defaults.setObject(rangeText(seletedRange_), kSelectedRangeDefaultsKey);
  defaults.synchronize();
  if (refused(ALAssetsLibrary::authorizationStatus())) {
    alert(QString(), QStringLiteral("本应用无访问照片的权限，如需访问，可在设置中修改"), QStringLiteral("好的"));
    return;
  }
  if (!TvImagePickerController::isAccessible()) return;
  auto picker = std::make_shared<TvImagePickerController>();
  picker->setMinimumNumberOfSelection(1);
  // Once the strip exists its own count decides the room left: with 4 pictures held, 5 more may be
  // picked. The clamp to 0 matters because a negative difference cast to quint64 would become a
  // huge limit.
  const qint64 held = addedImageView_ ? addedImageView_->arrayImages().size() : originImages_.size();
  picker->setMaximumNumberOfSelection(static_cast<quint64>(std::max<qint64>(0, kMaxImages - held)));
  picker->setFinishHandle([weak = weakSelf(this)](bool cancelled, const QList<ALAssetRef>& assets) {
    auto self = weak.lock();
    // Cancelling leaves the selection and the pictures untouched.
    if (!self || cancelled) return;
    const NSRange range = rangeFromText(UserDefaults::standardUserDefaults().stringForKey(kSelectedRangeDefaultsKey));
    self->seletedRange_ = range;
    self->editViewModel_->setSeletedRange(range);
    self->realTextView_->setSelectedRange(range);
    self->dealWithAssets(assets);
  });
  presentViewController(std::make_shared<TaviNavigationController>(picker), true);
}

void TaviEditViewController::dealWithAssets(const QList<ALAssetRef>& assets) {
  // The background closure captures only the asset list, not the editor; the editor's lists change
  // in the second closure, and the result is dropped if the editor has gone by then.
  Dispatch::globalAsync<ConvertedAssets>([assets] { return convert(assets); },
                                         [weak = weakSelf(this)](ConvertedAssets converted) {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           self->originImages_ += converted.postImages;
                                           self->setUpAddedImageView(converted.thumbnails);
                                         });
}

void TaviEditViewController::takePhoto() {
  if (originImages_.size() >= kMaxImages) {
    alert(taviCommunityText(QStringLiteral("Sorry"), QStringLiteral("抱歉")), tooManyImages(),
          taviCommunityText(QStringLiteral("OK"), QStringLiteral("好")));
    return;
  }
  if (refused(CameraSource::authorizationStatus())) {
    alert(QString(), QStringLiteral("本应用无访问相机的权限，如需访问，可在设置中修改"), QStringLiteral("好的"));
    return;
  }
  if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) return;
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setSourceType(UIImagePickerControllerSourceType::Camera);
  picker->setDelegate(weakSelf(this));
  presentViewController(picker, true);
}

void TaviEditViewController::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                                const UIImagePickerMediaInfo& info) {
  picker.dismissViewControllerAnimated(true);
  std::shared_ptr<UIImage> photo = info.originalImage;
  if (!photo) return;
  if (photo->imageOrientation() != UIImageOrientation::Up) {
    if (auto upright = photo->redrawnImage()) photo = upright;
  }
  // The count is checked again when the photo arrives: with 8 pictures held it becomes the ninth,
  // with 9 it is dropped.
  if (originImages_.size() <= kMaxImages - 1) dealWithOriginImages({photo});
}

void TaviEditViewController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

void TaviEditViewController::setUpAddedImageView(const QList<std::shared_ptr<UIImage>>& thumbnails) {
  const double width = forwardFeedBackground_->frame().width();
  if (!addedImageView_) {
    addedImageView_ = TaviAddedImageView::initWithUIImages({}, width, CGRect(0, 0, width, kStripHeight));
    addedImageView_->setBackgroundColor(Qt::white);
    const auto weak = weakSelf(this);
    // The editor owns the strip and the strip holds these callbacks, so a strong capture would
    // form a cycle and keep both alive.
    addedImageView_->setPickerAction([weak] {
      if (auto self = weak.lock()) self->setUpPicker();
    });
    const auto relayout = [weak] {
      if (auto self = weak.lock()) {
        self->viewsFrameChange();
        self->takeKeyboard();
      }
    };
    addedImageView_->setImagesChangeFinish(relayout);
    addedImageView_->setActionWithTapImages(relayout);
    addedImageView_->setImagesDeleteFinish([weak](qint64 index) {
      auto self = weak.lock();
      if (!self) return;
      // The strip's index addresses originImages_ directly, so the matching full picture goes too
      // and is not posted; an index out of range removes nothing.
      if (index >= 0 && index < self->originImages_.size()) self->originImages_.removeAt(index);
      self->viewsFrameChange();
      self->takeKeyboard();
    });
    forwardFeedBackground_->addSubview(addedImageView_);
  } else {
    addedImageView_->setScreemWidth(width);
  }
  addedImageView_->addImages(thumbnails);
  // The strip starts at 30 when a place is shown, leaving room for the location bar, and at 0
  // otherwise.
  addedImageView_->setFrame(CGRect(0, hasLocationText() ? kLocationBarHeight : 0, width, kStripHeight));
  addedImageView_->setContentSize(CGSize(width, addedImageView_->contentSize().height()));
  addedImageView_->setHidden(false);
  viewsFrameChange();
}

void TaviEditViewController::dealWithOriginImages(const QList<std::shared_ptr<UIImage>>& images) {
  if (images.isEmpty()) return;
  originImages_ += images;
  // There is no separate thumbnail on this path: the same picture serves both the strip and the
  // post.
  setUpAddedImageView(images);
}
