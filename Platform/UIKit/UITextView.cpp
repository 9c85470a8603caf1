#include "UITextView.h"

#include "Keyboard.h"
#include "UIWindow.h"

#include "Foundation/NotificationCenter.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

// Lays `text` out in `width`; newlines become line separators so that offsets stay UTF-16 offsets of the text.
void layOut(QTextLayout& layout, const QString& text, const UIFont& font, CGFloat width, NSTextAlignment alignment) {
  QString shown = text;
  shown.replace(u'\n', QChar::LineSeparator);
  layout.setText(shown);
  layout.setFont(font.toQFont());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setAlignment(alignment == NSTextAlignment::Center  ? Qt::AlignHCenter
                      : alignment == NSTextAlignment::Right ? Qt::AlignRight
                                                            : Qt::AlignLeft);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max<CGFloat>(1, width));
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
}

qsizetype previousGraphemeStart(const QString& text, qsizetype position) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(position);
  const qsizetype start = finder.toPreviousBoundary();
  return start < 0 ? 0 : start;
}

}  // namespace

UITextView::UITextView(const CGRect& frame) : UIScrollView(frame) {
  setBackgroundColor(QColor(Qt::white));
  setAlwaysBounceVertical(true);
}

UITextView::~UITextView() = default;

void UITextView::setDelegate(std::weak_ptr<UITextViewDelegate> delegate) {
  textDelegate_ = delegate;
  UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate.lock()));
}

void UITextView::setText(const QString& text) {
  text_ = text;
  markedRange_.reset();
  selectedRange_ = NSMakeRange(text_.size(), 0);
  updateContentSize();
  setNeedsDisplay();
}

void UITextView::setFont(const UIFont& font) {
  font_ = font;
  updateContentSize();
  setNeedsDisplay();
}

void UITextView::setTextColor(const QColor& color) {
  textColor_ = color;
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
  updateContentSize();
  setNeedsDisplay();
}

NSRange UITextView::clampedRange(const NSRange& range) const {
  auto snap = [this](qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text_.size());
    // Never between the two halves of an emoji.
    if (position > 0 && position < text_.size() && text_.at(position).isLowSurrogate() &&
        text_.at(position - 1).isHighSurrogate()) {
      --position;
    }
    return position;
  };
  const qsizetype start = snap(range.location);
  const qsizetype end = snap(std::max(range.location, range.location + range.length));
  return NSMakeRange(start, std::max<qsizetype>(0, end - start));
}

void UITextView::setSelectedRange(const NSRange& range) {
  const NSRange clamped = clampedRange(range);
  if (clamped == selectedRange_) return;
  selectedRange_ = clamped;
  setNeedsDisplay();
  selectionDidChange();
}

void UITextView::selectionDidChange() {
  if (!editing_) return;
  auto keep = shared_from_this();
  if (auto delegate = textDelegate_.lock()) delegate->textViewDidChangeSelection(*this);
}

// Layout

CGRect UITextView::textContainerRect() const {
  const CGFloat width = bounds().width() - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding;
  return CGRect(textContainerInset_.left + kLineFragmentPadding, textContainerInset_.top, std::max<CGFloat>(0, width),
                textHeightForWidth(width));
}

CGFloat UITextView::textHeightForWidth(CGFloat width) const {
  if (text_.isEmpty()) return std::ceil(font_.lineHeight());
  QTextLayout layout;
  layOut(layout, text_, font_, width, textAlignment_);
  return std::ceil(layout.boundingRect().height());
}

void UITextView::updateContentSize() {
  const CGRect container = textContainerRect();
  setContentSize(CGSize(bounds().width(), container.height() + textContainerInset_.top + textContainerInset_.bottom));
}

void UITextView::layoutSubviews() {
  UIScrollView::layoutSubviews();
  updateContentSize();
}

CGSize UITextView::sizeThatFits(const CGSize& size) const {
  const CGFloat width = size.width() - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding;
  return CGSize(size.width(), textHeightForWidth(width) + textContainerInset_.top + textContainerInset_.bottom);
}

CGRect UITextView::caretRect() const {
  const CGRect container = textContainerRect();
  QTextLayout layout;
  layOut(layout, text_, font_, container.width(), textAlignment_);
  const qsizetype position = selectedRange_.end();
  QTextLine line = layout.lineCount() > 0 ? layout.lineForTextPosition(int(position)) : QTextLine();
  if (!line.isValid() && layout.lineCount() > 0) line = layout.lineAt(layout.lineCount() - 1);
  if (!line.isValid()) return CGRect(container.left(), container.top(), 2, font_.lineHeight());
  const qreal x = line.cursorToX(int(position));
  return CGRect(container.left() + x, container.top() + line.y(), 2, line.height());
}

void UITextView::scrollRangeToVisible(const NSRange& range) {
  const NSRange keep = selectedRange_;
  selectedRange_ = clampedRange(range);
  const CGRect caret = caretRect();
  selectedRange_ = keep;
  scrollRectToVisible(caret, false);
}

