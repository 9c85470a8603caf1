// The chat package's helpers: hexadecimal colours, the form checks with their alerts, resource pictures, the
// underline field's line and the cross-fading picture view with zero, one and two pictures.
#include "AlertDriver.h"
#include "ScreenDriver.h"

#include "Chat/ZeAnimatedImagesView.h"
#include "Chat/ZeColor.h"
#include "Chat/ZeImage.h"
#include "Chat/ZeUnderlineTextField.h"
#include "Chat/ZelNavigationBar.h"
#include "Chat/ZelTextFieldValidate.h"
#include "Chat/ZelUtilities.h"

#include <gtest/gtest.h>

namespace {

// Prefixes and blanks are stripped before the digits are counted, so "0X#ff8000" loses both its
// prefixes and is read as ff8000. "#FFF" leaves three digits and "#FF80001" seven; both give the
// clear colour.
TEST(ChatHelpersTest, HexColoursAcceptThePrefixesAndSpacesAndRefuseOtherLengths) {
  const QColor orange(255, 128, 0);
  const struct {
    const char* text;
    bool clear;
  } cases[] = {{"#FF8000", false}, {"0xff8000", false}, {" ff8000 \n", false}, {"#FFF", true},
               {"#FF80001", true}, {"", true},          {"0X#ff8000", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const UIColor color = ZeColor::colorWithHexString(QString::fromUtf8(c.text), 0.5);
    if (c.clear) {
      EXPECT_TRUE(color.isClear());
      continue;
    }
    // The mask keeps the red, green and blue bytes alone. Alpha has its own check below, with a
    // tolerance, because QColor stores it as an integer and 0.5 need not come back exactly.
    EXPECT_EQ(color.rgb() & 0xffffff, orange.rgb() & 0xffffff);
    EXPECT_NEAR(color.alphaF(), 0.5, 0.01);
  }
  // A pair that is not hexadecimal reads as 0.
  EXPECT_EQ(ZeColor::colorWithHexString(QStringLiteral("ZZ8000"), 1).red(), 0);
  // Only the bad pair falls to 0: the 80 behind it still reads as 128, so one bad pair does not
  // void the whole colour.
  EXPECT_EQ(ZeColor::colorWithHexString(QStringLiteral("ZZ8000"), 1).green(), 128);
}

TEST(ChatHelpersTest, ColourPicturesAndScaledPicturesHaveTheAskedSizeAtScaleOne) {
  const auto dot = ZeColor::imageWithColor(UIColor::redColor());
  ASSERT_TRUE(dot);
  // The size is read from the QImage, in pixels. At a scale of 2 the same point would measure 2 by
  // 2 here.
  EXPECT_EQ(dot->qImage().size(), QSize(1, 1));
  EXPECT_EQ(dot->qImage().pixelColor(0, 0), QColor(255, 0, 0));
  const auto scaled = ZeImage::imageByScalingToSize(dot, CGSize(30, 4));
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->qImage().size(), QSize(30, 4));
  // The last pixel of the 30 by 4 picture: the colour has to reach the far corner, not just the
  // start.
  EXPECT_EQ(scaled->qImage().pixelColor(29, 3), QColor(255, 0, 0));
  EXPECT_FALSE(ZeImage::imageByScalingToSize(nullptr, CGSize(3, 3)));
}

TEST(ChatHelpersTest, MobileNumbersPassOrSayWhyNot) {
  const struct {
    const char* number;
    bool valid;
    const char* alert;
  } cases[] = {
      {"13912345678", true, ""},          {"15012345678", true, ""},
      {"18012345678", true, ""},          {"15412345678", false, "手机号码格式不正确！"},
      {"17012345678", false, "手机号码格式不正确！"}, {"1391234567", false, "手机号码格式不正确！"},
      {"18,12345678", false, "手机号码格式不正确！"}, {"", false, "手机号码不能为空！"},
  };
  ScreenDriver screen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ZelTextFieldValidate::validateMobile(QString::fromUtf8(c.number)), c.valid);
    // Gives an alert time to come up. A valid number gets the same second, so that a wrongly
    // raised alert would be seen too.
    screen.runFor(1);
    EXPECT_EQ(AlertDriver::isShowing(), !c.valid);
    if (c.valid) continue;
    EXPECT_EQ(AlertDriver::message(), QString::fromUtf8(c.alert));
    EXPECT_EQ(AlertDriver::buttonTitles(), QStringList{QStringLiteral("确定")});
    // The next row asks again whether an alert is showing, so this one has to be gone by then.
    AlertDriver::pressButton(QStringLiteral("确定"));
  }
}

TEST(ChatHelpersTest, EmailsAndPasswords) {
  const struct {
    const char* address;
    bool valid;
  } cases[] = {{"li.lei@Mail.Example.COM", true}, {"a-b@x.cn", true}, {"lilei@localhost", false},
               {"", false},                        {"@x.cn", false},  {"a b@x.cn", false}};
  ScreenDriver screen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(ZelTextFieldValidate::validateEmail(QString::fromUtf8(c.address)), c.valid);
  }
  // One run covers all six addresses: the four refused ones return false without an alert, unlike
  // the mobile and password checks.
  screen.runFor(1);
  EXPECT_FALSE(AlertDriver::isShowing());
  // A single space is a password: nothing is trimmed, and only the empty text is refused.
  EXPECT_TRUE(ZelTextFieldValidate::validatePassword(QStringLiteral(" ")));
  EXPECT_FALSE(ZelTextFieldValidate::validatePassword(QString()));
  screen.runFor(1);
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("密码不能为空！"));
  AlertDriver::pressButton(QStringLiteral("确定"));
}

