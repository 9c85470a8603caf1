/*
 * Draws a search bar and puts a real text field in it, sized to leave room for the magnifier and
 * the cancel button. Typing, returns and focus changes go from the field through the adapter or
 * the editing-changed action to the bar's delegate, which is held weakly and locked for each call.
 * Calls made on the bar as a responder go the other way, straight to the field. Layout, drawing
 * and hit testing share the same rectangle methods, so a change there moves them all together.
 */
#include "UIKit/UISearchBar.h"

#include "UIKit/UITextField.h"
#include "UIKit/UITouch.h"

#include <algorithm>

namespace {
constexpr double kFieldInset = 8;
// The phone's rounded field is this high whatever the bar's height, centred in it; a lower bar clips it to its own.
constexpr double kFieldHeight = 28;
constexpr double kCancelWidth = 52;
// The magnifier's room at the left of the search field.
constexpr double kGlyph = 12;
// Margin, magnifier and gap: 8 + 12 + 6 = 26 before the text starts.
constexpr double kGlyphRoom = 8 + kGlyph + 6;
const QString kCancelTitle = QStringLiteral("取消");
}  // namespace

// Turns the field's delegate calls into the search bar delegate's.
class UISearchBar::FieldDelegate : public UITextFieldDelegate {
public:
  explicit FieldDelegate(UISearchBar& bar) : bar_(bar) {}

  bool textFieldShouldBeginEditing(UITextField&) override {
    // Without a delegate editing may begin.
    auto d = bar_.delegate_.lock();
    return !d || d->searchBarShouldBeginEditing(bar_);
  }
  void textFieldDidBeginEditing(UITextField&) override {
    bar_.setNeedsDisplay();
    if (auto d = bar_.delegate_.lock()) d->searchBarTextDidBeginEditing(bar_);
  }
  bool textFieldShouldEndEditing(UITextField&) override {
    auto d = bar_.delegate_.lock();
    // The forced flag is tested first, so a forced end doesn't ask the delegate.
    return bar_.forcingEnd_ || !d || d->searchBarShouldEndEditing(bar_);
  }
  void textFieldDidEndEditing(UITextField&) override {
    bar_.setNeedsDisplay();
    if (auto d = bar_.delegate_.lock()) d->searchBarTextDidEndEditing(bar_);
  }
  bool textFieldShouldReturn(UITextField&) override {
    // The delegate may let go of the bar while it handles the click; this reference keeps the bar
    // alive until the call returns.
    auto keep = bar_.weak_from_this().lock();
    if (auto d = bar_.delegate_.lock()) d->searchBarSearchButtonClicked(bar_);
    // The bar doesn't end editing on a return; that is left to the delegate.
    return false;
  }

private:
  // A plain reference: the bar owns this adapter, which must not be called once the bar is gone.
  UISearchBar& bar_;
};

UISearchBar::UISearchBar(const CGRect& frame)
    : UIView(frame.isNull() ? CGRect(0, 0, 320, kHeight) : frame),
      field_(std::make_shared<UITextField>()),
      fieldDelegate_(std::make_shared<FieldDelegate>(*this)) {
  field_->setFont(UIFont::systemFontOfSize(14));
  field_->setPlaceholderColor(QColor(142, 142, 147));
  field_->setReturnKeyType(UIReturnKeyType::Search);
  field_->setDelegate(fieldDelegate_);
  field_->addTarget(
      this,
      [this](UIControl&) {
        auto keep = weak_from_this().lock();
        if (auto d = delegate_.lock()) d->textDidChange(*this, field_->text());
      },
      UIControlEvents::EditingChanged);
  field_->setFrame(textFieldRect());
  addSubview(field_);
}

QString UISearchBar::text() const { return field_->text(); }

void UISearchBar::setText(const QString& text) { field_->setText(text); }

QString UISearchBar::placeholder() const { return field_->placeholder(); }

void UISearchBar::setPlaceholder(const QString& placeholder) { field_->setPlaceholder(placeholder); }

QString UISearchBar::accessibilityText() const { return field_->accessibilityText(); }

bool UISearchBar::hasText() const { return field_->hasText(); }

bool UISearchBar::isEditing() const { return field_->isEditing(); }

void UISearchBar::setShowsCancelButton(bool shows, bool animated) {
  showsCancelButton_ = shows;
  // The button narrows the field, so the text field needs a new frame as well as the bar a redraw.
  setNeedsLayout();
  setNeedsDisplay();
}

void UISearchBar::setBarTintColor(const QColor& color) {
  barTintColor_ = color;
  setNeedsDisplay();
}

