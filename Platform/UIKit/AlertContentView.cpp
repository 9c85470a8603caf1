/*
 * Lays out and paints an alert or an action sheet over its whole bounds and passes taps and keys
 * to one handler. Layout computes the panel, text and separator rectangles, and drawing only
 * paints them, so a change of text or buttons needs a layout first. A touch and an answering key
 * both end in the handler with the button's place in the list that was set, not its place on
 * screen. A list shared by these views, renewed as they enter and leave windows, tells which one
 * is in front.
 */
#include "AlertContentView.h"

#include "ColourEmoji.h"

#include "Foundation/WeakSelf.h"

#include "UIFont.h"

#include <QPainterPath>
#include <algorithm>
#include <vector>

namespace {
const QColor kDimColor(0, 0, 0, 102);
// The phone's panels are a light blur that leaves nothing behind them legible; ours, without the blur, are the light
// grey that blur gives over the dimmed screen, opaque.
const QColor kPanelColor(244, 244, 244);
const QColor kSeparatorColor(0, 0, 0, 46);
constexpr CGFloat kCornerRadius = 13;
constexpr CGFloat kTextInset = 16;
constexpr CGFloat kSheetMargin = 8;

UIFont titleFont(AlertContentView::Style style) {
  return style == AlertContentView::Style::Alert ? UIFont::systemFontOfSize(17, UIFontWeight::Semibold)
                                                 : UIFont::systemFontOfSize(13, UIFontWeight::Semibold);
}
UIFont messageFont() { return UIFont::systemFontOfSize(13); }

// Alerts and action sheets in a window, in the order they came on screen.
std::vector<std::weak_ptr<AlertContentView>>& onScreen() {
  // Weak entries, so being listed keeps no view alive; one that has gone is skipped by `frontmost`
  // and dropped at the next window change.
  static std::vector<std::weak_ptr<AlertContentView>> views;
  return views;
}
}  // namespace

AlertContentView::AlertContentView(Style style, const CGRect& frame) : UIView(frame), style_(style) {
  setOpaque(false);
}

void AlertContentView::setTitle(const QString& title) {
  title_ = title;
  // The text decides the panel's height as well as what is painted, so both layout and drawing are
  // asked for.
  setNeedsLayout();
  setNeedsDisplay();
}

void AlertContentView::setMessage(const QString& message) {
  message_ = message;
  setNeedsLayout();
  setNeedsDisplay();
}

void AlertContentView::setButtons(const std::vector<Button>& buttons) {
  for (auto& view : buttonViews_) view->removeFromSuperview();
  buttonViews_.clear();
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto view = std::make_shared<AlertButton>(buttons[i].title, buttons[i].kind, qint64(i));
    view->setEnabled(buttons[i].enabled);
    view->setBold(style_ == Style::Alert ? buttons[i].kind == AlertButtonKind::Cancel
                                         : buttons[i].kind == AlertButtonKind::Cancel);
    // The view owns the button and the button owns this action: a strong reference here would
    // close a cycle and keep both alive.
    const auto weak = weakSelf(this);
    const qint64 index = qint64(i);
    view->addTarget(
        [weak, index](UIControl&) {
          auto self = weak.lock();
          if (self && self->tapHandler_) {
            // Called through a copy, since the handler may set another one while it runs and that
            // would destroy the function being executed.
            auto handler = self->tapHandler_;
            handler(index);
          }
        },
        UIControlEvents::TouchUpInside);
    addSubview(view);
    buttonViews_.push_back(view);
  }
  setNeedsLayout();
  // Lays out now and not at the next pass, so `panelFrame` already matches the new buttons when
  // this returns.
  layoutIfNeeded();
}

AlertContentView* AlertContentView::frontmost() {
  auto& views = onScreen();
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    const auto view = it->lock();
    if (view && view->window()) return view.get();
  }
  return nullptr;
}

void AlertContentView::didMoveToWindow() {
  auto& views = onScreen();
  // Taken out before it is added again, so a view that changes windows is listed once, as the
  // newest.
  std::erase_if(views, [this](const std::weak_ptr<AlertContentView>& view) {
    const auto shown = view.lock();
    return !shown || shown.get() == this;
  });
  if (window()) views.push_back(weakSelf(this));
}

