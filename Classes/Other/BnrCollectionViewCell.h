#pragma once
// A page of the banner carousel: the banner image filling the cell, an optional title strip along the bottom,
// and the overlay views that the carousel fills for its category and activity modes. The overlay views start
// with empty frames and no content, so a plain banner shows only its image.

#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UIFont.h"
#include "VLFontScale.h"
#include "VLPalette.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;

class BnrCollectionViewCell : public UICollectionViewCell {
public:
  explicit BnrCollectionViewCell(const CGRect& frame = {});

  std::shared_ptr<UIImageView> imageView() const { return imageView_; }
  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }

  QString title() const { return title_; }
  // The strip shows the title after three spaces; an empty title hides the strip.
  void setTitle(const QString& title);

  QColor titleLabelTextColor() const { return titleLabelTextColor_; }
  void setTitleLabelTextColor(const QColor& color);
  UIFont titleLabelTextFont() const { return titleLabelTextFont_; }
  void setTitleLabelTextFont(const UIFont& font);
  QColor titleLabelBackgroundColor() const { return titleLabelBackgroundColor_; }
  void setTitleLabelBackgroundColor(const QColor& color);
  double titleLabelHeight() const { return titleLabelHeight_; }
  void setTitleLabelHeight(double height);

  // The strip style has been copied from the carousel; later changes of the carousel's style do not reach it.
  bool hasConfigured() const { return hasConfigured_; }
  void setHasConfigured(bool configured) { hasConfigured_ = configured; }

  // Overlay views, bottom to top above the strip.
  std::shared_ptr<UIImageView> scrollerViewDimImageView() const { return scrollerViewDimImageView_; }
  std::shared_ptr<UILabel> scrollerViewLabel() const { return scrollerViewLabel_; }
  std::shared_ptr<UIButton> scrollerViewTypeButton() const { return scrollerViewTypeButton_; }
  std::shared_ptr<UILabel> participantsLabel() const { return participantsLabel_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("BnrCollectionViewCell"); }

private:
  void setupImageView();
  void setupTitleLabel();
  void setupOverlays();

  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIImageView> scrollerViewDimImageView_;
  std::shared_ptr<UILabel> scrollerViewLabel_;
  std::shared_ptr<UIButton> scrollerViewTypeButton_;
  std::shared_ptr<UILabel> participantsLabel_;

  QString title_;
  QColor titleLabelTextColor_ = Qt::white;
  UIFont titleLabelTextFont_ = UIFont::systemFontOfSize(VLFontScale::kBody);
  QColor titleLabelBackgroundColor_ = VLPalette::kDimmed;
  double titleLabelHeight_ = 30;
  bool hasConfigured_ = false;
};
