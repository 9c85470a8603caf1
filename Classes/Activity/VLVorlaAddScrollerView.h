#pragma once
// The hub's banner: the home banner's carousel (dots in the accent colour, turning every 5 s) whose pages show
// an activity's picture with its title and "已参与%@人". A single entry shows no dots and does not turn, and
// later lists do not bring them back. The owner given at creation receives the taps.

#include "VLVorlaAddMainModel.h"

#include "Home/VLHomeScrollerView.h"

#include <QList>
#include <memory>

class VLVorlaAddScrollerView : public VLHomeScrollerView {
public:
  VLVorlaAddScrollerView(const CGRect& frame, std::weak_ptr<BnrCycleScrollViewDelegate> andTableView);

  // Pictures, titles and participant counts in entry order; the three lists always have the same length.
  void buildScrollerViewImagesWith(const QList<VLVorlaAddMainModel>& banner);

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaAddScrollerView"); }
};
