#include "Finger.h"
#include "UIKit/UIPickerView.h"
#include "UIKit/UIWindow.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Two wheels: a school list and entry years.
class SchoolPicker : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
  QStringList schools{"北京大学", "清华大学", "复旦大学", "浙江大学", "南京大学"};
  qint64 years = 4;
  QStringList selections;
  qint64 numberOfComponentsInPickerView(UIPickerView&) override { return 2; }
  qint64 numberOfRowsInComponent(UIPickerView&, qint64 component) override {
    return component == 0 ? schools.size() : years;
  }
  QString titleForRow(UIPickerView&, qint64 row, qint64 component) override {
    return component == 0 ? schools.value(row) : QString::number(2013 + row);
  }
  void didSelectRow(UIPickerView&, qint64 row, qint64 component) override {
    selections << QString("%1:%2").arg(component).arg(row);
  }
  double widthForComponent(UIPickerView&, qint64 component) override { return component == 0 ? 200 : 0; }
};

}  // namespace

TEST(UIPickerView, DragsAndTapsSelectRowsAndTellTheDelegate) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 400, 375, 216));
  window->addSubview(picker);
  auto model = std::make_shared<SchoolPicker>();
  picker->setDataSource(model);
  picker->setDelegate(model);
  ASSERT_EQ(picker->numberOfComponents(), 2);
  EXPECT_EQ(picker->rectForComponent(0), CGRectMake(0, 0, 200, 216));
  EXPECT_EQ(picker->rectForComponent(1), CGRectMake(200, 0, 175, 216));
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);

  // Up by two rows and a bit on the school wheel.
  Finger drag(*window, {100, 560});
  drag.moveTo({100, 530});
  drag.moveTo({100, 560 - 2.3 * 32});
  drag.lift();
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);

  // A tap one row below the middle of the year wheel.
  Finger::tap(*window, {300, 400 + 108 + 32});
  EXPECT_EQ(picker->selectedRowInComponent(1), 1);
  // Dragging far past the end stops at the last row.
  Finger far(*window, {100, 600});
  far.moveTo({100, 300});
  far.lift();
  EXPECT_EQ(picker->selectedRowInComponent(0), 4);
  EXPECT_EQ(model->selections, QStringList({"0:2", "1:1", "0:4"}));
  EXPECT_EQ(picker->accessibilityText(), "南京大学 2014");

  // Code selects silently; a reload keeps what still exists.
  picker->selectRow(3, 1);
  model->years = 2;
  picker->reloadAllComponents();
  EXPECT_EQ(picker->selectedRowInComponent(1), 1);
  model->years = 0;
  picker->reloadComponent(1);
  EXPECT_EQ(picker->selectedRowInComponent(1), -1);
  EXPECT_EQ(model->selections.size(), 3);
}
