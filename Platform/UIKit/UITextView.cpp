/*
 * Joins a scrolling view to a TextEditor: the editor holds the text, selection and composition,
 * while the view asks the delegate, measures, scrolls, draws and announces. A typed edit hands
 * shouldChange to the editor, and if that reports a change, textDidChange resizes the content,
 * tells the delegate and the notification centre, then scrolls to the caret. Height, caret and
 * drawing use the layout manager's layout when its width matches and no composition is marked,
 * else a temporary one. Delegates may release the view, so the editing methods hold a shared
 * pointer to it, which requires that a shared_ptr owns the view.
 */
#include "UITextView.h"

#include "NSLayoutManager.h"
#include "NSTextContainer.h"
#include "NSTextStorage.h"
#include "UIWindow.h"

#include "Foundation/DebugCheck.h"

#include "Foundation/NotificationCenter.h"

#include <cmath>

UITextView::UITextView(const CGRect& frame) : UIScrollView(frame) {
  setBackgroundColor(QColor(Qt::white));
  setAlwaysBounceVertical(true);
  NSTextAttributes attributes;
  attributes.font = font_;
  attributes.foregroundColor = textColor_;
  editor_.setTypingAttributes(attributes);
}

// Runs the plain constructor first, then moves the editor onto the container's storage. The
// container gets only a weak pointer back, so the view owns the container and not the reverse.
UITextView::UITextView(const CGRect& frame, std::shared_ptr<NSTextContainer> textContainer) : UITextView(frame) {
  textContainer_ = std::move(textContainer);
  VL_DCHECK(textContainer_ && textStorage());
  textContainer_->setTextView(weakFactory_.weakPtr());
  editor_.setTextStorage(textStorage());
  followWidthInContainer();
}

UITextView::~UITextView() = default;

std::shared_ptr<NSLayoutManager> UITextView::layoutManager() const {
  return textContainer_ ? textContainer_->layoutManager() : nullptr;
}

std::shared_ptr<NSTextStorage> UITextView::textStorage() const {
  auto manager = layoutManager();
  return manager ? manager->textStorage() : nullptr;
}

// Edits of the storage may come from its owner and not from typing, so the editor catches up first
// and the height is then measured on the new text. The delegate isn't told here.
void UITextView::textStorageDidProcessEditing() {
  editor_.syncWithStorage();
  updateContentSize();
  setNeedsDisplay();
}

bool UITextView::drawsThroughLayoutManager() const { return layoutManager() && !editor_.markedRange(); }

CGFloat UITextView::lineFragmentPadding() const {
  return textContainer_ ? textContainer_->lineFragmentPadding() : kLineFragmentPadding;
}

// Takes off the insets but not the line fragment padding, which textContainerRect subtracts
// itself. A view 320 wide with no side insets and a padding of 5 gives a container of 320 and text
// 310 wide.
void UITextView::followWidthInContainer() {
  if (!textContainer_ || !textContainer_->widthTracksTextView()) return;
  const CGFloat width = std::max<CGFloat>(0, bounds().width() - textContainerInset_.left - textContainerInset_.right);
  textContainer_->setSize(CGSize(width, textContainer_->size().height()));
}

void UITextView::setDelegate(std::weak_ptr<UITextViewDelegate> delegate) {
  textDelegate_ = delegate;
  // The same delegate also serves the scroll view's callbacks. An expired one locks to null, which
  // leaves the base without a delegate.
  UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate.lock()));
}

void UITextView::setText(const QString& text) {
  NSTextAttributes attributes;
  attributes.font = font_;
  attributes.foregroundColor = textColor_;
  // Typing attributes may still be those of a coloured run, so they return to the view's font and
  // colour before the plain text goes in.
  editor_.setTypingAttributes(attributes);
  editor_.setText(text);
  updateContentSize();
  scrollToCaret();
  setNeedsDisplay();
}

void UITextView::setAttributedText(const NSAttributedString& text) {
  editor_.setAttributedText(text);
  // The view's font and colour are those of the text's start, as on the phone.
  if (!text.isEmpty()) {
    // An attribute the first run lacks leaves the view's present font or colour as it was.
    const NSTextAttributes first = text.attributesAtIndex(0);
    if (first.font) font_ = *first.font;
    if (first.foregroundColor) textColor_ = *first.foregroundColor;
  }
  updateContentSize();
  scrollToCaret();
  setNeedsDisplay();
}

void UITextView::setFont(const UIFont& font) {
  font_ = font;
  NSTextAttributes attributes;
  attributes.font = font;
  editor_.addAttributesToAll(attributes);
  updateContentSize();
  setNeedsDisplay();
}

void UITextView::setTextColor(const QColor& color) {
  textColor_ = color;
  NSTextAttributes attributes;
  attributes.foregroundColor = color;
  editor_.addAttributesToAll(attributes);
  // Colour doesn't alter the text's height, so unlike setFont this leaves the content size alone.
  setNeedsDisplay();
}

void UITextView::setTextAlignment(NSTextAlignment alignment) {
  textAlignment_ = alignment;
  setNeedsDisplay();
}

void UITextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable && isFirstResponder()) resignFirstResponder();
}

void UITextView::setTextContainerInset(const UIEdgeInsets& inset) {
  textContainerInset_ = inset;
  followWidthInContainer();
  updateContentSize();
  setNeedsDisplay();
}

void UITextView::setSelectedRange(const NSRange& range) {
  if (!editor_.setSelectedRange(range)) return;
  scrollToCaret();
  setNeedsDisplay();
  selectionDidChange();
}

void UITextView::selectionDidChange() {
  // Selection changes made while the view isn't being edited stay unannounced.
  if (!isEditing()) return;
  auto keep = shared_from_this();
  if (auto delegate = textDelegate_.lock()) delegate->textViewDidChangeSelection(*this);
}

// Layout

std::unique_ptr<TextLayout> UITextView::layoutForWidth(CGFloat width) const {
  // The underline goes on a copy, so it never enters the stored text.
  NSMutableAttributedString shown(editor_.attributedText());
  if (const auto marked = editor_.markedRange()) {
    NSTextAttributes underline;
    underline.underline = true;
    shown.addAttributes(underline, marked->location, marked->length);
  }
  // Runs without a font or colour draw in the phone's defaults, not in the view's (which follow the text's start).
  TextStyle style;
  style.font = UIFont::systemFontOfSize(12);
  style.color = QColor(Qt::black);
  style.alignment = textAlignment_;
  return std::make_unique<TextLayout>(shown, style, std::max<CGFloat>(1, width));
}

// With the default insets of 8 above and below and a padding of 5, a view 320 wide gives a rect at
// (5, 8), 310 wide.
CGRect UITextView::textContainerRect() const {
  const CGFloat padding = lineFragmentPadding();
  const CGFloat width = bounds().width() - textContainerInset_.left - textContainerInset_.right - 2 * padding;
  return CGRect(textContainerInset_.left + padding, textContainerInset_.top, std::max<CGFloat>(0, width),
                textHeightForWidth(width));
}

CGFloat UITextView::textHeightForWidth(CGFloat width) const {
  // Empty text still takes one line of the view's font, so the content has room for the caret.
  if (editor_.text().isEmpty()) return std::ceil(font_.lineHeight());
  std::unique_ptr<TextLayout> own;
  return std::ceil(shownLayout(width, own).size().height());
}

// The layout manager keeps its layout until the text or the container changes, so the height, the caret and
// drawing share one layout per edit.
const TextLayout& UITextView::shownLayout(CGFloat width, std::unique_ptr<TextLayout>& own) const {
  // The manager's layout serves only its own line width; sizeThatFits asking about another width
  // gets a layout made for that call. The 1 is the same lower limit layoutForWidth uses, so very
  // narrow views compare alike.
  if (drawsThroughLayoutManager() && qFuzzyCompare(textContainer_->lineWidth(), std::max<CGFloat>(1, width))) {
    return layoutManager()->layoutForTextContainer(*textContainer_, textAlignment_);
  }
  // The result refers into `own`, so the caller must keep that pointer as long as it uses the
  // layout.
  own = layoutForWidth(width);
  return *own;
}

void UITextView::updateContentSize() {
  const CGRect container = textContainerRect();
  setContentSize(CGSize(bounds().width(), container.height() + textContainerInset_.top + textContainerInset_.bottom));
}

void UITextView::layoutSubviews() {
  UIScrollView::layoutSubviews();
  // The container takes the new width before measuring; otherwise the widths differ and
  // shownLayout can't use the manager's layout.
  followWidthInContainer();
  updateContentSize();
}

CGSize UITextView::sizeThatFits(const CGSize& size) const {
  const CGFloat width = size.width() - textContainerInset_.left - textContainerInset_.right - 2 * lineFragmentPadding();
  return CGSize(size.width(), textHeightForWidth(width) + textContainerInset_.top + textContainerInset_.bottom);
}

CGRect UITextView::caretRectForPosition(qsizetype position) const {
  const CGRect container = textContainerRect();
  std::unique_ptr<TextLayout> own;
  const CGRect caret = shownLayout(container.width(), own).caretRect(position);
  // A caret without height means the layout had no line to place it on, so one line of the view's
  // font stands in at the container's top left.
  if (caret.height() <= 0) return CGRect(container.left(), container.top(), 2, font_.lineHeight());
  return caret.translated(container.topLeft());
}

void UITextView::scrollRangeToVisible(const NSRange& range) {
  // Only the end of the range is brought into view; the start of a long range may stay outside.
  scrollRectToVisible(caretRectForPosition(editor_.clampedRange(range).end()), false);
}

