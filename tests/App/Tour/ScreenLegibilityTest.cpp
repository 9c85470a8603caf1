#include "ScreenDriver.h"
#include "Tour/ScreenLegibility.h"

#include "UIKit/NSAttributedString.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIPickerView.h"
#include "UIKit/UISegmentedControl.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITableViewRowAction.h"
#include "UIKit/UITextField.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UserInput.h"

#include <QPainter>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<UIButton> titled(const QString& title, const QColor& colour, const CGRect& frame) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(colour, UIControlState::Normal);
  return button;
}

// A 20-point glyph: a filled disc of `colour` on a transparent square, or, for a photo, the whole square painted.
std::shared_ptr<UIImage> glyph(const QColor& colour, bool photo) {
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(photo ? QColor(Qt::darkGreen) : QColor(Qt::transparent));
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(6, 6, 28, 28));
  painter.end();
  if (photo) image = image.convertToFormat(QImage::Format_RGB32);
  return UIImage::imageWithQImage(image, 2);
}

// A 20-point delete badge: a disc of `plate`, ringed and crossed in `mark`, on a transparent square.
std::shared_ptr<UIImage> badge(const QColor& plate, const QColor& mark) {
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(mark, 3));
  painter.setBrush(plate);
  painter.drawEllipse(QRectF(4, 4, 32, 32));
  painter.setPen(QPen(mark, 4));
  painter.drawLine(QPointF(14, 14), QPointF(26, 26));
  painter.drawLine(QPointF(26, 14), QPointF(14, 26));
  painter.end();
  return UIImage::imageWithQImage(image, 2);
}

// The button over a backdrop of `colour`, as a badge over an avatar.
void showOver(ScreenDriver& driver, const QColor& colour, const std::shared_ptr<UIButton>& button) {
  auto backdrop = std::make_shared<UIView>(CGRect(0, 60, 200, 120));
  backdrop->setBackgroundColor(colour);
  driver.show(backdrop);
  driver.show(button);
}

std::shared_ptr<UIButton> pictured(const std::shared_ptr<UIImage>& image, const CGRect& frame) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setImage(image, UIControlState::Normal);
  return button;
}

std::shared_ptr<UISegmentedControl> segments(const QColor& tint) {
  auto control = std::make_shared<UISegmentedControl>(QStringList{QStringLiteral("订阅频道"), QStringLiteral("我的订阅")});
  control->setFrame(CGRect(20, 100, 200, 30));
  control->setSegmentTintColor(tint);
  control->setSelectedSegmentIndex(0);
  return control;
}

// A button whose title and icon are views of its own, as list rows make their "+" buttons.
std::shared_ptr<UIButton> carrying(const QColor& title, const QColor& icon, const QColor& iconPlate = QColor()) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRect(20, 100, 120, 44));
  auto label = std::make_shared<UILabel>(CGRect(0, 0, 80, 44));
  label->setText(QStringLiteral("订阅"));
  label->setTextColor(title);
  button->addSubview(label);
  auto plus = std::make_shared<UIImageView>(glyph(icon, false));
  plus->setFrame(CGRect(90, 12, 20, 20));
  plus->setBackgroundColor(iconPlate);
  button->addSubview(plus);
  return button;
}

// A grouped table of two sections: the first captioned by a view of its own with a label in `caption` (the "我"
// tab's way), the second by a title the table draws itself, in the given colour of the table's own.
class CaptionedSections : public UITableViewDataSource, public UITableViewDelegate {
public:
  explicit CaptionedSections(const QColor& caption) : caption_(caption) {}
  qint64 numberOfSectionsInTableView(UITableView&) override { return 2; }
  qint64 numberOfRowsInSection(UITableView&, qint64) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QString());
  }
  QString titleForHeaderInSection(UITableView&, qint64 section) override {
    return section == 1 ? QStringLiteral("积累") : QString();
  }
  std::optional<CGFloat> heightForHeaderInSection(UITableView&, qint64) override { return 30; }
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, qint64 section) override {
    if (section != 0) return nullptr;
    auto header = std::make_shared<UIView>(CGRect(0, 0, 320, 30));
    auto label = std::make_shared<UILabel>(CGRect(30, 0, 200, 30));
    label->setText(QStringLiteral("资讯"));
    label->setTextColor(caption_);
    header->addSubview(label);
    return header;
  }

