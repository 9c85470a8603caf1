#pragma once
// The alert of system versions before 8: a title, a message and buttons, shown over the key window. The cancel
// button, when given, has index 0 and the other buttons follow in order. A tap on a button tells the delegate
// clickedButtonAtIndex, then the alert goes away. Alerts shown while one is up wait their turn; the showing
// alert keeps itself alive until it is dismissed.

#include "Foundation/TestResetKey.h"
#include "UIAlertViewDelegate.h"
#include "UIView.h"

#include <QStringList>
#include <memory>
#include <vector>

class AlertContentView;

enum class UIAlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class UIAlertView : public UIView {
public:
  UIAlertView(const QString& title, const QString& message, std::weak_ptr<UIAlertViewDelegate> delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
  ~UIAlertView() override;

  QString title() const { return title_; }
  void setTitle(const QString& title);
  QString message() const { return message_; }
  void setMessage(const QString& message);
  std::weak_ptr<UIAlertViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UIAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
  UIAlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(UIAlertViewStyle style) { style_ = style; }

  qint64 addButtonWithTitle(const QString& title);
  qint64 numberOfButtons() const { return buttonTitles_.size(); }
  QString buttonTitleAtIndex(qint64 index) const { return buttonTitles_.value(index); }
  // -1 when there is none.
  qint64 cancelButtonIndex() const { return cancelButtonIndex_; }
  void setCancelButtonIndex(qint64 index);
  qint64 firstOtherButtonIndex() const;

  void show();
  // Up on the screen (not waiting behind another alert).
  bool isVisible() const { return visible_; }
  // Takes the alert away as if the button had been chosen, without clickedButtonAtIndex.
  void dismissWithClickedButtonIndex(qint64 buttonIndex, bool animated);
  // A tap on a button: clickedButtonAtIndex, then the dismissal.
  void buttonTapped(qint64 buttonIndex);

  // Alerts shown or waiting, the visible one first.
  static std::vector<std::shared_ptr<UIAlertView>> pendingAlerts();
  // Drops every alert without telling delegates (tests).
  static void resetAll(TestResetKey);

  // UIView:
  QString className() const override { return QStringLiteral("UIAlertView"); }
  QString accessibilityText() const override { return title_; }
  void layoutSubviews() override;

private:
  void present();
  void rebuildContent();
  static void presentNext();

  QString title_;
  QString message_;
  std::weak_ptr<UIAlertViewDelegate> delegate_;
  QStringList buttonTitles_;
  qint64 cancelButtonIndex_ = -1;
  UIAlertViewStyle style_ = UIAlertViewStyle::Default;
  bool visible_ = false;
  std::shared_ptr<AlertContentView> content_;
};
