#pragma once
// A row of the "我" tab, laid out once for the index path it is made for: the profile row (round avatar and
// name, reuse identifier "oneCell") at section 0, otherwise the row's icon "my_<section>_<row>", its title and a
// bottom line. Sizes follow the screen height (× n / 736); titles are 12 points on a 320-point-wide screen.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewCell.h"

#include <memory>

class UIImageView;
class UILabel;

class VLZMyTableViewCell : public UITableViewCell {
public:
  VLZMyTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier, const NSIndexPath& indexPath);

  static inline const QString kAnonymousName = QStringLiteral("匿名用户");

  static CGFloat profileRowHeight();
  static CGFloat rowHeight();

  std::shared_ptr<UIImageView> userImageView() const { return userImageView_; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<UIView> line() const { return line_; }

  // The session's user name, or "匿名用户" when it has none (shown, not stored), into the name label, the label
  // narrowed to what the text needs on one line (at most
  // the room left of the avatar less 50), position and height kept.
  void setNameLabelandGrade();

  // UIView:
  QString className() const override { return QStringLiteral("VLZMyTableViewCell"); }

private:
  void buildProfileRow();
  void buildOrdinaryRow(const NSIndexPath& indexPath);

  std::shared_ptr<UIImageView> userImageView_;
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<UIView> line_;
};