const AlertButton* AlertContentView::buttonForKey(int key) const {
  const auto cancel = std::find_if(buttonViews_.begin(), buttonViews_.end(),
                                   [](const auto& button) { return button->kind() == AlertButtonKind::Cancel; });
  if (key == Qt::Key_Escape) return cancel == buttonViews_.end() ? nullptr : cancel->get();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return nullptr;
  const auto bold =
      std::find_if(buttonViews_.begin(), buttonViews_.end(), [](const auto& button) { return button->isBold(); });
  if (bold != buttonViews_.end()) return bold->get();
  // Among several buttons with none bold, Return picks nothing.
  return buttonViews_.size() == 1 ? buttonViews_.front().get() : nullptr;
}

void AlertContentView::answerKey(int key) {
  const AlertButton* button = buttonForKey(key);
  if (!button || !button->isEnabled() || !tapHandler_) return;
  // The handler may drop the last owner of this view; this reference keeps the view alive until
  // the call is over.
  auto keep = sharedSelf(this);
  auto handler = tapHandler_;
  handler(button->index());
}

CGFloat AlertContentView::textHeight(const QString& text, const UIFont& font, CGFloat width) const {
  // No height means no text to the layouts, which then leave out the gap that would follow a
  // title.
  if (text.isEmpty()) return 0;
  // Wraps at the width in a box 10000 high, meant not to limit the text, and rounds up so that the
  // last line keeps its full height.
  return std::ceil(font.metrics().boundingRect(CGRect(0, 0, width, 10000), Qt::TextWordWrap, text).height());
}

void AlertContentView::layoutSubviews() {
  // Both layouts append to this list; without the clearing each pass would add its lines again.
  separators_.clear();
  if (style_ == Style::Alert) layoutAlert();
  else layoutSheet();
}

void AlertContentView::layoutAlert() {
  const CGRect b = bounds();
  const CGFloat textWidth = kAlertWidth - 2 * kTextInset;
  const CGFloat titleHeight = textHeight(title_, titleFont(style_), textWidth);
  const CGFloat messageHeight = textHeight(message_, messageFont(), textWidth);
  // Runs down from the panel's top: with a title 20 high and a message 32 high, the title starts
  // at 20, the message at 44 and the buttons at 96.
  CGFloat y = 20;
  titleRect_ = CGRect(kTextInset, y, textWidth, titleHeight);
  if (titleHeight > 0) y += titleHeight + 4;
  messageRect_ = CGRect(kTextInset, y, textWidth, messageHeight);
  y += messageHeight + 20;

  // Two buttons side by side (cancel on the left), otherwise one per row with the cancel button last.
  std::vector<std::shared_ptr<AlertButton>> order = buttonViews_;
  // Of two buttons the cancel one goes first; for any other number it goes last, so Cancel, A, B
  // becomes A, B, Cancel. Being stable, the partition keeps the others in their given order, and
  // `buttonViews_` itself is untouched.
  std::stable_partition(order.begin(), order.end(), [this](const auto& v) {
    return (v->kind() == AlertButtonKind::Cancel) == (buttonViews_.size() == 2);
  });
  const bool sideBySide = order.size() == 2;
  const CGFloat buttonsHeight = sideBySide ? kButtonHeight : kButtonHeight * order.size();
  const CGFloat height = y + buttonsHeight;
  // In a view of 320 by 568, a panel 140 high lands at x 25 and y 214.
  panel_ = CGRect((b.width() - kAlertWidth) / 2, (b.height() - height) / 2, kAlertWidth, height);
  header_ = CGRect(panel_.x(), panel_.y(), kAlertWidth, y);
  // Both were measured from the panel's corner, which is known only once the total height is; now
  // they move into the view's coordinates.
  titleRect_.translate(panel_.topLeft());
  messageRect_.translate(panel_.topLeft());
  for (size_t i = 0; i < order.size(); ++i) {
    CGRect frame;
    if (sideBySide) frame = CGRect(panel_.x() + i * kAlertWidth / 2, panel_.y() + y, kAlertWidth / 2, kButtonHeight);
    else frame = CGRect(panel_.x(), panel_.y() + y + i * kButtonHeight, kAlertWidth, kButtonHeight);
    order[i]->setFrame(frame);
    separators_.push_back(CGRect(frame.x(), frame.y(), frame.width(), 0.5));
    if (sideBySide && i == 1) separators_.push_back(CGRect(frame.x(), frame.y(), 0.5, frame.height()));
  }
  // An empty rectangle tells `drawRect` that there is no separate cancel panel.
  cancelPanel_ = {};
}

