/*
 * Builds, shows, draws and closes a menu's panel. showMenuInView takes the items, has
 * mkContentView measure and stack the rows, asks PmMenuPlacement for the frames, then lets the
 * panel grow out of the arrow's tip on top of an overlay. The resulting placement_ is shared by
 * the drawing, the fill colour and the closing animation, so it has to be set before any of them.
 * Both a chosen row and a tap on the overlay end in dismissMenu.
 */
#include "PmMenuView.h"

#include "PmMenu.h"
#include "PmMenuOverlay.h"
#include "ZeImage.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/ImageContext.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIViewAnimation.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

namespace {
// Used for measuring as well as for the labels; two different fonts would make titles miss their
// measured width.
UIFont menuFont() { return PmMenu::titleFont().value_or(UIFont::boldSystemFontOfSize(VLFontScale::kSmallTitle)); }

CGRect pointRect(const CGPoint& point) { return CGRect(point.x(), point.y(), 1, 1); }
} // namespace

// Starts fully transparent, because showMenuInView fades the panel in.
PmMenuView::PmMenuView() : UIView(CGRectZero) {
  setBackgroundColor(UIColor::clearColor());
  setOpaque(true);
  setAlpha(0);
  layer().setShadowColor(UIColor::blackColor());
  layer().setShadowOpacity(0.5);
  layer().setShadowOffset(CGSize(2, 2));
  layer().setShadowRadius(2);
}

// Finds one size that fits every row. The widest picture has to be known first, since each row
// with a picture reserves that width whatever its own picture measures.
PmMenuView::RowMetrics PmMenuView::measureRows() const {
  const UIFont font = menuFont();
  RowMetrics rows;
  for (const auto& item : menuItems_)
    if (item->image())
      rows.imageWidth = std::max(rows.imageWidth, item->image()->size().width());
  for (const auto& item : menuItems_) {
    const CGSize title = TextMeasure::sizeWithAttributes(item->title(), font);
    const CGSize image = item->image() ? item->image()->size() : CGSize(0, 0);
    rows.height = std::max(rows.height, std::max(title.height(), image.height()) + 2 * kRowMarginY);
    const double imagePart = item->image() ? rows.imageWidth + kRowMarginX : 0;
    rows.width = std::max(rows.width, title.width() + imagePart + kRowPadding);
  }
  rows.width = std::max(rows.width, kMinRowSide);
  rows.height = std::max(rows.height, kMinRowSide);
  return rows;
}

// The item's state is read once, here: a row built for a disabled item gets no button and stays
// without one.
std::shared_ptr<UIView> PmMenuView::makeRow(std::size_t index, const RowMetrics& rows, double top, bool last) {
  const auto& item = menuItems_[index];
  auto row = std::make_shared<UIView>(CGRect(0, top, rows.width, rows.height));
  row->setBackgroundColor(UIColor::clearColor());
  row->setOpaque(false);
  if (item->enabled()) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(row->bounds());
    button->setTag(qint64(index));
    button->setBackgroundColor(UIColor::clearColor());
    button->setBackgroundImage(selectedImage(CGSize(rows.width, rows.height + 2)), UIControlState::Highlighted);
    // The panel owns the content, which owns the button, which owns this closure; a strong
    // reference back would form a cycle and keep the panel alive.
    button->addTarget(this, [weak = weakSelf(this), index](UIControl&) {
      if (auto self = weak.lock()) self->performAction(index);
    }, UIControlEvents::TouchUpInside);
    row->addSubview(button);
  }
  // One picture anywhere in the menu shifts the titles of all rows alike, so that they line up.
  // The plain case below is the exception.
  const double titleX = rows.imageWidth > 0 ? rows.imageWidth + 3 * kRowMarginX : kTitleInset;
  if (!item->title().isEmpty()) {
    // A disabled item without a picture has its title across the whole row, like a heading, even
    // when other rows have pictures.
    const bool plain = !item->enabled() && !item->image();
    const CGRect frame = plain ? CGRect(kTitleInset, kRowMarginY, rows.width - kRowPadding, rows.height - 2 * kRowMarginY)
                               : CGRect(titleX, kRowMarginY, rows.width - titleX - kRowMarginX, rows.height - 2 * kRowMarginY);
    auto label = std::make_shared<UILabel>(frame);
    label->setText(item->title());
    label->setFont(menuFont());
    label->setTextAlignment(item->alignment());
    label->setTextColor(item->foreColor().isValid() ? item->foreColor() : UIColor::whiteColor());
    label->setBackgroundColor(UIColor::clearColor());
    row->addSubview(label);
  }
  if (item->image()) {
    // The column is as wide as the widest picture; narrower ones are centred in it.
    auto picture = std::make_shared<UIImageView>(CGRect(kTitleInset, kRowMarginY, rows.imageWidth, rows.height - 2 * kRowMarginY));
    picture->setImage(item->image());
    picture->setClipsToBounds(true);
    picture->setContentMode(UIViewContentMode::Center);
    row->addSubview(picture);
  }
  if (!last) {
    auto line = gradientLine(CGSize(rows.width - kRowPadding, 1));
    // The line lies below the row's own bounds, at y = 41 for a row 40 high, towards the gap that
    // mkContentView adds before the next row. The last row has neither.
    auto separator = std::make_shared<UIImageView>(CGRect(kTitleInset, rows.height + 1, rows.width - kRowPadding, 1));
    separator->setImage(line);
    separator->setContentMode(UIViewContentMode::Left);
    separator->setTag(-1);
    row->addSubview(separator);
  }
  return row;
}