private:
  QColor caption_;
};

// Titles a picker's delegate gives its rows.
class YearRows : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
  qint64 numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
  qint64 numberOfRowsInComponent(UIPickerView&, qint64) override { return 20; }
  QString titleForRow(UIPickerView&, qint64 row, qint64) override { return QString::number(2000 + row); }
};

// One row whose swipe shows "删除" on the phone's red and "置顶" on a plate of the given colour.
class SwipedRow : public UITableViewDataSource, public UITableViewDelegate {
public:
  explicit SwipedRow(const QColor& pinPlate) : pinPlate_(pinPlate) {}
  qint64 numberOfRowsInSection(UITableView&, qint64) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QString());
  }
  bool canEditRowAtIndexPath(UITableView&, const NSIndexPath&) override { return true; }
  std::vector<std::shared_ptr<UITableViewRowAction>> editActionsForRowAtIndexPath(UITableView&,
                                                                                  const NSIndexPath&) override {
    auto pin = UITableViewRowAction::rowActionWithStyle(UITableViewRowActionStyle::Normal, QStringLiteral("置顶"), {});
    if (pinPlate_.isValid()) pin->setBackgroundColor(pinPlate_);
    return {UITableViewRowAction::rowActionWithStyle(UITableViewRowActionStyle::Destructive, QStringLiteral("删除"), {}),
            pin};
  }

private:
  QColor pinPlate_;
};

QStringList findings(ScreenDriver& driver) {
  driver.window()->layoutIfNeeded();
  return ScreenLegibility::check(QStringLiteral("fixture"), Renderer::renderScreen());
}

}  // namespace

