#pragma once
// The alert and action sheet of system version 8 and later, presented like any screen (over the presenter, which
// stays on screen). A tap on an action dismisses the controller and, once it has gone, runs the action's handler.

#include "UIAlertAction.h"
#include "UIViewController.h"

#include <memory>
#include <vector>

class AlertContentView;

enum class UIAlertControllerStyle { ActionSheet, Alert };

class UIAlertController : public UIViewController {
public:
  static std::shared_ptr<UIAlertController> alertControllerWithTitle(const QString& title, const QString& message,
                                                                     UIAlertControllerStyle preferredStyle) {
    return std::make_shared<UIAlertController>(title, message, preferredStyle);
  }
  UIAlertController(const QString& title, const QString& message, UIAlertControllerStyle preferredStyle);

  QString message() const { return message_; }
  void setMessage(const QString& message);
  UIAlertControllerStyle preferredStyle() const { return style_; }
  void addAction(const std::shared_ptr<UIAlertAction>& action);
  const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }

  // A tap on the action's button.
  void actionTapped(qint64 index);

  // UIViewController:
  void loadView() override;
  void setTitle(const QString& title) override;
  QString className() const override { return QStringLiteral("UIAlertController"); }

private:
  void rebuildContent();

  QString message_;
  UIAlertControllerStyle style_;
  std::vector<std::shared_ptr<UIAlertAction>> actions_;
  std::shared_ptr<AlertContentView> content_;
  bool acting_ = false;
};
