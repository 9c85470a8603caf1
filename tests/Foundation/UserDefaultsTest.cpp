/*
 * Checks a key-value store kept in a property list file under the sandbox's preferences directory.
 * The cases write through the shared instance, and a reset drops what it holds in memory, so the
 * next use reads the file as a new launch would. After a reset they ask for the instance again and
 * leave earlier references alone. Typed getters convert between stored types, and a key that is
 * absent reads as false, zero or null.
 */
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "TestResets.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(UserDefaults, ValuesSurviveARelaunch) {
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setBool(false, "isOnlyImageInWiFi");
  defaults.setObject(QStringLiteral("中号字体"), "fontSizeStr");
  defaults.setBool(true, "firstLaunch");
  defaults.setInteger(-3, "seletedRange");
  // Bytes and a date inside a dictionary must come back with their own types, not as text.
  defaults.setObject(QVariantMap{{"cookie", QByteArray("a=b")}, {"when", QDateTime::fromSecsSinceEpoch(1772431500)}},
                     "UserCookies");
  // Set and then removed before the relaunch, so the removal must reach the file as well.
  defaults.setBool(true, "notFirstTimeLogin");
  defaults.removeObjectForKey("notFirstTimeLogin");

  // A new launch: nothing in memory, only what reached the file. No synchronize was needed.
  UserDefaults::resetStandardUserDefaults(TestResets::key());
  auto& relaunched = UserDefaults::standardUserDefaults();
  EXPECT_EQ(relaunched.filePath(), QDir(Sandbox::preferencesDirectory()).filePath("com.vorla.Vorla.plist"));
  EXPECT_TRUE(QFileInfo::exists(relaunched.filePath()));
  // A stored false and an absent key both read as false; only objectForKey tells them apart.
  EXPECT_TRUE(relaunched.objectForKey("isOnlyImageInWiFi").isValid());
  EXPECT_FALSE(relaunched.boolForKey("isOnlyImageInWiFi"));
  EXPECT_EQ(relaunched.stringForKey("fontSizeStr"), QStringLiteral("中号字体"));
  EXPECT_TRUE(relaunched.boolForKey("firstLaunch"));
  EXPECT_EQ(relaunched.integerForKey("seletedRange"), -3);
  const QVariantMap cookies = relaunched.dictionaryForKey("UserCookies");
  EXPECT_EQ(cookies.value("cookie").toByteArray(), QByteArray("a=b"));
  EXPECT_EQ(cookies.value("when").toDateTime(), QDateTime::fromSecsSinceEpoch(1772431500));
  EXPECT_FALSE(relaunched.objectForKey("notFirstTimeLogin").isValid());
  EXPECT_TRUE(relaunched.synchronize());
}

TEST(UserDefaults, TypedGettersConvertLikeThePhone) {
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setObject(QStringLiteral("YES"), "yesText");
  defaults.setObject(QStringLiteral("12"), "numberText");
  defaults.setObject(7.9, "real");
  defaults.setInteger(42, "integer");
  defaults.setObject(QVariantList{1, 2}, "list");

  EXPECT_TRUE(defaults.boolForKey("yesText"));
  EXPECT_EQ(defaults.integerForKey("numberText"), 12);
  // "12" is true because it reads as a number other than zero.
  EXPECT_TRUE(defaults.boolForKey("numberText"));
  // The fraction is cut off: 7.9 gives 7, not 8.
  EXPECT_EQ(defaults.integerForKey("real"), 7);
  EXPECT_DOUBLE_EQ(defaults.doubleForKey("integer"), 42.0);
  EXPECT_EQ(defaults.stringForKey("integer"), QStringLiteral("42"));
  // A number has a text form but a list has none, so the result is null. The dictionary getter
  // likewise gives an empty map for a list.
  EXPECT_TRUE(defaults.stringForKey("list").isNull());
  EXPECT_EQ(defaults.arrayForKey("list").size(), 2);
  EXPECT_TRUE(defaults.dictionaryForKey("list").isEmpty());

  // Absent keys.
  EXPECT_FALSE(defaults.boolForKey("absent"));
  EXPECT_EQ(defaults.integerForKey("absent"), 0);
  EXPECT_TRUE(defaults.stringForKey("absent").isNull());
  EXPECT_FALSE(defaults.objectForKey("absent").isValid());
}

TEST(UserDefaults, RefusesWhatAPropertyListCannotHoldAndNilRemoves) {
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setObject(QStringLiteral("kept"), "key");
  // The capture has to exist before the refused call in order to see its message.
  SystemLog::Capture log;
  // JSON null has no place in a property list. One such entry makes the whole dictionary refused,
  // the earlier value stays, and the log names the key.
  defaults.setObject(PropertyList::fromJson(QJsonObject{{"a", QJsonValue::Null}}), "key");
  EXPECT_EQ(defaults.stringForKey("key"), QStringLiteral("kept"));
  EXPECT_TRUE(log.contains("key"));

  // An invalid QVariant plays the part of nil and removes the key. The check after the reset shows
  // that the file lost it too.
  defaults.setObject(QVariant(), "key");
  EXPECT_FALSE(defaults.objectForKey("key").isValid());
  UserDefaults::resetStandardUserDefaults(TestResets::key());
  EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey("key").isValid());
}

TEST(UserDefaults, ACorruptFileStartsEmptyAndIsReplaced) {
  const QString path = UserDefaults::standardUserDefaults().filePath();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("garbage");
  file.close();
  // The instance was already loaded when the file was overwritten; without a reset the garbage
  // would not be read.
  UserDefaults::resetStandardUserDefaults(TestResets::key());
  auto& defaults = UserDefaults::standardUserDefaults();
  EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
  defaults.setBool(true, "firstLaunch");
  // The file parses again and holds just the new key, so the write replaced the garbage instead of
  // adding to it.
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(path), (QVariantMap{{"firstLaunch", true}}));
}