void AlertContentView::layoutSheet() {
  const CGRect b = bounds();
  const CGFloat width = b.width() - 2 * kSheetMargin;
  const CGFloat textWidth = width - 2 * kTextInset;
  std::shared_ptr<AlertButton> cancel;
  std::vector<std::shared_ptr<AlertButton>> rows;
  for (const auto& v : buttonViews_) {
    // Only the first cancel button sits apart; another one would stay among the rows.
    if (v->kind() == AlertButtonKind::Cancel && !cancel) cancel = v;
    else rows.push_back(v);
  }
  const CGFloat titleHeight = textHeight(title_, titleFont(style_), textWidth);
  const CGFloat messageHeight = textHeight(message_, messageFont(), textWidth);
  const bool hasHeader = titleHeight > 0 || messageHeight > 0;
  // The 28 is 14 above and 14 below the text: a title and a message each 16 high make 28 + 32 + 4
  // = 64.
  const CGFloat headerHeight =
      hasHeader ? 28 + titleHeight + messageHeight + (titleHeight > 0 && messageHeight > 0 ? 4 : 0) : 0;
  const CGFloat panelHeight = headerHeight + kSheetRowHeight * rows.size();
  const CGFloat cancelHeight = cancel ? kSheetRowHeight + kSheetMargin : 0;
  // Worked out from the bottom edge: in a view 568 high, three rows and a cancel button without a
  // header give 568 - 8 - 65 - 171 = 324.
  const CGFloat top = b.height() - kSheetMargin - cancelHeight - panelHeight;
  panel_ = CGRect(kSheetMargin, top, width, panelHeight);
  header_ = CGRect(kSheetMargin, top, width, headerHeight);
  titleRect_ = CGRect(kSheetMargin + kTextInset, top + 14, textWidth, titleHeight);
  messageRect_ =
      CGRect(kSheetMargin + kTextInset, titleRect_.bottom() + (titleHeight > 0 ? 4 : 0), textWidth, messageHeight);
  for (size_t i = 0; i < rows.size(); ++i) {
    const CGRect frame(kSheetMargin, top + headerHeight + i * kSheetRowHeight, width, kSheetRowHeight);
    rows[i]->setFrame(frame);
    // Without a header the first row starts at the panel's own top edge and takes no line.
    if (hasHeader || i > 0) separators_.push_back(CGRect(frame.x(), frame.y(), frame.width(), 0.5));
  }
  cancelPanel_ = {};
  if (cancel) {
    cancelPanel_ = CGRect(kSheetMargin, b.height() - kSheetMargin - kSheetRowHeight, width, kSheetRowHeight);
    cancel->setFrame(cancelPanel_);
  }
}

void AlertContentView::drawRect(QPainter& painter, const CGRect&) {
  painter.fillRect(bounds(), kDimColor);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPanelColor);
  painter.drawRoundedRect(panel_, kCornerRadius, kCornerRadius);
  if (!cancelPanel_.isEmpty()) {
    painter.setBrush(QColor(Qt::white));
    painter.drawRoundedRect(cancelPanel_, kCornerRadius, kCornerRadius);
  }
  // The buttons are subviews drawn over these lines, and they paint no background unless
  // highlighted, so the lines show through.
  for (const CGRect& line : separators_) painter.fillRect(line, kSeparatorColor);
  painter.setPen(style_ == Style::Alert ? QColor(Qt::black) : QColor(143, 143, 143));
  if (!title_.isEmpty()) {
    painter.setFont(titleFont(style_).toQFont());
    ColourEmoji::drawText(painter, titleRect_, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title_);
  }
  if (!message_.isEmpty()) {
    painter.setFont(messageFont().toQFont());
    ColourEmoji::drawText(painter, messageRect_, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, message_);
  }
}
