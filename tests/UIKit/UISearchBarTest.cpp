#include "Finger.h"
#include "UIKit/UISearchBar.h"
#include "UIKit/UITextField.h"
#include "UIKit/UIWindow.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class SearchLog : public UISearchBarDelegate {
public:
  bool allowBegin = true;
  bool allowEnd = true;
  QStringList calls;
  bool searchBarShouldBeginEditing(UISearchBar&) override {
    calls << "shouldBegin";
    return allowBegin;
  }
  void searchBarTextDidBeginEditing(UISearchBar&) override { calls << "didBegin"; }
  bool searchBarShouldEndEditing(UISearchBar&) override {
    calls << "shouldEnd";
    return allowEnd;
  }
  void searchBarTextDidEndEditing(UISearchBar&) override { calls << "didEnd"; }
  void textDidChange(UISearchBar&, const QString& text) override { calls << "change:" + text; }
  void searchBarSearchButtonClicked(UISearchBar& bar) override { calls << "search:" + bar.text(); }
  void searchBarCancelButtonClicked(UISearchBar&) override { calls << "cancel"; }
};

struct SearchFixture {
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  std::shared_ptr<UISearchBar> bar = std::make_shared<UISearchBar>(CGRectMake(0, 20, 375, 44));
  std::shared_ptr<SearchLog> log = std::make_shared<SearchLog>();
  SearchFixture() {
    window->addSubview(bar);
    bar->setDelegate(log);
    bar->setPlaceholder("搜索文章");
  }
};

}  // namespace

TEST(UISearchBar, TypingReportsChangesAndReturnSearches) {
  SearchFixture f;
  Finger::tap(*f.window, {100, 42});
  ASSERT_TRUE(f.bar->isEditing());
  // The bar's own text field edits: it is the first responder and lies inside the rounded field.
  auto field = f.bar->searchField();
  ASSERT_TRUE(field);
  EXPECT_EQ(UIResponder::currentFirstResponder(), field.get());
  EXPECT_TRUE(CGRectContainsRect(f.bar->searchFieldRect(), field->frame()));
  EXPECT_EQ(field->placeholder(), "搜索文章");
  UIResponder::currentFirstResponder()->insertText("考研");
  UIResponder::currentFirstResponder()->insertText("😀");
  UIResponder::currentFirstResponder()->deleteBackward();
  UIResponder::currentFirstResponder()->insertText("\n");
  EXPECT_EQ(f.bar->text(), "考研");
  EXPECT_EQ(field->text(), "考研");
  // The delegate may keep the bar editing unless the end is forced.
  f.log->allowEnd = false;
  EXPECT_FALSE(f.bar->endEditing(false));
  EXPECT_TRUE(f.bar->isEditing());
  EXPECT_TRUE(f.bar->endEditing(true));
  EXPECT_FALSE(field->isFirstResponder());
  f.bar->setText("不通知");
  EXPECT_EQ(field->text(), "不通知");
  EXPECT_EQ(f.log->calls, QStringList({"shouldBegin", "didBegin", "change:考研", "change:考研😀", "change:考研",
                                       "search:考研", "shouldEnd", "didEnd"}));
}

TEST(UISearchBar, DelegateCanRefuseEditingAndCancelButtonReports) {
  SearchFixture f;
  f.log->allowBegin = false;
  f.bar->setShowsCancelButton(true);
  Finger::tap(*f.window, {100, 42});
  EXPECT_FALSE(f.bar->isEditing());
  // Typing goes nowhere while not editing.
  f.bar->insertText("x");
  EXPECT_EQ(f.bar->text(), "");
  Finger::tap(*f.window, {360, 42});
  EXPECT_EQ(f.log->calls, QStringList({"shouldBegin", "cancel"}));
  EXPECT_EQ(f.bar->accessibilityText(), "搜索文章");
}

// The rounded field is the phone's 28 points high, centred, in a bar of any height that holds it; a lower bar
// (the community's 30-point search) gives it nearly all of its own, so a typed line of the 14-point font fits.
TEST(UISearchBar, TheFieldFillsTheBarsHeight) {
  struct Case {
    double barHeight;
    CGRect field;
  };
  const Case cases[] = {{44, CGRect(8, 8, 284, 28)}, {40, CGRect(8, 6, 284, 28)}, {30, CGRect(8, 1, 284, 28)},
                        {20, CGRect(8, 0, 284, 20)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barHeight);
    auto bar = std::make_shared<UISearchBar>(CGRect(0, 0, 300, c.barHeight));
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->searchFieldRect(), c.field);
    const CGRect typed = bar->searchField()->frame();
    EXPECT_EQ(typed.top(), c.field.top());
    EXPECT_EQ(typed.height(), c.field.height());
    if (c.barHeight >= 30) {
      EXPECT_GE(typed.height(), std::ceil(bar->searchField()->font().lineHeight()));
    }
  }
}
