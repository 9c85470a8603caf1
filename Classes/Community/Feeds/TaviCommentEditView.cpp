/*
 * Builds and drives an input bar that lives as two siblings on its host view: the bar with its
 * buttons, and the text field laid over it. The factory makes the object first and wires it after,
 * since its callbacks need handles to it. The presenting methods empty the field, open it and may
 * then fill it; the keyboard notification positions both views; send or return checks the length,
 * hands over the text and closes. lastText_ holds the last text within the limit, which a refused
 * emoji falls back to.
 */
#include "TaviCommentEditView.h"

#include "TaviBundleImage.h"
#include "TaviCommunityText.h"
#include "TaviEmojiKeyboardInput.h"
#include "TaviShowToast.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextField.h"
#include "Foundation/OutsideText.h"

#include <QPainter>
#include <QRandomGenerator>

namespace {

constexpr double kButtonTop = 7.5;
constexpr double kButtonHeight = 30;
constexpr double kEmojiButtonX = 10;
constexpr double kSendButtonWidth = 50;
constexpr double kSendButtonInset = 60;
constexpr double kFieldInset = 65;
constexpr double kBarLineHeight = 0.3;

QString limitNotice() {
  const QString key = QStringLiteral("Content must not exceed %d characters").replace(
      QStringLiteral("%d"), QString::number(TaviCommentEditView::kMaxLength));
  return taviCommunityText(key, QStringLiteral("评论内容不能超过%1个字符").arg(TaviCommentEditView::kMaxLength));
}

QColor randomColor() {
  auto* random = QRandomGenerator::global();
  return QColor::fromRgbF(float(random->generateDouble()), float(random->generateDouble()),
                          float(random->generateDouble()), float(random->generateDouble()));
}

}  // namespace

std::shared_ptr<TaviCommentEditView> TaviCommentEditView::initWithSuperView(const std::shared_ptr<UIView>& view) {
  // The constructor is private, so make_shared cannot reach it. The tap closure takes a weak
  // handle, so the host's recognizer does not keep the bar alive.
  auto bar = std::shared_ptr<TaviCommentEditView>(new TaviCommentEditView(view));
  bar->hostTap_ = std::make_shared<UITapGestureRecognizer>([weak = std::weak_ptr(bar)](UIGestureRecognizer& tap) {
    auto self = weak.lock();
    if (self && !self->isInsideBar(tap)) self->dismissAllEditView();
  });
  // Only an open bar listens, and the bar's own buttons and field still take their taps.
  bar->hostTap_->setEnabled(false);
  bar->hostTap_->setCancelsTouchesInView(false);
  view->addGestureRecognizer(bar->hostTap_);
  // Has to run once a shared_ptr owns the bar: it hands out shared and weak handles to it, which
  // the constructor could not.
  bar->creatCommentTextField();
  return bar;
}

TaviCommentEditView::TaviCommentEditView(const std::shared_ptr<UIView>& view) : view_(view) {}

std::shared_ptr<UIView> TaviCommentEditView::loadCommentInput(double width) const {
  auto bar = std::make_shared<UIView>(CGRect(0, 0, width, kBarHeight));
  bar->setBackgroundColor(VLPalette::Community::kToolbar);
  auto emoji = UIButton::buttonWithType(UIButtonType::Custom);
  emoji->setFrame(CGRect(kEmojiButtonX, kButtonTop, kButtonHeight, kButtonHeight));
  emoji->setImage(taviBundleImage(QStringLiteral("tv_emoji")), UIControlState::Normal);
  bar->addSubview(emoji);
  auto send = UIButton::buttonWithType(UIButtonType::Custom);
  send->setFrame(CGRect(width - kSendButtonInset, kButtonTop, kSendButtonWidth, kButtonHeight));
  send->setTitle(QStringLiteral("发送"), UIControlState::Normal);
  send->setTitleColor(VLPalette::Community::kLink, UIControlState::Normal);
  bar->addSubview(send);
  // At a width of 320 the field runs from 65 to 255 (320 - 130 = 190 wide), five short of the send
  // button at 260.
  auto field = std::make_shared<UITextField>(CGRect(kFieldInset, kButtonTop, width - 2 * kFieldInset, kButtonHeight));
  field->setBackgroundColor(Qt::white);
  field->layer().setCornerRadius(4);
  bar->addSubview(field);
  return bar;
}

std::shared_ptr<UIView> TaviCommentEditView::creatSpaceLineWithWidth(double width) {
  auto line = std::make_shared<UIView>(CGRect(0, 0, width, kBarLineHeight));
  line->setBackgroundColor(VLPalette::Community::kHairline);
  return line;
}

