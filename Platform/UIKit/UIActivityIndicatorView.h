#pragma once
// The spinning wheel of twelve spokes. It turns only while animating and on screen (in a window), so that
// a forgotten spinner costs nothing; stopped, it hides itself unless told otherwise.

#include "Foundation/RunLoop.h"
#include "UIView.h"

enum class UIActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class UIActivityIndicatorView : public UIView {
public:
  explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);
  explicit UIActivityIndicatorView(const CGRect& frame);
  ~UIActivityIndicatorView() override;

  UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  // The spoke drawn brightest, 0 ... 11; it advances twelve times a second while turning.
  int phase() const { return phase_; }

  static CGSize sizeForStyle(UIActivityIndicatorViewStyle style);

  // UIView:
  QString className() const override { return QStringLiteral("UIActivityIndicatorView"); }
  CGSize sizeThatFits(const CGSize& size) const override { return sizeForStyle(style_); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void didMoveToWindow() override;

private:
  void updateTicking();
  void tick();

  UIActivityIndicatorViewStyle style_ = UIActivityIndicatorViewStyle::White;
  QColor color_ = Qt::white;
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
  int phase_ = 0;
  Subscription tickTask_;
};
