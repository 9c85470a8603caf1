/*
 * Follows feedback from the menu through the form to the JSON body the server receives, and checks
 * the test server's own rule for accepting it. The fixture stores single-coloured pictures in the
 * album, and its helpers open the form, pick pictures and fetch the sent body. Colours survive
 * shrinking and JPEG compression well enough to prove which picture went into which field. The
 * last test needs no screen and calls the reply function directly.
 */
#include "MineFixture.h"
#include "VLFeedBackViewControllerTestAPI.h"

#include "ImagePickerDriver.h"

#include "Foundation/Base64.h"
#include "Foundation/RunLoop.h"
#include "Mine/VLFeedBackViewController.h"
#include "Mine/VLMainFeedBackViewController.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLToast.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITextView.h"

#include "DevServerReply.h"
#include "MineRoutes.h"

#include <QJsonArray>

#include <QBuffer>
#include <QImageReader>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Used for overrides, request counts and recorded requests alike, so it has to equal the path the
// form posts to.
const QString kFeedbackPath = QStringLiteral("/vorlaversion1/version1_3/user/feedback");

class VLFeedBackViewControllerTest : public MineFixture {
protected:
  void SetUp() override {
    MineFixture::SetUp();
    // Five pictures of different colours in the album.
    for (const QColor colour : {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta}) {
      // One flat colour, so the centre pixel still identifies the picture after it is scaled down
      // to a square.
      QImage image(300, 200, QImage::Format_RGB32);
      image.fill(colour);
      ASSERT_EQ(PhotoAlbum::saveImage(UIImage::imageWithQImage(image)), QString());
    }
  }

  // The menu, then the form of its second kind ("程序问题").
  std::shared_ptr<VLFeedBackViewController> openForm() {
    tab_->pushFeedBack();
    driver_.runFor(1);
    auto menu = std::dynamic_pointer_cast<VLMainFeedBackViewController>(top());
    EXPECT_TRUE(menu);
    // Without the menu there is nothing to tap. A wrong screen after the tap also comes back as
    // null, so callers assert on the result.
    if (!menu) return nullptr;
    driver_.tapText(QStringLiteral("程序问题"));
    driver_.runFor(1);
    auto form = std::dynamic_pointer_cast<VLFeedBackViewController>(top());
    EXPECT_TRUE(form);
    return form;
  }

  // The index is a position in the picker's grid, from zero, not a position in the form. Each call
  // opens the picker anew and adds one picture.
  void pick(VLFeedBackViewController& form, int index) {
    form.addImage();
    driver_.runFor(1);
    ImagePickerDriver picker(driver_);
    ASSERT_TRUE(picker.choosePicture(index));
    ASSERT_TRUE(picker.pressChoose());
    driver_.runFor(1);
  }

  QJsonObject sentBody() {
    // Waits for the first request to this path only. Once one has been counted it returns at once,
    // so it suits a test's first submission that reaches the server.
    RunLoop::main().runUntil([&] { return server().requestCount(kFeedbackPath) > 0; }, 5);
    const auto requests = server().requests(kFeedbackPath);
    return requests.isEmpty() ? QJsonObject() : requests.back().json().toObject();
  }

  static QImage decoded(const QJsonValue& base64) {
    // A missing or broken value ends as a null image, which the caller asserts on.
    const QByteArray bytes = QByteArray::fromBase64(base64.toString().toLatin1());
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    return reader.read();
  }
};

}  // namespace

TEST_F(VLFeedBackViewControllerTest, TheMenuListsTheFiveKinds) {
  tab_->pushFeedBack();
  driver_.runFor(1);
  for (const char* title : {"内容问题", "程序问题", "使用问题", "其他问题", "对Vorla的建议"})
    EXPECT_NE(driver_.findByText(QString::fromUtf8(title)), nullptr) << title;
  driver_.saveScreenshot(QStringLiteral("mine-feedback-menu.png"));
  // The type number depends on section and row: section 2, row 0 is type 5, while section 1, row 1
  // gives 0.
  EXPECT_EQ(VLMainFeedBackViewController::kindAt(NSIndexPath(2, 0)).feedbackType, 5);
  EXPECT_EQ(VLMainFeedBackViewController::kindAt(NSIndexPath(1, 1)).feedbackType, 0);
}

TEST_F(VLFeedBackViewControllerTest, TextOnlyFeedbackSendsEmptyScreenshotsAndPopsAfterSuccess) {
  auto form = openForm();
  ASSERT_TRUE(form);
  // An empty form must be stopped before anything is sent. The zero count below also ensures that
  // the body read later comes from the second submit.
  form->submit();
  driver_.runFor(0.1);
  EXPECT_TRUE(toasts(*form->view()).contains(QStringLiteral("请填写反馈内容")));
  EXPECT_EQ(server().requestCount(kFeedbackPath), 0);

  form->textView()->setText(QStringLiteral("评论区加载慢"));
  // Setting the text in code does not notify a text view's delegate, so the test reports the
  // change itself to clear the placeholder.
  form->textViewDidChange(*form->textView());
  EXPECT_EQ(form->placeHolderLable()->text(), QString());
  form->submit();
  const QJsonObject body = sentBody();
  // The id is the -1 of a session without login; type 2 comes from the menu entry that openForm()
  // taps.
  EXPECT_EQ(body.value("userId").toInteger(), -1);
  EXPECT_EQ(body.value("feedbackType").toInt(), 2);
  EXPECT_EQ(body.value("feedbackContent").toString(), QStringLiteral("评论区加载慢"));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(body.value(QStringLiteral("screenShot%1").arg(i)).toString(), QString()) << i;
  // The toast is looked up in the form's own view, so it is awaited before the delayed pop is
  // given time to run.
  RunLoop::main().runUntil([&] { return toasts(*form->view()).contains(QStringLiteral("反馈成功")); }, 5);
  EXPECT_TRUE(analyticsEvents().contains(QStringLiteral("clickSideSlideFeedBack_procedure_submit")));
  // Uses the form's own delay, so the test keeps up when that constant changes.
  driver_.runFor(VLFeedBackViewController::kPopDelay + 0.5);
  EXPECT_EQ(top()->className(), QStringLiteral("VLMainFeedBackViewController"));
}