void TaviCommentEditView::creatCommentTextField() {
  auto host = view();
  const CGSize size = host->frame().size();
  commentInputView_ = loadCommentInput(size.width());
  // The line goes in as the fourth subview, after the three parts, so the positions read below
  // stay right; the casts are unchecked and depend on that order.
  commentInputView_->addSubview(creatSpaceLineWithWidth(size.width()));
  const auto& parts = commentInputView_->subviews();
  emojiButton_ = std::static_pointer_cast<UIButton>(parts.at(0));
  sendButton_ = std::static_pointer_cast<UIButton>(parts.at(1));
  commentTextField_ = std::static_pointer_cast<UITextField>(parts.at(2));
  commentTextField_->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedSelf(this)));

  commentInputView_->setHidden(true);
  commentTextField_->setHidden(true);
  // Parks the bar just below the host's bottom edge. The field has equal insets on both sides and
  // its middle at 7.5 + 15 = 22.5, half of 45, so sharing the bar's centre keeps it where
  // loadCommentInput put it.
  commentInputView_->setFrame(CGRect(0, size.height(), size.width(), kBarHeight));
  commentTextField_->setCenter(commentInputView_->center());
  host->addSubview(commentInputView_);
  // Adding the field to the host takes it out of the bar. From here on the two are siblings, and
  // hiding, moving and hit testing must treat both.
  host->addSubview(commentTextField_);

  auto weak = weakSelf(this);
  emojiButton_->addTarget(this, [weak](UIControl&) { if (auto self = weak.lock()) self->presentEmoji(); },
                          UIControlEvents::TouchUpInside);
  sendButton_->addTarget(this, [weak](UIControl&) { if (auto self = weak.lock()) self->sendCommend(); },
                         UIControlEvents::TouchUpInside);
  keyboardSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &TaviCommentEditView::keyboardWillShow, UIKeyboardWillShowNotification);
  emojiKeyboardView_ = TaviEmojiKeyboardInput::make(
      CGRect(0, 0, size.width(), kEmojiKeyboardHeight),
      std::static_pointer_cast<TaviEmojiKeyboardViewDataSource>(sharedSelf(this)));
  if (emojiKeyboardView_)
    emojiKeyboardView_->setDelegate(std::static_pointer_cast<TaviEmojiKeyboardViewDelegate>(sharedSelf(this)));
  commentTextField_->addTarget(this, [weak](UIControl&) { if (auto self = weak.lock()) self->onChangeTextField(); },
                               UIControlEvents::EditingChanged);
  noticeLabel_ = std::make_shared<UILabel>();
  noticeLabel_->setHidden(true);
}

bool TaviCommentEditView::isInsideBar(const UIGestureRecognizer& tap) const {
  auto host = view();
  if (!host) return false;
  const CGPoint point = tap.locationInView(host.get());
  return commentInputView_->frame().contains(point) || commentTextField_->frame().contains(point);
}

bool TaviCommentEditView::isShown() const { return !commentInputView_->isHidden(); }

void TaviCommentEditView::show() {
  commentTextField_->setHidden(false);
  commentInputView_->setHidden(false);
  hostTap_->setEnabled(true);
}

void TaviCommentEditView::presentEditView() {
  commentTextField_->setText(QString());
  // Cleared along with the field, or a refused emoji could bring back text from an earlier
  // opening.
  lastText_.clear();
  commentTextField_->becomeFirstResponder();
  commentTextField_->setPlaceholder(limitNotice());
  show();
}

void TaviCommentEditView::presentReplyView(const CommunityCommentRef& comment) {
  if (!comment) {
    presentEditView();
    return;
  }
  commentTextField_->setText(QString());
  lastText_.clear();
  const QString name = comment->creator ? comment->creator->name : QString();
  commentTextField_->setPlaceholder(QStringLiteral("回复%1").arg(OutsideText::isolated(name)));
  show();
  commentTextField_->becomeFirstResponder();
}

void TaviCommentEditView::presentEditViewWithText(const QString& text) {
  presentEditView();
  // The text goes in after presentEditView, which empties the field. Cutting it here and copying
  // the result to lastText_ keeps the limit from the start.
  commentTextField_->setText(cutToLimit(text));
  lastText_ = commentTextField_->text();
}

void TaviCommentEditView::presentReplyViewWithText(const CommunityCommentRef& comment, const QString& text) {
  presentReplyView(comment);
  commentTextField_->setText(cutToLimit(text));
  lastText_ = commentTextField_->text();
}

void TaviCommentEditView::dismissAllEditView() {
  commentTextField_->setHidden(true);
  commentInputView_->setHidden(true);
  hostTap_->setEnabled(false);
  if (commentTextField_->isFirstResponder()) commentTextField_->resignFirstResponder();
}

void TaviCommentEditView::keyboardWillShow(const Notification& notification) {
  auto host = view();
  if (!host) return;
  // The bar comes forward first and the field second; the other way round the bar would cover the
  // field.
  host->bringSubviewToFront(commentInputView_.get());
  host->bringSubviewToFront(commentTextField_.get());
  const CGRect end = notification.userInfo.value(UIKeyboardFrameEndUserInfoKey).toRectF();
  const double barHeight = commentInputView_->frame().height();
  // With the keyboard's top at 400 the centre lands at 400 - 45 - 41.5 = 313.5, so the bar spans
  // 291 to 336.
  commentInputView_->setCenter(CGPoint(host->frame().width() / 2, end.y() - barHeight - kKeyboardGap));
  commentTextField_->setCenter(commentInputView_->center());
}

