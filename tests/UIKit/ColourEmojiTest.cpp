// Emoji in colour wherever text is drawn: which characters are emoji, and emoji runs drawn in colour pixels by the
// views that show typed and received text.
#include "ScreenDriver.h"

#include "UIKit/CTFrame.h"
#include "UIKit/CTFramesetter.h"
#include "UIKit/ColourEmoji.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextView.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Pixels of `area` (in the picture's pixels) that are plainly coloured: text drawn in black or grey has none.
int colourPixels(const QImage& image, const QRect& area) {
  int count = 0;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      count += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
    }
  return count;
}

int colourPixels(ScreenDriver& screen, const UIView& view) {
  const QImage shot = screen.screenshot();
  const double scale = shot.width() / screen.window()->bounds().width();
  const CGRect area = view.convertRectToView(view.bounds(), nullptr);
  return colourPixels(shot, QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect());
}

}  // namespace

TEST(ColourEmoji, EmojiRunsAreWhatShowsAsEmojiByDefaultOrAsAskedFor) {
  const struct {
    QString text;
    QList<ColourEmoji::Run> runs;
  } cases[] = {
      {QStringLiteral("同学们好, 123 #1 ©"), {}},
      {QStringLiteral("好😀"), {{1, 2}}},
      {QStringLiteral("😀😁 再见👋"), {{0, 4}, {7, 2}}},
      {QStringLiteral("☀ 晴"), {}},                     // text by default
      {QStringLiteral("☀️ 晴"), {{0, 2}}},              // asked for as emoji
      {QStringLiteral("☀︎"), {}},                      // asked for as text
      {QStringLiteral("1️⃣#⃣"), {{0, 5}}},              // keycaps
      {QStringLiteral("👍🏽"), {{0, 4}}},                // a skin tone
      {QStringLiteral("❤️‍🔥!"), {{0, 5}}},              // joined
      {QStringLiteral("🇨🇳"), {{0, 4}}},                // a flag
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(ColourEmoji::runs(c.text), c.runs);
  }
}

// Typed or received emoji, among them ☝ and ☀, which the text faces draw as outlines of their own.
TEST(ColourEmoji, FieldsTextViewsAndLabelsDrawEmojiInColour) {
  const struct {
    const char* what;
    std::function<std::shared_ptr<UIView>(const QString&)> make;
  } views[] = {
      {"label",
       [](const QString& text) {
         auto label = std::make_shared<UILabel>(CGRect(20, 100, 300, 40));
         label->setText(text);
         return label;
       }},
      {"field at rest",
       [](const QString& text) {
         auto field = std::make_shared<UITextField>(CGRect(20, 100, 300, 40));
         field->setText(text);
         return field;
       }},
      {"text view", [](const QString& text) {
         auto view = std::make_shared<UITextView>(CGRect(20, 100, 300, 80));
         view->setText(text);
         return view;
       }}};
  const QString texts[] = {QStringLiteral("好😀"), QStringLiteral("好☝️"), QStringLiteral("好☀️")};
  for (const auto& kind : views) {
    for (const QString& text : texts) {
      SCOPED_TRACE(std::string(kind.what) + " " + text.toStdString());
      ScreenDriver screen;
      auto view = kind.make(text);
      view->setBackgroundColor(Qt::white);
      screen.show(view);
      EXPECT_GT(colourPixels(screen, *view), 40);
      UIWindow::resetAll();
    }
  }
}

TEST(ColourEmoji, AnEditedFieldDrawsItsEmojiInColourWithTheCaretAfterThem) {
  ScreenDriver screen;
  auto field = std::make_shared<UITextField>(CGRect(20, 100, 300, 40));
  field->setBackgroundColor(Qt::white);
  screen.show(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  field->insertText(QStringLiteral("好☝️"));
  screen.runFor(0.1);
  // The caret is blue itself: the emoji lies wholly before it, nothing coloured after it.
  const CGRect caret = field->caretRectForPosition(field->text().size());
  const QImage shot = screen.screenshot();
  const double scale = shot.width() / screen.window()->bounds().width();
  const auto pixels = [&](const CGRect& rect) {
    const CGRect area = field->convertRectToView(rect, nullptr);
    return QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect();
  };
  const CGFloat height = field->bounds().height();
  EXPECT_GT(colourPixels(shot, pixels(CGRect(0, 0, caret.left(), height))), 40);
  EXPECT_EQ(colourPixels(shot, pixels(CGRect(caret.right() + 1, 0, field->bounds().width(), height))), 0);
}

TEST(ColourEmoji, APostsTextFrameDrawsEmojiInColour) {
  NSMutableAttributedString text(QStringLiteral("今天天气☀️ 一起去跑步吧👟"), {.font = UIFont::systemFontOfSize(15)});
  text.addAttributes({.foregroundColor = QColor(Qt::darkGray)}, 8, 3);
  const auto frame = CTFramesetter::create(text)->createFrame(CGRect(0, 0, 300, 60));
  QImage image(300, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.translate(0, 60);
    painter.scale(1, -1);
    frame->draw(painter);
  }
  const int sun = int(frame->lines().front().offsetForStringIndex(4));
  EXPECT_GT(colourPixels(image, QRect(sun, 0, 20, 60)), 40) << "the sun";
  EXPECT_GT(colourPixels(image, QRect(sun + 20, 0, 300, 60)), 40) << "the shoe";
}
