/*
 * Opens an article by writing it into a shared record and then pushing a route that carries no
 * data itself. The overloads differ in the setter that fits their model and share the push.
 */
#include "VLArticleOpener.h"

#include "VLColumnModel.h"
#include "VLHomeArticleModel.h"

#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLRoutes.h"

bool VLArticleOpener::pushArticleScreen(UIViewController& from, bool animated) {
  return VLRoutes::push(from, VLArticleRoute{}, animated);
}

bool VLArticleOpener::openArticle(UIViewController& from, const VLHomeArticleModel& article) {
  // The record is filled before the push because the route is empty: a screen pushed first could
  // find the previous article there.
  VLWebviewInfoModel::newinstance()->setWebviewInfoArticleModel(article);
  return pushArticleScreen(from, true);
}

bool VLArticleOpener::openArticle(UIViewController& from, const VLColumnModel& article) {
  VLWebviewInfoModel::newinstance()->setWebviewInfoColumnModel(article);
  return pushArticleScreen(from, true);
}

bool VLArticleOpener::openArticle(UIViewController& from, const VLMyCollectionDataModel& article) {
  VLWebviewInfoModel::newinstance()->setWebviewInfoMyCollectionDataModel(article);
  return pushArticleScreen(from, true);
}
