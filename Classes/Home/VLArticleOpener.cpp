#include "VLArticleOpener.h"

#include "VLColumnModel.h"
#include "VLHomeArticleModel.h"

#include "Other/VLWebviewInfoModel.h"
#include "Other/VLScreenFactory.h"
#include "UIKit/UINavigationController.h"

bool VLArticleOpener::pushArticleScreen(UIViewController& from, bool animated) {
  auto navigation = from.navigationController();
  if (!navigation) return false;
  auto article = VLScreenFactory::articleScreen();
  if (!article) return false;
  article->setHidesBottomBarWhenPushed(true);
  navigation->pushViewController(article, animated);
  return true;
}

bool VLArticleOpener::openArticle(UIViewController& from, const VLHomeArticleModel& article) {
  VLWebviewInfoModel::newinstance()->setWebviewInfoArticleModel(article);
  return pushArticleScreen(from, true);
}

bool VLArticleOpener::openArticle(UIViewController& from, const VLColumnModel& article) {
  VLWebviewInfoModel::newinstance()->setWebviewInfoColumnModel(article);
  return pushArticleScreen(from, true);
}
