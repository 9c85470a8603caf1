#pragma once
// The spinning-wheel picker: one wheel per component, rows from the data source, titles from the delegate.
// Dragging a wheel moves its selection by whole rows when the finger lifts; tapping a row above or below the
// middle selects that row. The delegate hears of selections the user makes, not of those made in code. Like the
// phone's, it has no background of its own: what it lies on shows around its rows.

#include "UIFont.h"
#include "UIView.h"

#include <memory>
#include <vector>

class UIPickerView;

class UIPickerViewDataSource {
public:
  virtual ~UIPickerViewDataSource() = default;
  virtual qint64 numberOfComponentsInPickerView(UIPickerView& pickerView) = 0;
  virtual qint64 numberOfRowsInComponent(UIPickerView& pickerView, qint64 component) = 0;
};

class UIPickerViewDelegate {
public:
  virtual ~UIPickerViewDelegate() = default;
  virtual QString titleForRow(UIPickerView& pickerView, qint64 row, qint64 forComponent) { return {}; }
  virtual void didSelectRow(UIPickerView& pickerView, qint64 row, qint64 inComponent) {}
  virtual double rowHeightForComponent(UIPickerView& pickerView, qint64 component) { return 32; }
  // Zero or less shares the width equally.
  virtual double widthForComponent(UIPickerView& pickerView, qint64 component) { return 0; }
};

class UIPickerView : public UIView {
public:
  explicit UIPickerView(const CGRect& frame = {});

  std::shared_ptr<UIPickerViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::weak_ptr<UIPickerViewDataSource>& dataSource);
  std::shared_ptr<UIPickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::weak_ptr<UIPickerViewDelegate>& delegate);
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool shows);

  qint64 numberOfComponents() const { return qint64(components_.size()); }
  qint64 numberOfRowsInComponent(qint64 component) const;
  double rowHeightForComponent(qint64 component) const;
  // -1 when the component has no rows.
  qint64 selectedRowInComponent(qint64 component) const;
  void selectRow(qint64 row, qint64 inComponent, bool animated = false);
  // Reads the counts again; selections stay where they can.
  void reloadAllComponents();
  void reloadComponent(qint64 component);
  // The wheel's rectangle in bounds coordinates.
  CGRect rectForComponent(qint64 component) const;

  static constexpr double kDefaultHeight = 216;

  // UIView:
  QString className() const override { return QStringLiteral("UIPickerView"); }
  QString accessibilityText() const override;
  CGSize sizeThatFits(const CGSize& size) const override {
    return {size.width() > 0 ? size.width() : 320, kDefaultHeight};
  }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;

private:
  struct Component {
    qint64 rows = 0;
    qint64 selected = 0;
    double height = 32;
  };
  QString titleFor(qint64 row, qint64 component) const;
  qint64 componentAt(const CGPoint& point) const;
  void userSelect(qint64 row, qint64 component);

  std::weak_ptr<UIPickerViewDataSource> dataSource_;
  std::weak_ptr<UIPickerViewDelegate> delegate_;
  bool showsSelectionIndicator_ = true;
  std::vector<Component> components_;
  UIFont font_ = UIFont::systemFontOfSize(21);
  // The touch in progress: its wheel, where it began and how far it has dragged.
  qint64 trackedComponent_ = -1;
  CGPoint touchStart_;
  double dragOffset_ = 0;
  bool dragged_ = false;
};
