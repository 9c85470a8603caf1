#pragma once
// The conversation screen's input bar: the emoji key, the text field (its return key sends) and the extension
// key. The emoji panel and the extension panel come up in place of the keyboard, as the text field's input
// view; tapping the same key again brings the keyboard back. The text typed, an emoji chosen or a backspace
// edit the field; `onSend` gets the text to send. While the desktop's input method composes, an emoji goes after
// the composition, which is typed as it shows, and the panel's backspace drops the composition only.

#include "Kits/MessagingKitEmojiPanel.h"
#include "Kits/MessagingKitExtensionPanel.h"
#include "UIKit/UIButton.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextFieldDelegate.h"
#include "UIKit/UIView.h"

#include <functional>
#include <memory>

class MessagingKitInputBar : public UIView, public UITextFieldDelegate {
public:
  static constexpr CGFloat kHeight = 50;
  enum class Panel { Keyboard, Emoji, Extension };

  explicit MessagingKitInputBar(CGFloat width);
  static std::shared_ptr<MessagingKitInputBar> make(CGFloat width);

  std::shared_ptr<UITextField> inputTextField() const { return textField_; }
  std::shared_ptr<MessagingKitEmojiPanel> emojiBoardView() const { return emojiPanel_; }
  std::shared_ptr<MessagingKitExtensionPanel> pluginBoardView() const { return extensionPanel_; }
  std::shared_ptr<UIButton> emojiButton() const { return emojiButton_; }
  std::shared_ptr<UIButton> additionalButton() const { return additionalButton_; }
  Panel shownPanel() const { return panel_; }

  // Shows the panel in place of the keyboard (Keyboard: the keyboard itself) and makes the field first responder.
  void showPanel(Panel panel);
  // Puts every panel and the keyboard away.
  void dismiss();
  void clearText() { textField_->setText({}); }

  std::function<void(const QString& text)> onSend;

  bool textFieldShouldReturn(UITextField& textField) override;
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("MessagingKitInputBar"); }

private:
  void send();
  void toggle(Panel panel);
  void typeEmoji(const QString& emoji);
  void deleteBackward();

  std::shared_ptr<UITextField> textField_ = std::make_shared<UITextField>();
  std::shared_ptr<UIButton> emojiButton_ = std::make_shared<UIButton>();
  std::shared_ptr<UIButton> additionalButton_ = std::make_shared<UIButton>();
  std::shared_ptr<MessagingKitEmojiPanel> emojiPanel_;
  std::shared_ptr<MessagingKitExtensionPanel> extensionPanel_;
  Panel panel_ = Panel::Keyboard;
};