void UITextView::scrollToCaret() {
  // Text set while the view isn't being edited leaves the scroll position where it is.
  if (!isEditing()) return;
  const CGRect caret = caretRectForPosition(selectedRange().end());
  CGRect wanted = caret;
  if (const auto marked = editor_.markedRange()) {
    // The union of the caret and both ends of the composition spans every line between them. In a
    // view 100 high with insets of 8 and 8, it is used up to a height of 84.
    const CGRect composition =
        caret.united(caretRectForPosition(marked->location)).united(caretRectForPosition(marked->end()));
    // The caret wins over a composition taller than the view.
    if (composition.height() <= bounds().height() - textContainerInset_.top - textContainerInset_.bottom)
      wanted = composition;
  }
  // Adding the insets lets the first line scroll fully to the top: a caret at y 8 with a top inset
  // of 8 asks for a rect from y 0.
  scrollRectToVisible(wanted.adjusted(0, -textContainerInset_.top, 0, textContainerInset_.bottom), false);
}

void UITextView::drawRect(QPainter& painter, const CGRect&) {
  followWidthInContainer();
  const CGRect container = textContainerRect();
  if (drawsThroughLayoutManager()) {
    layoutManager()->drawGlyphsForTextContainer(painter, *textContainer_, textAlignment_, container.topLeft());
  } else {
    layoutForWidth(container.width())->draw(painter, container.topLeft());
  }
  if (isEditing() && selectedRange().length == 0) {
    painter.fillRect(caretRectForPosition(selectedRange().end()),
                     tintColor().isValid() ? tintColor() : QColor(0, 122, 255));
  }
}

// Editing

bool UITextView::becomeFirstResponder() {
  // Already being first responder counts as success, and the delegate isn't asked or told again.
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto keep = shared_from_this();
  TextEditor::ResponderSteps steps;
  steps.shouldChange = [this] {
    auto delegate = textDelegate_.lock();
    return !delegate || delegate->textViewShouldBeginEditing(*this);
  };
  steps.change = [this] { return UIScrollView::becomeFirstResponder(); };
  steps.didChange = [this] {
    scrollToCaret();
    setNeedsDisplay();
    if (auto delegate = textDelegate_.lock()) delegate->textViewDidBeginEditing(*this);
    NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidBeginEditingNotification, this);
  };
  // The input view and keyboard type are read here, so setting them later doesn't affect editing
  // already begun.
  return editor_.beginEditing(steps, inputView_, keyboardType_);
}

bool UITextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto keep = shared_from_this();
  TextEditor::ResponderSteps steps;
  steps.shouldChange = [this] {
    auto delegate = textDelegate_.lock();
    return !delegate || delegate->textViewShouldEndEditing(*this);
  };
  steps.change = [this] {
    // Letters still composing are typed first, so the owner's checks and listeners see the text editing ends with.
    unmarkText();
    return UIScrollView::resignFirstResponder();
  };
  steps.didChange = [this] {
    setNeedsDisplay();
    if (auto delegate = textDelegate_.lock()) delegate->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidEndEditingNotification, this);
  };
  return editor_.endEditing(steps);
}

void UITextView::willMoveToWindow(UIWindow* newWindow) {
  // Only leaving for no window ends editing; a move straight to another window doesn't.
  if (!newWindow && isFirstResponder()) resignFirstResponder();
}

void UITextView::tapDidEnd(const CGPoint&) {
  if (editable_) becomeFirstResponder();
}

// Without a live delegate each change is allowed. The closure holds a bare `this`, so it must not
// outlive the edit it is made for.
TextEditor::ShouldChange UITextView::shouldChange() {
  return [this](const NSRange& range, const QString& replacement) {
    auto delegate = textDelegate_.lock();
    return !delegate || delegate->shouldChangeTextInRange(*this, range, replacement);
  };
}

void UITextView::textDidChange() {
  auto keep = shared_from_this();
  // The size is updated before the listeners run, so a delegate that fits the view to its content
  // reads the new height.
  updateContentSize();
  setNeedsDisplay();
  if (auto delegate = textDelegate_.lock()) delegate->textViewDidChange(*this);
  NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidChangeNotification, this);
  // After the listeners, which may have resized the view to its new text.
  scrollToCaret();
  selectionDidChange();
}

void UITextView::insertText(const QString& text) {
  // textDidChange keeps the view alive too, but only from its own start; this covers the
  // delegate's answer in shouldChange before it.
  auto keep = shared_from_this();
  if (editor_.insertText(text, shouldChange())) textDidChange();
}

void UITextView::deleteBackward() {
  auto keep = shared_from_this();
  if (editor_.deleteBackward(shouldChange())) textDidChange();
}

void UITextView::deleteForward() {
  auto keep = shared_from_this();
  // Letters still composing are typed first, so the deletion applies to the text after them and is
  // asked about as a separate change.
  unmarkText();
  if (editor_.deleteForward(shouldChange())) textDidChange();
}

void UITextView::moveCaret(TextEditor::CaretMove move) {
  auto keep = shared_from_this();
  unmarkText();
  // Asked for before the early return: ending the composition removes its underline even when the
  // caret has nowhere to go.
  setNeedsDisplay();
  if (!editor_.moveCaret(move)) return;
  scrollToCaret();
  selectionDidChange();
}

void UITextView::setMarkedText(const QString& markedText, const NSRange& selectedRange) {
  // No shouldChange is passed, so the delegate hears of each composing step but is asked only when
  // insertText commits the letters.
  if (editor_.setMarkedText(markedText, selectedRange)) textDidChange();
}
