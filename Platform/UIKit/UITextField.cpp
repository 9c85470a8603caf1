/*
 * Implements a text entry control that draws a single line. TextEditor holds the text, selection
 * and composition, while the field adds geometry, drawing, touches and the messages to its
 * delegate. Typing and deleting pass through editor_ with the delegate's consent from
 * shouldChange(), and a successful edit ends in textDidChange(), which lays out, redraws and tells
 * listeners. Text, caret and scrolling all measure with displayText(), fittedFont() and
 * advanceTo(), so they must use the same font and rectangle. They share editingScroll_, which
 * scrollToCaret() brings up to date before anything is drawn.
 */
#include "UITextField.h"

#include "ColourEmoji.h"
#include "Keyboard.h"
#include "UITouch.h"
#include "UIWindow.h"

#include "Foundation/NotificationCenter.h"

#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {
constexpr CGFloat kClearButtonSize = 19;
constexpr CGFloat kRoundedInset = 7;
constexpr CGFloat kCaretWidth = 2;
const QChar kBullet(0x2022);
}  // namespace

UITextField::UITextField(const CGRect& frame) : UIControl(frame) {
  setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
}

UITextField::~UITextField() = default;

// Properties

void UITextField::setText(const QString& text) {
  // Text set here does not pass through textDidChange(), which is what sends EditingChanged and
  // the change notification.
  editor_.setText(text);
  setNeedsDisplay();
  // Layout also runs scrollToCaret(), so the scroll offset follows the new text.
  setNeedsLayout();
}

void UITextField::setPlaceholder(const QString& placeholder) {
  placeholder_ = placeholder;
  setNeedsDisplay();
}

void UITextField::setPlaceholderColor(const QColor& color) {
  placeholderColor_ = color;
  setNeedsDisplay();
}

void UITextField::setFont(const UIFont& font) {
  font_ = font;
  setNeedsDisplay();
}

void UITextField::setTextColor(const QColor& color) {
  textColor_ = color;
  setNeedsDisplay();
}

void UITextField::setTextAlignment(NSTextAlignment alignment) {
  textAlignment_ = alignment;
  setNeedsDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle style) {
  borderStyle_ = style;
  // White is only a fallback: a background colour that is already set stays.
  if (style == UITextBorderStyle::RoundedRect && !backgroundColor().isValid()) setBackgroundColor(QColor(Qt::white));
  setNeedsDisplay();
}

void UITextField::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSizeToFitWidth_ = adjusts;
  setNeedsDisplay();
}

void UITextField::setClearButtonMode(UITextFieldViewMode mode) {
  clearButtonMode_ = mode;
  setNeedsDisplay();
  setNeedsLayout();
}

void UITextField::setLeftView(std::shared_ptr<UIView> view) {
  // The old view is removed only while it is still in this field; its owner may have moved it
  // elsewhere.
  if (leftView_ && leftView_->superview() == this) leftView_->removeFromSuperview();
  leftView_ = std::move(view);
  setNeedsLayout();
  // layoutSubviews() is what adds the view, so laying out now makes it appear at once if its mode
  // shows it.
  layoutIfNeeded();
}

void UITextField::setLeftViewMode(UITextFieldViewMode mode) {
  leftViewMode_ = mode;
  setNeedsLayout();
  layoutIfNeeded();
}

void UITextField::setRightView(std::shared_ptr<UIView> view) {
  if (rightView_ && rightView_->superview() == this) rightView_->removeFromSuperview();
  rightView_ = std::move(view);
  setNeedsLayout();
  layoutIfNeeded();
}

void UITextField::setRightViewMode(UITextFieldViewMode mode) {
  rightViewMode_ = mode;
  setNeedsLayout();
  layoutIfNeeded();
}

void UITextField::setSecureTextEntry(bool secure) {
  secureTextEntry_ = secure;
  setNeedsDisplay();
}

void UITextField::setSelectedRange(const NSRange& range) {
  // When the editor reports false, neither the scroll offset nor the drawing is touched.
  if (!editor_.setSelectedRange(range)) return;
  scrollToCaret();
  setNeedsDisplay();
}

QString UITextField::textInputModePrimaryLanguage() const { return Keyboard::shared().primaryLanguage(); }

bool UITextField::modeShows(UITextFieldViewMode mode) const {
  switch (mode) {
    case UITextFieldViewMode::Never: return false;
    case UITextFieldViewMode::Always: return true;
    case UITextFieldViewMode::WhileEditing: return isEditing();
    case UITextFieldViewMode::UnlessEditing: return !isEditing();
  }
  return false;
}

