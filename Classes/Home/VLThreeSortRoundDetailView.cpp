/*
 * Composes the category page's header from a coloured band, up to three overlapping pictures and a
 * quoted description. The constructor adds the band and the pictures, but only prepares the label
 * and the quotation marks; they join the view when threeSortDesribeLabel gets the text and
 * recomputes their frames. Picture positions depend on how many categories were passed in, and
 * each picture's index doubles as its tag and as the value sent to the delegate.
 */
#include "VLThreeSortRoundDetailView.h"

#include "VLSortDetailHeadModel.h"
#include "VLThreeSortRoundView.h"

#include "Other/TaviTools.h"
#include "Other/UIViewLayout.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {

// The tops differ by half the difference in side, so both sizes share a horizontal centre line: 35
// + 83 / 2 and 45 + 63 / 2 are both 76.5.
constexpr CGFloat kHeaderLargeSide = 83, kHeaderSmallSide = 63, kHeaderOverlap = 10;
constexpr CGFloat kHeaderLargeTop = 35, kHeaderSmallTop = 45;

// A name may have no match; the converter then gets an empty string instead of a null model being
// dereferenced.
QColor headerBandColour(const QString& thirdTypeName) {
  const auto parent = VLSortDetailHeadModel::getThreeSortModel(thirdTypeName);
  return TaviTools::colorWithHexString(parent ? parent->typeThreeColorStr : QString());
}

}  // namespace

QString VLThreeSortRoundDetailView::pictureName(const QString& categoryName, bool large) {
  return categoryName + (large ? QStringLiteral("60x60填充") : QStringLiteral("40x40"));
}

VLThreeSortRoundDetailView::VLThreeSortRoundDetailView(const CGRect& frame,
                                                       const VLThreeSortList& withReferenceThreeSortArray,
                                                       const QString& withThirdTypeName)
    : UIView(frame), referenceThreeSortArray_(withReferenceThreeSortArray) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  threeSortRoundView_ =
      std::make_shared<VLThreeSortRoundView>(CGRect(0, 0, W, 245), headerBandColour(withThirdTypeName));
  // The band view is a plain rectangle, so its background must be clear for the drawn curve to
  // show as the lower edge.
  threeSortRoundView_->setBackgroundColor(Qt::transparent);
  // Added before the pictures, which have to lie on top of the band.
  addSubview(threeSortRoundView_);
  addPictures();
  describeThreeSortLabel_ = std::make_shared<UILabel>(CGRect(70, 138, W - 140, 80));
  describeThreeSortLabel_->setCenter(CGPoint(bounds().center().x(), describeThreeSortLabel_->center().y()));
  describeThreeSortLabel_->setTextAlignment(NSTextAlignment::Center);
  describeThreeSortLabel_->setNumberOfLines(0);
  describeThreeSortLabel_->setTextColor(Qt::white);
  describeThreeSortLabel_->setFont(UIFont::systemFontOfSize(14));
  quotesLeftImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("引号左")));
  // Provisional frames that leave a 15-point gap on each side of the label: 40 less the mark's
  // width of 25 here, and 15 directly on the right.
  quotesLeftImageView_->setFrame(CGRect(Layout::left(*describeThreeSortLabel_) - 40, 125, 25, 25));
  quotesLeftImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  quotesRightImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("引号右")));
  quotesRightImageView_->setFrame(CGRect(Layout::right(*describeThreeSortLabel_) + 15, 125, 25, 25));
  quotesRightImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
}

