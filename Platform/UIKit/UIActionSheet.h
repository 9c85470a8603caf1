#pragma once
// The action sheet of system versions before 8: a list of choices from the bottom of the screen. Indexes: the
// destructive button first when given, then the other buttons in order, then the cancel button; buttons added
// later follow. A tap tells the delegate clickedButtonAtIndex, then the sheet goes away.

#include "Foundation/TestResetKey.h"
#include "UIActionSheetDelegate.h"
#include "UIView.h"

#include <QStringList>
#include <memory>

class AlertContentView;

class UIActionSheet : public UIView {
public:
  UIActionSheet(const QString& title, std::weak_ptr<UIActionSheetDelegate> delegate, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles = {});
  ~UIActionSheet() override;

  QString title() const { return title_; }
  void setTitle(const QString& title);
  std::weak_ptr<UIActionSheetDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UIActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

  qint64 addButtonWithTitle(const QString& title);
  qint64 numberOfButtons() const { return buttonTitles_.size(); }
  QString buttonTitleAtIndex(qint64 index) const { return buttonTitles_.value(index); }
  qint64 cancelButtonIndex() const { return cancelButtonIndex_; }
  void setCancelButtonIndex(qint64 index);
  qint64 destructiveButtonIndex() const { return destructiveButtonIndex_; }
  qint64 firstOtherButtonIndex() const;

  // Shows the sheet over the window of `view`.
  void showInView(UIView* view);
  bool isVisible() const { return visible_; }
  void dismissWithClickedButtonIndex(qint64 buttonIndex, bool animated);
  void buttonTapped(qint64 buttonIndex);

  // The sheet on screen, if any (there is one at a time).
  static std::shared_ptr<UIActionSheet> visibleActionSheet();
  static void resetAll(TestResetKey);

  // UIView:
  QString className() const override { return QStringLiteral("UIActionSheet"); }
  QString accessibilityText() const override { return title_; }
  void layoutSubviews() override;

private:
  void rebuildContent();

  QString title_;
  std::weak_ptr<UIActionSheetDelegate> delegate_;
  QStringList buttonTitles_;
  qint64 cancelButtonIndex_ = -1;
  qint64 destructiveButtonIndex_ = -1;
  bool visible_ = false;
  std::shared_ptr<AlertContentView> content_;
};
