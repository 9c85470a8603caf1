/*
 * Drives the alert that asks for height and weight. One test types pairs of texts into a single
 * alert and compares what validate returns with the two prompt labels; the other taps the button
 * and follows the delegate call and the dismissal. Because the alert is reused for the whole
 * table, validate must also clear a prompt left by the row before.
 */
#include "Activity/VLVorlaAddPersonInfoView.h"
#include "Activity/VLVorlaAddPersonInfoViewDelegate.h"

#include "Other/VLVorlaTextFieldView.h"
#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIViewController.h"

#include <gtest/gtest.h>

namespace {

struct BodyCase {
  QString height;
  QString weight;
  QString heightPrompt;
  QString weightPrompt;
  bool accepted;
};

// Keeps the reported indexes in order, so a tap reported twice would show up as well as a wrong
// index.
class TapCounter : public VLVorlaAddPersonInfoViewDelegate {
public:
  void didClickButtonAtIndex(qint64 index) override { indexes.push_back(index); }
  std::vector<qint64> indexes;
};

}  // namespace

TEST(BodyInfoAlert, EntriesAreCheckedInOrderAndTheFirstFailingRuleSetsBothPrompts) {
  // The limits themselves pass: 100 and 250 for height, 30 and 150 for weight. Height is judged
  // first, so an empty height with weight 500 prompts for height alone. Text without digits gets
  // the same prompt as a height that is too small, while a unit after the number is accepted.
  const BodyCase cases[] = {
      {"", "", "请输入身高!", "", false},
      {"", "500", "请输入身高!", "", false},
      {"99", "60", "请输入的身高大于100cm", "", false},
      {"abc", "60", "请输入的身高大于100cm", "", false},
      {"251", "60", "请输入的身高小于250cm", "", false},
      {"170", "", "", "请输入体重!", false},
      {"170", "29", "", "请输入的体重大于30kg", false},
      {"170", "151", "", "请输入的体重小于150kg", false},
      {"100", "150", "", "", true},
      {"250", "30", "", "", true},
      {"175cm", "65kg", "", "", true},
  };
  ScreenDriver driver;
  driver.show(std::make_shared<UIViewController>());
  auto alert = std::make_shared<VLVorlaAddPersonInfoView>("请输入您的信息", "请准确填写您的身高和体重",
                                                          "身高:", "体重:", "确定", QString());
  alert->show();
  for (const auto& c : cases) {
    SCOPED_TRACE(QString(c.height + "/" + c.weight).toStdString());
    alert->heightTextField()->setText(c.height);
    alert->weightTextField()->setText(c.weight);
    const auto accepted = alert->validate();
    EXPECT_EQ(accepted.has_value(), c.accepted);
    EXPECT_EQ(alert->heightPromptLabel()->text(), c.heightPrompt);
    EXPECT_EQ(alert->weightPromptLabel()->text(), c.weightPrompt);
    EXPECT_EQ(alert->heightTextField()->text(), c.height) << "the fields keep their texts";
  }
  // The unit is dropped from the result: "175cm" comes back as 175.
  alert->heightTextField()->setText("175cm");
  alert->weightTextField()->setText("65");
  EXPECT_EQ(alert->validate(), std::make_pair(qint64(175), qint64(65)));
}

TEST(BodyInfoAlert, OneTitleMakesOneFullWidthButtonThatReportsIndexZero) {
  ScreenDriver driver;
  driver.show(std::make_shared<UIViewController>());
  auto counter = std::make_shared<TapCounter>();
  auto alert = std::make_shared<VLVorlaAddPersonInfoView>("请输入您的信息", "请准确填写您的身高和体重",
                                                          "身高:", "体重:", "确定", QString());
  alert->setDelegate(counter);
  alert->show();
  driver.runFor(1.0);
  auto buttons = driver.findAll<UIButton>([](const UIButton& button) { return !button.currentTitle().isEmpty(); });
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons.front()->frame().width(), 270);
  driver.tap(buttons.front());
  EXPECT_EQ(counter->indexes, std::vector<qint64>{0});
  EXPECT_TRUE(alert->superview()) << "the alert does not close by itself";
  driver.saveScreenshot(QStringLiteral("activity-body-alert.png"));
  alert->dismiss();
  // Removal is checked only after a second, which leaves the dismissal time to finish.
  driver.runFor(1.0);
  EXPECT_FALSE(alert->superview());
}