void VLThreeSortRoundDetailView::addPictures() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  // With no categories none of the branches runs. Slots of pictures_ that are not filled stay
  // null, so the accessors for the second and third picture return null when there is only one
  // category.
  const qsizetype n = referenceThreeSortArray_.size();
  if (n == 1) {
    addPicture(0, CGRect((W - kHeaderLargeSide) / 2, kHeaderLargeTop, kHeaderLargeSide, kHeaderLargeSide), true);
  } else if (n == 2) {
    // 136 is the width of the overlapping pair, 83 + 63 - 10. With W = 400 the large picture
    // covers x 132 to 215 and the small one 205 to 268, leaving 132 points on both sides. Changing
    // a side or the overlap means changing this number too.
    addPicture(0, CGRect((W - 136) / 2, kHeaderLargeTop, kHeaderLargeSide, kHeaderLargeSide), true);
    addPicture(
        1, CGRect(Layout::right(*pictures_[0]) - kHeaderOverlap, kHeaderSmallTop, kHeaderSmallSide, kHeaderSmallSide),
        false);
  } else if (n >= 3) {
    // 189 is the width of the overlapping row, 63 + 83 + 63 - 2 * 10. The pictures must be added
    // from left to right, because each later frame is measured from the right edge of the one
    // before it.
    addPicture(0, CGRect((W - 189) / 2, kHeaderSmallTop, kHeaderSmallSide, kHeaderSmallSide), false);
    addPicture(
        1, CGRect(Layout::right(*pictures_[0]) - kHeaderOverlap, kHeaderLargeTop, kHeaderLargeSide, kHeaderLargeSide),
        true);
    addPicture(
        2, CGRect(Layout::right(*pictures_[1]) - kHeaderOverlap, kHeaderSmallTop, kHeaderSmallSide, kHeaderSmallSide),
        false);
  }
}

void VLThreeSortRoundDetailView::addPicture(int index, const CGRect& frame, bool large) {
  // The index must lie within the category list and the entry there must not be null, since its
  // name is read without a check.
  auto picture =
      std::make_shared<UIImageView>(UIImage::imageNamed(pictureName(referenceThreeSortArray_.at(index)->name, large)));
  picture->setFrame(frame);
  picture->setContentMode(UIViewContentMode::ScaleAspectFill);
  picture->setClipsToBounds(true);
  // UIKit image views ignore touches by default, so without this the recognizer below would not
  // fire.
  picture->setUserInteractionEnabled(true);
  picture->setTag(index);
  // The handler holds a plain pointer to this view, so the picture must not be left on screen
  // after the view is gone.
  picture->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this, index](UIGestureRecognizer&) { pictureTapped(index); }));
  pictures_[index] = picture;
  addSubview(picture);
}

void VLThreeSortRoundDetailView::pictureTapped(qint64 tag) {
  if (auto delegate = delegate_.lock()) delegate->touchRefreshThreeType(tag);
}

void VLThreeSortRoundDetailView::threeSortDesribeLabel(const QString& text) {
  addSubview(describeThreeSortLabel_);
  addSubview(quotesLeftImageView_);
  addSubview(quotesRightImageView_);
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(14);
  // The box is at most W - 140 wide and 100 high. It is measured with the font alone, while the
  // text shown is built by lineSpacing(text, 5), which is why the fitted height can differ and is
  // checked below.
  const CGRect measured = VLLabelSizeHeight::sizeWithTitle(text, W - 140, 100, attributes);
  describeThreeSortLabel_->setFrame(CGRect(70, 138, measured.width(), measured.height()));
  Layout::setCenterX(*describeThreeSortLabel_, bounds().center().x());
  describeThreeSortLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(text, 5));
  describeThreeSortLabel_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  describeThreeSortLabel_->sizeToFit();
  // Fitting may grow the label past the measured box; the box is the limit, the text is cut with an ellipsis.
  if (describeThreeSortLabel_->frame().height() > measured.height())
    Layout::setHeight(*describeThreeSortLabel_, measured.height());
  // Placed last because the marks follow the label's final frame. Each is 15 wide with a 10-point
  // gap: for a label starting at x = 100 the left one covers 75 to 90. The right mark copies the
  // left one's top, so the left one must be set first.
  quotesLeftImageView_->setFrame(
      CGRect(Layout::left(*describeThreeSortLabel_) - 25, Layout::top(*describeThreeSortLabel_) + 5, 15, 15));
  quotesRightImageView_->setFrame(
      CGRect(Layout::right(*describeThreeSortLabel_) + 10, Layout::top(*quotesLeftImageView_), 15, 15));
}
