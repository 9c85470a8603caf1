#include "ScreenDriver.h"
#include "Tour/ScreenLegibility.h"

#include "UIKit/Renderer.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITextField.h"
#include "UIKit/UIViewController.h"

#include <QPainter>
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
