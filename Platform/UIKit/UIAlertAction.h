/*
 * Holds the title, style, enabled flag and handler that UIAlertController reads to build a button
 * and to answer its tap; it calls nothing by itself.
 */
#pragma once
// One button of an alert controller: its title, its style and what it does once the alert has gone.

#include <QString>
#include <functional>
#include <memory>

enum class UIAlertActionStyle { Default, Cancel, Destructive };

class UIAlertAction {
public:
  using Handler = std::function<void(UIAlertAction& action)>;

  static std::shared_ptr<UIAlertAction> actionWithTitle(const QString& title, UIAlertActionStyle style,
                                                        Handler handler) {
    return std::make_shared<UIAlertAction>(title, style, std::move(handler));
  }
  UIAlertAction(const QString& title, UIAlertActionStyle style, Handler handler)
      : title_(title), style_(style), handler_(std::move(handler)) {}
  // Not copyable: the handler receives this very action by reference, and the controller shares it
  // by pointer.
  UIAlertAction(const UIAlertAction&) = delete;
  UIAlertAction& operator=(const UIAlertAction&) = delete;

  QString title() const { return title_; }
  UIAlertActionStyle style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  // The controller checks this again at the tap, so an action disabled after its button was built
  // is still refused.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // May be empty; test it before calling.
  const Handler& handler() const { return handler_; }

private:
  QString title_;
  UIAlertActionStyle style_;
  bool enabled_ = true;
  Handler handler_;
};
