/*
 * Keeps the visible tab as four flags in the app-state record and opens a waiting article on that
 * tab's navigation stack. markVisible() writes the flags, isVisible() reads them back, and
 * openPushedArticle() combines them with TitleIsroot before pushing.
 */
#include "VLVisibleTab.h"

#include "VLCommonSingleValueModel.h"
#include "VLRoutes.h"

#include "UIKit/UINavigationController.h"

void VLVisibleTab::markVisible(VLTab tab) {
  auto record = VLCommonSingleValueModel::newinstance();
  // Each flag is assigned from a comparison, so marking one tab also clears the other three;
  // marking Topic leaves only isTopic true.
  record->isMain = tab == VLTab::Main;
  record->isTopic = tab == VLTab::Topic;
  record->isVorlaAdd = tab == VLTab::VorlaAdd;
  record->isMyView = tab == VLTab::MyView;
}

bool VLVisibleTab::isVisible(VLTab tab) {
  auto record = VLCommonSingleValueModel::newinstance();
  switch (tab) {
    case VLTab::Main: return record->isMain;
    case VLTab::Topic: return record->isTopic;
    case VLTab::VorlaAdd: return record->isVorlaAdd;
    case VLTab::MyView: return record->isMyView;
  }
  return false;
}

bool VLVisibleTab::openPushedArticle(VLTab tab, UIViewController& root) {
  auto record = VLCommonSingleValueModel::newinstance();
  if (!record->TitleIsroot || !isVisible(tab)) return false;
  // The flag stays set when nothing could be pushed, so the article is not lost.
  if (!pushArticle(root)) return false;
  // Cleared only after a successful push, so a later call for the same article returns false
  // instead of pushing it twice.
  record->TitleIsroot = false;
  return true;
}

bool VLVisibleTab::pushArticle(UIViewController& root) {
  auto navigation = root.navigationController();
  if (!navigation) return false;
  auto article = VLRoutes::make(VLArticleRoute{});
  if (!article) return false;
  article->setHidesBottomBarWhenPushed(true);
  article->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
  navigation->pushViewController(article, true);
  return true;
}
