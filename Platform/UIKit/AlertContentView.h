#pragma once
// What alerts and action sheets show: the screen dimmed, and a panel with the title, the message and the
// buttons, in the middle (alert) or at the bottom (action sheet). Buttons keep their logical index whatever
// their place: an alert's cancel button sits on the left of two, or at the bottom of more; an action sheet's
// cancel button sits apart at the bottom.
//
// It is modal for the desktop's keyboard too: while one is on screen the one in front takes every key of the
// window (WindowKeyCommands), and no text input behind it is edited or composed into (WindowInputMethod).

#include "AlertButton.h"
#include "UIFont.h"
#include "UIView.h"

#include <functional>
#include <memory>
#include <vector>

class AlertContentView : public UIView {
public:
  enum class Style { Alert, ActionSheet };
  struct Button {
    QString title;
    AlertButtonKind kind = AlertButtonKind::Default;
    bool enabled = true;
  };
  static constexpr CGFloat kAlertWidth = 270;
  static constexpr CGFloat kButtonHeight = 44;
  static constexpr CGFloat kSheetRowHeight = 57;

  AlertContentView(Style style, const CGRect& frame = {});

  Style style() const { return style_; }
  QString title() const { return title_; }
  void setTitle(const QString& title);
  QString message() const { return message_; }
  void setMessage(const QString& message);
  void setButtons(const std::vector<Button>& buttons);
  const std::vector<std::shared_ptr<AlertButton>>& buttons() const { return buttonViews_; }
  // Runs with the logical index of the tapped button.
  void setTapHandler(std::function<void(qint64 index)> handler) { tapHandler_ = std::move(handler); }
  // The panel's rect in this view.
  CGRect panelFrame() const { return panel_; }
  // The part of the panel above its buttons, where the title and the message show, in this view.
  CGRect headerFrame() const { return header_; }

  // The alert or action sheet in front, among those in a window; null when none is up.
  static AlertContentView* frontmost();
  // A key of the desktop's keyboard: Return or Enter taps the preferred button (the bold one, else the only one),
  // Escape the cancel button; any other key, or a disabled button, does nothing.
  void answerKey(int key);

  // UIView:
  QString className() const override { return QStringLiteral("UIAlertContentView"); }
  QString accessibilityText() const override { return title_.isEmpty() ? message_ : title_; }
  void layoutSubviews() override;
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void didMoveToWindow() override;

private:
  const AlertButton* buttonForKey(int key) const;
  void layoutAlert();
  void layoutSheet();
  CGFloat textHeight(const QString& text, const UIFont& font, CGFloat width) const;

  Style style_;
  QString title_;
  QString message_;
  std::vector<std::shared_ptr<AlertButton>> buttonViews_;
  std::function<void(qint64)> tapHandler_;
  CGRect panel_;
  CGRect header_;
  CGRect cancelPanel_;
  CGRect titleRect_;
  CGRect messageRect_;
  std::vector<CGRect> separators_;
};