TEST(ChatHelpersTest, BundlePicturesAreFoundInTheirFolderOrNotAtAll) {
  EXPECT_FALSE(ZelUtilities::imageNamedOfBundle(QStringLiteral("no-such-picture"), QStringLiteral("ChatKit")));
  // A name that climbs out of the picture folder yields no picture, even where the file exists on
  // the machine.
  EXPECT_FALSE(ZelUtilities::imageNamedOfBundle(QStringLiteral("../../etc/passwd"), QStringLiteral("ChatKit")));
  const auto add = ZelUtilities::imageNamedOfBundle(QStringLiteral("add_members"), QStringLiteral("Imkit.bundle"));
  ASSERT_TRUE(add);
  EXPECT_DOUBLE_EQ(add->scale(), 2.0);
}

TEST(ChatHelpersTest, TheBarIsChatBlueAndTheFieldDrawsItsUnderline) {
  ZelNavigationBar bar;
  EXPECT_EQ(bar.barTintColor(), QColor(15, 86, 208));

  for (const double width : {200.0, 320.0}) {
    SCOPED_TRACE(width);
    auto field = std::make_shared<ZeUnderlineTextField>(CGRect(0, 0, width, 50));
    field->setBackgroundColor(UIColor::whiteColor());
    ScreenDriver screen;
    screen.show(std::static_pointer_cast<UIView>(field));
    const QImage shot = screen.screenshot();
    // The screenshot is measured in pixels and the views in points. A shot twice as wide as the
    // window gives 2, so window point 100 is read at pixel 200.
    const double ratio = double(shot.width()) / screen.window()->bounds().width();
    const auto pixel = [&](double x, double y) {
      // A null target view means window coordinates, which the screenshot shares wherever the
      // field is placed in the window.
      const CGPoint point = field->convertPointToView(CGPoint(x, y), nullptr);
      return shot.pixelColor(QPoint(int(point.x() * ratio), int(point.y() * ratio)));
    };
    // For a field 200 wide the samples lie at x 100 and 196, for 320 at 160 and 316: the line
    // crosses the middle and stops short of the right edge. The third sample, 3 points higher,
    // shows that it is a line and no filled area.
    EXPECT_NE(pixel(width / 2, ZeUnderlineTextField::kUnderlineY), QColor(Qt::white));
    EXPECT_EQ(pixel(width - 4, ZeUnderlineTextField::kUnderlineY), QColor(Qt::white));
    EXPECT_EQ(pixel(width / 2, ZeUnderlineTextField::kUnderlineY - 3), QColor(Qt::white));
  }
}

// Serves a given number of plain pictures, their hues 90 degrees apart, and notes in `asked` each
// index the view requests. The order of those requests is how the case below sees the swaps.
class Pictures : public ZeAnimatedImagesViewDelegate {
public:
  explicit Pictures(std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
      QImage image(4, 4, QImage::Format_ARGB32);
      image.fill(QColor::fromHsv(int(index) * 90, 255, 255));
      pictures.push_back(UIImage::imageWithQImage(image));
    }
  }
  std::size_t animatedImagesNumberOfImages(ZeAnimatedImagesView&) override { return pictures.size(); }
  std::shared_ptr<UIImage> animatedImagesViewImageAtIndex(ZeAnimatedImagesView&, std::size_t index) override {
    asked.push_back(index);
    // at() throws for an index out of range, so a view that asked for a picture when there are
    // none would fail the case.
    return pictures.at(index);
  }
  std::vector<std::shared_ptr<UIImage>> pictures;
  std::vector<std::size_t> asked;
};

TEST(ChatHelpersTest, AnimatedPicturesAlternateAndFewerThanTwoNeverSwap) {
  const struct {
    std::size_t pictures;
    std::vector<std::size_t> shown;  // after start, then after three periods
  } cases[] = {{0, {}}, {1, {0}}, {2, {0, 1, 0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pictures);
    auto pictures = std::make_shared<Pictures>(c.pictures);
    auto view = std::make_shared<ZeAnimatedImagesView>(CGRect(0, 0, 320, 200));
    view->setTimePerImage(5);
    view->setDelegate(pictures);
    view->startAnimating();
    ScreenDriver screen;
    screen.show(std::static_pointer_cast<UIView>(view));
    // With 5 seconds a picture, the swaps fall at about 5, 10 and 15 seconds. The extra half
    // second lets the third one happen, which makes four requests with the one at the start.
    screen.runFor(15.5);
    // Which of the two pictures comes first is left open, so the alternation is checked by
    // comparing the requests with each other and not with the table.
    if (c.pictures == 2) {
      ASSERT_EQ(pictures->asked.size(), 4u);
      EXPECT_NE(pictures->asked[0], pictures->asked[1]);
      EXPECT_EQ(pictures->asked[0], pictures->asked[2]);
      EXPECT_EQ(pictures->asked[1], pictures->asked[3]);
    } else {
      EXPECT_EQ(pictures->asked, c.shown);
    }
    // The picture on display is the last one asked for; -1 stands for none.
    EXPECT_EQ(view->currentlyDisplayingImageIndex(), c.pictures == 0 ? -1 : qint64(pictures->asked.back()));
    view->stopAnimating();
    screen.runFor(3);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->currentlyDisplayingImageIndex(), -1);
  }
}

TEST(ChatHelpersTest, RandomNumbersStayInTheirRangeEitherWayRound) {
  for (int round = 0; round < 200; ++round) {
    // The larger bound is passed first on purpose. Both ends belong to the range, so the 200 draws
    // may give any of the six values from 115 to 120.
    const unsigned value = ZeAnimatedImagesView::randomIntBetweenNumber(120, 115);
    EXPECT_GE(value, 115u);
    EXPECT_LE(value, 120u);
  }
  EXPECT_EQ(ZeAnimatedImagesView::randomIntBetweenNumber(7, 7), 7u);
}

}  // namespace
