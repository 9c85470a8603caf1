/*
 * Checks where a setting's value comes from: one set at run time wins over an environment
 * variable, then the config file, then the caller's default. The variable's name is derived from
 * the key. VORLA_CONFIG names the file, and the cases reset Settings after changing it.
 */
#include "Foundation/Settings.h"
#include "TestResets.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A capital, a dot or a hyphen starts a new word, so "kits.push-key" gives VORLA_KITS_PUSH_KEY.
TEST(Settings, EnvironmentNamesFollowTheKey) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"serverRoot", "VORLA_SERVER_ROOT"},
      {"analyticsAppKey", "VORLA_ANALYTICS_APP_KEY"},
      {"language", "VORLA_LANGUAGE"},
      {"kits.push-key", "VORLA_KITS_PUSH_KEY"},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(Settings::environmentName(key), name);
}

TEST(Settings, RunTimeValueOverEnvironmentOverFileOverDefault) {
  QTemporaryDir dir;
  const QString conf = dir.filePath("vorla.conf");
  QFile file(conf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[General]\nserverRoot=http://file.example\nonlyInFile=7\n");
  file.close();
  qputenv("VORLA_CONFIG", conf.toUtf8());
  Settings::reset(TestResets::key());

  EXPECT_EQ(Settings::stringValue("missingKey", "built-in"), QStringLiteral("built-in"));
  EXPECT_EQ(Settings::value("onlyInFile").toInt(), 7);
  EXPECT_EQ(Settings::stringValue("serverRoot", "http://default"), QStringLiteral("http://file.example"));

  // No reset follows: the environment is consulted at lookup, even for a key already read from the
  // file.
  qputenv("VORLA_SERVER_ROOT", "http://env.example");
  EXPECT_EQ(Settings::stringValue("serverRoot", "http://default"), QStringLiteral("http://env.example"));

  Settings::setValue("serverRoot", "http://127.0.0.1:1234");
  EXPECT_EQ(Settings::stringValue("serverRoot", "http://default"), QStringLiteral("http://127.0.0.1:1234"));
  // Removing the run-time value uncovers the environment's again.
  Settings::removeValue("serverRoot");
  EXPECT_EQ(Settings::stringValue("serverRoot", "http://default"), QStringLiteral("http://env.example"));

  // Environment variables belong to the process and would reach later cases.
  qunsetenv("VORLA_SERVER_ROOT");
  qunsetenv("VORLA_CONFIG");
  Settings::reset(TestResets::key());
  EXPECT_EQ(Settings::stringValue("serverRoot", "http://default"), QStringLiteral("http://default"));
}
