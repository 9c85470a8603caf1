// Writes the project's drawn images into the folder given (the source tree's Resources/):
// loading.gif, shareimage_0@2x.png ... shareimage_4@2x.png (three of them also as the login landing view's
// "QQ空间1", "朋友圈" and "微博1"), alert_failed_icon@2x.png and the article screen's
// tool-bar icons and "no more comments" picture, the comment and under-article icons, the home screens', the
// login screen's, the "我" tab's, the activity screens', the subscription screen's and the my-subscriptions grid's
// pictures, the subscription detail page's follow-state icons, the community's pictures (some in its
// "TaviSDKResources.bundle" folder), the messaging kit's pictures in "Imkit.bundle", the sample users' portraits
// the content server serves, and every category's icon and discs.

#include "ActivityArt.h"
#include "ArticleIcons.h"
#include "CategoryArt.h"
#include "ChatArt.h"
#include "CommentIcons.h"
#include "CommunityArt.h"
#include "TopicFeedArt.h"
#include "CommunityFeedArt.h"
#include "CommunityDetailArt.h"
#include "CommunityListArt.h"
#include "PostEditorArt.h"
#include "CommunityPeopleArt.h"
#include "CommunitySearchArt.h"
#include "CommunityNoticeArt.h"
#include "CommunityFindArt.h"
#include "EditorArt.h"
#include "HomeArt.h"
#include "ImkitArt.h"
#include "LoginArt.h"
#include "LoadingGif.h"
#include "MineArt.h"
#include "SamplePortraitArt.h"
#include "ShareIcons.h"
#include "SubscriptionArt.h"
#include "SubscriptionGridArt.h"
#include "SubscriptionDetailArt.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writePng(const QString& path, const QImage& image) { return !image.isNull() && image.save(path, "PNG"); }

// Many small pictures: the strongest compression keeps them light.
bool writeSmallestPng(const QString& path, const QImage& image) {
  return !image.isNull() && image.save(path, "PNG", 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <Resources folder>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.exists() && !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  bool ok = writeFile(out.filePath("loading.gif"), LoadingGif::encode(LoadingGif::frames()));
  ok = writeFile(out.filePath("running.gif"), LoadingGif::encode(ActivityArt::runnerFrames())) && ok;
  for (int i = 0; i < 5; ++i)
    ok = writePng(out.filePath(QStringLiteral("shareimage_%1@2x.png").arg(i)), ShareIcons::platformIcon(i)) && ok;
  // The login screen's landing view shows the same platform icons under its own names.
  const std::pair<const char*, int> landingIcons[] = {{"QQ空间1", 4}, {"朋友圈", 2}, {"微博1", 0}};
  for (const auto& [name, index] : landingIcons) {
    ok = writePng(out.filePath(QString::fromUtf8(name) + "@2x.png"), ShareIcons::platformIcon(index)) && ok;
  }
  ok = writePng(out.filePath("alert_failed_icon@2x.png"), ShareIcons::failedIcon()) && ok;
  // The home screen's no-network notice shows the same white cross on its dark panel.
  ok = writePng(out.filePath("close_white@2x.png"), ShareIcons::failedIcon()) && ok;
  for (const auto& [name, image] : ArticleIcons::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CommentIcons::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : HomeArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : ActivityArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : LoginArt::all()) ok = image.save(out.filePath(name)) && ok;
  for (const auto& [name, image] : MineArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : SubscriptionArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : SubscriptionGridArt::all()) ok = image.save(out.filePath(name)) && ok;
  for (const auto& [name, image] : SubscriptionDetailArt::all())
    ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  if (!out.mkpath(QStringLiteral("TaviSDKResources.bundle/images"))) ok = false;
  for (const auto& [name, image] : CommunityArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : TopicFeedArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CommunityFeedArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CommunityListArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : PostEditorArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CommunityDetailArt::all())
    ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CommunityPeopleArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CommunitySearchArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CommunityNoticeArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CommunityFindArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const QString& folder : EditorArt::folders()) ok = out.mkpath(folder) && ok;
  for (const auto& [name, image] : EditorArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  ok = out.mkpath(QStringLiteral("SamplePortraits")) && ok;
  for (const auto& [name, image] : SamplePortraitArt::all()) ok = writePng(out.filePath(name), image) && ok;
  ok = out.mkpath(QStringLiteral("Imkit.bundle")) && ok;
  for (const auto& [name, image] : ImkitArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : CategoryArt::all())
    ok = writeSmallestPng(out.filePath(name + "@2x.png"), image) && ok;
  for (const auto& [name, image] : ChatArt::all()) ok = writePng(out.filePath(name + "@2x.png"), image) && ok;
  if (!ok) std::fprintf(stderr, "some images could not be written\n");
  return ok ? 0 : 1;
}
