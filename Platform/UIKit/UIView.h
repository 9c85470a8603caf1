#pragma once
// The view tree. A view has a frame in its superview, its own bounds coordinate system, a transform about its
// centre, alpha, clipping, a background colour and a layer style; it draws itself in drawRect and lays out its
// subviews in layoutSubviews. Views own their subviews; the superview link is a plain back pointer that the
// superview clears when it lets a subview go.
//
// Geometry follows the phone: `center` and `bounds` are stored, `frame` is derived (the bounding box of the
// transformed bounds), and setting a frame on a transformed view keeps the transform.

#include "CALayer.h"
#include "UIColor.h"
#include "UIGeometry.h"
#include "UIResponder.h"
#include "UIViewInternalsKey.h"

#include "Foundation/Subscription.h"
#include "Foundation/WeakSelf.h"

#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UIImage;
class UIWindow;
class UIViewController;
class UIGestureRecognizer;

enum class UIViewContentMode {
  ScaleToFill,
  ScaleAspectFit,
  ScaleAspectFill,
  Redraw,
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// The properties an animation may move; the renderer draws a view's presentation state when one is set.
struct UIViewAnimatableState {
  CGRect frame;
  CGRect bounds;
  CGPoint center;
  CGAffineTransform transform;
  double alpha = 1.0;
  QColor backgroundColor;
};

class UIView : public UIResponder {
public:
  explicit UIView(const CGRect& frame = {});
  ~UIView() override;

  std::shared_ptr<UIView> sharedView() { return sharedSelf(this); }

  // Geometry
  CGRect frame() const;
  void setFrame(const CGRect& frame);
  CGRect bounds() const { return bounds_; }
  void setBounds(const CGRect& bounds);
  CGPoint center() const { return center_; }
  void setCenter(const CGPoint& center);
  CGAffineTransform transform() const { return transform_; }
  void setTransform(const CGAffineTransform& transform);

