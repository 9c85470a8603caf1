#pragma once
// A one-line text input. A tap makes it first responder (the keyboard comes up) unless the delegate refuses;
// typed text goes through the delegate's shouldChangeCharactersInRange, then sends the editing-changed control
// event and "UITextFieldTextDidChangeNotification". Text set in code sends neither. While an input method
// composes (pinyin), the composed text is marked: it is part of the text, and markedTextRange tells where.
// Text too long for the field is elided at the end, except while editing: then it scrolls so that the caret and
// the composition stay in view.
//
// The geometry hooks (textRectForBounds and the others) and the two draw hooks are the phone's, for subclasses.

#include "NSRange.h"
#include "TextEditor.h"
#include "UIControl.h"
#include "UIFont.h"
#include "NSParagraphStyle.h"
#include "UITextFieldDelegate.h"
#include "UITextInput.h"
#include "UITextInputTraits.h"

#include <memory>
#include <optional>

enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };

inline const QString UITextFieldTextDidBeginEditingNotification =
    QStringLiteral("UITextFieldTextDidBeginEditingNotification");
inline const QString UITextFieldTextDidChangeNotification = QStringLiteral("UITextFieldTextDidChangeNotification");
inline const QString UITextFieldTextDidEndEditingNotification =
    QStringLiteral("UITextFieldTextDidEndEditingNotification");

class UITextField : public UIControl, public UITextInput {
public:
  explicit UITextField(const CGRect& frame = {});
  ~UITextField() override;

  QString text() const override { return editor_.text(); }
  void setText(const QString& text);
  QString placeholder() const { return placeholder_; }
  void setPlaceholder(const QString& placeholder);
  QColor placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const QColor& color);
  UIFont font() const { return font_; }
  void setFont(const UIFont& font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  NSTextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(NSTextAlignment alignment);
  UITextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(UITextBorderStyle style);
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  CGFloat minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(CGFloat size) { minimumFontSize_ = size; }
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }

  UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(UITextFieldViewMode mode);
  std::shared_ptr<UIView> leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<UIView> view);
  UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(UITextFieldViewMode mode);
  std::shared_ptr<UIView> rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<UIView> view);
  UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(UITextFieldViewMode mode);

  // Text input traits
  bool isSecureTextEntry() const override { return secureTextEntry_; }
  void setSecureTextEntry(bool secure);
  UIKeyboardType keyboardType() const override { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
  UITextAutocapitalizationType autocapitalizationType() const { return autocapitalizationType_; }
  void setAutocapitalizationType(UITextAutocapitalizationType type) { autocapitalizationType_ = type; }
  UITextAutocorrectionType autocorrectionType() const { return autocorrectionType_; }
  void setAutocorrectionType(UITextAutocorrectionType type) { autocorrectionType_ = type; }

  std::weak_ptr<UITextFieldDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
  bool isEditing() const override { return editor_.isEditing(); }

  // Shown in place of the keyboard while the field is first responder; takes effect at the next becoming.
  std::shared_ptr<UIView> inputView() const { return inputView_; }
  void setInputView(std::shared_ptr<UIView> view) { inputView_ = std::move(view); }
  std::shared_ptr<UIView> inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<UIView> view) { inputAccessoryView_ = std::move(view); }

  // The selection (a caret when empty), in UTF-16 units.
  NSRange selectedRange() const override { return editor_.selectedRange(); }
  void setSelectedRange(const NSRange& range) override;
  // Composition of an input method.
  std::optional<NSRange> markedTextRange() const override { return editor_.markedRange(); }
  void setMarkedText(const QString& markedText, const NSRange& selectedRange) override;
  // The current input mode's language (the keyboard's).
  QString textInputModePrimaryLanguage() const;

  // Geometry hooks, in the field's bounds.
  virtual CGRect borderRectForBounds(const CGRect& bounds) const { return bounds; }
  virtual CGRect textRectForBounds(const CGRect& bounds) const;
  virtual CGRect placeholderRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }
  virtual CGRect editingRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }
  virtual CGRect clearButtonRectForBounds(const CGRect& bounds) const;
  virtual CGRect leftViewRectForBounds(const CGRect& bounds) const;
  virtual CGRect rightViewRectForBounds(const CGRect& bounds) const;
  // Draw hooks; the painter is in the field's bounds coordinates.
  virtual void drawTextInRect(QPainter& painter, const CGRect& rect);
  virtual void drawPlaceholderInRect(QPainter& painter, const CGRect& rect);

  // What the field shows for its text: bullets for secure entry.
  QString displayText() const;
  bool isClearButtonVisible() const;

  // UITextInput:
  void deleteForward() override;
  void moveCaret(TextEditor::CaretMove move) override;
  CGRect caretRectForPosition(qsizetype position) const override;
  UIView& textInputView() override { return *this; }

  // UIResponder:
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void insertText(const QString& text) override;
  void deleteBackward() override;
  bool hasText() const override { return !editor_.text().isEmpty(); }

  // UIView:
  QString className() const override { return QStringLiteral("UITextField"); }
  QString accessibilityText() const override { return editor_.text().isEmpty() ? placeholder_ : displayText(); }
  void layoutSubviews() override;
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void willMoveToWindow(UIWindow* newWindow) override;
  CGSize sizeThatFits(const CGSize& size) const override;

  // UIControl:
  void endTrackingWithTouch(const UITouch* touch, UIEvent* event) override;

protected:
  // A tap begins editing or places the caret.
  bool actsOnTap() const override { return true; }

private:
  bool modeShows(UITextFieldViewMode mode) const;
  TextEditor::ShouldChange shouldChange();
  void textDidChange();
  void clearTapped();
  UIFont fittedFont(const QString& text, CGFloat width) const;
  // The x of the text's UTF-16 `position` from the text's start, in the drawn font; the end of the bullets when secure.
  CGFloat advanceTo(qsizetype position, const UIFont& font) const;
  // Scrolls the edited text as little as keeps the caret, then as much of the composition as fits, in view.
  void scrollToCaret();

  TextEditor editor_;
  QString placeholder_;
  QColor placeholderColor_{199, 199, 205};
  UIFont font_ = UIFont::systemFontOfSize(17);
  QColor textColor_{Qt::black};
  NSTextAlignment textAlignment_ = NSTextAlignment::Left;
  UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
  bool adjustsFontSizeToFitWidth_ = false;
  CGFloat minimumFontSize_ = 0;
  bool clearsOnBeginEditing_ = false;
  UITextFieldViewMode clearButtonMode_ = UITextFieldViewMode::Never;
  std::shared_ptr<UIView> leftView_;
  UITextFieldViewMode leftViewMode_ = UITextFieldViewMode::Never;
  std::shared_ptr<UIView> rightView_;
  UITextFieldViewMode rightViewMode_ = UITextFieldViewMode::Never;
  bool secureTextEntry_ = false;
  UIKeyboardType keyboardType_ = UIKeyboardType::Default;
  UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
  UITextAutocapitalizationType autocapitalizationType_ = UITextAutocapitalizationType::Sentences;
  UITextAutocorrectionType autocorrectionType_ = UITextAutocorrectionType::Default;
  std::weak_ptr<UITextFieldDelegate> delegate_;
  std::shared_ptr<UIView> inputView_;
  std::shared_ptr<UIView> inputAccessoryView_;
  // How far the edited text is scrolled left; 0 when it fits or is not being edited.
  CGFloat editingScroll_ = 0;
};