void UITextView::drawRect(QPainter& painter, const CGRect&) {
  const CGRect container = textContainerRect();
  QTextLayout layout;
  layOut(layout, text_, font_, container.width(), textAlignment_);
  painter.setPen(textColor_);
  QVector<QTextLayout::FormatRange> formats;
  if (markedRange_) {
    QTextLayout::FormatRange underline;
    underline.start = int(markedRange_->location);
    underline.length = int(markedRange_->length);
    underline.format.setFontUnderline(true);
    formats.append(underline);
  }
  layout.draw(&painter, container.topLeft(), formats);
  if (editing_ && selectedRange_.length == 0) {
    painter.fillRect(caretRect(), tintColor().isValid() ? tintColor() : QColor(0, 122, 255));
  }
}

// Editing

bool UITextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto keep = shared_from_this();
  if (auto delegate = textDelegate_.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
  Keyboard::shared().beginHandOver();
  const bool became = UIScrollView::becomeFirstResponder();
  Keyboard::shared().endHandOver();
  if (!became) return false;
  editing_ = true;
  setNeedsDisplay();
  if (auto delegate = textDelegate_.lock()) delegate->textViewDidBeginEditing(*this);
  NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidBeginEditingNotification, this);
  Keyboard::shared().inputDidBecomeFirstResponder(inputView_, keyboardType_);
  return true;
}

bool UITextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto keep = shared_from_this();
  if (auto delegate = textDelegate_.lock(); delegate && !delegate->textViewShouldEndEditing(*this)) return false;
  if (!UIScrollView::resignFirstResponder()) return false;
  markedRange_.reset();
  editing_ = false;
  setNeedsDisplay();
  if (auto delegate = textDelegate_.lock()) delegate->textViewDidEndEditing(*this);
  NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidEndEditingNotification, this);
  Keyboard::shared().inputDidResignFirstResponder();
  return true;
}

void UITextView::willMoveToWindow(UIWindow* newWindow) {
  if (!newWindow && isFirstResponder()) resignFirstResponder();
}

void UITextView::tapDidEnd(const CGPoint&) {
  if (editable_) becomeFirstResponder();
}

bool UITextView::replaceCharacters(const NSRange& range, const QString& replacement) {
  const NSRange clamped = clampedRange(range);
  auto keep = shared_from_this();
  if (auto delegate = textDelegate_.lock(); delegate && !delegate->shouldChangeTextInRange(*this, clamped, replacement)) {
    return false;
  }
  text_.replace(clamped.location, clamped.length, replacement);
  selectedRange_ = NSMakeRange(clamped.location + replacement.size(), 0);
  return true;
}

void UITextView::textDidChange() {
  auto keep = shared_from_this();
  updateContentSize();
  setNeedsDisplay();
  if (auto delegate = textDelegate_.lock()) delegate->textViewDidChange(*this);
  NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidChangeNotification, this);
  selectionDidChange();
}

void UITextView::insertText(const QString& text) {
  if (!editing_) return;
  const NSRange range = markedRange_ ? *markedRange_ : selectedRange_;
  const bool wasMarked = markedRange_.has_value();
  markedRange_.reset();
  if (replaceCharacters(range, text) || wasMarked) textDidChange();
}

void UITextView::deleteBackward() {
  if (!editing_) return;
  if (markedRange_) {
    const NSRange marked = *markedRange_;
    const qsizetype start = marked.length > 0 ? previousGraphemeStart(text_, marked.end()) : marked.location;
    text_.remove(start, marked.end() - start);
    markedRange_ = start > marked.location ? std::optional(NSMakeRange(marked.location, start - marked.location)) : std::nullopt;
    selectedRange_ = NSMakeRange(start, 0);
    textDidChange();
    return;
  }
  NSRange range = selectedRange_;
  if (range.length == 0) {
    if (range.location == 0) return;
    const qsizetype start = previousGraphemeStart(text_, range.location);
    range = NSMakeRange(start, range.location - start);
  }
  if (replaceCharacters(range, QString())) textDidChange();
}

void UITextView::setMarkedText(const QString& markedText, const NSRange& selectedRange) {
  if (!editing_) return;
  const NSRange range = clampedRange(markedRange_ ? *markedRange_ : selectedRange_);
  text_.replace(range.location, range.length, markedText);
  if (markedText.isEmpty()) markedRange_.reset();
  else markedRange_ = NSMakeRange(range.location, markedText.size());
  selectedRange_ = NSMakeRange(range.location + std::clamp<qsizetype>(selectedRange.location, 0, markedText.size()), 0);
  textDidChange();
}

void UITextView::unmarkText() {
  if (!markedRange_) return;
  selectedRange_ = NSMakeRange(markedRange_->end(), 0);
  markedRange_.reset();
  textDidChange();
}