// Empty text hides the button in every mode, Always included.
bool UITextField::isClearButtonVisible() const { return !editor_.text().isEmpty() && modeShows(clearButtonMode_); }

QString UITextField::displayText() const {
  if (!secureTextEntry_) return editor_.text();
  // One bullet per character, an emoji's two units included.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, editor_.text());
  // Counts grapheme boundaries after the start: a letter followed by a two-unit emoji gives
  // boundaries at 1 and 3, so two bullets. Empty text has none and gives an empty string.
  qsizetype count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return QString(count, kBullet);
}

// Geometry

CGRect UITextField::leftViewRectForBounds(const CGRect& bounds) const {
  if (!leftView_) return {};
  // The view keeps the size of its own frame; only its position comes from the field, centred
  // vertically.
  const CGSize size = leftView_->frame().size();
  return CGRect(0, (bounds.height() - size.height()) / 2, size.width(), size.height());
}

CGRect UITextField::rightViewRectForBounds(const CGRect& bounds) const {
  if (!rightView_) return {};
  const CGSize size = rightView_->frame().size();
  return CGRect(bounds.width() - size.width(), (bounds.height() - size.height()) / 2, size.width(), size.height());
}

CGRect UITextField::clearButtonRectForBounds(const CGRect& bounds) const {
  // The button ends 6 short of the field's edge, or of the right view if that shows. In bounds 200
  // by 30 with no right view it runs from 175 to 194 across, starting 5.5 down.
  CGFloat right = bounds.width() - 6;
  if (rightView_ && modeShows(rightViewMode_)) right = rightViewRectForBounds(bounds).left() - 6;
  return CGRect(right - kClearButtonSize, (bounds.height() - kClearButtonSize) / 2, kClearButtonSize, kClearButtonSize);
}

CGRect UITextField::textRectForBounds(const CGRect& bounds) const {
  const CGFloat inset = borderStyle_ == UITextBorderStyle::None ? 0 : kRoundedInset;
  // A left view that shows replaces the inset, so the text starts right at the view's edge.
  CGFloat left = inset;
  if (leftView_ && modeShows(leftViewMode_)) left = leftViewRectForBounds(bounds).right();
  CGFloat right = bounds.width() - inset;
  // The clear button is tested first because it already stands left of a showing right view. With
  // a rounded border, width 200 and only the clear button, the text runs from 7 to 171; without
  // the button it runs to 193.
  if (isClearButtonVisible()) right = clearButtonRectForBounds(bounds).left() - 4;
  else if (rightView_ && modeShows(rightViewMode_)) right = rightViewRectForBounds(bounds).left();
  // Accessories wider than the field would give a negative width, so it stops at zero.
  return CGRect(left, 0, std::max<CGFloat>(0, right - left), bounds.height());
}

CGSize UITextField::sizeThatFits(const CGSize& size) const {
  // The offered width is returned unchanged. The height is one line rounded up, plus 12 with a
  // border: a line height of 20.3 gives 33, or 21 without a border.
  return CGSize(size.width(), std::ceil(font_.lineHeight()) + (borderStyle_ == UITextBorderStyle::None ? 0 : 12));
}

void UITextField::layoutSubviews() {
  const CGRect b = bounds();
  // The text rect may have changed with the bounds or the accessories, so the offset is worked out
  // again.
  scrollToCaret();
  if (leftView_) {
    const bool shows = modeShows(leftViewMode_);
    if (shows) {
      // The frame is refreshed on each layout while the view shows, but the view is added only if
      // it is not already a subview here.
      leftView_->setFrame(leftViewRectForBounds(b));
      if (leftView_->superview() != this) addSubview(leftView_);
    } else if (leftView_->superview() == this) {
      leftView_->removeFromSuperview();
    }
  }
  if (rightView_) {
    const bool shows = modeShows(rightViewMode_);
    if (shows) {
      rightView_->setFrame(rightViewRectForBounds(b));
      if (rightView_->superview() != this) addSubview(rightView_);
    } else if (rightView_->superview() == this) {
      rightView_->removeFromSuperview();
    }
  }
}

// Drawing

UIFont UITextField::fittedFont(const QString& text, CGFloat width) const {
  if (!adjustsFontSizeToFitWidth_) return font_;
  UIFont font = font_;
  // Without a minimum of its own the field shrinks to 14 at the least, and a font already smaller
  // than that is left alone. A 17-point font is tried at 17, 16 and 15, then settles at 14 whether
  // or not the text fits.
  const CGFloat minimum = minimumFontSize_ > 0 ? minimumFontSize_ : std::min<CGFloat>(14, font_.pointSize());
  while (font.pointSize() > minimum && ColourEmoji::horizontalAdvance(text, font.toQFont()) > width) {
    // The max keeps a fractional size from stepping past the minimum, as from 14.5 to 13.5.
    font = font.fontWithSize(std::max(minimum, font.pointSize() - 1));
  }
  return font;
}

