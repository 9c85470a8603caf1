#pragma once
// The search field bar: a rounded field with a magnifier around a real text field, and an optional "取消"
// button. The field does the editing (first responder, keyboard, composition); the bar turns its delegate calls
// into the search bar delegate's: whether editing may begin or end, began and ended, the text changed by typing,
// a typed return as the search button.

#include "UIView.h"

#include <memory>

class UISearchBar;
class UITextField;

class UISearchBarDelegate {
public:
  virtual ~UISearchBarDelegate() = default;
  virtual bool searchBarShouldBeginEditing(UISearchBar& searchBar) { return true; }
  virtual void searchBarTextDidBeginEditing(UISearchBar& searchBar) {}
  virtual bool searchBarShouldEndEditing(UISearchBar& searchBar) { return true; }
  virtual void searchBarTextDidEndEditing(UISearchBar& searchBar) {}
  virtual void textDidChange(UISearchBar& searchBar, const QString& searchText) {}
  virtual void searchBarSearchButtonClicked(UISearchBar& searchBar) {}
  virtual void searchBarCancelButtonClicked(UISearchBar& searchBar) {}
};

enum class UISearchBarStyle { Default, Prominent, Minimal };

class UISearchBar : public UIView {
public:
  explicit UISearchBar(const CGRect& frame = {});

  std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::weak_ptr<UISearchBarDelegate>& delegate) { delegate_ = delegate; }

  QString text() const;
  // Setting the text in code does not tell the delegate.
  void setText(const QString& text);
  QString placeholder() const;
  void setPlaceholder(const QString& placeholder);
  bool showsCancelButton() const { return showsCancelButton_; }
  void setShowsCancelButton(bool shows, bool animated = false);
  QColor barTintColor() const { return barTintColor_; }
  void setBarTintColor(const QColor& color);
  UISearchBarStyle searchBarStyle() const { return style_; }
  void setSearchBarStyle(UISearchBarStyle style);
  // Hides the bar's own grey background (as an empty background image does on the phone).
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);

  // The field inside the bar.
  std::shared_ptr<UITextField> searchField() const { return field_; }
  bool isEditing() const;
  // Ends editing when the delegate agrees (or `force`), resigning first responder.
  bool endEditing(bool force);

  // Bounds rectangles of the parts.
  CGRect searchFieldRect() const;
  CGRect cancelButtonRect() const;

  static constexpr double kHeight = 44;

  // UIView:
  QString className() const override { return QStringLiteral("UISearchBar"); }
  QString accessibilityText() const override;
  CGSize sizeThatFits(const CGSize& size) const override { return {size.width() > 0 ? size.width() : 320, kHeight}; }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void touchesBegan(const UITouchList& touches, UIEvent* event) override {}
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void layoutSubviews() override;
  // UIResponder: the bar stands for its field.
  bool canBecomeFirstResponder() const override { return true; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void insertText(const QString& text) override;
  void deleteBackward() override;
  bool hasText() const override;

private:
  class FieldDelegate;
  // The field's frame: the search field less the magnifier.
  CGRect textFieldRect() const;

  std::weak_ptr<UISearchBarDelegate> delegate_;
  std::shared_ptr<UITextField> field_;
  std::shared_ptr<FieldDelegate> fieldDelegate_;
  bool showsCancelButton_ = false;
  QColor barTintColor_;
  UISearchBarStyle style_ = UISearchBarStyle::Default;
  bool drawsBackground_ = true;
  bool forcingEnd_ = false;
};
