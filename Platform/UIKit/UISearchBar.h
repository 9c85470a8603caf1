#pragma once
// The search field bar: a rounded field with a magnifier, the text or a grey placeholder, and an optional
// "取消" button. Tapping the field asks the delegate whether editing may begin; while editing, the bar is the
// first responder and typed text reaches it; a typed return is the search button.

#include "UIFont.h"
#include "UIView.h"

#include <memory>

class UISearchBar;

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

  QString text() const { return text_; }
  // Setting the text in code does not tell the delegate.
  void setText(const QString& text);
  QString placeholder() const { return placeholder_; }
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

  bool isEditing() const { return isFirstResponder(); }
  // Ends editing when the delegate agrees (or `force`), resigning first responder.
  bool endEditing(bool force);

  // Bounds rectangles of the parts.
  CGRect searchFieldRect() const;
  CGRect cancelButtonRect() const;

  static constexpr double kHeight = 44;

  // UIView:
  QString className() const override { return QStringLiteral("UISearchBar"); }
  QString accessibilityText() const override { return text_.isEmpty() ? placeholder_ : text_; }
  CGSize sizeThatFits(const CGSize& size) const override { return {size.width() > 0 ? size.width() : 320, kHeight}; }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void touchesBegan(const UITouchList& touches, UIEvent* event) override {}
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  // UIResponder:
  bool canBecomeFirstResponder() const override { return true; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void insertText(const QString& text) override;
  void deleteBackward() override;
  bool hasText() const override { return !text_.isEmpty(); }

private:
  void changeText(const QString& text);

  std::weak_ptr<UISearchBarDelegate> delegate_;
  QString text_;
  QString placeholder_;
  bool showsCancelButton_ = false;
  QColor barTintColor_;
  UISearchBarStyle style_ = UISearchBarStyle::Default;
  bool drawsBackground_ = true;
  bool forcingEnd_ = false;
  UIFont font_ = UIFont::systemFontOfSize(14);
};