// The field's input view is itself the record of which keyboard is in use: finding the emoji view
// there means switching back, and null stands for the system keyboard. The button shows the
// keyboard the next press would bring.
void TaviCommentEditView::presentEmoji() {
  if (!emojiKeyboardView_) return;
  if (commentTextField_->inputView() == emojiKeyboardView_->keyboardView()) {
    emojiButton_->setImage(taviBundleImage(QStringLiteral("tv_emoji")), UIControlState::Normal);
    commentTextField_->setInputView(nullptr);
    reopenInput();
    return;
  }
  commentTextField_->setInputView(emojiKeyboardView_->keyboardView());
  reopenInput();
  emojiButton_->setImage(taviBundleImage(QStringLiteral("tv_keyboard")), UIControlState::Normal);
}

// A field takes up its input view when it becomes first responder, so giving up focus and
// regaining it makes the swap show.
void TaviCommentEditView::reopenInput() {
  commentTextField_->resignFirstResponder();
  commentTextField_->becomeFirstResponder();
}

// For 301 units whose last two form one emoji, the pair sits at 299 and 300; cutting at 300 would
// leave half of it, so 299 units are kept. Reading index 300 is valid because the early return
// leaves only longer texts.
QString TaviCommentEditView::cutToLimit(const QString& text) {
  if (text.size() <= kMaxLength) return text;
  const bool splitsPair = text.at(kMaxLength - 1).isHighSurrogate() && text.at(kMaxLength).isLowSurrogate();
  return text.left(splitsPair ? kMaxLength - 1 : kMaxLength);
}

void TaviCommentEditView::onChangeTextField() {
  const QString text = commentTextField_->text();
  if (text.size() <= kMaxLength) {
    lastText_ = text;
    return;
  }
  TaviShowToast::commentMoreWord();
  lastText_ = cutToLimit(text);
  commentTextField_->setText(lastText_);
}

// The emoji is added at the end and goes in whole or not at all: 299 units plus a two-unit emoji
// make 301, so the field is set back to lastText_.
void TaviCommentEditView::emojiKeyBoardView(TaviEmojiKeyboardInput&, const QString& emoji) {
  const QString text = commentTextField_->text() + emoji;
  if (text.size() <= kMaxLength) {
    commentTextField_->setText(text);
    lastText_ = text;
    return;
  }
  TaviShowToast::commentMoreWord();
  commentTextField_->setText(lastText_);
}

void TaviCommentEditView::emojiKeyBoardViewDidPressBackSpace(TaviEmojiKeyboardInput&) {
  commentTextField_->deleteBackward();
}

void TaviCommentEditView::sendText() {
  const QString text = commentTextField_->text();
  // The handler runs while the bar is still open; if it reopened the bar itself, the call below
  // would close it again.
  if (sendCommentHandler_) sendCommentHandler_(text);
  dismissAllEditView();
}

// Typing and emoji already keep to the limit; this check catches a longer text set straight on the
// public field. The bar then stays open with its text.
void TaviCommentEditView::sendCommend() {
  if (commentTextField_->text().size() > kMaxLength) {
    TaviShowToast::commentMoreWord();
    return;
  }
  sendText();
}

bool TaviCommentEditView::textFieldShouldReturn(UITextField&) {
  if (commentTextField_->text().size() > kMaxLength) {
    TaviShowToast::commentMoreWord();
    return false;
  }
  sendText();
  return true;
}

void TaviCommentEditView::hidenNoticeLabel() {
  noticeLabel_->setHidden(true);
  commentTextField_->setHidden(false);
}

std::shared_ptr<UIImage> TaviCommentEditView::randomImage() {
  const double scale = UIScreen::mainScreen().scale();
  QImage image(qRound(30 * scale), qRound(10 * scale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.scale(scale, scale);
  painter.fillRect(QRectF(0, 0, 30, 10), randomColor());
  painter.fillRect(QRectF(3, 3, 24, 4), randomColor());
  painter.end();
  return UIImage::imageWithQImage(image, scale);
}

// The category is ignored and each call draws new colours, so the same category can look different
// each time it is asked for.
std::shared_ptr<UIImage> TaviCommentEditView::imageForSelectedCategory(TaviEmojiKeyboardInput&, qint64) {
  return randomImage();
}

std::shared_ptr<UIImage> TaviCommentEditView::imageForNonSelectedCategory(TaviEmojiKeyboardInput&, qint64) {
  return randomImage();
}

std::shared_ptr<UIImage> TaviCommentEditView::backSpaceButtonImageForEmojiKeyboardView(TaviEmojiKeyboardInput&) {
  return taviBundleImage(QStringLiteral("tv_emoji_delete"));
}
