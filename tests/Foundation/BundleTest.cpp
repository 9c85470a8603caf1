/*
 * Checks resource lookup, bundle information and localized string tables against a real folder on
 * disk. The fixture fills a temporary folder and points the resourcesPath setting at it before
 * each test, so the main bundle and the NSLocalizedString functions read these files. Tests add
 * their own tables with write() and then look them up.
 */
#include "Foundation/Bundle.h"
#include "Foundation/FileManager.h"
#include "Foundation/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A resource folder of our own, with a file just outside it that no name may reach.
class BundleTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(outer.isValid());
    resources = QDir(outer.filePath("Resources"));
    write("iosPageScript.js", "var a = 1;");
    write("TaviSDKResources.bundle/images/tv_red.png", "png bytes");
    write("zh-Hans.lproj/guide.png", "localized png");
    // This lands beside the resource folder and really exists, so a refused lookup cannot be
    // explained by a missing file.
    write("../secret.txt", "secret");
    Settings::setValue("resourcesPath", resources.path());
  }
  // Creates the parent folders first, since names may contain subfolders. A failed ASSERT leaves
  // only this helper: the test is marked as failed, but its caller goes on.
  void write(const QString& relative, const QByteArray& bytes) {
    const QString path = resources.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(FileManager::writeToFile(bytes, path));
  }

  // Deletes the folder and all that was written into it when the fixture is destroyed after each
  // test.
  QTemporaryDir outer;
  QDir resources;
};

}  // namespace

TEST_F(BundleTest, FindsResourcesByNameAndType) {
  auto& bundle = Bundle::mainBundle();
  EXPECT_EQ(bundle.pathForResource("iosPageScript", "js"), resources.filePath("iosPageScript.js"));
  EXPECT_EQ(bundle.dataForResource("iosPageScript", "js"), QByteArray("var a = 1;"));
  EXPECT_EQ(bundle.dataForResource("TaviSDKResources.bundle/images/tv_red.png", ""), QByteArray("png bytes"));
  EXPECT_EQ(bundle.dataForResource("guide", "png"), QByteArray("localized png"));

  // The first name simply does not exist. The third enters a real subfolder and climbs two levels,
  // which ends at the secret file. The absolute path is asked for without a type, so that no
  // suffix hides the match.
  for (const char* name : {"changeSrc", "../secret", "TaviSDKResources.bundle/../../secret", "/etc/passwd", ""})
    EXPECT_FALSE(bundle.dataForResource(name, QString(name).endsWith("passwd") ? "" : "txt")) << name;
  EXPECT_TRUE(bundle.pathForResource("../secret", "txt").isEmpty());
}

TEST_F(BundleTest, VersionAndIdentity) {
  auto& bundle = Bundle::mainBundle();
  // The project's version, as CMake declares it.
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString").toString(), QStringLiteral("1.0.0"));
  EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleIdentifier").toString(), bundle.bundleIdentifier());
  EXPECT_FALSE(bundle.objectForInfoDictionaryKey("NoSuchKey").isValid());
  // The setting takes precedence over the version declared by the project.
  Settings::setValue("bundleShortVersionString", "2.0.1");
  EXPECT_EQ(bundle.shortVersionString(), QStringLiteral("2.0.1"));
}

TEST_F(BundleTest, StringTablesWithBuiltInDefaults) {
  write("zh-Hans.lproj/Localizable.strings",
        "/* the default table */\n"
        "\"Cancel\" = \"取消\";\n"
        "// a line comment\n"
        "\"a{newline}b\" = \"第一行{newline}第二行\";\n"
        "\"quote\" = \"say \\\"hi\\\"\\nbye\";\n");
  // The entry without a semicolon is dropped, while the one before it stays usable.
  write("Base.lproj/TvCommunityStrings.strings", "\"No_Data\" = \"base text\";\n\"Broken\" = \"no semicolon\"\n");
  // The unquoted value stops the reading here, so "third" is lost although it is well formed
  // itself.
  write("zh-Hans.lproj/Damaged.strings", "\"first\" = \"一\";\n\"second\" = oops;\n\"third\" = \"三\";\n");

  EXPECT_EQ(NSLocalizedString("Cancel", "button"), QStringLiteral("取消"));
  EXPECT_EQ(NSLocalizedString("a{newline}b"), QStringLiteral("第一行{newline}第二行"));
  EXPECT_EQ(NSLocalizedString("quote"), QStringLiteral("say \"hi\"\nbye"));
  // No entry: the key itself, or the default given at the call site.
  EXPECT_EQ(NSLocalizedString("Not translated"), QStringLiteral("Not translated"));
  // Base has this table but not this key, so the default from the call is used.
  EXPECT_EQ(NSLocalizedStringWithDefaultValue("Delete Content", "TvCommunityStrings", "该内容已被删除"),
            QStringLiteral("该内容已被删除"));
  // The table for the language is missing; Base has it.
  EXPECT_EQ(NSLocalizedStringWithDefaultValue("No_Data", "TvCommunityStrings", "暂时没有数据咯"),
            QStringLiteral("base text"));
  EXPECT_EQ(NSLocalizedStringWithDefaultValue("Broken", "TvCommunityStrings", "默认"), QStringLiteral("默认"));
  // Damage keeps the entries before it.
  EXPECT_EQ(NSLocalizedStringFromTable("first", "Damaged"), QStringLiteral("一"));
  EXPECT_EQ(NSLocalizedStringFromTable("third", "Damaged"), QStringLiteral("third"));
  EXPECT_EQ(NSLocalizedStringWithDefaultValue("x", "../../secret", "safe"), QStringLiteral("safe"));

  // An edited table is read again.
  write("zh-Hans.lproj/Localizable.strings", "\"Cancel\" = \"取消了\";\n");
  EXPECT_EQ(NSLocalizedString("Cancel"), QStringLiteral("取消了"));
}
