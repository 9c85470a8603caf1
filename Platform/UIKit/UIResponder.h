#pragma once
// The base of everything that takes events: views, view controllers, the application. Touches travel up the
// responder chain by default; text typed on the keyboard goes to the one first responder.

#include <QString>
#include <memory>
#include <vector>

class UITouch;
class UIEvent;

using UITouchList = std::vector<std::shared_ptr<UITouch>>;

class UIResponder : public std::enable_shared_from_this<UIResponder> {
public:
  UIResponder() = default;
  UIResponder(const UIResponder&) = delete;
  UIResponder& operator=(const UIResponder&) = delete;
  virtual ~UIResponder();

  virtual UIResponder* nextResponder() const { return nullptr; }

  // The defaults pass the touches on to the next responder, as the phone does.
  virtual void touchesBegan(const UITouchList& touches, UIEvent* event);
  virtual void touchesMoved(const UITouchList& touches, UIEvent* event);
  virtual void touchesEnded(const UITouchList& touches, UIEvent* event);
  virtual void touchesCancelled(const UITouchList& touches, UIEvent* event);

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  static UIResponder* currentFirstResponder();

  // Key input reaches the first responder through these; text inputs override them.
  virtual void insertText(const QString& text) {}
  virtual void deleteBackward() {}
  virtual bool hasText() const { return false; }

  virtual QString className() const { return QStringLiteral("UIResponder"); }
};
