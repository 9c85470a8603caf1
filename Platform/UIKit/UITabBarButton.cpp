/*
 * Paints a tab from the current values of its item, keeping no copy of them. The image comes first
 * because the badge is placed from its rect; the title sits along the bottom. The selected state
 * picks the image, the tint and the title attributes, and titleFont serves both drawing and
 * titleFits, so the two measure the same font.
 */
#include "UITabBarButton.h"

#include "ColourEmoji.h"
#include "UIImage.h"
#include "UITabBarItem.h"

namespace {
const QColor kUnselectedColor(146, 146, 146);
const QColor kBadgeColor(255, 59, 48);
constexpr CGFloat kImageTop = 5;
constexpr CGFloat kTitleFontSize = 10;
}  // namespace

UITabBarButton::UITabBarButton(std::shared_ptr<UITabBarItem> item) : item_(std::move(item)) { setOpaque(false); }

QString UITabBarButton::accessibilityText() const { return item_ ? item_->title() : QString(); }

// Needs a non-null item; both callers check that first.
UIFont UITabBarButton::titleFont() const {
  const UITextAttributes attributes =
      item_->effectiveTitleTextAttributes(isSelected() ? UIControlState::Selected : UIControlState::Normal);
  return attributes.font.value_or(UIFont::systemFontOfSize(kTitleFontSize));
}

bool UITabBarButton::titleFits() const {
  if (!item_ || item_->title().isEmpty()) return true;
  return titleFont().metrics().horizontalAdvance(item_->title()) <= bounds().width() + 0.5;
}

void UITabBarButton::drawRect(QPainter& painter, const CGRect&) {
  if (!item_) return;
  const CGRect b = bounds();
  const bool selected = isSelected();
  const QColor selectedTint = tintColor().isValid() ? tintColor() : QColor(0, 122, 255);
  const QColor tint = selected ? selectedTint : kUnselectedColor;

  const auto image = selected && item_->selectedImage() ? item_->selectedImage() : item_->image();
  CGRect imageRect;
  if (image) {
    const CGSize size = image->size();
    const UIEdgeInsets insets = item_->imageInsets();
    // Insets shift the image without resizing it: left 4 and right -4 move it 8 points to the
    // right.
    imageRect = CGRect((b.width() - size.width()) / 2 + insets.left - insets.right,
                       kImageTop + insets.top - insets.bottom, size.width(), size.height());
    const bool original = image->renderingMode() == UIImageRenderingMode::AlwaysOriginal;
    // An image in original mode gets an invalid colour in place of the tint.
    image->drawInRect(painter, imageRect, original ? QColor() : tint);
  }

  if (!item_->title().isEmpty()) {
    const UITextAttributes attributes =
        item_->effectiveTitleTextAttributes(selected ? UIControlState::Selected : UIControlState::Normal);
    const UIFont font = titleFont();
    painter.setFont(font.toQFont());
    // A colour set in the attributes wins over the tint, even on the selected tab.
    painter.setPen(attributes.foregroundColor.value_or(tint));
    const CGPoint adjust = item_->titlePositionAdjustment();
    const CGFloat lineHeight = font.lineHeight();
    // In a button 49 high with a line height of 12, the title's top is at 49 - 12 - 2 = 35 before
    // the adjustment.
    const CGRect titleRect(adjust.x(), b.height() - lineHeight - 2 + adjust.y(), b.width(), lineHeight);
    ColourEmoji::drawText(painter, titleRect, Qt::AlignHCenter | Qt::AlignVCenter, item_->title());
  }

  if (!item_->badgeValue().isEmpty()) {
    const UIFont font = UIFont::systemFontOfSize(13);
    const CGFloat textWidth = font.metrics().horizontalAdvance(item_->badgeValue());
    const CGFloat height = 18;
    // Text 7 wide would give 17, so the minimum of 18 makes a circle; text 20 wide gives a pill of
    // 30.
    const CGFloat width = std::max(height, textWidth + 10);
    // The badge overlaps the image's right edge by 6 points, or starts 6 right of the centre when
    // there is no image.
    const CGFloat x = imageRect.isEmpty() ? b.width() / 2 + 6 : imageRect.right() - 6;
    const CGRect badge(x, 2, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeColor);
    painter.drawRoundedRect(badge, height / 2, height / 2);
    painter.setPen(Qt::white);
    painter.setFont(font.toQFont());
    ColourEmoji::drawText(painter, badge, Qt::AlignCenter, item_->badgeValue());
  }
}
