/*
 * Builds and lays out one table row: a content view with the standard labels and image,
 * backgrounds behind it, and the accessory, editing controls, separator and swipe buttons beside
 * or over it. The constructors run build, which makes the parts each style needs; accessories,
 * controls, the grey selection plate and buttons are made only when asked for. Setters that change
 * the arrangement add or remove subviews and request layout, and layoutSubviews then computes the
 * frames from the stored state. Selection and highlight skip that pass and go through
 * updateSelectionBackground. Between rows, prepareForReuse clears the transient state.
 */
#include "UITableViewCell.h"

#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr CGFloat kMargin = 15;
constexpr CGFloat kDisclosureWidth = 8;
constexpr CGFloat kCheckmarkWidth = 14;
constexpr CGFloat kDetailButtonWidth = 22;
const QColor kSelectedBackground(217, 217, 217);

// The standard accessories, drawn rather than made of images.
class StandardAccessoryView : public UIView {
public:
  StandardAccessoryView(UITableViewCellAccessoryType type, const CGRect& frame) : UIView(frame), type_(type) {
    // Transparent, so that the row's background or selection plate shows around the strokes.
    setBackgroundColor(QColor(Qt::transparent));
    setUserInteractionEnabled(false);
  }
  bool drawsContent() const override { return true; }
  // Draws from the vertical middle, so the glyph stays centred at any row height. In an 8 by 44
  // frame the disclosure chevron runs (1,16), (7,22), (1,28). Both detail types fall into the last
  // branch and look the same.
  void drawRect(QPainter& painter, const CGRect&) override {
    const CGRect b = bounds();
    painter.setRenderHint(QPainter::Antialiasing);
    if (type_ == UITableViewCellAccessoryType::DisclosureIndicator) {
      painter.setPen(QPen(QColor(199, 199, 204), 2));
      const CGFloat midY = b.center().y();
      painter.drawPolyline(
          QPolygonF({CGPoint(b.left() + 1, midY - 6), CGPoint(b.right() - 1, midY), CGPoint(b.left() + 1, midY + 6)}));
    } else if (type_ == UITableViewCellAccessoryType::Checkmark) {
      painter.setPen(QPen(QColor(0, 122, 255), 2));
      const CGFloat midY = b.center().y();
      painter.drawPolyline(
          QPolygonF({CGPoint(b.left(), midY), CGPoint(b.left() + 5, midY + 5), CGPoint(b.right(), midY - 6)}));
    } else {
      painter.setPen(QPen(QColor(0, 122, 255), 1.5));
      // A 20-point circle inset by 1 in the 22-point width leaves room for the 1.5-point pen, half
      // of which falls outside the outline.
      const CGRect circle(b.left() + 1, b.center().y() - 10, 20, 20);
      painter.drawEllipse(circle);
      painter.drawText(circle, Qt::AlignCenter, QStringLiteral("i"));
    }
  }

private:
  UITableViewCellAccessoryType type_;
};

}  // namespace

UITableViewCell::UITableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UIView(CGRect(0, 0, 320, 44)), style_(style), reuseIdentifier_(reuseIdentifier) {
  build();
}

// Leaves style_ at Default and the reuse identifier empty, so a cell made this way has no detail
// label.
UITableViewCell::UITableViewCell(const CGRect& frame) : UIView(frame) { build(); }

UITableViewCell::~UITableViewCell() = default;