void UISearchBar::setSearchBarStyle(UISearchBarStyle style) {
  style_ = style;
  setNeedsDisplay();
}

void UISearchBar::setDrawsBackground(bool draws) {
  drawsBackground_ = draws;
  setNeedsDisplay();
}

CGRect UISearchBar::cancelButtonRect() const {
  if (!showsCancelButton_) return {};
  const CGRect b = bounds();
  return CGRect(b.right() - kCancelWidth, b.top(), kCancelWidth, b.height());
}

// A bar of 320 by 44 gives a field at (8, 8) of 304 by 28. With the cancel button its right edge
// moves from 312 to 268, where the button starts, leaving a width of 260.
CGRect UISearchBar::searchFieldRect() const {
  const CGRect b = bounds();
  const double height = std::min(kFieldHeight, b.height());
  CGRect field(b.left() + kFieldInset, b.top() + (b.height() - height) / 2, b.width() - 2 * kFieldInset, height);
  if (showsCancelButton_) field.setRight(cancelButtonRect().left());
  return field;
}

// For that 304-wide field the text runs from x 34 to 306: 26 off the left, 6 off the right.
CGRect UISearchBar::textFieldRect() const { return searchFieldRect().adjusted(kGlyphRoom, 0, -6, 0); }

void UISearchBar::layoutSubviews() {
  UIView::layoutSubviews();
  field_->setFrame(textFieldRect());
}

void UISearchBar::touchesEnded(const UITouchList& touches, UIEvent* event) {
  auto keep = weak_from_this().lock();
  const CGPoint p = touches.front()->locationInView(this);
  // Tested before the bounds, which contain the button too; otherwise a tap on cancel would start
  // editing.
  if (showsCancelButton_ && CGRectContainsPoint(cancelButtonRect(), p)) {
    if (auto d = delegate_.lock()) d->searchBarCancelButtonClicked(*this);
    return;
  }
  // The magnifier and the field's margins edit too.
  if (CGRectContainsPoint(bounds(), p)) becomeFirstResponder();
}

bool UISearchBar::becomeFirstResponder() { return field_->becomeFirstResponder(); }

bool UISearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }

bool UISearchBar::endEditing(bool force) {
  // Raised just for the resign call, during which the adapter reads it, so that later ends ask the
  // delegate again.
  forcingEnd_ = force;
  const bool ended = field_->resignFirstResponder();
  forcingEnd_ = false;
  return ended;
}

void UISearchBar::insertText(const QString& text) {
  // Text typed with a return in it searches for what came before.
  const qsizetype newline = text.indexOf(QLatin1Char('\n'));
  if (newline < 0) {
    field_->insertText(text);
    return;
  }
  // "cat\ndog" inserts "cat", then sends the return; "dog" is dropped. A leading return inserts no
  // text first.
  if (newline > 0) field_->insertText(text.left(newline));
  // Sent on its own, so that the field can take it as the return key rather than as text.
  field_->insertText(QStringLiteral("\n"));
}

void UISearchBar::deleteBackward() { field_->deleteBackward(); }

void UISearchBar::drawRect(QPainter& painter, const CGRect& rect) {
  const CGRect b = bounds();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The minimal style has no background whatever the flag says, and an unset tint falls back to
  // grey.
  if (drawsBackground_ && style_ != UISearchBarStyle::Minimal)
    painter.fillRect(b, barTintColor_.isValid() ? barTintColor_ : QColor(201, 201, 206));
  const CGRect field = searchFieldRect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(style_ == UISearchBarStyle::Minimal ? QColor(142, 142, 147, 40) : QColor(Qt::white));
  painter.drawRoundedRect(field, 5, 5);
  // The magnifier: a ring and its handle.
  const CGPoint c(field.left() + 8 + kGlyph * 0.4, field.center().y() - 1);
  painter.setPen(QPen(QColor(142, 142, 147), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(c, kGlyph * 0.35, kGlyph * 0.35);
  // The handle starts 3 right and 3 down of the centre, about 4.24 away, which meets the ring's
  // radius of 4.2.
  painter.drawLine(c + CGPoint(kGlyph * 0.25, kGlyph * 0.25), c + CGPoint(kGlyph * 0.55, kGlyph * 0.55));
  if (showsCancelButton_) {
    painter.setFont(UIFont::systemFontOfSize(14).toQFont());
    painter.setPen(QColor(0, 122, 255));
    painter.drawText(cancelButtonRect(), Qt::AlignCenter, kCancelTitle);
  }
  painter.restore();
}
