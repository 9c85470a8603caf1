#pragma once
// The alert that asks for height and weight: a dimmed view over the key window with a white card (title,
// message, two labelled fields each with a red prompt line, one or two buttons) that snaps into place. It tells
// its delegate of button taps and never closes by itself; the owner validates (checkEntries) and dismisses it.

#include "VLVorlaAddPersonInfoViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>
#include <optional>

class UIButton;
class UIDynamicAnimator;
class UILabel;
class VLVorlaTextFieldView;

class VLVorlaAddPersonInfoView : public UIView {
public:
  // What the two prompt lines say after a check; accepted entries come with their numbers.
  struct Check {
    QString heightPrompt;
    QString weightPrompt;
    std::optional<std::pair<qint64, qint64>> accepted;
  };

  // An empty `okButtonTitle` makes one full-width button.
  VLVorlaAddPersonInfoView(const QString& title, const QString& message, const QString& withHeight,
                           const QString& withWeight, const QString& cancelButton, const QString& okButton);

  // The rules in order: empty height, height below 100 or above 250, empty weight, weight below 30 or above 150.
  // A number is the text's leading integer (none reads as 0).
  static Check checkEntries(const QString& heightText, const QString& weightText);
  // Runs the check on the fields and shows its prompts; the accepted numbers when both pass.
  std::optional<std::pair<qint64, qint64>> validate();
  // Closes the keyboard of either field.
  void endEditing();

  void setDelegate(std::weak_ptr<VLVorlaAddPersonInfoViewDelegate> delegate) { delegate_ = std::move(delegate); }
  void show();
  void dismiss();

  std::shared_ptr<UIView> alertView() const { return alertView_; }
  std::shared_ptr<VLVorlaTextFieldView> heightTextField() const { return heightTextField_; }
  std::shared_ptr<VLVorlaTextFieldView> weightTextField() const { return weightTextField_; }
  std::shared_ptr<UILabel> heightPromptLabel() const { return heightPromptLabel_; }
  std::shared_ptr<UILabel> weightPromptLabel() const { return weightPromptLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaAddPersonInfoView"); }

private:
  void setUp();
  // The label, field and prompt of one row at `top`; returns the label's bottom.
  CGFloat addEntryRow(CGFloat top, const QString& labelText, const QString& placeholder,
                      std::shared_ptr<VLVorlaTextFieldView>& field, std::shared_ptr<UILabel>& prompt);
  std::shared_ptr<UIButton> createButtonWithFrame(const CGRect& frame, const QString& title, qint64 tag);
  void clickButton(qint64 tag);

  QString title_, message_, heightOfUser_, weightOfUser_, cancelButtonTitle_, okButtonTitle_;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> alertView_;
  std::shared_ptr<VLVorlaTextFieldView> heightTextField_;
  std::shared_ptr<VLVorlaTextFieldView> weightTextField_;
  std::shared_ptr<UILabel> heightPromptLabel_;
  std::shared_ptr<UILabel> weightPromptLabel_;
  std::shared_ptr<UIDynamicAnimator> animator_;
  std::weak_ptr<VLVorlaAddPersonInfoViewDelegate> delegate_;
};
