#pragma once
// The percentage ring of the full-screen viewer: a 37 x 37 point circle, a faint track in the scheme colour and
// the loaded share drawn clockwise from the top, with the whole percent ("99%") in its middle. Setting the
// progress does not redraw: the owner asks for it.

#include "UIKit/UIView.h"

class TaviProgressView : public UIView {
public:
  static constexpr double kSide = 37;
  static constexpr double kLineWidth = 5;

  explicit TaviProgressView(const QColor& schemeColor = Qt::white);

  // 0 to 1.
  float progress() const { return progress_; }
  void setProgress(float progress) { progress_ = progress; }
  QColor schemeColor() const { return schemeColor_; }
  void setSchemeColor(const QColor& color) { schemeColor_ = color; }
  QColor progressColor() const { return progressColor_; }
  void setProgressColor(const QColor& color) { progressColor_ = color; }
  // The track's colour; the view itself stays transparent.
  QColor trackColor() const { return trackColor_; }
  void setTrackColor(const QColor& color) { trackColor_ = color; }
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color) { textColor_ = color; }
  // The text in the middle: the whole percent, truncated.
  QString percentText() const;

  // UIView:
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString className() const override { return QStringLiteral("TaviProgressView"); }
  QString accessibilityText() const override { return percentText(); }

private:
  void drawTextInContext(QPainter& painter);

  float progress_ = 0;
  QColor schemeColor_;
  QColor progressColor_;
  QColor trackColor_;
  QColor textColor_;
};
