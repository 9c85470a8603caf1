#pragma once
// A screen's controller: it makes its view lazily (loadView, then viewDidLoad on first access) and hears
// about appearance and layout of that view.

#include "UIResponder.h"
#include "UIView.h"

#include <QString>
#include <memory>

class UIViewController : public UIResponder {
public:
  UIViewController() = default;
  ~UIViewController() override;

  // Loads the view on first access.
  std::shared_ptr<UIView> view();
  UIView* viewIfLoaded() const { return view_.get(); }
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(const std::shared_ptr<UIView>& view);

  // Makes a plain view the size of the screen; subclasses may make their own and call setView.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) {}
  virtual void viewDidAppear(bool animated) {}
  virtual void viewWillDisappear(bool animated) {}
  virtual void viewDidDisappear(bool animated) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}

  QString title() const { return title_; }
  virtual void setTitle(const QString& title) { title_ = title; }

  // UIResponder:
  UIResponder* nextResponder() const override;
  QString className() const override { return QStringLiteral("UIViewController"); }

private:
  std::shared_ptr<UIView> view_;
  QString title_;
};