static Qt::Alignment qtAlignment(NSTextAlignment alignment) {
  switch (alignment) {
    case NSTextAlignment::Center: return Qt::AlignHCenter;
    case NSTextAlignment::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

// Gives the width of the text before position, which counts UTF-16 units. Callers pass the fitted
// font, so the result matches the text as drawn.
CGFloat UITextField::advanceTo(qsizetype position, const UIFont& font) const {
  // Secure entry shows bullets only, so its caret stays after them.
  const QString before = secureTextEntry_ ? displayText() : editor_.text().left(position);
  return ColourEmoji::horizontalAdvance(before, font.toQFont());
}

void UITextField::scrollToCaret() {
  const CGRect rect = editingRectForBounds(bounds());
  const QString shown = displayText();
  const UIFont font = fittedFont(shown, rect.width());
  // Space for the caret is set aside, so it stays visible after the last character.
  const CGFloat room = std::max<CGFloat>(0, rect.width() - kCaretWidth);
  const CGFloat overflow = ColourEmoji::horizontalAdvance(shown, font.toQFont()) - room;
  // Outside editing, or when all the text fits, the offset must be zero, or the text would be
  // drawn shifted.
  if (!isEditing() || overflow <= 0) {
    editingScroll_ = 0;
    return;
  }
  // Starting from the current offset moves the text only as far as needed.
  CGFloat scroll = editingScroll_;
  if (const auto marked = editor_.markedRange(); marked && !secureTextEntry_) {
    scroll = std::max(scroll, advanceTo(marked->end(), font) - room);
    // Applied after the end of the composition, so its start wins when both cannot fit.
    scroll = std::min(scroll, advanceTo(marked->location, font));
  }
  // The caret wins over a composition wider than the field.
  const CGFloat caret = advanceTo(selectedRange().end(), font);
  // For a room of 98 and text 150 wide, a caret at the end gives an offset of 52. Moving the caret
  // back to 60 leaves 52, as it is still in view; moving it to 30 lowers the offset to 30.
  scroll = std::clamp(scroll, caret - room, caret);
  // The second clamp leaves no gap before the first character or after the last.
  editingScroll_ = std::clamp(scroll, CGFloat(0), overflow);
}

void UITextField::drawTextInRect(QPainter& painter, const CGRect& rect) {
  const QString shown = displayText();
  const UIFont font = fittedFont(shown, rect.width());
  const auto metrics = font.metrics();
  painter.setFont(font.toQFont());
  painter.setPen(textColor_);
  if (!isEditing()) {
    const QString text = metrics.elidedText(shown, Qt::ElideRight, rect.width());
    ColourEmoji::drawText(painter, rect, qtAlignment(textAlignment_) | Qt::AlignVCenter, text);
    return;
  }
  // Edited text is never elided: it is scrolled to the caret and clipped by its rect.
  const CGFloat width = ColourEmoji::horizontalAdvance(shown, font.toQFont());
  const bool overflows = width > rect.width() - kCaretWidth;
  // Overflowing text is drawn from the left whatever the alignment, because the scroll offset is
  // measured from its left edge.
  const Qt::Alignment alignment = overflows ? Qt::AlignLeft : qtAlignment(textAlignment_);
  painter.save();
  // Intersecting keeps a clip the painter already has, so the text cannot spill outside it.
  painter.setClipRect(rect, Qt::IntersectClip);
  // The line is made at least as wide as the text and moved left by the offset; the clip then
  // shows the part inside rect.
  const CGRect line(rect.left() - editingScroll_, rect.top(), std::max(rect.width(), width + 1), rect.height());
  ColourEmoji::drawText(painter, line, alignment | Qt::AlignVCenter, shown);
  const auto marked = editor_.markedRange();
  // advanceTo() measures from the left edge of the line, so these positions hold only for
  // left-aligned text.
  if (marked && !secureTextEntry_ && alignment == Qt::AlignLeft) {
    // Composed text is underlined until the input method commits it.
    const CGFloat x0 = line.left() + advanceTo(marked->location, font);
    const CGFloat x1 = line.left() + advanceTo(marked->end(), font);
    const CGFloat y = rect.center().y() + metrics.ascent() / 2 + 3;
    painter.fillRect(CGRect(x0, y, x1 - x0, 1), textColor_);
  }
  painter.restore();
}

void UITextField::drawPlaceholderInRect(QPainter& painter, const CGRect& rect) {
  painter.setFont(font_.toQFont());
  painter.setPen(placeholderColor_);
  const QString text = font_.metrics().elidedText(placeholder_, Qt::ElideRight, rect.width());
  ColourEmoji::drawText(painter, rect, qtAlignment(textAlignment_) | Qt::AlignVCenter, text);
}

void UITextField::drawRect(QPainter& painter, const CGRect&) {
  const CGRect b = bounds();
  const CGRect border = borderRectForBounds(b);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (borderStyle_ == UITextBorderStyle::Line) {
    painter.setPen(QPen(QColor(Qt::black), 1));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so insetting by half the pen width keeps all of it inside
    // the border rect.
    painter.drawRect(border.adjusted(0.5, 0.5, -0.5, -0.5));
  } else if (borderStyle_ == UITextBorderStyle::RoundedRect || borderStyle_ == UITextBorderStyle::Bezel) {
    painter.setPen(QPen(QColor(204, 204, 204), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(border.adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
  }
  const CGRect textRect = isEditing() ? editingRectForBounds(b) : textRectForBounds(b);
  // Setters such as setFont() and setSecureTextEntry() ask only for a redraw, not for layout, so
  // the offset must be brought up to date here.
  scrollToCaret();
  if (editor_.text().isEmpty()) {
    if (!placeholder_.isEmpty()) drawPlaceholderInRect(painter, placeholderRectForBounds(b));
  } else {
    drawTextInRect(painter, textRect);
  }
  // An empty field being edited shows the caret together with its placeholder.
  if (isEditing() && textAlignment_ == NSTextAlignment::Left && selectedRange().length == 0) {
    painter.fillRect(caretRectForPosition(selectedRange().location),
                     tintColor().isValid() ? tintColor() : QColor(0, 122, 255));
  }
  if (isClearButtonVisible()) {
    const CGRect clear = clearButtonRectForBounds(b);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(199, 199, 204));
    painter.drawEllipse(clear);
    painter.setPen(QPen(QColor(Qt::white), 1.5, Qt::SolidLine, Qt::RoundCap));
    // An inset of 6 on each side leaves a cross 7 wide in the 19-wide disc.
    const CGRect cross = clear.adjusted(6, 6, -6, -6);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
  }
}

CGRect UITextField::caretRectForPosition(qsizetype position) const {
  const CGRect b = bounds();
  // Picks the same rectangle, and below the same font, as drawRect(), so that the caret lines up
  // with the text.
  const CGRect textRect = isEditing() ? editingRectForBounds(b) : textRectForBounds(b);
  const UIFont font = fittedFont(displayText(), textRect.width());
  const CGFloat x = textRect.left() - editingScroll_ + advanceTo(position, font);
  const CGFloat height = font.metrics().height();
  // The caret stays inside the text rect. The inner max keeps the upper limit from falling below
  // the lower one when the rect is narrower than the caret, as std::clamp requires.
  return CGRect(std::clamp(x, textRect.left(), std::max(textRect.left(), textRect.right() - kCaretWidth)),
                (b.height() - height) / 2, kCaretWidth, height);
}

// Editing

bool UITextField::becomeFirstResponder() {
  // Already editing counts as success, and the delegate is not asked or told again.
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  // The steps hold a bare this and run delegate and listener code, which may drop the last outside
  // reference to the field.
  auto keep = shared_from_this();
  TextEditor::ResponderSteps steps;
  steps.shouldChange = [this] {
    auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldBeginEditing(*this);
  };
  // Names the base class explicitly; a plain call would come back into this override.
  steps.change = [this] { return UIControl::becomeFirstResponder(); };
  steps.didChange = [this] {
    if (clearsOnBeginEditing_) editor_.clear();
    // Editing starts with an empty selection after the last character, which is 0 if the text was
    // just cleared.
    editor_.setSelectedRange(NSMakeRange(editor_.text().size(), 0));
    setNeedsLayout();
    // Views shown only while editing are in place before the delegate and listeners hear that
    // editing began.
    layoutIfNeeded();
    setNeedsDisplay();
    if (auto delegate = delegate_.lock()) delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(UIControlEvents::EditingDidBegin);
    NotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidBeginEditingNotification, this);
  };
  return editor_.beginEditing(steps, inputView_, keyboardType_);
}

bool UITextField::resignFirstResponder() {
  // A field that is not editing has nothing to end, so this succeeds without asking the delegate.
  if (!isFirstResponder()) return true;
  auto keep = shared_from_this();
  TextEditor::ResponderSteps steps;
  steps.shouldChange = [this] {
    auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldEndEditing(*this);
  };
  steps.change = [this] {
    // Letters still composing are typed first, so the owner's checks and listeners see the text editing ends with.
    unmarkText();
    return UIControl::resignFirstResponder();
  };
  steps.didChange = [this] {
    // Ending editing can show or hide the side views and the clear button, so both layout and
    // drawing are renewed.
    setNeedsLayout();
    layoutIfNeeded();
    setNeedsDisplay();
    if (auto delegate = delegate_.lock()) delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(UIControlEvents::EditingDidEnd);
    NotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidEndEditingNotification, this);
  };
  return editor_.endEditing(steps);
}

void UITextField::willMoveToWindow(UIWindow* newWindow) {
  // A field that leaves the screen stops editing, as on the phone.
  if (!newWindow && isFirstResponder()) resignFirstResponder();
}

// The delegate is looked up when the check runs. With no living delegate, each change is allowed.
TextEditor::ShouldChange UITextField::shouldChange() {
  return [this](const NSRange& range, const QString& replacement) {
    auto delegate = delegate_.lock();
    return !delegate || delegate->shouldChangeCharactersInRange(*this, range, replacement);
  };
}

void UITextField::textDidChange() {
  // Listeners called below may release the field, so it is held until the method returns.
  auto keep = shared_from_this();
  // A change between empty and not empty shows or hides the clear button, which alters the room
  // for text.
  setNeedsLayout();
  layoutIfNeeded();
  setNeedsDisplay();
  sendActionsForControlEvents(UIControlEvents::EditingChanged);
  NotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidChangeNotification, this);
}

void UITextField::insertText(const QString& text) {
  if (!isEditing()) return;
  auto keep = shared_from_this();
  if (text == QStringLiteral("\n")) {
    // The return key never types; the delegate decides, and listeners of end-on-exit hear of it.
    auto delegate = delegate_.lock();
    // Without a delegate the return key counts as accepted. This branch leaves the text alone and
    // does not itself resign first responder.
    const bool returns = delegate ? delegate->textFieldShouldReturn(*this) : true;
    if (returns) sendActionsForControlEvents(UIControlEvents::EditingDidEndOnExit);
    return;
  }
  // An edit the editor reports as not made sends no change messages.
  if (editor_.insertText(text, shouldChange())) textDidChange();
}

void UITextField::deleteBackward() {
  auto keep = shared_from_this();
  if (editor_.deleteBackward(shouldChange())) textDidChange();
}

void UITextField::deleteForward() {
  auto keep = shared_from_this();
  // The composition is settled first, so the deletion applies to ordinary text.
  unmarkText();
  if (editor_.deleteForward(shouldChange())) textDidChange();
}

void UITextField::moveCaret(TextEditor::CaretMove move) {
  auto keep = shared_from_this();
  unmarkText();
  editor_.moveCaret(move);
  // The text is unchanged by the move itself, so scrolling and redrawing are enough and
  // textDidChange() is not called.
  scrollToCaret();
  setNeedsDisplay();
}

void UITextField::setMarkedText(const QString& markedText, const NSRange& selectedRange) {
  // Composing does not ask the delegate through shouldChange(), but listeners still hear of each
  // change.
  if (editor_.setMarkedText(markedText, selectedRange)) textDidChange();
}

// Touches

void UITextField::endTrackingWithTouch(const UITouch* touch, UIEvent*) {
  if (!touch || !isEnabled()) return;
  const CGPoint point = touch->locationInView(this);
  // A finger lifted outside the field neither clears it nor starts editing.
  if (!CGRectContainsPoint(bounds(), point)) return;
  // The target reaches 8 beyond the 19-wide button on each side, making it 35 wide. It is tested
  // before focus, since the area lies within the field.
  if (isClearButtonVisible() && CGRectContainsPoint(clearButtonRectForBounds(bounds()).adjusted(-8, -8, 8, 8), point)) {
    clearTapped();
    return;
  }
  becomeFirstResponder();
}

void UITextField::clearTapped() {
  auto keep = shared_from_this();
  if (auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldClear(*this)) return;
  // Clearing also starts editing. If that is refused the method stops here, without the clear
  // below or its change messages.
  if (!isEditing() && !becomeFirstResponder()) return;
  editor_.clear();
  textDidChange();
}
