#include "UIKit/UISearchBar.h"

#include "UIKit/UITouch.h"

#include <QPainterPath>

namespace {
constexpr double kFieldInset = 8;
constexpr double kCancelWidth = 52;
const QString kCancelTitle = QStringLiteral("取消");
}  // namespace

UISearchBar::UISearchBar(const CGRect& frame)
    : UIView(frame.isNull() ? CGRect(0, 0, 320, kHeight) : frame) {}

void UISearchBar::setText(const QString& text) {
  text_ = text;
  setNeedsDisplay();
}

void UISearchBar::setPlaceholder(const QString& placeholder) {
  placeholder_ = placeholder;
  setNeedsDisplay();
}

void UISearchBar::setShowsCancelButton(bool shows, bool animated) {
  showsCancelButton_ = shows;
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

CGRect UISearchBar::searchFieldRect() const {
  CGRect field = bounds().adjusted(kFieldInset, kFieldInset, -kFieldInset, -kFieldInset);
  if (showsCancelButton_) field.setRight(cancelButtonRect().left());
  return field;
}

void UISearchBar::touchesEnded(const UITouchList& touches, UIEvent* event) {
  auto keep = weak_from_this().lock();
  const CGPoint p = touches.front()->locationInView(this);
  if (showsCancelButton_ && CGRectContainsPoint(cancelButtonRect(), p)) {
    if (auto d = delegate_.lock()) d->searchBarCancelButtonClicked(*this);
    return;
  }
  if (CGRectContainsPoint(bounds(), p) && !isFirstResponder()) becomeFirstResponder();
}

bool UISearchBar::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  auto d = delegate_.lock();
  if (d && !d->searchBarShouldBeginEditing(*this)) return false;
  if (!UIView::becomeFirstResponder()) return false;
  setNeedsDisplay();
  if (d) d->searchBarTextDidBeginEditing(*this);
  return true;
}

bool UISearchBar::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto d = delegate_.lock();
  if (!forcingEnd_ && d && !d->searchBarShouldEndEditing(*this)) return false;
  if (!UIView::resignFirstResponder()) return false;
  setNeedsDisplay();
  if (d) d->searchBarTextDidEndEditing(*this);
  return true;
}

bool UISearchBar::endEditing(bool force) {
  forcingEnd_ = force;
  const bool ended = resignFirstResponder();
  forcingEnd_ = false;
  return ended;
}

void UISearchBar::changeText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setNeedsDisplay();
  auto keep = weak_from_this().lock();
  if (auto d = delegate_.lock()) d->textDidChange(*this, text_);
}

void UISearchBar::insertText(const QString& text) {
  if (!isFirstResponder()) return;
  const qsizetype newline = text.indexOf(QLatin1Char('\n'));
  if (newline < 0) {
    changeText(text_ + text);
    return;
  }
  changeText(text_ + text.left(newline));
  if (auto d = delegate_.lock()) d->searchBarSearchButtonClicked(*this);
}

void UISearchBar::deleteBackward() {
  if (!isFirstResponder() || text_.isEmpty()) return;
  // A surrogate pair is one character to the user.
  qsizetype cut = 1;
  if (text_.size() >= 2 && text_.at(text_.size() - 1).isLowSurrogate() && text_.at(text_.size() - 2).isHighSurrogate())
    cut = 2;
  changeText(text_.left(text_.size() - cut));
}

void UISearchBar::drawRect(QPainter& painter, const CGRect& rect) {
  const CGRect b = bounds();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (drawsBackground_ && style_ != UISearchBarStyle::Minimal)
    painter.fillRect(b, barTintColor_.isValid() ? barTintColor_ : QColor(201, 201, 206));
  const CGRect field = searchFieldRect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(style_ == UISearchBarStyle::Minimal ? QColor(142, 142, 147, 40) : QColor(Qt::white));
  painter.drawRoundedRect(field, 5, 5);
  // The magnifier: a ring and its handle.
  const double glyph = 12;
  const CGPoint c(field.left() + 8 + glyph * 0.4, field.center().y() - 1);
  painter.setPen(QPen(QColor(142, 142, 147), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(c, glyph * 0.35, glyph * 0.35);
  painter.drawLine(c + CGPoint(glyph * 0.25, glyph * 0.25), c + CGPoint(glyph * 0.55, glyph * 0.55));
  painter.setFont(font_.toQFont());
  const CGRect textRect = field.adjusted(8 + glyph + 6, 0, -6, 0);
  painter.setPen(text_.isEmpty() ? QColor(142, 142, 147) : QColor(Qt::black));
  painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text_.isEmpty() ? placeholder_ : text_);
  if (showsCancelButton_) {
    painter.setPen(QColor(0, 122, 255));
    painter.drawText(cancelButtonRect(), Qt::AlignCenter, kCancelTitle);
  }
  painter.restore();
}