// Runs once, from the constructors, and reads style_, which must be set before it. The detail
// label exists for the non-default styles only, and layoutStandardViews relies on that when it
// uses the label without a null check.
void UITableViewCell::build() {
  setBackgroundColor(QColor(Qt::white));
  // Clipping hides the content that slides past the left edge when the swipe buttons show.
  setClipsToBounds(true);
  contentView_ = std::make_shared<UIView>(bounds());
  addSubview(contentView_);
  imageView_ = std::make_shared<UIImageView>();
  contentView_->addSubview(imageView_);
  textLabel_ = std::make_shared<UILabel>();
  textLabel_->setFont(UIFont::systemFontOfSize(style_ == UITableViewCellStyle::Subtitle ? 16 : 17));
  textLabel_->setTextColor(QColor(Qt::black));
  contentView_->addSubview(textLabel_);
  if (style_ != UITableViewCellStyle::Default) {
    detailTextLabel_ = std::make_shared<UILabel>();
    const bool subtitle = style_ == UITableViewCellStyle::Subtitle;
    detailTextLabel_->setFont(UIFont::systemFontOfSize(subtitle ? 12 : 17));
    detailTextLabel_->setTextColor(subtitle ? QColor(Qt::black) : QColor(142, 142, 147));
    if (style_ == UITableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(NSTextAlignment::Right);
    contentView_->addSubview(detailTextLabel_);
  }
  separatorView_ = std::make_shared<UIView>();
  separatorView_->setUserInteractionEnabled(false);
  addSubview(separatorView_);
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
  accessoryType_ = type;
  if (standardAccessory_) standardAccessory_->removeFromSuperview();
  standardAccessory_.reset();
  if (type != UITableViewCellAccessoryType::None) {
    // Starts with an empty frame; layoutSubviews sizes it from accessoryWidth.
    standardAccessory_ = std::make_shared<StandardAccessoryView>(type, CGRect());
    addSubview(standardAccessory_);
  }
  setNeedsLayout();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  if (accessoryView_) addSubview(accessoryView_);
  setNeedsLayout();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  // Index 0 keeps it behind everything, including a selection background already showing, which
  // moves up to index 1.
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  // Either background may be showing, and updateSelectionBackground touches only the one it picks,
  // so the grey plate has to go here or it would stay beside a custom view. Passing null brings
  // the grey one back.
  if (defaultSelectedBackground_) defaultSelectedBackground_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  updateSelectionBackground();
}

void UITableViewCell::setSelected(bool selected, bool animated) {
  selected_ = selected;
  updateSelectionBackground();
}

void UITableViewCell::setHighlighted(bool highlighted, bool animated) {
  highlighted_ = highlighted;
  updateSelectionBackground();
}

// Shows one background while the cell is selected or highlighted, unless the selection style is
// None. Both flags feed the same view, so ending a highlight on a selected row leaves it in place.
void UITableViewCell::updateSelectionBackground() {
  const bool show = (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyle::None;
  std::shared_ptr<UIView> background = selectedBackgroundView_;
  if (!background) {
    // A cell that has never been selected or highlighted gets no plate made just to be hidden.
    if (!show && !defaultSelectedBackground_) return;
    if (!defaultSelectedBackground_) {
      defaultSelectedBackground_ = std::make_shared<UIView>();
      defaultSelectedBackground_->setBackgroundColor(kSelectedBackground);
    }
    background = defaultSelectedBackground_;
  }
  if (!show) {
    background->removeFromSuperview();
    return;
  }
  // Goes directly above backgroundView_, which sits at index 0, or at the very back without one;
  // either way it stays below the content.
  if (background->superview() != this) insertSubview(background, backgroundView_ ? 1 : 0);
  // Sized here too, since showing it does not request a layout.
  background->setFrame(CGRect(CGPointZero, bounds().size()));
}

void UITableViewCell::setEditing(bool editing, bool animated) {
  // The state survives prepareForReuse, so a reused cell often arrives with the right value and
  // needs no work.
  if (editing_ == editing) return;
  editing_ = editing;
  if (editing && !editingControl_) {
    editingControl_ = std::make_shared<UIView>(CGRect(8, 0, 22, 22));
    editingControl_->setBackgroundColor(QColor(255, 59, 48));
    // Half of the 22-point side, which makes the square a circle.
    editingControl_->layer().setCornerRadius(11);
    editingControl_->setUserInteractionEnabled(false);
  }
  // The control is kept after editing ends and added again the next time.
  if (editing) addSubview(editingControl_);
  else if (editingControl_) editingControl_->removeFromSuperview();
  setNeedsLayout();
}

void UITableViewCell::setShowsReorderControl(bool shows) {
  if (showsReorderControl_ == shows) return;
  showsReorderControl_ = shows;
  if (shows && !reorderControl_) {
    reorderControl_ = std::make_shared<UIView>();
    reorderControl_->setBackgroundColor(QColor(199, 199, 204));
    reorderControl_->setUserInteractionEnabled(false);
  }
  if (shows) addSubview(reorderControl_);
  else if (reorderControl_) reorderControl_->removeFromSuperview();
  setNeedsLayout();
}

void UITableViewCell::setSeparatorInset(const UIEdgeInsets& inset) {
  separatorInset_ = inset;
  // From now on setSeparator leaves the inset alone. Nothing clears the flag, so the inset also
  // lasts through reuse.
  separatorInsetSet_ = true;
  setNeedsLayout();
}

// Every style but None shows the same single line.
void UITableViewCell::setSeparator(UITableViewCellSeparatorStyle style, const QColor& color,
                                   const UIEdgeInsets& tableInset) {
  separatorView_->setHidden(style == UITableViewCellSeparatorStyle::None);
  separatorView_->setBackgroundColor(color);
  // A cell's own inset wins over the table's.
  if (!separatorInsetSet_) separatorInset_ = tableInset;
  setNeedsLayout();
}

// Replaces all buttons with new ones, in the order given, so an index from editActionIndexAtPoint
// matches the caller's list. An empty list slides the content back.
void UITableViewCell::setEditActionButtons(const std::vector<EditActionButton>& buttons) {
  // The usual case at reuse: nothing shown and nothing to show, so no layout is forced.
  if (buttons.empty() && actionButtons_.empty()) return;
  for (const auto& button : actionButtons_) button->removeFromSuperview();
  actionButtons_.clear();
  for (const auto& action : buttons) {
    auto button = std::make_shared<UILabel>();
    button->setBackgroundColor(action.color);
    button->setTextColor(QColor(Qt::white));
    button->setTextAlignment(NSTextAlignment::Center);
    button->setFont(UIFont::systemFontOfSize(17));
    button->setText(action.title);
    // Title width rounded up plus 15 on each side, but at least 74: a title 60.2 wide gives 61 +
    // 30 = 91, one 40 wide gives 70 and so 74.
    const CGFloat width = std::ceil(button->font().metrics().horizontalAdvance(action.title)) + 2 * kMargin;
    button->setFrame(CGRect(0, 0, std::max(kMinimumActionWidth, width), bounds().height()));
    addSubview(button);
    actionButtons_.push_back(button);
  }
  setNeedsLayout();
  // All buttons sit at x 0 until layout places them, so it runs now and hit tests right after this
  // call see the final frames.
  layoutIfNeeded();
}

// Zero without buttons, which lets layoutSubviews subtract it unconditionally.
CGFloat UITableViewCell::editActionsWidth() const {
  CGFloat width = 0;
  for (const auto& button : actionButtons_) width += button->frame().width();
  return width;
}

// Covers all the buttons together: widths of 74 and 91 in a 320-wide cell give a rect from x 155
// to the right edge.
CGRect UITableViewCell::deleteConfirmationButtonFrame() const {
  if (actionButtons_.empty()) return {};
  const CGFloat width = editActionsWidth();
  return CGRect(bounds().width() - width, 0, width, bounds().height());
}

std::optional<qint64> UITableViewCell::editActionIndexAtPoint(const CGPoint& point) const {
  for (size_t i = 0; i < actionButtons_.size(); ++i) {
    if (CGRectContainsPoint(actionButtons_[i]->frame(), point)) return qint64(i);
  }
  return std::nullopt;
}

// Resets selection, highlight, swipe buttons and alpha only. Texts, image, accessory and editing
// state stay, so whoever fills the cell must set them for the new row. Selection goes through the
// virtual setters, so subclass overrides run as well.
void UITableViewCell::prepareForReuse() {
  setSelected(false);
  setHighlighted(false);
  setEditActionButtons({});
  setAlpha(1);
}

// The space taken from the content's right side, not the accessory's own width. A custom view adds
// the 15-point edge margin; a standard one adds 10 more as a gap to the content, so a disclosure
// indicator takes 8 + 15 + 10 = 33.
CGFloat UITableViewCell::accessoryWidth() const {
  if (accessoryView_) return accessoryView_->frame().width() + kMargin;
  switch (accessoryType_) {
    case UITableViewCellAccessoryType::None: return 0;
    case UITableViewCellAccessoryType::DisclosureIndicator: return kDisclosureWidth + kMargin + 10;
    case UITableViewCellAccessoryType::Checkmark: return kCheckmarkWidth + kMargin + 10;
    default: return kDetailButtonWidth + kMargin + 10;
  }
}

void UITableViewCell::layoutSubviews() {
  const CGSize size = bounds().size();
  CGFloat left = editing_ ? kEditingControlWidth : 0;
  CGFloat right = size.width() - accessoryWidth();
  // Ends the content 44 points before the edge, clear of the grip, which spans 290 to 306 in a
  // 320-wide cell.
  if (showsReorderControl_) right = size.width() - 44;
  // The content slides left by the width of the revealed buttons.
  const CGFloat revealed = editActionsWidth();
  // Moving both edges by the same amount slides the content without narrowing it, so labels do not
  // reflow: with 74 revealed, 0 to 287 becomes -74 to 213.
  left -= revealed, right -= revealed;
  contentView_->setFrame(CGRect(left, 0, std::max<CGFloat>(0, right - left), size.height()));
  layoutStandardViews(contentView_->bounds());

  // Undoes the reservation to find the accessory's right edge, 15 points in from the cell's. With
  // a disclosure indicator in a 320-wide cell, right is 287 and this is 287 + 33 - 15 = 305. It
  // derives from the shifted right, so the accessory slides with the content.
  const CGFloat accessoryRight = right + accessoryWidth() - kMargin;
  if (accessoryView_) {
    const CGSize a = accessoryView_->frame().size();
    accessoryView_->setFrame(
        CGRect(accessoryRight - a.width(), (size.height() - a.height()) / 2, a.width(), a.height()));
  } else if (standardAccessory_) {
    // Takes the margin and gap back off to get the glyph's width, 33 - 15 - 10 = 8 for the
    // disclosure indicator.
    const CGFloat w = accessoryWidth() - kMargin - 10;
    standardAccessory_->setFrame(CGRect(accessoryRight - w, 0, w, size.height()));
  }
  if (editingControl_) editingControl_->setFrame(CGRect(8, (size.height() - 22) / 2, 22, 22));
  if (reorderControl_) reorderControl_->setFrame(CGRect(size.width() - 30, size.height() / 2 - 4, 16, 2));
  // Places buttons from the right edge leftwards, keeping the widths measured in
  // setEditActionButtons.
  CGFloat actionRight = size.width();
  for (const auto& button : actionButtons_) {
    const CGFloat width = button->frame().width();
    button->setFrame(CGRect(actionRight - width, 0, width, size.height()));
    actionRight -= width;
  }
  if (backgroundView_) backgroundView_->setFrame(CGRect(CGPointZero, size));
  if (defaultSelectedBackground_) defaultSelectedBackground_->setFrame(CGRect(CGPointZero, size));
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(CGRect(CGPointZero, size));

  const CGFloat hairline = 0.5;
  separatorView_->setFrame(CGRect(separatorInset_.left, size.height() - hairline,
                                  std::max<CGFloat>(0, size.width() - separatorInset_.left - separatorInset_.right),
                                  hairline));
  // The order matters: the separator rises above the content first, then the buttons rise above
  // the separator so that their plates cover the line.
  bringSubviewToFront(separatorView_.get());
  for (const auto& button : actionButtons_) bringSubviewToFront(button.get());
}

// Works in the content view's coordinates, so accessories, editing and swiping affect it only
// through the width passed in.
void UITableViewCell::layoutStandardViews(const CGRect& content) {
  CGFloat x = kMargin;
  const CGFloat h = content.height();
  if (auto image = imageView_->image()) {
    const CGSize s = image->size();
    imageView_->setFrame(CGRect(x, (h - s.height()) / 2, s.width(), s.height()));
    // An image moves the text over by its width and one more margin: 30 wide puts the text at 15 +
    // 30 + 15 = 60.
    x += s.width() + kMargin;
  } else {
    imageView_->setFrame(CGRect());
  }
  const CGFloat width = std::max<CGFloat>(0, content.width() - x - kMargin);
  switch (style_) {
    case UITableViewCellStyle::Subtitle: {
      const CGFloat textHeight = textLabel_->font().lineHeight();
      // An empty detail text takes no height, which leaves the main label centred alone. Otherwise
      // the two lines are centred as one block: heights 20 and 15 in a 44-point row start at 4.5
      // and 24.5.
      const CGFloat detailHeight = detailTextLabel_->text().isEmpty() ? 0 : detailTextLabel_->font().lineHeight();
      const CGFloat top = (h - textHeight - detailHeight) / 2;
      textLabel_->setFrame(CGRect(x, top, width, textHeight));
      detailTextLabel_->setFrame(CGRect(x, top + textHeight, width, detailHeight));
      break;
    }
    case UITableViewCellStyle::Value1:
    case UITableViewCellStyle::Value2: {
      const CGFloat half = width / 2;
      textLabel_->setFrame(CGRect(x, 0, half, h));
      detailTextLabel_->setFrame(CGRect(x + half, 0, width - half, h));
      break;
    }
    case UITableViewCellStyle::Default: textLabel_->setFrame(CGRect(x, 0, width, h)); break;
  }
}
