/*
 * Keeps the registered screen makers in one static record and opens screens through them. Each
 * opener passes its maker to made(), which calls it or logs the missing screen and returns
 * nullptr; makers that take arguments are first wrapped into one that takes none. A later
 * registration replaces the earlier one.
 */
#include "VLScreenFactory.h"

#include "VLThreeSortModel.h"

#include "Foundation/SystemLog.h"

#include <QHash>

namespace {

struct Makers {
  VLScreenFactory::Maker article;
  VLScreenFactory::Maker login;
  VLScreenFactory::Maker root;
  VLScreenFactory::SegmentMaker subscription;
  VLScreenFactory::CategoryMaker category;
  VLScreenFactory::PersonalDataMaker personalData;
  QHash<QString, VLScreenFactory::Maker> named;
};

// The record is built on first use, so a maker can be registered at any point of the start-up,
// even from another static's initialiser.
Makers& makers() {
  static Makers m;
  return m;
}

std::shared_ptr<UIViewController> made(const VLScreenFactory::Maker& maker, const char* what) {
  if (maker) return maker();
  NSLog(QStringLiteral("no %1 screen to open").arg(QLatin1String(what)));
  return nullptr;
}

}  // namespace

void VLScreenFactory::setArticleScreenMaker(Maker maker) { makers().article = std::move(maker); }

std::shared_ptr<UIViewController> VLScreenFactory::articleScreen() { return made(makers().article, "article"); }

void VLScreenFactory::setLoginScreenMaker(Maker maker) { makers().login = std::move(maker); }

std::shared_ptr<UIViewController> VLScreenFactory::loginScreen() { return made(makers().login, "login"); }

void VLScreenFactory::setRootScreenMaker(Maker maker) { makers().root = std::move(maker); }

std::shared_ptr<UIViewController> VLScreenFactory::rootScreen() { return made(makers().root, "root"); }

void VLScreenFactory::setSubscriptionScreenMaker(SegmentMaker maker) { makers().subscription = std::move(maker); }

std::shared_ptr<UIViewController> VLScreenFactory::subscriptionScreen(int segmentIndex) {
  const auto& maker = makers().subscription;
  // An empty maker has to be passed on as an empty Maker: a lambda around it would count as set,
  // and calling it would throw std::bad_function_call instead of logging. Capturing by reference
  // is enough because made() calls the lambda before it returns.
  return made(maker ? Maker([&maker, segmentIndex] { return maker(segmentIndex); }) : Maker(), "subscription");
}

void VLScreenFactory::setCategoryScreenMaker(CategoryMaker maker) { makers().category = std::move(maker); }

std::shared_ptr<UIViewController> VLScreenFactory::categoryScreen(const CategoryPage& page) {
  const auto& maker = makers().category;
  return made(maker ? Maker([&maker, &page] { return maker(page); }) : Maker(), "category");
}

std::shared_ptr<UIViewController> VLScreenFactory::channelCategoryScreen(const VLThreeSortModel& node) {
  // The flag is spelled out because CategoryPage defaults it to true, the case of an article. A
  // node with ids 2, 5 and 9 gives firstTypeId 2, secondTypeID 5 and thirdTypeId 9.
  return categoryScreen({.thirdTypeName = node.name,
                         .firstTypeId = node.TypeOneID,
                         .secondTypeID = node.TypeTowID,
                         .thirdTypeId = node.TypeThreeID,
                         .whetherFromInfoTable = false});
}

void VLScreenFactory::setPersonalDataScreenMaker(PersonalDataMaker maker) { makers().personalData = std::move(maker); }

std::shared_ptr<UIViewController> VLScreenFactory::personalDataScreen(VLPersonalDataHooks hooks) {
  const auto& maker = makers().personalData;
  // The hooks can be moved out of the parameter, as made() calls the lambda at most once.
  return made(maker ? Maker([&maker, &hooks] { return maker(std::move(hooks)); }) : Maker(), "personal data");
}

void VLScreenFactory::setScreenMaker(const QString& className, Maker maker) {
  makers().named.insert(className, std::move(maker));
}

std::shared_ptr<UIViewController> VLScreenFactory::screenNamed(const QString& className) {
  // value() gives an empty Maker for an unknown name, which made() logs. The temporary UTF-8 bytes
  // live until the whole call has ended, so the pointer stays valid inside it.
  return made(makers().named.value(className), className.toUtf8().constData());
}

// Assigning a fresh record also empties the makers registered by class name.
void VLScreenFactory::reset(TestResetKey) { makers() = {}; }
