#pragma once
// A card of the subject and planning channels: one subscribed third-level category with its head row (icon in
// the second-level colour, name, second-level name, pin button) and its first three articles. The first article
// has a large picture with the title over it when its infoImgType is non-zero, else a thumbnail row; the others
// are rows. The owner sets the pin button's whetherTotTop and the delegate before setSubjectCellWithModel, and
// gives the row cardHeight; taps go to the delegate.

#include "VLSubjectViewCellDelegate.h"

#include "UIKit/UITableViewCell.h"

#include <QList>
#include <array>
#include <memory>

class UIButtonWithIndexPath;
class UIImageView;
class UILabel;
class VLColumnModel;

class VLSubjectViewCell : public UITableViewCell {
public:
  using Articles = QList<std::shared_ptr<VLColumnModel>>;
  static constexpr qint64 kShownArticles = 3;

  VLSubjectViewCell(UITableViewCellStyle style, const QString& reuseIdentifier, const Articles& withIndexpathArray);

  // The card's height for these articles; 0 for none. Articles past the third are not shown and add nothing.
  static CGFloat cardHeight(const Articles& articles);
  // Sizes the card for the articles.
  void calculateIndexPathArray(const Articles& articles);
  // Fills names, texts, pictures, the pin state and the taps.
  void setSubjectCellWithModel(const Articles& articles, const NSIndexPath& withIndexPath);

  std::weak_ptr<VLSubjectViewCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLSubjectViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
  const Articles& viewArray() const { return viewArray_; }

  std::shared_ptr<UIView> colorView() const { return colorView_; }
  std::shared_ptr<UIButtonWithIndexPath> thirdNameButton() const { return thirdNameButton_; }
  std::shared_ptr<UILabel> secondNameLabel() const { return secondNameLabel_; }
  std::shared_ptr<UIButtonWithIndexPath> TopButtonWithIndexpath() const { return topButton_; }
  // The tappable block of article k (the large picture or a row); null past the articles built.
  std::shared_ptr<UIView> articleView(qint64 k) const;
  std::shared_ptr<UIImageView> headImageView() const;

  // UIView:
  QString className() const override { return QStringLiteral("VLSubjectViewCell"); }

private:
  // The views of one article: its block (large picture or row), picture, title, date, read count and icon.
  struct ArticleViews {
    std::shared_ptr<UIView> block;
    std::shared_ptr<UIImageView> picture;
    std::shared_ptr<UILabel> title;
    std::shared_ptr<UILabel> time;
    std::shared_ptr<UILabel> readNumber;
    std::shared_ptr<UIImageView> readIcon;
    std::shared_ptr<UIImageView> shadow;
  };

  void buildHeadRow();
  void buildLargeArticle();
  ArticleViews buildRow(const CGRect& frame, bool first);
  void addSeparator(CGFloat top);
  void fillHead(const VLColumnModel& first, const NSIndexPath& indexPath);
  void fillArticle(qint64 k, const VLColumnModel& article);
  void fillPinButton(const NSIndexPath& indexPath);
  void viewTapDo(qint64 tag);

  Articles viewArray_;
  bool large_ = false;
  std::weak_ptr<VLSubjectViewCellDelegate> delegate_;
  std::shared_ptr<UIView> colorView_;
  std::shared_ptr<UIImageView> thirdImageBackView_;
  std::shared_ptr<UIImageView> thirdImageView_;
  std::shared_ptr<UIButtonWithIndexPath> thirdNameButton_;
  std::shared_ptr<UIView> betweenSecondAndThirdView_;
  std::shared_ptr<UILabel> secondNameLabel_;
  std::shared_ptr<UIButtonWithIndexPath> topButton_;
  std::shared_ptr<UIImageView> topButtonImageView_;
  std::array<ArticleViews, kShownArticles> articles_;
  qint64 builtArticles_ = 0;
};
