/*
 * Writes a small Chinese strings table into a temporary folder, points the resourcesPath setting
 * at it and checks how labels, fields and buttons replace their texts in awakeFromNib. The text
 * set beforehand serves as the key, and {newline} becomes a line break.
 */
#include "Other/UIViewLocalizable.h"

#include "Foundation/Settings.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITextField.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UIViewLocalizableTest : public ::testing::Test {
protected:
  void SetUp() override {
    // QFile does not create folders, so the language folder must exist before the table is opened.
    QDir(resources_.path()).mkpath("zh-Hans.lproj");
    QFile table(resources_.path() + "/zh-Hans.lproj/Localizable.strings");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("\"greeting\" = \"你好{newline}世界\";\n\"name\" = \"姓名\";\n\"login\" = \"登录\";\n");
    table.close();
    Settings::setValue("resourcesPath", resources_.path());
  }
  // The setting outlives the test object while the temporary folder is deleted with it, so it has
  // to be removed or later tests would look in a folder that is gone.
  void TearDown() override { Settings::removeValue("resourcesPath"); }
  QTemporaryDir resources_;
};

}  // namespace

TEST_F(UIViewLocalizableTest, LabelsTranslateAndBreakLines) {
  auto untranslated = std::make_shared<UILabel>();
  // The table has no such key, so the text itself is kept, yet its line break marker is still
  // replaced.
  untranslated->setText("a{newline}b");
  Localizable::awakeFromNib(*untranslated);
  EXPECT_EQ(untranslated->text(), "a\nb");

  auto translated = std::make_shared<UILabel>();
  translated->setText("greeting");
  translated->setFont(UIFont::systemFontOfSize(17));
  Localizable::setFontName(*translated, "Noto Sans CJK SC");
  Localizable::awakeFromNib(*translated);
  EXPECT_EQ(translated->text(), "你好\n世界");
  // Replacing the font by name keeps the size that was set earlier.
  EXPECT_DOUBLE_EQ(translated->font().pointSize(), 17);
}

TEST_F(UIViewLocalizableTest, FieldsKeepAnEmptyTextAndTranslateThePlaceholder) {
  auto field = std::make_shared<UITextField>();
  field->setPlaceholder("name");
  Localizable::awakeFromNib(*field);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->placeholder(), "姓名");

  auto button = std::make_shared<UIButton>();
  button->setTitle("login", UIControlState::Normal);
  Localizable::awakeFromNib(*button);
  EXPECT_EQ(button->titleForState(UIControlState::Normal), "登录");
}
