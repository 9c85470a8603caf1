/*
 * Keeps one image view at the bottom of a host view and restyles message captions to stay readable
 * over it. The first show creates and inserts the view; later ones swap its image and refit it.
 * Whether that view exists is the only state, and captions are left alone until it does.
 */
#include "ZelChatBackgroundPicture.h"

#include "Kits/MessagingKitMessageBaseCell.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPlatePadding = 6;
constexpr double kPlateHeight = 18;
constexpr double kPlateRadius = 4;

enum class Placing { Centred, Leading };

// The label shrinks to its text and a margin around it, within the place the kit gave it.
void plate(UILabel& caption, Placing placing) {
  // Without this check an empty caption would still get a plate up to 12 points wide, made of
  // padding alone.
  if (caption.isHidden() || caption.text().isEmpty()) return;
  const CGRect place = caption.frame();
  const double textWidth = std::ceil(caption.font().metrics().horizontalAdvance(caption.text()));
  // A 40-point text in a 100-point place gets a 52-point plate, centred 24 points in; a text too
  // wide for its place gets the place's full width.
  const double width = std::min(place.width(), textWidth + 2 * kPlatePadding);
  const double height = std::min(place.height(), kPlateHeight);
  const double x = placing == Placing::Centred ? place.x() + (place.width() - width) / 2 : place.x();
  caption.setFrame(CGRect(x, place.y() + (place.height() - height) / 2, width, height));
  caption.setTextAlignment(NSTextAlignment::Center);
  caption.setTextColor(Qt::white);
  caption.setBackgroundColor(VLPalette::Chat::kCaptionPlate);
  caption.layer().setCornerRadius(kPlateRadius);
}

}  // namespace

void ZelChatBackgroundPicture::show(UIView& host, const std::shared_ptr<UIImage>& picture) {
  if (!view_) {
    view_ = std::make_shared<UIImageView>();
    view_->setContentMode(UIViewContentMode::ScaleAspectFill);
    view_->setClipsToBounds(true);
    host.insertSubview(view_, 0);
  }
  view_->setImage(picture);
  fill(host);
}

void ZelChatBackgroundPicture::fill(const UIView& host) {
  // Layout passes may come before the first show, when there is no view to fit.
  if (view_) view_->setFrame(host.bounds());
}

void ZelChatBackgroundPicture::plateCaptions(MessagingKitMessageBaseCell& cell) const {
  if (!isShown()) return;
  plate(*cell.timeLabel(), Placing::Centred);
  plate(*cell.nameLabel(), Placing::Leading);
}
