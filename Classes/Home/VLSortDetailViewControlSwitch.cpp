// The category page's switch to a sibling: the header's pictures turn or swap in place and fade, and the page
// loads the tapped category. The header is not rebuilt, so a picture's slot is read from where it sits now.

#include "VLSortDetailViewControl.h"

#include "VLSortDetailHeadModel.h"
#include "VLThreeSortRoundDetailView.h"

#include "Foundation/RunLoop.h"
#include "Other/VLThreeSortModel.h"
#include "UIKit/LayerTransition.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UIViewAnimation.h"

#include <cmath>

namespace {

// The turn lasts one second and the new pictures go in after half of it, while the old ones are
// still fading towards alpha 0; showPicture then cuts the rest of the turn short.
constexpr double kTurnDuration = 1.0;
constexpr double kNewPicturesDelay = 0.5;
constexpr double kFadeDuration = 1.0;

}  // namespace

// The array follows the header's own first, second and third pictures, whatever place each has
// moved to since. Without a header it holds three nulls, so callers test the entries they use.
std::array<std::shared_ptr<UIImageView>, 3> VLSortDetailViewControl::headerPictures() const {
  const auto& header = threeSortRoundDetailView_;
  if (!header) return {};
  return {header->referenceFirstImageView(), header->referenceSecondImageView(), header->referenceThirdImageView()};
}

// Ties slot n to the frame the nth picture has at this moment, so it is only right while the
// pictures still stand in their starting order. A missing picture leaves a null rect, which slotOf
// skips.
void VLSortDetailViewControl::rememberSlots() {
  const auto pictures = headerPictures();
  for (int slot = 0; slot < kSlotCount; ++slot) slots_[slot] = pictures[slot] ? pictures[slot]->frame() : CGRect();
}

// Only left edges are compared, with half a point of tolerance, so a picture whose size differs
// from the slot's still matches. The result is -1 when no remembered slot fits.
int VLSortDetailViewControl::slotOf(const UIImageView& picture) const {
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (!slots_[slot].isNull() && std::abs(picture.frame().left() - slots_[slot].left()) < 0.5) return slot;
  return -1;
}

std::shared_ptr<UIImageView> VLSortDetailViewControl::pictureInSlot(int slot) const {
  for (const auto& picture : headerPictures())
    if (picture && slotOf(*picture) == slot) return picture;
  return nullptr;
}

void VLSortDetailViewControl::touchRefreshThreeType(qint64 tag) {
  // The tag is kept even when the tap is then ignored. It numbers the picture, not its place.
  delegateTag_ = tag;
  const auto pictures = headerPictures();
  const auto tapped = tag >= 0 && tag < kSlotCount ? pictures[tag] : nullptr;
  const qsizetype shown = referenceThreeSortArray_.size();
  if (!tapped || shown < 2) return;
  const int slot = slotOf(*tapped);
  if (shown == 2) {
    // Of two, only the small picture acts; each picture keeps its category, in tree order.
    if (slot != kSecondSlot) return;
    swapTwo(tapped);
    switchToSibling(referenceThreeSortArray_.at(tag)->name);
    return;
  }
  // With three siblings the category follows the place, not the picture: if picture 0 has moved to
  // the third slot, a tap on it loads the category listed for the third slot. A tap in the middle
  // does nothing.
  if (slot != kFirstSlot && slot != kThirdSlot) return;
  turnThree(tapped, slot);
  loading();
  switchToSibling(referenceThreeSortArray_.at(slot)->name);
}

void VLSortDetailViewControl::swapTwo(const std::shared_ptr<UIImageView>& tapped) {
  const auto large = pictureInSlot(kFirstSlot);
  if (!large) return;
  // Both frames are copied before the block runs, because the first setFrame would otherwise
  // overwrite the one the second needs.
  const CGRect largeFrame = large->frame(), smallFrame = tapped->frame();
  UIViewAnimation::animateWithDuration(kTurnDuration, [=] {
    tapped->setFrame(largeFrame);
    large->setFrame(smallFrame);
    tapped->setAlpha(0);
    large->setAlpha(0);
  });
  afterTurn([](VLSortDetailViewControl& page) { page.changeHaveTwoImageViewImage(); });
}

