#pragma once
// A scrolling, wrapping, multi-line text input. A tap makes it first responder when it is editable; typed text
// goes through the delegate's shouldChangeTextInRange and then textViewDidChange and
// "UITextViewTextDidChangeNotification" (text set in code tells nobody). Ranges are UTF-16 units, so a Chinese
// character counts 1 and most emoji 2. The content size follows the laid-out text; while editing, the view scrolls
// as little as keeps the caret's line in view after each edit and caret move, and as much of a composition as fits.
//
// The text is attributed: runs of font and colour draw as a label's do, and typed text takes the typing
// attributes, which follow the character before the caret, so text typed after a coloured word stays coloured.
// Plain text set in code takes the view's font and colour; setting those restyles the whole text.
//
// A text view made on a text container keeps its text in the container's layout manager's text storage: typing
// goes through the storage (so a storage that restyles after edits colours what is typed), edits the storage's
// owner makes show at once, the container follows the view's width and the layout manager draws the text.

#include "NSAttributedString.h"
#include "NSRange.h"
#include "TextEditor.h"
#include "UIFont.h"
#include "NSParagraphStyle.h"
#include "TextLayout.h"
#include "UIScrollView.h"
#include "UITextInput.h"
#include "UITextInputTraits.h"
#include "UITextViewDelegate.h"

#include "Foundation/WeakPtrFactory.h"

#include <memory>
#include <optional>

inline const QString UITextViewTextDidBeginEditingNotification =
    QStringLiteral("UITextViewTextDidBeginEditingNotification");
inline const QString UITextViewTextDidChangeNotification = QStringLiteral("UITextViewTextDidChangeNotification");
inline const QString UITextViewTextDidEndEditingNotification =
    QStringLiteral("UITextViewTextDidEndEditingNotification");

class NSLayoutManager;
class NSTextContainer;
class NSTextStorage;

class UITextView : public UIScrollView, public UITextInput {
public:
  static constexpr CGFloat kLineFragmentPadding = 5;

  explicit UITextView(const CGRect& frame = {});
  // The container must belong to a layout manager whose text storage is set.
  UITextView(const CGRect& frame, std::shared_ptr<NSTextContainer> textContainer);
  ~UITextView() override;

  // Null for a text view made without a container.
  const std::shared_ptr<NSTextContainer>& textContainer() const { return textContainer_; }
  std::shared_ptr<NSLayoutManager> layoutManager() const;
  std::shared_ptr<NSTextStorage> textStorage() const;
  // Told by the layout manager when a batch of edits of the storage ended.
  void textStorageDidProcessEditing();

  QString text() const override { return editor_.text(); }
  void setText(const QString& text);
  NSAttributedString attributedText() const { return editor_.attributedText(); }
  void setAttributedText(const NSAttributedString& text);
  NSTextAttributes typingAttributes() const { return editor_.typingAttributes(); }
  void setTypingAttributes(const NSTextAttributes& attributes) { editor_.setTypingAttributes(attributes); }
  UIFont font() const { return font_; }
  void setFont(const UIFont& font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  NSTextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(NSTextAlignment alignment);
  bool isEditable() const { return editable_; }
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  UIEdgeInsets textContainerInset() const { return textContainerInset_; }
  void setTextContainerInset(const UIEdgeInsets& inset);

  UIKeyboardType keyboardType() const override { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
  std::shared_ptr<UIView> inputView() const { return inputView_; }
  void setInputView(std::shared_ptr<UIView> view) { inputView_ = std::move(view); }

  std::weak_ptr<UITextViewDelegate> delegate() const { return textDelegate_; }
  void setDelegate(std::weak_ptr<UITextViewDelegate> delegate);
  bool isEditing() const override { return editor_.isEditing(); }

  // In UTF-16 units; clamped to the text and kept off the middle of a surrogate pair.
  NSRange selectedRange() const override { return editor_.selectedRange(); }
  void setSelectedRange(const NSRange& range) override;
  std::optional<NSRange> markedTextRange() const override { return editor_.markedRange(); }
  void setMarkedText(const QString& markedText, const NSRange& selectedRange) override;
  void scrollRangeToVisible(const NSRange& range);

  // The rect the text is laid out in (content coordinates) and the height the text needs for a width.
  CGRect textContainerRect() const;
  CGFloat textHeightForWidth(CGFloat width) const;

  // UITextInput:
  void deleteForward() override;
  void moveCaret(TextEditor::CaretMove move) override;
  // In content coordinates, which are the view's own.
  CGRect caretRectForPosition(qsizetype position) const override;
  UIView& textInputView() override { return *this; }

  // UIResponder:
  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void insertText(const QString& text) override;
  void deleteBackward() override;
  bool hasText() const override { return !editor_.text().isEmpty(); }

  // UIView:
  QString className() const override { return QStringLiteral("UITextView"); }
  QString accessibilityText() const override { return editor_.text(); }
  void layoutSubviews() override;
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void willMoveToWindow(UIWindow* newWindow) override;
  CGSize sizeThatFits(const CGSize& size) const override;

protected:
  // UIScrollView:
  void tapDidEnd(const CGPoint& location) override;

private:
  TextEditor::ShouldChange shouldChange();
  void textDidChange();
  void selectionDidChange();
  void updateContentSize();
  // Shows the caret's line with the text's insets around it, and the composition's lines when they fit too.
  void scrollToCaret();
  // The text as drawn in the container's width: a composition underlined.
  std::unique_ptr<TextLayout> layoutForWidth(CGFloat width) const;
  // The layout manager's layout when it draws at this width, else a layout of our own kept in `own`.
  const TextLayout& shownLayout(CGFloat width, std::unique_ptr<TextLayout>& own) const;
  // The layout manager draws when there is one and no composition is to be underlined.
  bool drawsThroughLayoutManager() const;
  CGFloat lineFragmentPadding() const;
  void followWidthInContainer();

  TextEditor editor_;
  UIFont font_ = UIFont::systemFontOfSize(12);
  QColor textColor_{Qt::black};
  NSTextAlignment textAlignment_ = NSTextAlignment::Left;
  bool editable_ = true;
  bool selectable_ = true;
  UIEdgeInsets textContainerInset_{8, 0, 8, 0};
  UIKeyboardType keyboardType_ = UIKeyboardType::Default;
  UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
  std::shared_ptr<UIView> inputView_;
  std::weak_ptr<UITextViewDelegate> textDelegate_;
  std::shared_ptr<NSTextContainer> textContainer_;
  WeakPtrFactory<UITextView> weakFactory_{this};
};