// Returns null for an empty list, which showMenuInView treats as content of zero size.
std::shared_ptr<UIView> PmMenuView::mkContentView() {
  // Clears the rows of an earlier showing. The list is copied because each removal changes the
  // original.
  for (auto view : std::vector<std::shared_ptr<UIView>>(subviews()))
    view->removeFromSuperview();
  if (menuItems_.empty())
    return nullptr;
  const RowMetrics rows = measureRows();
  auto content = std::make_shared<UIView>(CGRectZero);
  content->setBackgroundColor(UIColor::clearColor());
  content->setOpaque(false);
  double itemY = kContentMarginY;
  for (std::size_t index = 0; index < menuItems_.size(); ++index) {
    const bool last = index + 1 == menuItems_.size();
    content->addSubview(makeRow(index, rows, itemY, last));
    if (!last)
      itemY += kSeparatorGap;
    itemY += rows.height;
  }
  // For three rows the height comes to three row heights, two separator gaps and the margin at top
  // and bottom.
  content->setFrame(CGRect(0, 0, rows.width, itemY + kContentMarginY));
  return content;
}

void PmMenuView::showMenuInView(UIView& view, const CGRect& fromRect, std::vector<std::shared_ptr<PmMenuItem>> items) {
  menuItems_ = std::move(items);
  contentView_ = mkContentView();
  const CGSize contentSize = contentView_ ? contentView_->frame().size() : CGSize(0, 0);
  placement_ = PmMenuPlacement::place(contentSize, view.bounds().size(), fromRect);
  if (contentView_) {
    contentView_->setFrame(placement_.contentFrame);
    addSubview(contentView_);
  }
  // The overlay covers the whole host view, so touches beside the panel land on it and not on the
  // views beneath.
  auto overlay = std::make_shared<PmMenuOverlay>(view.bounds());
  overlay->addSubview(sharedSelf(this));
  view.addSubview(overlay);
  // The rows have fixed frames that don't shrink with the panel, so they stay hidden until it has
  // reached full size.
  if (contentView_)
    contentView_->setHidden(true);
  const CGRect target = placement_.panelFrame;
  // The animation starts from a 1 by 1 rectangle at the arrow's tip, or at the panel's centre when
  // there is no arrow.
  setFrame(arrowPointRect());
  UIViewAnimation::animateWithDuration(kAnimationTime, [self = sharedSelf(this), target] {
    self->setAlpha(1);
    self->setFrame(target);
  }, [weak = weakSelf(this)](bool) {
    if (auto self = weak.lock(); self && self->contentView_) self->contentView_->setHidden(false);
  });
  setNeedsDisplay();
}

CGPoint PmMenuView::arrowPoint() const { return placement_.arrowPoint(); }

CGRect PmMenuView::arrowPointRect() const { return pointRect(arrowPoint()); }

