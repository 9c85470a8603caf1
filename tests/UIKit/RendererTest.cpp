#include "ScreenDriver.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScrollView.h"
#include "UIViewTestAPI.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, const QString& text, double size, const QColor& color) {
  auto label = std::make_shared<UILabel>(frame);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(color);
  label->setText(text);
  return label;
}

// A list screen of the kind the application shows: a bar, rows with a thumbnail, a title and a summary.
std::shared_ptr<UIView> sampleScreen() {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
  root->setBackgroundColor(UIColor::whiteColor());
  auto bar = std::make_shared<UIView>(CGRectMake(0, 0, 375, 64));
  bar->setBackgroundColor(UIColor::colorWithRGB255(255, 209, 69));
  auto title = makeLabel(CGRectMake(0, 20, 375, 44), QStringLiteral("校园新闻"), 18, Qt::black);
  title->setTextAlignment(NSTextAlignment::Center);
  bar->addSubview(title);
  root->addSubview(bar);
  const QStringList titles = {QStringLiteral("图书馆延长开放时间"), QStringLiteral("新学期选课指南"),
                              QStringLiteral("社团招新开始啦")};
  QImage thumb(120, 120, QImage::Format_ARGB32);
  thumb.fill(QColor(70, 130, 180));
  for (int i = 0; i < titles.size(); ++i) {
    auto row = std::make_shared<UIView>(CGRectMake(0, 64 + i * 90, 375, 90));
    auto image = std::make_shared<UIImageView>(CGRectMake(12, 15, 60, 60));
    image->setImage(UIImage::imageWithQImage(thumb, 2));
    image->layer().setCornerRadius(6);
    image->setClipsToBounds(true);
    row->addSubview(image);
    row->addSubview(makeLabel(CGRectMake(84, 15, 280, 24), titles[i], 16, Qt::black));
    auto summary =
        makeLabel(CGRectMake(84, 42, 280, 36),
                  QStringLiteral("期末考试期间，图书馆每天开放到晚上十一点，欢迎同学们前来自习。"), 13, Qt::darkGray);
    summary->setNumberOfLines(2);
    row->addSubview(summary);
    auto rule = std::make_shared<UIView>(CGRectMake(12, 89.5, 363, 0.5));
    rule->setBackgroundColor(UIColor::lightGrayColor());
    row->addSubview(rule);
    root->addSubview(row);
  }
  auto badge = std::make_shared<UIView>(CGRectMake(300, 560, 60, 60));
  badge->setBackgroundColor(Qt::red);
  badge->layer().setCornerRadius(30);
  badge->layer().setBorderWidth(3);
  badge->layer().setBorderColor(Qt::white);
  badge->layer().setShadowOpacity(0.5);
  badge->layer().setShadowRadius(4);
  badge->setTransform(CGAffineTransformMakeRotation(0.3));
  root->addSubview(badge);
  return root;
}

}  // namespace

TEST(Renderer, SampleScreenShowsChineseTextAndLayerStyle) {
  ScreenDriver screen;
  screen.show(sampleScreen());
  const QImage image = screen.screenshot();
  ASSERT_EQ(image.size(), QSize(750, 1334));
  EXPECT_EQ(image.pixelColor(700, 20), UIColor::colorWithRGB255(255, 209, 69));      // bar at scale 2
  EXPECT_EQ(image.pixelColor(2 * 40, 2 * (64 + 45)), QColor(70, 130, 180));          // thumbnail
  EXPECT_NE(image.pixelColor(2 * 12 + 1, 2 * (64 + 15) + 1), QColor(70, 130, 180));  // rounded corner cut
  EXPECT_EQ(image.pixelColor(2 * 330, 2 * 590), QColor(Qt::red));                    // badge centre

  // Glyphs drawn: dark pixels in the first title's box, none in an empty stretch of the row.
  auto darkIn = [&image](const QRect& box) {
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) dark += qGray(image.pixel(x, y)) < 100;
    return dark;
  };
  EXPECT_GT(darkIn(QRect(168, 2 * 79, 2 * 150, 48)), 200);
  EXPECT_EQ(darkIn(QRect(168, 2 * 155, 400, 20)), 0);

  QTemporaryDir dir;
  const QString written = screen.saveScreenshot(dir.filePath("sample.png"));
  ASSERT_FALSE(written.isEmpty());
  EXPECT_EQ(QImage(written).size(), QSize(750, 1334));
  if (qEnvironmentVariableIsSet("VORLA_SCREENSHOTS")) screen.saveScreenshot("renderer_sample.png");
}

