/*
 * Shows a break picture as a section header and reports taps on banners. A configuring call looks
 * up the slot's ratio in the shared record, derives the height from it, and lays out picture and
 * title. For a banner it also tags the view with the section number, which headViewTapDo later
 * turns back into an index into the break list stored by the same call.
 */
#include "VLHomeHeadView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QUrl>

VLHomeHeadView::VLHomeHeadView(const CGRect& frame) : UIView(frame) {
  sectionHeadImage_ = std::make_shared<UIImageView>();
  sectionHeadImage_->setContentMode(UIViewContentMode::ScaleToFill);
  sectionHeadImage_->setClipsToBounds(true);
  sectionHeadImage_->setUserInteractionEnabled(true);
  sectionHeadImage_->setBackgroundColor(VLPalette::kPictureBackdrop);
  sectionHeadLabel_ = std::make_shared<UILabel>();
  sectionHeadLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kLargeTitle));
  sectionHeadLabel_->setTextColor(Qt::white);
  sectionHeadLabel_->setNumberOfLines(2);
  addSubview(sectionHeadImage_);
  addSubview(sectionHeadLabel_);
}

CGFloat VLHomeHeadView::sideInset(qint64 section) {
  switch (section) {
    case 2:
    case 3:
    case 5:
    case 7: return 0;
    default: return 5;
  }
}

CGFloat VLHomeHeadView::setSectionImageWith(const VLHomeArticleModel& model, qint64 andSection,
                                            const VLHomeArticleList& withBreakArray, UIView& withVLHomeHeadView) {
  sectionHeadArray_ = withBreakArray;
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat a = sideInset(andSection);
  const auto& data = *VLHomeAllData::shareInstance();
  // Sections count from 1 and the ratios from 0, so section 3 reads entry 2; a section without a
  // ratio is treated as a banner.
  const double g = andSection >= 1 && andSection <= data.scaleNum.size() ? data.scaleNum.at(int(andSection - 1))
                                                                         : VLHomeAllData::kBannerMarker;
  // Below the marker, g is width over height: W 375 and g 5 give 75. The marker itself, 16, gives
  // 375 * 9 / 16, about 210.9.
  const CGFloat height = g < VLHomeAllData::kBannerMarker ? W / g : W * 9 / g;
  sectionHeadImage_->setFrame(CGRect(a, 5, W - 2 * a, height));
  sectionHeadLabel_->setFrame(CGRect(10, height - 60, W - 2 * a - 20, 50));
  sectionHeadImage_->setImageWithURL(QUrl(model.imageSrc));
  if (g == VLHomeAllData::kBannerMarker) {
    withVLHomeHeadView.setTag(andSection);
    withVLHomeHeadView.setUserInteractionEnabled(true);
    if (!tap_) {
      tap_ = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer& r) { headViewTapDo(r); });
      withVLHomeHeadView.addGestureRecognizer(tap_);
    }
  }
  sectionHeadLabel_->setText(model.pageTitle);
  // The 10 is the 5 above the picture plus 5 below it.
  setFrame(CGRect(0, 0, W, height + 10));
  return height + 10;
}

void VLHomeHeadView::headViewTapDo(const UIGestureRecognizer& recognizer) {
  const qint64 index = recognizer.view() ? recognizer.view()->tag() - 1 : -1;
  if (index < 0 || index >= sectionHeadArray_.size()) return;
  if (auto delegate = delegate_.lock()) delegate->headViewTapActionWithartModel(sectionHeadArray_.at(int(index)));
}