TEST_F(VLFeedBackViewControllerTest, FourPicturesAreSentAsSmallJpegsInTheOrderPicked) {
  auto form = openForm();
  ASSERT_TRUE(form);
  for (int i = 0; i < 4; ++i) pick(*form, i);
  EXPECT_EQ(form->pictureCount(), 4);
  // Four tiles for four pictures, because the add tile is gone. With three pictures there are also
  // four: the three and the add tile.
  EXPECT_EQ(form->tiles().size(), 4u);
  EXPECT_EQ(std::find(form->tiles().begin(), form->tiles().end(), VLFeedBackViewControllerTestAPI::addTile(*form)),
            form->tiles().end())
      << "no add tile after the fourth picture";
  driver_.saveScreenshot(QStringLiteral("mine-feedback-form.png"));

  // The newest tile is first; removing it removes the fourth picture and brings the add tile back at the end.
  const auto fourth = form->pictures()[3];
  form->deleteImage(*form->tiles().front());
  EXPECT_EQ(form->pictureCount(), 3);
  EXPECT_EQ(form->tiles().back(), VLFeedBackViewControllerTestAPI::addTile(*form));
  EXPECT_EQ(std::find(form->pictures().begin(), form->pictures().end(), fourth), form->pictures().end());
  // Picks the same album picture again, which restores the order 0, 1, 2, 3 for the comparison
  // below.
  pick(*form, 3);

  form->submit();
  const QJsonObject body = sentBody();
  EXPECT_EQ(body.value("feedbackContent").toString(), QString()) << "pictures alone are enough";
  QList<QColor> colours;
  for (int i = 1; i <= 4; ++i) {
    const QImage image = decoded(body.value(QStringLiteral("screenShot%1").arg(i)));
    ASSERT_FALSE(image.isNull()) << i;
    EXPECT_EQ(image.size(), QSize(80, 80));
    // The centre of the 80 by 80 picture, compared below with (150, 100), the centre of the 300 by
    // 200 original.
    colours.append(image.pixelColor(40, 40));
  }
  // The grid lists the album newest first; picks 0, 1, 2, then 3 (removed and picked again).
  const QStringList grid = PhotoAlbum::picturePaths();
  for (int i = 0; i < 4; ++i) {
    const QColor picked = QImage(grid[i]).pixelColor(150, 100);
    // Sum of the three channel differences. Red against yellow, which differ in one channel, is
    // already 255, so a limit of 60 allows for compression and still tells the album colours
    // apart.
    const int distance = std::abs(colours[i].red() - picked.red()) + std::abs(colours[i].green() - picked.green()) +
                         std::abs(colours[i].blue() - picked.blue());
    EXPECT_LT(distance, 60) << "screenShot" << i + 1;
  }
}

TEST_F(VLFeedBackViewControllerTest, ARefusalOrAFailureKeepsTheForm) {
  // A refusal, an answer without the result field and a dropped connection. The first two share a
  // toast; only the last shows the network text.
  const std::pair<DevServerReply, QString> cases[] = {
      {DevServerReply::json(QJsonObject{{"feedbackResult", 0}}), QStringLiteral("反馈失败")},
      {DevServerReply::json(QJsonObject{}), QStringLiteral("反馈失败")},
      {DevServerReply::closeConnection(), VLToast::kNetworkFailure}};
  auto form = openForm();
  ASSERT_TRUE(form);
  form->textView()->setText(QStringLiteral("希望增加夜间模式"));
  // All rounds use one form, so each failure must also leave it able to submit again.
  for (const auto& [reply, toast] : cases) {
    server().setOverride(kFeedbackPath, reply);
    form->submit();
    // A plain copy, since a lambda cannot capture a structured binding before C++20.
    const QString expected = toast;
    RunLoop::main().runUntil([&] { return toasts(*form->view()).contains(expected); }, 5);
    EXPECT_TRUE(toasts(*form->view()).contains(toast)) << toast.toStdString();
    // Gives a delayed pop time to happen, so that finding the form still on top means something.
    driver_.runFor(2);
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->textView()->text(), QStringLiteral("希望增加夜间模式"));
  }
}

TEST(MineRoutes, FeedbackIsAcceptedForAKnownKindWithTextOrAPicture) {
  // A known type needs text or at least one picture, in whichever slot: type 5 with only
  // screenShot2 is accepted. Type 6 is refused despite its text, type 2 because text and picture
  // are both empty. A body that is an array or null gets an ordinary refusal.
  const std::pair<QJsonValue, int> cases[] = {
      {QJsonObject{{"feedbackType", 1}, {"feedbackContent", "慢"}}, 1},
      {QJsonObject{{"feedbackType", 5}, {"feedbackContent", ""}, {"screenShot2", "AAAA"}}, 1},
      {QJsonObject{{"feedbackType", 6}, {"feedbackContent", "慢"}}, 0},
      {QJsonObject{{"feedbackType", 2}, {"feedbackContent", ""}, {"screenShot1", ""}}, 0},
      {QJsonArray{}, 0},
      {QJsonValue(), 0},
  };
  for (const auto& [body, result] : cases)
    EXPECT_EQ(MineRoutes::feedbackReply(body).value("feedbackResult").toInt(), result);
}
