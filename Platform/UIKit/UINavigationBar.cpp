/*
 * Keeps a stack of navigation items and shows the last one, drawing the background, shadow and
 * title itself and placing buttons and title views as subviews. A change to the stack goes through
 * itemsChanged, which lays the bar out at once; layoutSubviews places the items from both sides
 * inward and leaves the gap in titleRect_, which drawRect and titleFits then use for the title.
 * Style getters look first at the value set on the bar, then at applied_, the copy of the app-wide
 * settings taken by applyAppearance, and last at a built-in default.
 */
#include "UINavigationBar.h"

#include "Foundation/WeakSelf.h"

#include "BarButtonView.h"
#include "ColourEmoji.h"
#include "UIBarButtonItem.h"
#include "UIImage.h"
#include "UINavigationItem.h"

#include <algorithm>

namespace {
constexpr CGFloat kItemSpacing = 8;
constexpr CGFloat kBackButtonX = 8;
// The phone's default bar: near-white, slightly see-through.
const QColor kDefaultBarColor(247, 247, 247, 240);
const QColor kBlackBarColor(18, 18, 18, 240);
const QColor kHairlineColor(0, 0, 0, 77);

// A function-local static is built on first use, so the store exists even for a bar made during
// static initialization.
UINavigationBar::Appearance& appearanceStore() {
  static UINavigationBar::Appearance store;
  return store;
}
}  // namespace

UINavigationBar::Appearance& UINavigationBar::appearance() { return appearanceStore(); }

void UINavigationBar::resetAppearance() { appearanceStore() = {}; }

UINavigationBar::UINavigationBar(const CGRect& frame) : UIView(frame) {
  setOpaque(false);
  applyAppearance();
}

UINavigationBar::~UINavigationBar() = default;

void UINavigationBar::applyAppearance() {
  const Appearance& proxy = appearance();
  // A tint the application set on the bar itself wins over the proxy's.
  const bool tintUntouched = !tintColorSet_ || (applied_.tintColor && tintColor() == *applied_.tintColor);
  // A tint equal to the one last applied still follows the proxy: after red was applied, a proxy
  // changed to blue turns the bar blue, but a bar set to green in between stays green.
  if (proxy.tintColor && tintUntouched) {
    setTintColor(*proxy.tintColor);
    tintColorSet_ = true;
  }
  // The getters read this copy and not the live proxy, so a later change to the proxy reaches the
  // bar only when it next enters a window.
  applied_ = proxy;
  setNeedsDisplay();
  setNeedsLayout();
}

void UINavigationBar::didMoveToWindow() {
  // Also called on leaving a window, when there is nothing to refresh.
  if (window()) applyAppearance();
}

// Items

std::shared_ptr<UINavigationItem> UINavigationBar::topItem() const { return items_.empty() ? nullptr : items_.back(); }

