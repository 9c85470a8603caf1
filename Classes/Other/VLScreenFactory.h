#pragma once
// Makers of the screens that the shell and the tab roots open but that belong to other parts of the
// application: the article page (VLInfoWebViewController), the login and registration screen
// (VL_RegisterAndLoginViewController), the subscription screen (VLSubcriptionMainViewController), the
// third-level category page (VLSortDetailViewControl), the personal data screen and the screens named by class
// (the points pages of the activities). Each of those registers its maker here when it is set up; until then an
// opener gets nullptr and stays where it is.
// It sits with the shared classes so that a subsystem opens a later one's screen without depending on it.

#include "Foundation/TestResetKey.h"

#include <QString>
#include <functional>
#include <memory>

class UIImage;
class UIViewController;
class VLThreeSortModel;

// What the personal data screen tells its opener: a logout (the logged-out session is in place) and a saved
// profile (with the avatar then in force).
struct VLPersonalDataHooks {
  std::function<void()> getOutLogin;
  std::function<void(const std::shared_ptr<UIImage>& avatar)> updatedInfo;
};

class VLScreenFactory {
public:
  using Maker = std::function<std::shared_ptr<UIViewController>()>;
  // The subscription screen opens on a segment: 0 the channels, 1 my subscriptions.
  using SegmentMaker = std::function<std::shared_ptr<UIViewController>(int segmentIndex)>;

  VLScreenFactory() = delete;

  // A new article page for what the article-to-open record describes when it loads.
  static void setArticleScreenMaker(Maker maker);
  static std::shared_ptr<UIViewController> articleScreen();

  // A new login screen; it reads whetherTouchRegister / whetherTouchLogin of the app-state record when it loads.
  static void setLoginScreenMaker(Maker maker);
  static std::shared_ptr<UIViewController> loginScreen();

  // A new four-tab root screen: the login screen opened from the first-use guide ends on it.
  static void setRootScreenMaker(Maker maker);
  static std::shared_ptr<UIViewController> rootScreen();

  static void setSubscriptionScreenMaker(SegmentMaker maker);
  static std::shared_ptr<UIViewController> subscriptionScreen(int segmentIndex);

  // The category page of a third-level category, opened from a channel page or from an article page.
  struct CategoryPage {
    QString thirdTypeName;
    qint64 firstTypeId = 0;
    qint64 secondTypeID = 0;
    qint64 thirdTypeId = 0;
    bool whetherFromInfoTable = true;
  };
  using CategoryMaker = std::function<std::shared_ptr<UIViewController>(const CategoryPage& page)>;
  static void setCategoryScreenMaker(CategoryMaker maker);
  static std::shared_ptr<UIViewController> categoryScreen(const CategoryPage& page);
  // The page of a category chosen in a channel's lists rather than from an article.
  static std::shared_ptr<UIViewController> channelCategoryScreen(const VLThreeSortModel& node);

  using PersonalDataMaker = std::function<std::shared_ptr<UIViewController>(VLPersonalDataHooks hooks)>;
  static void setPersonalDataScreenMaker(PersonalDataMaker maker);
  static std::shared_ptr<UIViewController> personalDataScreen(VLPersonalDataHooks hooks);

  // Screens made by plain construction, registered under their class name (such as
  // "VLDayAccumulateVorlaViewController").
  static void setScreenMaker(const QString& className, Maker maker);
  static std::shared_ptr<UIViewController> screenNamed(const QString& className);

  // Forgets every maker.
  static void reset(TestResetKey);
};
