#pragma once
// A row of a recommend page subject list. The index path given at creation fixes its kind for its life: row 0
// is the subject's streamer picture, other rows an article card (picture, two-line title, category and read
// count). The page dequeues the two kinds under different identifiers.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewCell.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;
class UITopLable;
class VLHomeArticleModel;

class VLHomeCommonTableViewCell : public UITableViewCell {
public:
  static constexpr CGFloat kArticleHeight = 95;
  static CGFloat streamerHeight(CGFloat width) { return width / 2.727 + 5; }

  VLHomeCommonTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                            const NSIndexPath& andIndexPath);

  NSIndexPath indexPath() const { return indexPath_; }
  std::shared_ptr<UIImageView> headImageView() const { return headImageView_; }
  std::shared_ptr<UIImageView> artImageView() const { return artImageView_; }
  std::shared_ptr<UITopLable> artTitleLabel() const { return artTitleLabel_; }
  std::shared_ptr<UIButton> artTypeButton() const { return artTypeButton_; }
  std::shared_ptr<UILabel> readNumLabel() const { return readNumLabel_; }

  void setCommonCellWithModel(const VLHomeArticleModel& model);

  // UITableViewCell:
  QString className() const override { return QStringLiteral("VLHomeCommonTableViewCell"); }

private:
  bool isStreamer() const { return indexPath_.row() == 0; }
  void buildStreamer(CGFloat width);
  void buildArticleRow(CGFloat width);

  NSIndexPath indexPath_;
  std::shared_ptr<UIImageView> headImageView_;
  std::shared_ptr<UIImageView> artImageView_;
  std::shared_ptr<UITopLable> artTitleLabel_;
  std::shared_ptr<UIButton> artTypeButton_;
  std::shared_ptr<UIImageView> readNumImageView_;
  std::shared_ptr<UILabel> readNumLabel_;
};