std::shared_ptr<UINavigationItem> UINavigationBar::backItem() const {
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

void UINavigationBar::adoptItem(const std::shared_ptr<UINavigationItem>& item) { item->setOwningBar(sharedSelf(this)); }

void UINavigationBar::setItems(const std::vector<std::shared_ptr<UINavigationItem>>& items, bool) {
  items_.clear();
  for (const auto& item : items) {
    // Null items are dropped here, so the rest of the class can use the entries of items_ without
    // checking them.
    if (item) items_.push_back(item);
  }
  itemsChanged();
}

void UINavigationBar::pushNavigationItem(const std::shared_ptr<UINavigationItem>& item, bool) {
  // An item already in the stack is refused, wherever it stands in it.
  if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
  items_.push_back(item);
  itemsChanged();
}

std::shared_ptr<UINavigationItem> UINavigationBar::popNavigationItemAnimated(bool) {
  if (items_.empty()) return nullptr;
  auto popped = items_.back();
  items_.pop_back();
  itemsChanged();
  return popped;
}

void UINavigationBar::itemsChanged() {
  // Items need a shared pointer to the bar. While no shared_ptr owns it yet, as during
  // construction, they are left unadopted until the next change of the items.
  if (!weak_from_this().expired()) {
    for (const auto& item : items_) adoptItem(item);
  }
  setNeedsLayout();
  setNeedsDisplay();
  layoutIfNeeded();
}

void UINavigationBar::backButtonTapped() {
  auto top = topItem();
  if (!top || items_.size() < 2) return;
  // The delegate may let go of the bar during these calls, so it is kept alive to the end. top
  // likewise keeps the popped item alive for didPopItem.
  auto keep = shared_from_this();
  auto delegate = delegate_.lock();
  // A refusal leaves the stack as it is, and didPopItem is not sent.
  if (delegate && !delegate->shouldPopItem(*this, *top)) return;
  popNavigationItemAnimated(true);
  if (delegate) delegate->didPopItem(*this, *top);
}

// Style

QColor UINavigationBar::barTintColor() const {
  if (barTintColor_) return *barTintColor_;
  return applied_.barTintColor.value_or(QColor());
}

void UINavigationBar::setBarTintColor(const QColor& color) {
  barTintColor_ = color;
  setNeedsDisplay();
}

UITextAttributes UINavigationBar::titleTextAttributes() const {
  if (titleTextAttributes_) return *titleTextAttributes_;
  return applied_.titleTextAttributes.value_or(UITextAttributes{});
}

void UINavigationBar::setTitleTextAttributes(const UITextAttributes& attributes) {
  titleTextAttributes_ = attributes;
  setNeedsDisplay();
}

void UINavigationBar::setTranslucent(bool translucent) {
  translucent_ = translucent;
  setNeedsDisplay();
  // The container lays its screen out under or below the bar.
  if (superview()) superview()->setNeedsLayout();
}

void UINavigationBar::setBarStyle(UIBarStyle style) {
  barStyle_ = style;
  setNeedsDisplay();
}

std::optional<std::shared_ptr<UIImage>> UINavigationBar::shadowImage() const {
  // Two levels of absence: an empty optional means nobody chose a shadow and the hairline is
  // drawn, while a present null image means no line at all.
  return shadowImage_ ? shadowImage_ : applied_.shadowImage;
}

void UINavigationBar::setShadowImage(std::shared_ptr<UIImage> image) {
  shadowImage_ = std::move(image);
  setNeedsDisplay();
}

std::shared_ptr<UIImage> UINavigationBar::backgroundImage() const {
  // A null image set on the bar still counts as set: it hides the proxy's image, and the bar is
  // filled with its colour instead.
  if (backgroundImage_) return *backgroundImage_;
  return applied_.backgroundImage.value_or(nullptr);
}

void UINavigationBar::setBackgroundImage(std::shared_ptr<UIImage> image) {
  backgroundImage_ = std::move(image);
  setNeedsDisplay();
}

QColor UINavigationBar::effectiveBarColor() const {
  QColor color = barTintColor();
  if (!color.isValid()) color = barStyle_ == UIBarStyle::Black ? kBlackBarColor : kDefaultBarColor;
  // The default colour has an alpha of 240 and becomes solid here when the bar is not translucent;
  // a custom tint keeps its own alpha otherwise.
  if (!translucent_) color.setAlpha(255);
  return color;
}

// Layout

CGFloat UINavigationBar::sideMargin() const { return bounds().width() >= 414 ? 20 : 16; }

QString UINavigationBar::backTitle() const {
  auto back = backItem();
  if (!back) return {};
  // A title given through the back item's own button is used at any length; the limit of 6 below
  // applies only to the screen title.
  if (auto item = back->backBarButtonItem()) return item->title();
  // Long titles give way to the generic word, as the phone's bar does.
  const QString title = back->title();
  return (title.isEmpty() || title.size() > 6) ? QStringLiteral("返回") : title;
}

CGSize UINavigationBar::sizeThatFits(const CGSize& size) const { return CGSize(size.width(), kHeight); }

void UINavigationBar::layoutSubviews() {
  // Views that stay are left in place: taking them out would ask for another layout pass.
  auto previous = std::move(itemViews_);
  itemViews_.clear();
  titleRect_ = {};
  // Runs once the new list is complete. The superview check spares views that have meanwhile moved
  // to another parent, such as an item's view now shown elsewhere.
  auto dropStale = [&] {
    for (auto& view : previous) {
      if (view->superview() == this && std::find(itemViews_.begin(), itemViews_.end(), view) == itemViews_.end()) {
        view->removeFromSuperview();
      }
    }
  };
  auto top = topItem();
  if (!top) {
    dropStale();
    return;
  }

  const CGFloat width = bounds().width();
  const CGFloat height = bounds().height();
  // Puts a view with its left edge at x, or its right edge when fromRight, and returns the width
  // used so the caller can move its edge. Bar buttons are measured afresh, other views keep their
  // frame size. A view 30 high in a bar of 44 lands at y = 7.
  auto place = [&](const std::shared_ptr<UIView>& view, CGFloat x, bool fromRight) {
    CGSize size = view->frame().size();
    if (auto* button = dynamic_cast<BarButtonView*>(view.get())) size = button->sizeThatFits({width, height});
    const CGFloat left = fromRight ? x - size.width() : x;
    view->setFrame(CGRect(left, (height - size.height()) / 2, size.width(), size.height()));
    if (view->superview() != this) addSubview(view);
    itemViews_.push_back(view);
    return size.width();
  };

  CGFloat leftEdge = sideMargin();
  // Left items replace the back button unless the top item asks for both.
  const bool showBack = backItem() && !top->hidesBackButton() &&
                        (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
  if (showBack) {
    if (!backButton_) {
      backButton_ = std::make_shared<BarButtonView>();
      backButton_->setBackButton(true);
      // The bar owns the button, so a strong capture would form a cycle and neither would be
      // freed.
      const auto weak = weakSelf(this);
      backButton_->setTapAction([weak] {
        if (auto bar = weak.lock()) bar->backButtonTapped();
      });
    }
    backButton_->setTitle(backTitle());
    // The back button sits closer to the edge than other items: one 50 wide ends at 58, and the
    // next item starts at 66.
    leftEdge = kBackButtonX + place(backButton_, kBackButtonX, false) + kItemSpacing;
  }
  for (const auto& item : top->leftBarButtonItems()) {
    // A space moves the edge by its own width alone: it has no view and adds no spacing.
    if (item->isSpace()) {
      leftEdge += item->width();
      continue;
    }
    leftEdge += place(item->barView(), leftEdge, false) + kItemSpacing;
  }
  CGFloat rightEdge = width - sideMargin();
  // The first right item is the outermost. In a bar 375 wide the edge starts at 359; an item 40
  // wide takes 319 to 359, and the next one ends at 311.
  for (const auto& item : top->rightBarButtonItems()) {
    if (item->isSpace()) {
      rightEdge -= item->width();
      continue;
    }
    rightEdge -= place(item->barView(), rightEdge, true) + kItemSpacing;
  }

  titleRect_ = titleArea(leftEdge, rightEdge);
  if (auto titleView = top->titleView()) {
    const CGSize size = titleView->frame().size();
    // A title view wider than the gap is narrowed to it. It is centred on the bar, then pushed
    // between the items: 180 wide in a bar of 320 with edges at 100 and 304, it would start at 70
    // and is moved to 100.
    const CGFloat w = std::min(size.width(), std::max<CGFloat>(0, rightEdge - leftEdge));
    CGFloat x = (width - w) / 2;
    x = std::clamp(x, leftEdge, std::max(leftEdge, rightEdge - w));
    titleView->setFrame(CGRect(x, (height - size.height()) / 2, w, size.height()));
    if (titleView->superview() != this) addSubview(titleView);
    itemViews_.push_back(titleView);
  }
  dropStale();
}

CGRect UINavigationBar::titleArea(CGFloat leftEdge, CGFloat rightEdge) const {
  // Centred on the bar while it fits between the items, else between them.
  const CGFloat width = bounds().width();
  // The smaller distance from the middle to an edge decides. With a width of 375 and edges at 66
  // and 311, half is 121.5 and the title gets 66 to 309. Edges at 160 and 359 give only 27.5, so
  // the title takes the whole gap of 199, off centre.
  const CGFloat half = std::min(width / 2 - leftEdge, rightEdge - width / 2);
  if (half > 40) return CGRect(width / 2 - half, 0, 2 * half, bounds().height());
  return CGRect(leftEdge, 0, std::max<CGFloat>(0, rightEdge - leftEdge), bounds().height());
}

QString UINavigationBar::accessibilityText() const {
  auto top = topItem();
  return top && !top->titleView() ? top->title() : QString();
}

UIFont UINavigationBar::titleFont() const {
  return titleTextAttributes().font.value_or(UIFont::systemFontOfSize(17, UIFontWeight::Semibold));
}

bool UINavigationBar::titleFits() const {
  auto top = topItem();
  if (!top || top->titleView() || top->title().isEmpty()) return true;
  // Falls back to the whole bar while titleRect_ is empty, as before the first layout. drawRect
  // does the same, so both judge the title by the same width; the extra half point absorbs
  // rounding.
  const CGRect area = titleRect_.isEmpty() ? bounds() : titleRect_;
  return titleFont().metrics().horizontalAdvance(top->title()) <= area.width() + 0.5;
}

void UINavigationBar::drawRect(QPainter& painter, const CGRect&) {
  const CGRect b = bounds();
  // Painted back to front: the image or colour first, then the shadow, then the title.
  if (auto image = backgroundImage()) image->drawInRect(painter, b, QColor());
  else painter.fillRect(b, effectiveBarColor());
  const auto shadow = shadowImage();
  // The hairline lies inside the bar, at 43.5 in a height of 44, whereas a shadow image starts at
  // 44 and hangs below the bounds.
  if (!shadow) painter.fillRect(CGRect(0, b.height() - 0.5, b.width(), 0.5), kHairlineColor);
  else if (*shadow)
    (*shadow)->drawInRect(painter, CGRect(0, b.height(), b.width(), (*shadow)->size().height()), QColor());

  auto top = topItem();
  if (!top || top->titleView() || top->title().isEmpty()) return;
  const UITextAttributes attributes = titleTextAttributes();
  const UIFont font = titleFont();
  const QColor color =
      attributes.foregroundColor.value_or(barStyle_ == UIBarStyle::Black ? QColor(Qt::white) : QColor(Qt::black));
  painter.setFont(font.toQFont());
  painter.setPen(color);
  const CGRect area = titleRect_.isEmpty() ? b : titleRect_;
  const QString text = font.metrics().elidedText(top->title(), Qt::ElideRight, area.width());
  ColourEmoji::drawText(painter, area, Qt::AlignCenter, text);
}
