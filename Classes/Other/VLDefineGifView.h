#pragma once
// The loading animation the channel pages and the article page show until their first answer: a bundle GIF
// played by a GifView 1/1.3 of the screen width wide, centred horizontally, from a given top.

#include "GifView.h"
#include "UIKit/UIView.h"

#include <QString>
#include <memory>

class VLDefineGifView : public UIView {
public:
  // `gifName` names a resource of type "gif"; a missing one leaves the view empty.
  VLDefineGifView(const CGRect& frame, double startTop, const QString& gifName);
  VLDefineGifView(const VLDefineGifView&) = delete;
  VLDefineGifView& operator=(const VLDefineGifView&) = delete;

  std::shared_ptr<GifView> showGifView() const { return showGifView_; }
  void setShowGifView(const std::shared_ptr<GifView>& view) { showGifView_ = view; }

  static constexpr double kWidthDivisor = 1.3;

  // UIView:
  QString className() const override { return QStringLiteral("VLDefineGifView"); }
  void willMoveToSuperview(UIView* newSuperview) override;

private:
  std::shared_ptr<GifView> showGifView_;
};
