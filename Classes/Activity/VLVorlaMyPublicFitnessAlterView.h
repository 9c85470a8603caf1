#pragma once
// The result alert of an accepted check-in: a dimmed overlay with a white card (title, line-spaced message, the
// points earned, then "分享" and an optional right button) that snaps into the middle and spins away when
// closed. A button tells the delegate its index and closes the alert; a tap on the dimmed area outside the card
// closes it without telling anyone.

#include "VLVorlaMyPublicFitnessAlterViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIDynamicAnimator;
class UILabel;

class VLVorlaMyPublicFitnessAlterView : public UIView {
public:
  VLVorlaMyPublicFitnessAlterView(const QString& title, const QString& message, double withIntegral,
                                  const QString& cancelButton, const QString& okButton);

  void setDelegate(std::weak_ptr<VLVorlaMyPublicFitnessAlterViewDelegate> delegate) { delegate_ = std::move(delegate); }
  void show();
  void dismiss();

  // Nil once the alert has closed.
  std::shared_ptr<UIView> alertView() const { return alertView_; }
  std::shared_ptr<UILabel> messageLabel() const { return messageLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyPublicFitnessAlterView"); }

private:
  void setUp();
  // "累计获得积分 <n> 分", centred under the message; returns its bottom.
  CGFloat addPointsLine(CGFloat top);
  void addButton(const CGRect& frame, const QString& title, qint64 tag);
  void clickButton(qint64 tag);
  void click(const CGPoint& location);

  QString title_, message_, cancelButtonTitle_, okButtonTitle_;
  double integral_ = 0;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> alertView_;
  std::shared_ptr<UILabel> messageLabel_;
  std::shared_ptr<UIDynamicAnimator> animator_;
  std::weak_ptr<VLVorlaMyPublicFitnessAlterViewDelegate> delegate_;
};
