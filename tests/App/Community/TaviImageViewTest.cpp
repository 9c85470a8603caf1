/*
 * Checks an image view that shows a placeholder while its picture comes from the fixture's server,
 * then swaps the picture in, or keeps the placeholder when the download fails. The download tests
 * attach the delegate and blocks first, then set the URL, then run the main run loop until a block
 * has fired; a cached picture needs no such wait. The remaining tests cover the portrait chosen by
 * gender and the registration that decides which class the frame factory makes.
 */
#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviImageView.h"

#include "DevServerFixture.h"

#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

class RecordingDelegate : public TaviImageViewDelegate {
public:
  void taviImageViewLoadedImage(TaviImageView&) override { ++loaded; }
  void taviImageViewFailedToLoadImage(TaviImageView&, const NSError& error) override { failure = error; }
  int loaded = 0;
  NSError failure;
};

class TaviImageViewTest : public DevServerFixture {
protected:
  std::shared_ptr<UIImage> placeholder_ = taviBundleImage(QStringLiteral("female"));
};

TEST_F(TaviImageViewTest, NullURLShowsThePlaceholderAndLoadsNothing) {
  auto view = TaviImageView::imageViewWithFrame(CGRect(0, 0, 40, 40));
  view->setImageURL(QString(), placeholder_);
  EXPECT_EQ(view->image(), placeholder_);
  EXPECT_FALSE(view->isLoading());
}

TEST_F(TaviImageViewTest, DownloadsOnceThenShowsTheCachedPictureWithoutPlaceholderOrDownload) {
  const QString url = rootUrl() + QStringLiteral("/images/logo.png");
  auto first = std::make_shared<TaviImageView>(CGRect(0, 0, 40, 40));
  auto delegate = std::make_shared<RecordingDelegate>();
  first->setImageLoaderDelegate(delegate);
  int blockLoaded = 0;
  first->setLoadedImageBlock([&](TaviImageView&) { ++blockLoaded; });
  first->setImageURL(url, placeholder_);
  // No turn of the run loop has passed since the URL was set, so the download can't have been
  // delivered yet and the placeholder must still show.
  EXPECT_EQ(first->image(), placeholder_);
  EXPECT_TRUE(first->isLoading());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return blockLoaded == 1; }));
  EXPECT_EQ(delegate->loaded, 1);
  ASSERT_TRUE(first->image());
  EXPECT_NE(first->image(), placeholder_);

  auto second = std::make_shared<TaviImageView>(CGRect(0, 0, 40, 40));
  int secondLoaded = 0;
  second->setLoadedImageBlock([&](TaviImageView&) { ++secondLoaded; });
  // The first view left the picture in the cache, so this call fires the block before it returns:
  // the count is 1 below without running the loop.
  second->setImageURL(url, placeholder_);
  EXPECT_TRUE(second->isCached());
  EXPECT_FALSE(second->isLoading());
  EXPECT_EQ(secondLoaded, 1);
  ASSERT_TRUE(second->image());
  EXPECT_NE(second->image(), placeholder_);
}

TEST_F(TaviImageViewTest, FailedDownloadKeepsThePlaceholderAndReportsTheError) {
  auto view = std::make_shared<TaviImageView>(CGRect(0, 0, 40, 40));
  auto delegate = std::make_shared<RecordingDelegate>();
  view->setImageLoaderDelegate(delegate);
  bool failed = false;
  // A null error leaves the flag false, so the wait below ends well on a real error and not on the
  // mere call.
  view->setLoadImageFailedBlock([&](TaviImageView&, const NSError& error) { failed = !error.isNull(); });
  view->setImageURL(rootUrl() + QStringLiteral("/images/no-such-picture.png"), placeholder_);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return failed; }));
  EXPECT_FALSE(delegate->failure.isNull());
  EXPECT_EQ(view->image(), placeholder_);
}

TEST_F(TaviImageViewTest, PortraitByGender) {
  struct Case {
    qint64 gender;
    const char* name;
  };
  // Gender 0 gives the female portrait; the other values tried, 2 and -1 included, fall to the
  // male one.
  for (const Case& c : {Case{0, "female"}, Case{1, "male"}, Case{2, "male"}, Case{-1, "male"}}) {
    SCOPED_TRACE(c.gender);
    const auto image = TaviImageView::placeHolderImageGender(c.gender);
    ASSERT_TRUE(image);
    // Shared pointers compare by address, so this needs the bundle to hand out the same image
    // object for a name on repeated calls.
    EXPECT_EQ(image, taviBundleImage(QString::fromUtf8(c.name)));
  }
}

class RoundImageView : public TaviImageView {
public:
  using TaviImageView::TaviImageView;
  QString className() const override { return QStringLiteral("RoundImageView"); }
};

TEST_F(TaviImageViewTest, CommunityScreensMakeTheRegisteredClass) {
  EXPECT_EQ(TaviImageView::imageViewClassName(), QStringLiteral("TaviImageView"));
  EXPECT_EQ(TaviImageView::imageViewWithFrame(CGRect(0, 0, 10, 10))->className(), QStringLiteral("TaviImageView"));
  // Registration changes what both static functions answer afterwards, so the default class is
  // checked before it.
  TaviImageView::registTvImageView(QStringLiteral("RoundImageView"),
                                   [](const CGRect& frame) { return std::make_shared<RoundImageView>(frame); });
  EXPECT_EQ(TaviImageView::imageViewClassName(), QStringLiteral("RoundImageView"));
  auto made = TaviImageView::imageViewWithFrame(CGRect(1, 2, 30, 40));
  EXPECT_TRUE(std::dynamic_pointer_cast<RoundImageView>(made));
  EXPECT_EQ(made->frame(), CGRect(1, 2, 30, 40));
}

}  // namespace
