/*
 * Shows the fitness result in a card over the key window, with a title, a message, the points
 * earned and one or two buttons. The constructor builds everything from the top down, so the
 * card's height follows from the message; show then brings it in, and the object must already be
 * held by a shared_ptr by then. A button reports its index to the delegate and closes the alert,
 * while a tap beside the card only closes it. alertView_ doubles as the state: once it is null,
 * the alert is finished and further taps or dismissals do nothing.
 */
#include "VLVorlaMyPublicFitnessAlterView.h"

#include "VLVorlaAlertMotion.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLServerNumber.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIDynamicAnimator.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIWindow.h"

#include <cmath>

namespace {

constexpr CGFloat kResultCardWidth = 270;

CGRect resultWindowFrame() {
  auto window = UIApplication::sharedApplication().keyWindow();
  // Without a key window the alert gets an empty frame instead of dereferencing null.
  return window ? window->frame() : CGRect();
}

std::shared_ptr<UILabel> pointsPart(const QString& text, const QColor& colour) {
  auto label = std::make_shared<UILabel>();
  label->setText(text);
  label->setTextColor(colour);
  label->setFont(UIFont::systemFontOfSize(VLFontScale::kMediumTitle));
  return label;
}

}  // namespace

VLVorlaMyPublicFitnessAlterView::VLVorlaMyPublicFitnessAlterView(const QString& title, const QString& message,
                                                                 double withIntegral, const QString& cancelButton,
                                                                 const QString& okButton)
    : UIView(resultWindowFrame()),
      title_(title),
      message_(message),
      cancelButtonTitle_(cancelButton),
      okButtonTitle_(okButton),
      integral_(withIntegral) {
  setUp();
}

void VLVorlaMyPublicFitnessAlterView::setUp() {
  backgroundView_ = std::make_shared<UIView>(bounds());
  backgroundView_->setBackgroundColor(VLPalette::kLightVeil);
  auto tap = std::make_shared<UITapGestureRecognizer>(
      [this](UIGestureRecognizer& recogniser) { click(recogniser.locationInView(backgroundView_.get())); });
  backgroundView_->addGestureRecognizer(tap);
  addSubview(backgroundView_);
  // The height of 200 is provisional; the real one is set at the end, when the position of the
  // buttons is known.
  alertView_ = std::make_shared<UIView>(CGRect(0, 0, kResultCardWidth, 200));
  alertView_->setBackgroundColor(Qt::white);
  alertView_->layer().setCornerRadius(15);
  alertView_->setClipsToBounds(true);
  addSubview(alertView_);
  auto titleLabel = std::make_shared<UILabel>(CGRect(0, 0, kResultCardWidth, 50));
  titleLabel->setText(title_);
  titleLabel->setTextAlignment(NSTextAlignment::Center);
  titleLabel->setTextColor(VLPalette::kFitnessOrange);
  alertView_->addSubview(titleLabel);
  auto separator = std::make_shared<UIView>(CGRect(0, 49, kResultCardWidth, 1));
  separator->setBackgroundColor(VLPalette::kFitnessOrange);
  alertView_->addSubview(separator);
  messageLabel_ = std::make_shared<UILabel>();
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  messageLabel_->setTextColor(VLPalette::kLabelText);
  messageLabel_->setTextAlignment(NSTextAlignment::Center);
  messageLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(message_, 5));
  const CGFloat messageHeight = std::ceil(messageLabel_->sizeThatFits(CGSize(kResultCardWidth, 1e6)).height());
  messageLabel_->setFrame(CGRect(10, 60, 250, messageHeight));
  alertView_->addSubview(messageLabel_);
  // Each row starts from the bottom of the one above. A message 40 high ends at 100, the points
  // line runs from 110 to 130, the buttons start at 140 and the card becomes 180 high.
  const CGFloat buttonTop = addPointsLine(messageLabel_->frame().bottom() + 10) + 10;
  // An empty second title means a single button across the whole card; otherwise each takes half,
  // 135 points. The tags 1 and 2 are what clickButton turns into the delegate's indexes.
  if (okButtonTitle_.isEmpty()) {
    addButton(CGRect(0, buttonTop, kResultCardWidth, 40), cancelButtonTitle_, 1);
  } else {
    addButton(CGRect(0, buttonTop, kResultCardWidth / 2, 40), cancelButtonTitle_, 1);
    addButton(CGRect(kResultCardWidth / 2, buttonTop, kResultCardWidth / 2, 40), okButtonTitle_, 2);
  }
  alertView_->setFrame(CGRect(0, 0, kResultCardWidth, buttonTop + 40));
}

// Lays three labels side by side as one centred line, because the number has its own colour, and
// returns the line's bottom edge. The widths are summed first to find the start: 100, 30 and 20
// make 150, so the labels begin at 60, 160 and 190 on the 270-point card.
CGFloat VLVorlaMyPublicFitnessAlterView::addPointsLine(CGFloat top) {
  auto lead = pointsPart(QStringLiteral("累计获得积分"), VLPalette::kMutedText);
  auto points = pointsPart(QString::number(VLServerNumber::count<qint32>(integral_)), VLPalette::kPoints);
  auto unit = pointsPart(QStringLiteral("分"), VLPalette::kMutedText);
  CGFloat width = 0;
  for (const auto& part : {lead, points, unit}) width += part->sizeThatFits(CGSize(kResultCardWidth, 20)).width();
  CGFloat x = (kResultCardWidth - width) / 2;
  for (const auto& part : {lead, points, unit}) {
    const CGFloat partWidth = part->sizeThatFits(CGSize(kResultCardWidth, 20)).width();
    part->setFrame(CGRect(x, top, partWidth, 20));
    alertView_->addSubview(part);
    x += partWidth;
  }
  return top + 20;
}

void VLVorlaMyPublicFitnessAlterView::addButton(const CGRect& frame, const QString& title, qint64 tag) {
  auto button = std::make_shared<UIButton>(frame);
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(VLPalette::kText, UIControlState::Normal);
  button->setBackgroundColor(VLPalette::kAccent);
  button->setTag(tag);
  button->addTarget(
      this, [this, tag](UIControl&) { clickButton(tag); }, UIControlEvents::TouchUpInside);
  alertView_->addSubview(button);
}

void VLVorlaMyPublicFitnessAlterView::clickButton(qint64 tag) {
  // Tags start at 1 but the delegate counts from 0, so the cancel button reports 0 and the other
  // one 1. The delegate hears of the tap before the alert begins to close, and the alert closes
  // even if the delegate is gone.
  if (auto delegate = delegate_.lock()) delegate->didClickButtonAtIndex(quint64(tag - 1));
  dismiss();
}

void VLVorlaMyPublicFitnessAlterView::click(const CGPoint& location) {
  // Taps on the card itself are ignored, so reading or missing a button does not close the alert.
  if (alertView_ && !alertView_->frame().contains(location)) dismiss();
}

// The animator is kept in a member because UIKit's dynamic animations stop when their animator is
// released; dismiss also passes it on to the closing motion.
void VLVorlaMyPublicFitnessAlterView::show() { animator_ = VLVorlaAlertMotion::snapIn(sharedSelf(this), alertView_); }

void VLVorlaMyPublicFitnessAlterView::dismiss() {
  if (!alertView_) return;
  // The card is dropped only when the closing motion calls back, since that motion still needs it.
  // The callback holds the alert weakly and does nothing if the alert is already gone.
  VLVorlaAlertMotion::spinOut(animator_, sharedSelf(this), alertView_, [weak = weakSelf(this)] {
    if (auto alert = weak.lock()) alert->alertView_.reset();
  });
}