TEST(Renderer, HiddenTransparentAndPresentationStatesAreRespected) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  auto box = std::make_shared<UIView>(CGRectMake(0, 0, 50, 50));
  box->setBackgroundColor(Qt::green);
  root->addSubview(box);
  EXPECT_EQ(Renderer::renderView(*root, 1).pixelColor(10, 10), QColor(Qt::green));
  box->setHidden(true);
  EXPECT_EQ(Renderer::renderView(*root, 1).pixelColor(10, 10).alpha(), 0);
  box->setHidden(false);
  box->setAlpha(0.5);
  EXPECT_NEAR(Renderer::renderView(*root, 1).pixelColor(10, 10).alphaF(), 0.5, 0.01);
  box->setAlpha(1);
  // While an animation runs the presentation state is drawn, not the model.
  UIViewAnimatableState moving = box->animatableState();
  moving.center = CGPointMake(75, 75);
  moving.frame = CGRectMake(50, 50, 50, 50);
  UIViewTestAPI::setPresentationState(*box, moving);
  const QImage image = Renderer::renderView(*root, 1);
  EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
  EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::green));
}

// A round portrait whose picture overflows its bounds (aspect fill) at a half-point position: the copy the image
// view cuts itself must look as the renderer's own rounded clip does (here forced by a subview), with nothing of
// the picture outside the circle.
TEST(Renderer, ARoundImageViewCutsItsPictureAsTheRoundedClipWould) {
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const auto image = UIImage::imageWithQImage(picture);
  const auto render = [&](bool withSubview) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 60, 60));
    auto portrait = std::make_shared<UIImageView>(CGRectMake(10.5, 10.5, 35, 35));
    portrait->setImage(image);
    portrait->setContentMode(UIViewContentMode::ScaleAspectFill);
    portrait->layer().setCornerRadius(17.5);
    portrait->setClipsToBounds(true);
    if (withSubview) portrait->addSubview(std::make_shared<UIView>(CGRectMake(0, 0, 1, 1)));
    root->addSubview(portrait);
    return Renderer::renderView(*root, 2);
  };
  const QImage cut = render(false);
  const QImage clipped = render(true);
  ASSERT_EQ(cut.size(), clipped.size());
  EXPECT_EQ(cut.pixelColor(56, 56), QColor(Qt::red));
  EXPECT_EQ(cut.pixelColor(23, 23).alpha(), 0);  // the circle's top-left corner
  EXPECT_EQ(cut.pixelColor(56, 18).alpha(), 0);  // above the bounds, where the picture overflows
  int differing = 0;
  for (int y = 0; y < cut.height(); ++y)
    for (int x = 0; x < cut.width(); ++x) {
      const QColor a = cut.pixelColor(x, y), b = clipped.pixelColor(x, y);
      if (std::abs(a.alpha() - b.alpha()) > 40 || std::abs(a.red() - b.red()) > 40) ++differing;
    }
  EXPECT_EQ(differing, 0);
}

// A 2x picture of 20 x 20 points, left half red and right half blue, tiled over a 100-point view and a scrolled
// list: tiles repeat every 20 points over the background colour, and move with the list's content.
TEST(Renderer, PatternBackgroundTilesAtThePictureScaleAndScrollsWithContent) {
  QImage tile(40, 40, QImage::Format_ARGB32);
  tile.fill(Qt::blue);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) tile.setPixelColor(x, y, Qt::red);
  const auto pattern = UIImage::imageWithQImage(tile, 2);

  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  root->setBackgroundColor(Qt::white);
  root->setBackgroundPatternImage(pattern);
  const QImage plain = Renderer::renderView(*root, 1);
  for (int x : {2, 22, 42, 82}) EXPECT_EQ(plain.pixelColor(x, 50), QColor(Qt::red)) << x;
  for (int x : {12, 32, 92}) EXPECT_EQ(plain.pixelColor(x, 50), QColor(Qt::blue)) << x;

  auto list = std::make_shared<UIScrollView>(CGRectMake(0, 0, 100, 100));
  list->setContentSize(CGSizeMake(300, 100));
  list->setBackgroundPatternImage(pattern);
  list->setContentOffset(CGPointMake(10, 0));
  auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  screen->addSubview(list);
  const QImage scrolled = Renderer::renderView(*screen, 1);
  EXPECT_EQ(scrolled.pixelColor(2, 50), QColor(Qt::blue));  // content x 12
  EXPECT_EQ(scrolled.pixelColor(12, 50), QColor(Qt::red));  // content x 22

  root->setBackgroundPatternImage(nullptr);
  EXPECT_EQ(Renderer::renderView(*root, 1).pixelColor(2, 50), QColor(Qt::white));
}
