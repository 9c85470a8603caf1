#pragma once
// A row of a table. Subclasses add their views to contentView; the standard styles lay out the text label, the
// detail label and the image view. A cell is made once and reused for many rows: prepareForReuse runs before it
// is handed out again, so a subclass clears there what the previous row left behind.

#include "UIView.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class UILabel;
class UIImageView;

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class UITableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

class UITableViewCell : public UIView {
public:
  explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                           const QString& reuseIdentifier = {});
  explicit UITableViewCell(const CGRect& frame);
  ~UITableViewCell() override;

  UITableViewCellStyle style() const { return style_; }
  QString reuseIdentifier() const { return reuseIdentifier_; }

  std::shared_ptr<UIView> contentView() const { return contentView_; }
  std::shared_ptr<UILabel> textLabel() const { return textLabel_; }
  // Null in the default style, which has no detail text.
  std::shared_ptr<UILabel> detailTextLabel() const { return detailTextLabel_; }
  std::shared_ptr<UIImageView> imageView() const { return imageView_; }

  UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(UITableViewCellAccessoryType type);
  // A custom accessory replaces the standard one.
  std::shared_ptr<UIView> accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<UIView> view);

  UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);
  // Shown behind the content while selected or highlighted; a grey one is made when none is set.
  std::shared_ptr<UIView> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<UIView> view);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false);

  UIEdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(const UIEdgeInsets& inset);

  virtual void prepareForReuse();

  // The buttons a swipe reveals (the delete button or the table's row actions): whether they show, the rect they
  // cover and the index of the button under a point, in the cell's coordinates; each is a title on a plate of the
  // action's colour, the first at the right edge.
  bool showingDeleteConfirmation() const { return !actionButtons_.empty(); }
  const std::vector<std::shared_ptr<UILabel>>& editActionViews() const { return actionButtons_; }
  CGRect deleteConfirmationButtonFrame() const;
  std::optional<qint64> editActionIndexAtPoint(const CGPoint& point) const;
  // Editing controls: the delete control at the left, the reorder grip at the right.
  bool showsReorderControl() const { return showsReorderControl_; }
  void setShowsReorderControl(bool shows);

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("UITableViewCell"); }

private:
  friend class UITableView;
  struct EditActionButton {
    QString title;
    QColor color;
  };
  static constexpr CGFloat kMinimumActionWidth = 74;
  static constexpr CGFloat kEditingControlWidth = 38;

  void build();
  void layoutStandardViews(const CGRect& content);
  void updateSelectionBackground();
  // Set by the table for each row it shows.
  void setSeparator(UITableViewCellSeparatorStyle style, const QColor& color, const UIEdgeInsets& tableInset);
  // The first button at the right edge, the others to its left; none puts them away.
  void setEditActionButtons(const std::vector<EditActionButton>& buttons);
  CGFloat editActionsWidth() const;
  CGFloat accessoryWidth() const;

  UITableViewCellStyle style_ = UITableViewCellStyle::Default;
  QString reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
  std::shared_ptr<UILabel> detailTextLabel_;
  std::shared_ptr<UIImageView> imageView_;
  UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryType::None;
  std::shared_ptr<UIView> accessoryView_;
  std::shared_ptr<UIView> standardAccessory_;
  UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Default;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> selectedBackgroundView_;
  std::shared_ptr<UIView> defaultSelectedBackground_;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  bool showsReorderControl_ = false;
  UIEdgeInsets separatorInset_{0, 15, 0, 0};
  bool separatorInsetSet_ = false;
  std::shared_ptr<UIView> separatorView_;
  std::vector<std::shared_ptr<UILabel>> actionButtons_;
  std::shared_ptr<UIView> editingControl_;
  std::shared_ptr<UIView> reorderControl_;
};
