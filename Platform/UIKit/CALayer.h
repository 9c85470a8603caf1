#pragma once
// A view's layer style: rounded corners, border, shadow, masking and a contents image. Every view has exactly
// one, owned by the view; the renderer reads it when it paints the view. Its anchor point (unit coordinates of
// the bounds, the middle by default) is the point that stands at the position (the view's centre) and that the
// view's transform turns and scales about; changing it keeps the position, so the frame moves.

#include "UIColor.h"
#include "UIGeometry.h"

#include <memory>

class UIImage;
class UIView;

class CALayer {
public:
  explicit CALayer(UIView* view = nullptr) : view_(view) {}
  CALayer(const CALayer&) = delete;
  CALayer& operator=(const CALayer&) = delete;

  UIView* delegate() const { return view_; }

  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor& color);

  QColor shadowColor() const { return shadowColor_; }
  void setShadowColor(const QColor& color);
  CGSize shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(const CGSize& offset);
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double radius);
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double opacity);
  bool hasShadow() const { return shadowOpacity_ > 0 && shadowColor_.alpha() > 0; }

  // Same flag as the view's clipsToBounds.
  bool masksToBounds() const;
  void setMasksToBounds(bool masks);

  // Only the mask image's alpha counts; it is stretched over the layer's bounds.
  std::shared_ptr<UIImage> mask() const { return mask_; }
  void setMask(const std::shared_ptr<UIImage>& mask);

  // Drawn under the view's subviews, placed by the view's content mode (stretched over its bounds by default).
  std::shared_ptr<UIImage> contents() const { return contents_; }
  void setContents(const std::shared_ptr<UIImage>& contents);

  CGPoint anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(const CGPoint& anchorPoint);
  // The view's centre.
  CGPoint position() const;
  void setPosition(const CGPoint& position);
  // From bounds coordinates to the superlayer's, for a geometry (the view's own, or a presentation state's).
  QTransform transformToSuperlayer(const CGRect& bounds, const CGPoint& position,
                                   const CGAffineTransform& transform) const;
  // The bounding box of the transformed bounds in the superlayer, and the position that puts an untransformed
  // layer of that size at `frame`.
  CGRect frameInSuperlayer(const CGRect& bounds, const CGPoint& position, const CGAffineTransform& transform) const;
  CGPoint positionForFrame(const CGRect& frame) const;

  // Layer-level properties that forward to the view, for code written against the layer.
  CGRect frame() const;
  CGRect bounds() const;
  double opacity() const;
  void setOpacity(double opacity);

private:
  void changed();

  UIView* view_ = nullptr;
  CGPoint anchorPoint_{0.5, 0.5};
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  QColor borderColor_ = Qt::black;
  QColor shadowColor_ = Qt::black;
  CGSize shadowOffset_{0, -3};
  double shadowRadius_ = 3;
  double shadowOpacity_ = 0;
  std::shared_ptr<UIImage> mask_;
  std::shared_ptr<UIImage> contents_;
};