void PmMenuView::dismissMenu(bool animated) {
  // A panel that is already off screen has nothing to close, so a repeated call is harmless.
  if (!superview())
    return;
  // Holds the panel strongly, so it lives until the animation ends even if PmMenu has let go of
  // it. The overlay has to go too, or it would stay on top and keep taking touches. If a second
  // close comes during the animation, finish runs twice and finds no parent the second time.
  auto finish = [self = sharedSelf(this)] {
    UIView* parent = self->superview();
    if (parent && dynamic_cast<PmMenuOverlay*>(parent))
      parent->removeFromSuperview();
    self->removeFromSuperview();
  };
  if (!animated) {
    finish();
    return;
  }
  if (contentView_)
    contentView_->setHidden(true);
  const CGRect tip = arrowPointRect();
  UIViewAnimation::animateWithDuration(kAnimationTime, [self = sharedSelf(this), tip] {
    self->setAlpha(0);
    self->setFrame(tip);
  }, [finish](bool) { finish(); });
}

void PmMenuView::performAction(std::size_t index) {
  if (index >= menuItems_.size())
    return;
  // Holds the item itself, so it outlives its action even if that replaces the panel's list.
  auto item = menuItems_[index];
  // Closing starts before the action runs; the animated part carries on afterwards.
  dismissMenu(true);
  item->performAction();
}

std::shared_ptr<UIImage> PmMenuView::selectedImage(const CGSize& size) {
  // Both stops are fully transparent: a chosen row shows no highlight.
  ImageContext context(size, false, 0);
  QLinearGradient gradient(0, 0, size.width(), 0);
  gradient.setColorAt(0, VLPalette::Chat::kMenuGlowTop);
  gradient.setColorAt(1, VLPalette::Chat::kMenuGlowBottom);
  context.painter().fillRect(QRectF(0, 0, size.width(), size.height()), gradient);
  return context.image();
}

std::shared_ptr<UIImage> PmMenuView::gradientLine(const CGSize& size) {
  return ZeImage::imageByScalingToSize(UIImage::imageNamed(QStringLiteral("line_x2")), size);
}

// The tint applies only when the arrow points up or left; otherwise the panel is black. Only red,
// green and blue are taken over, so a half-transparent tint still fills opaquely.
QColor PmMenuView::fillColor() const {
  const auto tint = PmMenu::tintColor();
  const bool tinted = placement_.direction == PmArrowDirection::Up || placement_.direction == PmArrowDirection::Left;
  if (!tint || !tinted)
    return UIColor::blackColor();
  return QColor(tint->red(), tint->green(), tint->blue());
}

void PmMenuView::drawRect(QPainter& painter, const CGRect&) { drawBackground(painter, bounds()); }

// Cuts the arrow's strip off the frame and fills arrow and panel as one shape. For an Up arrow at
// p = 60 in a frame starting at 0, the tip is (60, 0), the base runs from x = 48 to 72, and the
// rounded panel starts at y = 12, where the content frame starts too.
void PmMenuView::drawBackground(QPainter& painter, const CGRect& frame) {
  double x0 = frame.x(), y0 = frame.y(), x1 = x0 + frame.width(), y1 = y0 + frame.height();
  const double p = placement_.arrowPosition;
  // The base reaches kArrowOverlap into the panel, so that no seam shows between the two.
  const double a = PmMenuPlacement::kArrowSize, reach = a + kArrowOverlap;
  QPainterPath arrow;
  switch (placement_.direction) {
  case PmArrowDirection::Up:
    arrow.addPolygon(QPolygonF({{p, y0}, {p + a, y0 + reach}, {p - a, y0 + reach}, {p, y0}}));
    y0 += a;
    break;
  case PmArrowDirection::Down:
    arrow.addPolygon(QPolygonF({{p, y1}, {p + a, y1 - reach}, {p - a, y1 - reach}, {p, y1}}));
    y1 -= a;
    break;
  case PmArrowDirection::Left:
    arrow.addPolygon(QPolygonF({{x0, p}, {x0 + reach, p - a}, {x0 + reach, p + a}, {x0, p}}));
    x0 += a;
    break;
  case PmArrowDirection::Right:
    arrow.addPolygon(QPolygonF({{x1, p}, {x1 - reach, p - a}, {x1 - reach, p + a}, {x1, p}}));
    x1 -= a;
    break;
  case PmArrowDirection::None: break;
  }
  QPainterPath panel;
  panel.addRoundedRect(QRectF(x0, y0, x1 - x0, y1 - y0), kCornerRadius, kCornerRadius);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Uniting the paths first paints the overlap once, and the joined outline is antialiased as a
  // whole.
  painter.fillPath(arrow.united(panel), fillColor());
  painter.restore();
}