TEST(ScreenLegibility, ContrastIsTheRatioOfRelativeLuminances) {
  EXPECT_DOUBLE_EQ(ScreenLegibility::contrast(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0);
  EXPECT_DOUBLE_EQ(ScreenLegibility::contrast(qRgb(255, 255, 255), qRgb(0, 0, 0)), 21.0);
  EXPECT_DOUBLE_EQ(ScreenLegibility::contrast(qRgb(90, 20, 200), qRgb(90, 20, 200)), 1.0);
  // The usual reference pairs: mid grey, and the palest grey that passes 3:1 on white beside the next one.
  EXPECT_NEAR(ScreenLegibility::contrast(qRgb(119, 119, 119), qRgb(255, 255, 255)), 4.48, 0.01);
  EXPECT_GT(ScreenLegibility::contrast(qRgb(148, 148, 148), qRgb(255, 255, 255)), 3.0);
  EXPECT_LT(ScreenLegibility::contrast(qRgb(149, 149, 149), qRgb(255, 255, 255)), 3.0);
}

// Each case shows its controls on a white window and names the finding expected, or none.
TEST(ScreenLegibility, FindsButtonsThatCannotBeReadAndPassesTheRest) {
  struct Case {
    const char* name;
    std::function<void(ScreenDriver&)> show;
    QString expected;
  };
  const Case cases[] = {
      {"white on white",
       [](ScreenDriver& d) { d.show(titled("下一步", Qt::white, CGRect(20, 100, 120, 44))); },
       "fixture: UIButton \"下一步\" (20,100 120×44) title contrast 1.0:1"},
      {"pale grey on white",
       [](ScreenDriver& d) { d.show(titled("下一步", QColor(187, 187, 187), CGRect(20, 100, 120, 44))); },
       "fixture: UIButton \"下一步\" (20,100 120×44) title contrast 1.9:1"},
      {"dark on light", [](ScreenDriver& d) { d.show(titled("下一步", QColor(51, 51, 51), CGRect(20, 100, 120, 44))); },
       ""},
      {"white on its own dark background",
       [](ScreenDriver& d) {
         auto button = titled("下一步", Qt::white, CGRect(20, 100, 120, 44));
         button->setBackgroundColor(QColor(16, 16, 16));
         d.show(button);
       },
       ""},
      {"a title wider than its button",
       [](ScreenDriver& d) { d.show(titled("一个很长很长的标题", QColor(51, 51, 51), CGRect(20, 100, 60, 44))); },
       "fixture: UIButton \"一个很长很长的标题\" (20,100 60×44) title cut short"},
      {"disabled",
       [](ScreenDriver& d) {
         auto button = titled("下一步", Qt::white, CGRect(20, 100, 120, 44));
         button->setEnabled(false);
         d.show(button);
       },
       ""},
      {"hidden", [](ScreenDriver& d) {
         auto button = titled("下一步", Qt::white, CGRect(20, 100, 120, 44));
         button->setHidden(true);
         d.show(button);
       },
       ""},
      {"covered by an opaque view",
       [](ScreenDriver& d) {
         d.show(titled("下一步", Qt::white, CGRect(20, 100, 120, 44)));
         auto cover = std::make_shared<UIView>(CGRect(0, 80, 200, 100));
         cover->setBackgroundColor(Qt::white);
         d.show(cover);
       },
       ""},
      {"off the screen", [](ScreenDriver& d) { d.show(titled("下一步", Qt::white, CGRect(-300, 100, 120, 44))); }, ""},
      {"a pale placeholder",
       [](ScreenDriver& d) {
         auto field = std::make_shared<UITextField>(CGRect(20, 100, 200, 44));
         field->setPlaceholder(QStringLiteral("请输入手机号"));
         field->setPlaceholderColor(QColor(221, 221, 221));
         d.show(field);
       },
       ""},
      {"a white glyph on white",
       [](ScreenDriver& d) { d.show(pictured(glyph(Qt::white, false), CGRect(20, 100, 44, 44))); },
       "fixture: UIButton \"\" (20,100 44×44) image contrast 1.0:1"},
      {"a dark glyph on white",
       [](ScreenDriver& d) { d.show(pictured(glyph(QColor(51, 51, 51), false), CGRect(20, 100, 44, 44))); }, ""},
      // The red disc stands 2.4:1 from the pink behind it, but the ring parts them and the cross reads on the disc.
      {"a badge whose marks read on its own plate",
       [](ScreenDriver& d) {
         showOver(d, QColor(240, 170, 170),
                  pictured(badge(QColor(220, 50, 50), Qt::white), CGRect(20, 100, 44, 44)));
       },
       ""},
      // A plate of its own, but the white marks stand only 2.3:1 on the blue plate: as unreadable as on the screen.
      {"a badge whose marks do not read on its plate",
       [](ScreenDriver& d) {
         showOver(d, Qt::white, pictured(badge(QColor(18, 183, 245), Qt::white), CGRect(20, 100, 44, 44)));
       },
       "fixture: UIButton \"\" (20,100 44×44) image contrast 2.3:1"},
      // Marks that would read, but the disc is a sliver of the image, no plate: the image is read against the screen.
      {"a ring without a plate",
       [](ScreenDriver& d) {
         showOver(d, QColor(240, 170, 170), pictured(badge(Qt::transparent, QColor(220, 50, 50)), CGRect(20, 100, 44, 44)));
       },
       "fixture: UIButton \"\" (20,100 44×44) image contrast 2.4:1"},
      {"a segmented control in a pale tint",
       [](ScreenDriver& d) { d.show(segments(QColor(255, 209, 69))); },
       "fixture: UISegmentedControl \"订阅频道/我的订阅\" (20,100 200×30) contrast 1.5:1"},
      {"a segmented control in a dark tint", [](ScreenDriver& d) { d.show(segments(QColor(51, 51, 51))); }, ""},
      {"a segmented control's title wider than its segment",
       [](ScreenDriver& d) {
         auto control = segments(QColor(51, 51, 51));
         control->setTitle(QStringLiteral("一个很长很长的标题"), 1);
         d.show(control);
       },
       "fixture: UISegmentedControl \"订阅频道/一个很长很长的标题\" (20,100 200×30) title cut short"},
      {"a button's own pale label", [](ScreenDriver& d) { d.show(carrying(QColor(221, 221, 221), QColor(51, 51, 51))); },
       "fixture: UIButton \"订阅\" (20,100 120×44) label contrast 1.4:1"},
      {"a button's own white icon", [](ScreenDriver& d) { d.show(carrying(QColor(51, 51, 51), Qt::white)); },
       "fixture: UIButton \"订阅\" (20,100 120×44) icon contrast 1.0:1"},
      {"a button's own dark icon on a white plate of its own, over grey",
       [](ScreenDriver& d) {
         auto button = carrying(QColor(51, 51, 51), QColor(51, 51, 51), Qt::white);
         button->setBackgroundColor(QColor(235, 235, 235));
         d.show(button);
       },
       ""},
      {"a button's own dark label and icon",
       [](ScreenDriver& d) { d.show(carrying(QColor(51, 51, 51), QColor(51, 51, 51))); }, ""},
      {"a photo, whatever its colours",
       [](ScreenDriver& d) { d.show(pictured(glyph(Qt::white, true), CGRect(20, 100, 44, 44))); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenDriver driver;
    c.show(driver);
    const QStringList found = findings(driver);
    EXPECT_EQ(found, c.expected.isEmpty() ? QStringList() : QStringList{c.expected}) << found.join(u'\n').toStdString();
    UIWindow::resetAll();
  }
}

TEST(ScreenLegibility, FindsABarItemInTheColourOfItsBar) {
  ScreenDriver driver;
  auto screen = std::make_shared<UIViewController>();
  screen->navigationItem()->setRightBarButtonItem(
      std::make_shared<UIBarButtonItem>(QStringLiteral("完成"), UIBarButtonItemStyle::Plain, [](UIBarButtonItem&) {}));
  auto navigation = std::make_shared<UINavigationController>(screen);
  navigation->navigationBar()->setBarTintColor(QColor(250, 250, 250));
  navigation->navigationBar()->setTintColor(Qt::white);
  driver.show(navigation);
  const QStringList found = findings(driver);
  ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
  EXPECT_TRUE(found[0].startsWith(QStringLiteral("fixture: UINavigationButton \"完成\" ("))) << found[0].toStdString();
  EXPECT_TRUE(found[0].endsWith(QStringLiteral("contrast 1.0:1"))) << found[0].toStdString();

  navigation->navigationBar()->setTintColor(QColor(51, 51, 51));
  EXPECT_EQ(findings(driver), QStringList());
}

// The community's picture items draw their glyph as the button's background image, not as its image.
TEST(ScreenLegibility, ReadsAButtonsBackgroundImageAsItsImage) {
  ScreenDriver driver;
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRect(0, 0, 20, 20));
  auto screen = std::make_shared<UIViewController>();
  screen->navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(button));
  auto navigation = std::make_shared<UINavigationController>(screen);
  navigation->navigationBar()->setBarTintColor(QColor(250, 250, 250));
  driver.show(navigation);

  button->setBackgroundImage(glyph(QColor(230, 230, 230), false), UIControlState::Normal);
  const QStringList found = findings(driver);
  ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
  EXPECT_TRUE(found[0].startsWith(QStringLiteral("fixture: UIButton \"\" ("))) << found[0].toStdString();
  EXPECT_TRUE(found[0].endsWith(QStringLiteral("background image contrast 1.2:1"))) << found[0].toStdString();

  button->setBackgroundImage(glyph(QColor(51, 51, 51), false), UIControlState::Normal);
  EXPECT_EQ(findings(driver), QStringList());
}

// The bar's own title and the labels of a title view, each in the colour of the bar and then dark.
TEST(ScreenLegibility, FindsANavigationTitleInTheColourOfItsBar) {
  struct Case {
    const char* name;
    std::function<void(UINavigationItem&, const QColor&)> title;
    QString finding;
  };
  const Case cases[] = {
      {"drawn by the bar",
       [](UINavigationItem& item, const QColor&) { item.setTitle(QStringLiteral("设置")); },
       "title contrast 1.0:1"},
      {"a title view's label",
       [](UINavigationItem& item, const QColor& colour) {
         auto label = std::make_shared<UILabel>(CGRect(0, 0, 80, 40));
         label->setText(QStringLiteral("设置"));
         label->setTextColor(colour);
         item.setTitleView(label);
       },
       "label contrast 1.0:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QColor& colour : {QColor(Qt::white), QColor(51, 51, 51)}) {
      ScreenDriver driver;
      auto screen = std::make_shared<UIViewController>();
      auto navigation = std::make_shared<UINavigationController>(screen);
      navigation->navigationBar()->setBarTintColor(QColor(250, 250, 250));
      navigation->navigationBar()->setTitleTextAttributes({std::nullopt, colour});
      c.title(*screen->navigationItem(), colour);
      driver.show(navigation);
      const QStringList found = findings(driver);
      if (colour == QColor(Qt::white)) {
        ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
        EXPECT_TRUE(found[0].startsWith(QStringLiteral("fixture: UINavigationBar \"设置\" ("))) << found[0].toStdString();
        EXPECT_TRUE(found[0].endsWith(c.finding)) << found[0].toStdString();
      } else {
        EXPECT_EQ(found, QStringList()) << found.join(u'\n').toStdString();
      }
      EXPECT_EQ(screen->navigationItem()->title().isEmpty(), screen->navigationItem()->titleView() != nullptr)
          << "the check leaves the title as it was";
      UIWindow::resetAll();
    }
  }
}

// A label with a plate of its own is read against the plate, not against what lies behind the button; a label the
// screen covers is not read, and the check leaves the label's text as it found it.
TEST(ScreenLegibility, ReadsALabelWithAPlateOfItsOwnAgainstThePlate) {
  struct Case {
    const char* name;
    QColor text;
    bool covered;
    QString expected;
  };
  const Case cases[] = {
      {"dark on its white plate", QColor(51, 51, 51), false, ""},
      {"pale on its white plate", QColor(221, 221, 221), false,
       "fixture: UIButton \"订阅\" (20,100 160×44) label contrast 1.4:1"},
      {"pale, under a cover that leaves the button's centre free", QColor(221, 221, 221), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenDriver driver;
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRect(20, 100, 160, 44));
    auto label = std::make_shared<UILabel>(CGRect(0, 0, 60, 44));
    const NSAttributedString text(QStringLiteral("订阅"), {.foregroundColor = c.text});
    label->setAttributedText(text);
    label->setBackgroundColor(Qt::white);
    button->addSubview(label);
    // Behind the button a dark backdrop that the pale text would pass against, were the plate not read.
    showOver(driver, QColor(16, 16, 16), button);
    if (c.covered) {
      auto cover = std::make_shared<UIView>(CGRect(20, 100, 60, 44));
      cover->setBackgroundColor(QColor(16, 16, 16));
      driver.show(cover);
    }
    const QStringList found = findings(driver);
    EXPECT_EQ(found, c.expected.isEmpty() ? QStringList() : QStringList{c.expected}) << found.join(u'\n').toStdString();
    EXPECT_EQ(label->attributedText(), std::optional(text)) << "the check leaves the text as it was";
    UIWindow::resetAll();
  }
}

// A title wider than the room it has: the bar's own between its items is cut short; a title view's label keeps
// the frame its screen gives it, so only its contrast counts.
TEST(ScreenLegibility, FindsANavigationTitleCutShortByTheBar) {
  const QString title = QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长的标题");
  for (const bool inTitleView : {false, true}) {
    SCOPED_TRACE(inTitleView ? "a title view's label" : "drawn by the bar");
    ScreenDriver driver;
    auto screen = std::make_shared<UIViewController>();
    if (inTitleView) {
      auto label = std::make_shared<UILabel>(CGRect(0, 0, 100, 40));
      label->setText(title);
      screen->navigationItem()->setTitleView(label);
    } else {
      screen->navigationItem()->setTitle(title);
    }
    auto navigation = std::make_shared<UINavigationController>(screen);
    navigation->navigationBar()->setBarTintColor(QColor(250, 250, 250));
    driver.show(navigation);
    const QStringList found = findings(driver);
    if (inTitleView) {
      EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    } else {
      ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
      EXPECT_TRUE(found[0].startsWith(QStringLiteral("fixture: UINavigationBar \"%1\" (").arg(title)))
          << found[0].toStdString();
      EXPECT_TRUE(found[0].endsWith(QStringLiteral("title cut short"))) << found[0].toStdString();
    }
    UIWindow::resetAll();
  }
}

// Section captions are read: a caption view's label against the table behind it (the "我" tab's grey on its grey),
// and a title the table draws itself.
TEST(ScreenLegibility, ReadsTheCaptionsOfATablesSections) {
  struct Case {
    QColor caption;
    QStringList expected;
  };
  const Case cases[] = {
      {QColor::fromRgbF(0.694f, 0.686f, 0.694f), {"fixture: UIView \"资讯\" (0,40 320×30) label contrast 1.9:1"}},
      {QColor(51, 51, 51), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.name().toStdString());
    ScreenDriver driver;
    auto sections = std::make_shared<CaptionedSections>(c.caption);
    auto table = std::make_shared<UITableView>(CGRect(0, 40, 320, 400), UITableViewStyle::Grouped);
    table->setBackgroundColor(QColor(238, 238, 238));
    table->setDataSource(sections);
    table->setDelegate(sections);
    driver.show(table);
    EXPECT_EQ(findings(driver), c.expected);
    ASSERT_TRUE(table->headerViewForSection(1));
    UIWindow::resetAll();
  }
}

// A picker's row titles are read against what lies around them: the picker has no background of its own.
TEST(ScreenLegibility, ReadsAPickersRowTitles) {
  for (const QColor& behind : {QColor(Qt::white), QColor(Qt::black)}) {
    SCOPED_TRACE(behind.name().toStdString());
    ScreenDriver driver;
    auto backdrop = std::make_shared<UIView>(CGRect(0, 100, 320, 216));
    backdrop->setBackgroundColor(behind);
    driver.show(backdrop);
    auto rows = std::make_shared<YearRows>();
    auto picker = std::make_shared<UIPickerView>(CGRect(0, 100, 320, 216));
    picker->setDataSource(rows);
    picker->setDelegate(rows);
    picker->selectRow(12, 0);
    driver.show(picker);
    const QStringList found = findings(driver);
    if (behind == QColor(Qt::white)) {
      EXPECT_EQ(found, QStringList());
    } else {
      EXPECT_EQ(found, QStringList{"fixture: UIPickerView \"2012\" (0,100 320×216) titles contrast 1.0:1"});
    }
    EXPECT_EQ(picker->delegate(), rows) << "the check gives the picker its own delegate back";
    EXPECT_EQ(picker->selectedRowInComponent(0), 12);
    UIWindow::resetAll();
  }
}

// The titles a swiped row shows are read against their plates: the phone's light grey of a normal action does not
// carry white.
TEST(ScreenLegibility, ReadsTheActionsOfASwipedRow) {
  struct Case {
    const char* name;
    QColor pinPlate;
    QStringList expected;
  };
  const Case cases[] = {
      {"the normal action's own grey", QColor(), {"fixture: UILabel \"置顶\" (172,0 74×44) swipe action contrast 1.7:1"}},
      {"a dark plate", QColor(90, 90, 90), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenDriver driver;
    auto row = std::make_shared<SwipedRow>(c.pinPlate);
    auto table = std::make_shared<UITableView>(CGRect(0, 0, 320, 200), UITableViewStyle::Plain);
    table->setDataSource(row);
    table->setDelegate(row);
    driver.show(table);
    UserInput().drag(CGPoint(300, 22), CGPoint(100, 22));
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(cell && cell->showingDeleteConfirmation());
    EXPECT_EQ(findings(driver), c.expected);
    EXPECT_EQ(cell->editActionViews().back()->text(), QStringLiteral("置顶")) << "the check leaves the title as it was";
    UIWindow::resetAll();
  }
}