// For a tap in the first slot, the tapped picture slides to the second, the second slides to the
// third, and the third fades where it stands. The delayed step then puts that one in the first
// slot, so it is not seen crossing the header. leftFrame is the frame being vacated, not the
// left-hand one.
void VLSortDetailViewControl::turnThree(const std::shared_ptr<UIImageView>& tapped, int slot) {
  const int opposite = slot == kFirstSlot ? kThirdSlot : kFirstSlot;
  const auto middle = pictureInSlot(kSecondSlot);
  const auto remaining = pictureInSlot(opposite);
  if (!middle || !remaining) return;
  const CGRect leftFrame = slots_[slot], middleFrame = slots_[kSecondSlot], remainingFrame = slots_[opposite];
  UIViewAnimation::animateWithDuration(kTurnDuration, [=] {
    tapped->setFrame(middleFrame);
    middle->setFrame(remainingFrame);
    for (const auto& picture : {tapped, middle, remaining}) picture->setAlpha(0);
  });
  afterTurn([remaining, leftFrame](VLSortDetailViewControl& page) {
    remaining->setFrame(leftFrame);
    page.changeHaveThreeImageViewImage();
  });
}

void VLSortDetailViewControl::afterTurn(std::function<void(VLSortDetailViewControl&)> step) {
  // Weak pointers keep the waiting step from holding the page or the header alive. The null test
  // in the step matters too: an expired header and a page without one would compare equal.
  std::weak_ptr<VLSortDetailViewControl> weak = detailSelf();
  std::weak_ptr<VLThreeSortRoundDetailView> header = threeSortRoundDetailView_;
  turnStep_ = RunLoop::main().schedule(kNewPicturesDelay, TimerModes::Default, [weak, header, step] {
    auto page = weak.lock();
    // A header rebuilt meanwhile already shows the new category.
    if (page && header.lock() && header.lock() == page->threeSortRoundDetailView_) step(*page);
  });
}

void VLSortDetailViewControl::changeHaveTwoImageViewImage() {
  // Here k is the picture's number and the list keeps tree order, so each picture keeps its
  // category and only the image size changes with its new slot.
  for (int k = 0; k < 2; ++k) {
    const auto picture = headerPictures()[k];
    if (picture) showPicture(*picture, referenceThreeSortArray_.at(k)->name, slotOf(*picture) == kFirstSlot, false);
  }
}

void VLSortDetailViewControl::changeHaveThreeImageViewImage() {
  // Goes by slot, unlike the pair: switchToSibling has already put the new order in the list, so
  // entry n belongs to whichever picture now sits in slot n.
  pictureFades_.clear();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const auto picture = pictureInSlot(slot);
    if (picture) showPicture(*picture, referenceThreeSortArray_.at(slot)->name, slot == kSecondSlot, true);
  }
}

void VLSortDetailViewControl::showPicture(UIImageView& picture, const QString& category, bool large, bool fade) {
  // Ends what is left of the turn, which would otherwise go on fading the picture that is about to
  // be shown.
  UIViewAnimation::removeAllAnimations(picture);
  if (fade) {
    auto transition = LayerTransition::transition(kFadeDuration, LayerTransitionType::Fade,
                                                  LayerTransitionSubtype::FromLeft, UIViewAnimationCurve::EaseInOut);
    transition->addToView(picture);
    // Held here because a transition runs only as long as something owns it.
    pictureFades_.push_back(transition);
  }
  picture.setImage(UIImage::imageNamed(VLThreeSortRoundDetailView::pictureName(category, large)));
  picture.setAlpha(1);
}

void VLSortDetailViewControl::switchToSibling(const QString& name) {
  const VLThreeSortList siblings =
      VLSortDetailHeadModel::referenceThreeTypeArray(secondTypeID).value_or(VLThreeSortList());
  // The list is replaced right after the turn starts, half a second before the delayed step reads
  // it for the new pictures. If no siblings are known, an empty list goes in.
  referenceThreeSortArray_ = referenceTypeThreeArray(siblings, name);
  threeTypeDetailData(name);
  titleLable_->setText(name);
  navigationBarRightButton(name);
  bar_->setBarTintColor(categoryColour());
}
