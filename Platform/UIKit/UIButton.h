#pragma once
// The phone's button: title, title colour, image and background image per control state, each falling back to
// the normal state's when the state has none of its own. The image sits left of the title, the pair placed by
// the content alignments inside the bounds less contentEdgeInsets; imageEdgeInsets and titleEdgeInsets then
// shift each part (a negative left with an equal positive right moves it left), as on the phone.

#include "UIControl.h"
#include "UIGeometry.h"

#include <map>
#include <memory>

class UIImage;
class UIImageView;
class UILabel;

enum class UIButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

class UIButton : public UIControl {
public:
  static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
  explicit UIButton(const CGRect& frame = {});

  UIButtonType buttonType() const { return type_; }

  void setTitle(const QString& title, UIControlState forState);
  QString titleForState(UIControlState state) const;
  void setTitleColor(const QColor& color, UIControlState forState);
  QColor titleColorForState(UIControlState state) const;
  void setImage(const std::shared_ptr<UIImage>& image, UIControlState forState);
  std::shared_ptr<UIImage> imageForState(UIControlState state) const;
  void setBackgroundImage(const std::shared_ptr<UIImage>& image, UIControlState forState);
  std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

  // For the state the button is in now.
  QString currentTitle() const { return titleForState(state()); }
  QColor currentTitleColor() const { return titleColorForState(state()); }
  std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }
  std::shared_ptr<UIImage> currentBackgroundImage() const { return backgroundImageForState(state()); }

  // Created with the button; set their font and the like directly.
  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
  std::shared_ptr<UIImageView> imageView() const { return imageView_; }
  std::shared_ptr<UIImageView> backgroundImageView() const { return backgroundView_; }

  UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  void setContentEdgeInsets(const UIEdgeInsets& insets);
  UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
  void setTitleEdgeInsets(const UIEdgeInsets& insets);
  UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
  void setImageEdgeInsets(const UIEdgeInsets& insets);
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool adjusts);
  bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
  void setAdjustsImageWhenDisabled(bool adjusts);

  // Layout hooks, in bounds coordinates, as on the phone.
  virtual CGRect backgroundRectForBounds(const CGRect& bounds) const { return bounds; }
  virtual CGRect contentRectForBounds(const CGRect& bounds) const;
  virtual CGRect titleRectForContentRect(const CGRect& contentRect) const;
  virtual CGRect imageRectForContentRect(const CGRect& contentRect) const;

  // UIControl:
  QString className() const override { return QStringLiteral("UIButton"); }
  QString accessibilityText() const override { return currentTitle(); }
  CGSize sizeThatFits(const CGSize& size) const override;
  CGSize intrinsicContentSize() const override { return sizeThatFits({}); }
  void layoutSubviews() override;

protected:
  void stateDidChange() override;

private:
  // Per-state values; the normal state's is the fall-back.
  template <class T>
  static T lookup(const std::map<unsigned, T>& values, UIControlState state) {
    auto it = values.find(unsigned(state));
    if (it != values.end()) return it->second;
    it = values.find(unsigned(UIControlState::Normal));
    return it != values.end() ? it->second : T();
  }
  void updateContent();
  CGSize imageSize() const;
  CGSize titleSize(double maxWidth) const;
  // Where the image and title go before their own insets shift them.
  void placeContent(const CGRect& contentRect, CGRect* image, CGRect* title) const;
  CGPoint insetShift(const UIEdgeInsets& insets) const;

  UIButtonType type_ = UIButtonType::Custom;
  std::map<unsigned, QString> titles_;
  std::map<unsigned, QColor> titleColors_;
  std::map<unsigned, std::shared_ptr<UIImage>> images_;
  std::map<unsigned, std::shared_ptr<UIImage>> backgroundImages_;
  std::shared_ptr<UIImageView> backgroundView_;
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UILabel> titleLabel_;
  UIEdgeInsets contentEdgeInsets_;
  UIEdgeInsets titleEdgeInsets_;
  UIEdgeInsets imageEdgeInsets_;
  bool adjustsImageWhenHighlighted_ = true;
  bool adjustsImageWhenDisabled_ = true;
};
