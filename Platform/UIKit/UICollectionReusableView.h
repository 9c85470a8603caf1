#pragma once
// A view a collection view hands out again and again: cells and supplementary views (section headers and footers).
// prepareForReuse runs before it is handed out for another element.

#include "UIView.h"

#include <QString>

class UICollectionViewLayoutAttributes;

class UICollectionReusableView : public UIView {
public:
  explicit UICollectionReusableView(const CGRect& frame = {});

  QString reuseIdentifier() const { return reuseIdentifier_; }
  virtual void prepareForReuse() {}
  // The collection view has set the frame, alpha and transform from these; subclasses may read more.
  virtual void applyLayoutAttributes(const UICollectionViewLayoutAttributes& layoutAttributes) {}

  // UIView:
  QString className() const override { return QStringLiteral("UICollectionReusableView"); }

private:
  friend class UICollectionView;
  QString reuseIdentifier_;
};