  // Appearance
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);
  QColor backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const QColor& color);
  // The phone's pattern colour: the picture tiled, at its own scale, over the view from the origin of its
  // coordinates (a scroll view's pattern moves with its content), above the background colour. Null: none.
  const std::shared_ptr<UIImage>& backgroundPatternImage() const { return backgroundPattern_; }
  void setBackgroundPatternImage(std::shared_ptr<UIImage> image);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  UIViewContentMode contentMode() const { return contentMode_; }
  void setContentMode(UIViewContentMode mode);
  QColor tintColor() const;
  void setTintColor(const QColor& color);
  CALayer& layer() { return layer_; }
  const CALayer& layer() const { return layer_; }

  qint64 tag() const { return tag_; }
  void setTag(qint64 tag) { tag_ = tag; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
  QString accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(const QString& label) { accessibilityLabel_ = label; }
  // The text a user reads on the view (labels, button titles); empty for plain views. Tests find views by it.
  virtual QString accessibilityText() const { return {}; }
  virtual QString className() const override { return QStringLiteral("UIView"); }

  // Tree
  UIView* superview() const { return superview_; }
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  void addSubview(const std::shared_ptr<UIView>& view);
  void insertSubview(const std::shared_ptr<UIView>& view, qint64 index);
  void insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* siblingSubview);
  void insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* siblingSubview);
  void insertSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& belowSubview) {
    insertSubviewBelow(view, belowSubview.get());
  }
  void exchangeSubviewAtIndex(qint64 index, qint64 withSubviewAtIndex);
  void bringSubviewToFront(const UIView* view);
  void sendSubviewToBack(const UIView* view);
  void removeFromSuperview();
  // Depth first, the receiver included.
  UIView* viewWithTag(qint64 tag);
  bool isDescendantOfView(const UIView* view) const;
  UIWindow* window() const;
  // Whether a person could see some of it now: in a window, neither it nor an ancestor hidden or transparent, and
  // some of its bounds inside the window and every ancestor that clips (a page of a pager beside the one shown is
  // in the window, yet clipped away).
  bool isOnScreen() const;
  qint64 indexOfSubview(const UIView* view) const;

  // The controller whose root view this is (set by the controller); it comes next in the responder chain.
  std::shared_ptr<UIViewController> owningViewController() const { return viewController_.lock(); }
  void setOwningViewController(UIViewInternalsKey, const std::weak_ptr<UIViewController>& controller) {
    viewController_ = controller;
  }

  // Layout. A pass runs on the next turn of the run loop, or at once through layoutIfNeeded.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  virtual void layoutSubviews() {}
  virtual CGSize sizeThatFits(const CGSize& size) const { return bounds_.size(); }
  void sizeToFit();
  virtual CGSize intrinsicContentSize() const { return {-1, -1}; }

  // Drawing. drawRect gets a painter in the view's bounds coordinates, already clipped to them.
  virtual void drawRect(QPainter& painter, const CGRect& rect) {}
  // True for subclasses that draw in drawRect (the renderer skips the call for plain views).
  virtual bool drawsContent() const { return false; }
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const CGRect&) { setNeedsDisplay(); }
  // Bumped by every visible change in a window; the window host repaints when it moves.
  static quint64 displayGeneration();
  static void markDisplayDirty();
  // A change of what this view shows: it marks the display only while the view is in a window, so that views of
  // a tab not shown or of a screen under another change without waking the window host.
  void displayDidChange() const;
  // Runs `observer` at the next visible change anywhere, once: the window host asks for a frame only when there
  // is something to paint, so that a still screen wakes nothing.
  [[nodiscard]] static Subscription observeNextDisplayChange(std::function<void()> observer);

  // Events
  virtual UIView* hitTest(const CGPoint& point, UIEvent* event);
  virtual bool pointInside(const CGPoint& point, UIEvent* event) const;
  UIResponder* nextResponder() const override;
  // Asked as a recognizer that sees a touch in this view, or in one inside it, is about to begin; false fails it.
  virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) { return true; }

  // Conversion between coordinate systems, transforms included. A null view means the window.
  CGPoint convertPointToView(const CGPoint& point, const UIView* view) const;
  CGPoint convertPointFromView(const CGPoint& point, const UIView* view) const;
  CGRect convertRectToView(const CGRect& rect, const UIView* view) const;
  CGRect convertRectFromView(const CGRect& rect, const UIView* view) const;
  // From bounds coordinates to the superview's, and to the root's (the window's).
  QTransform transformToSuperview() const;
  QTransform transformToWindow() const;

  // Gesture recognizers
  const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
  void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);

  // Hooks around tree changes.
  virtual void willMoveToSuperview(UIView* newSuperview) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(UIWindow* newWindow) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(UIView* subview) {}
  virtual void willRemoveSubview(UIView* subview) {}

  // Animation support. Anyone may read what shows; only the animation classes change it.
  UIViewAnimatableState animatableState() const;
  const std::optional<UIViewAnimatableState>& presentationState() const { return presentationState_; }
  // What the renderer draws: the presentation state while an animation runs, else the model values.
  UIViewAnimatableState renderState() const;
  void setPresentationState(UIViewInternalsKey, std::optional<UIViewAnimatableState> state);
  // Called by each animatable setter with the state before the change, when set.
  static std::function<void(UIView&, const UIViewAnimatableState& before)>& animationHook(UIViewInternalsKey);

  // A drawing subclass's cache of what it drew (text layouts, scaled images); dropped on setNeedsDisplay.
  struct RenderCache {
    virtual ~RenderCache() = default;
  };

protected:
  RenderCache* renderCache() const { return renderCache_.get(); }
  void setRenderCache(std::unique_ptr<RenderCache> cache) const { renderCache_ = std::move(cache); }
  // Subclasses that draw call this from setters that change what they draw.
  void invalidateRenderCache() const { renderCache_.reset(); }

private:
  class AnimationGuard;
  void setCenterInternal(const CGPoint& center);
  void setBoundsInternal(const CGRect& bounds);
  void attachSubview(const std::shared_ptr<UIView>& view, qint64 index);
  void detachFromSuperview();
  static void notifyWillMoveToWindow(UIView& view, UIWindow* window);
  static void notifyDidMoveToWindow(UIView& view);
  void scheduleLayoutPass();

  CGRect bounds_;
  CGPoint center_;
  CGAffineTransform transform_;
  double alpha_ = 1.0;
  bool hidden_ = false;
  bool clipsToBounds_ = false;
  bool opaque_ = true;
  QColor backgroundColor_;  // invalid: no background
  std::shared_ptr<UIImage> backgroundPattern_;
  std::optional<QColor> tintColor_;
  UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
  CALayer layer_{this};
  qint64 tag_ = 0;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;
  bool exclusiveTouch_ = false;
  QString accessibilityLabel_;
  UIView* superview_ = nullptr;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::weak_ptr<UIViewController> viewController_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
  bool needsLayout_ = true;
  std::optional<UIViewAnimatableState> presentationState_;
  mutable std::unique_ptr<RenderCache> renderCache_;
};
