/*
 * Joins a text field with two keys that swap its input view between the keyboard, an emoji panel
 * and an extension panel. The constructor builds the views, and make() connects the keys, the
 * field's delegate and the emoji panel's callbacks, so a working bar comes from make(). The emoji
 * panel's send button and the return key both end in send(). Taps on the extension panel are not
 * handled here; its onSelect is left for the bar's user to set.
 */
#include "Kits/MessagingKitInputBar.h"

#include "UIKit/UIImage.h"

namespace {

constexpr CGFloat kKeySide = 34;

}  // namespace

MessagingKitInputBar::MessagingKitInputBar(CGFloat width) : UIView(CGRectMake(0, 0, width, kHeight)) {
  setBackgroundColor(UIColor::colorWithRGB255(246, 246, 248));
  layer().setBorderWidth(0.5);
  layer().setBorderColor(UIColor::colorWithRGB255(210, 210, 210));
  textField_->setBorderStyle(UITextBorderStyle::RoundedRect);
  textField_->setFont(UIFont::systemFontOfSize(16));
  textField_->setReturnKeyType(UIReturnKeyType::Send);
  textField_->setBackgroundColor(Qt::white);
  emojiButton_->setImage(UIImage::imageNamed(QStringLiteral("Imkit.bundle/chat_emoji")), UIControlState::Normal);
  emojiButton_->setAccessibilityLabel(QStringLiteral("chat_emoji"));
  additionalButton_->setImage(UIImage::imageNamed(QStringLiteral("Imkit.bundle/chat_add")), UIControlState::Normal);
  additionalButton_->setAccessibilityLabel(QStringLiteral("chat_add"));
  emojiPanel_ = MessagingKitEmojiPanel::make(width);
  extensionPanel_ = std::make_shared<MessagingKitExtensionPanel>(width);
  addSubview(emojiButton_);
  addSubview(textField_);
  addSubview(additionalButton_);
}

std::shared_ptr<MessagingKitInputBar> MessagingKitInputBar::make(CGFloat width) {
  auto bar = std::make_shared<MessagingKitInputBar>(width);
  // The bar owns the keys and panels that hold these closures, so they capture it weakly; a strong
  // capture would be a cycle that keeps the bar alive.
  const std::weak_ptr<MessagingKitInputBar> weak = bar;
  bar->textField_->setDelegate(std::weak_ptr<UITextFieldDelegate>(bar));
  bar->emojiButton_->addTarget(
      [weak](UIControl&) {
        if (auto self = weak.lock()) self->toggle(Panel::Emoji);
      },
      UIControlEvents::TouchUpInside);
  bar->additionalButton_->addTarget(
      [weak](UIControl&) {
        if (auto self = weak.lock()) self->toggle(Panel::Extension);
      },
      UIControlEvents::TouchUpInside);
  bar->emojiPanel_->onEmoji = [weak](const QString& emoji) {
    if (auto self = weak.lock()) self->typeEmoji(emoji);
  };
  bar->emojiPanel_->onBackspace = [weak] {
    if (auto self = weak.lock()) self->deleteBackward();
  };
  bar->emojiPanel_->onSend = [weak] {
    if (auto self = weak.lock()) self->send();
  };
  return bar;
}

// With the emoji panel up, the emoji key returns to the keyboard, while the extension key goes
// straight to the extension panel.
void MessagingKitInputBar::toggle(Panel panel) { showPanel(panel_ == panel ? Panel::Keyboard : panel); }

void MessagingKitInputBar::showPanel(Panel panel) {
  // Stays null for Panel::Keyboard, and a null input view brings up the keyboard.
  std::shared_ptr<UIView> input;
  if (panel == Panel::Emoji) input = emojiPanel_;
  if (panel == Panel::Extension) input = extensionPanel_;
  // The keyboard reads the input view when the field takes over: hand it over again to swap panels.
  if (textField_->isFirstResponder()) textField_->resignFirstResponder();
  textField_->setInputView(input);
  panel_ = panel;
  textField_->becomeFirstResponder();
}

void MessagingKitInputBar::dismiss() {
  textField_->resignFirstResponder();
  // Clearing the input view and panel_ together keeps them in step, so the next tap into the field
  // starts with the keyboard.
  textField_->setInputView(nullptr);
  panel_ = Panel::Keyboard;
}

void MessagingKitInputBar::typeEmoji(const QString& emoji) {
  // The letters being composed are typed as they show, so the emoji follows them instead of replacing them.
  textField_->unmarkText();
  textField_->insertText(emoji);
}

void MessagingKitInputBar::deleteBackward() {
  // A composition is the input method's: the key drops it and leaves the typed text alone.
  if (textField_->markedTextRange()) {
    textField_->setMarkedText({}, NSMakeRange(0, 0));
    return;
  }
  // One user-perceived character: an emoji may be a surrogate pair.
  QString text = textField_->text();
  if (text.isEmpty()) return;
  // A code point above 0xFFFF takes two UTF-16 units, and cutting one would leave half a pair. The
  // text "ok" followed by 0x1F600 has size 4 and loses 2, while a final 0x2764 loses 1.
  const qsizetype cut = text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1;
  text.chop(cut);
  textField_->setText(text);
}

void MessagingKitInputBar::send() {
  const QString text = textField_->text();
  // Trimming serves only this test: blank text is not sent, but other text goes out with its outer
  // spaces. The field is not emptied here; clearText() is there for the receiver.
  if (text.trimmed().isEmpty()) return;
  if (onSend) onSend(text);
}

bool MessagingKitInputBar::textFieldShouldReturn(UITextField&) {
  send();
  // Returning false tells the field to skip its default handling of the return key, as send() has
  // done the work.
  return false;
}

void MessagingKitInputBar::layoutSubviews() {
  UIView::layoutSubviews();
  const CGFloat w = bounds().width();
  const CGFloat y = (kHeight - kKeySide) / 2;
  emojiButton_->setFrame(CGRectMake(6, y, kKeySide, kKeySide));
  additionalButton_->setFrame(CGRectMake(w - 6 - kKeySide, y, kKeySide, kKeySide));
  // The field fills the space between the keys with gaps of 6. At a width of 375 the emoji key
  // ends at 40, the field runs from 46 to 329, and the other key starts at 335.
  textField_->setFrame(CGRectMake(6 + kKeySide + 6, 7, w - 2 * (12 + kKeySide), kHeight - 14));
}
