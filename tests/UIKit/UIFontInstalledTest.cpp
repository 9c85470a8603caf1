/*
 * Checks that font lookup by name finds just the faces present on the machine, both through a
 * yes-or-no question and through a lookup that may give nothing. The expected results depend on
 * the fonts installed where the tests run, so the Noto CJK and DejaVu faces must be there.
 */
#include "UIKit/UIFont.h"

#include <gtest/gtest.h>

TEST(UIFontInstalledTest, OnlyFacesTheSystemHasAreInstalled) {
  struct Case {
    const char* name;
    bool installed;
  };
  for (const Case& c : std::initializer_list<Case>{{"Noto Sans CJK SC", true},
                                                    {"noto sans cjk sc", true},
                                                    {"NotoSansCJKSC-Regular", true},
                                                    {"DejaVu Sans", true},
                                                    {"DejaVuSans-Bold", true},
                                                    {"FZLanTingHei-L-GBK-M", false},
                                                    {"TrebuchetMS-Bold", false},
                                                    {"DejaVuSans-NoSuchStyle", false},
                                                    {"", false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UIFont::isInstalled(c.name), c.installed);
    // Both calls must agree on a name, or a caller that asks first could still end up with an
    // empty optional.
    EXPECT_EQ(UIFont::installedFontWithName(c.name, 15).has_value(), c.installed);
  }
  // A face name resolves to its family plus a weight, so the style suffix must not show up in
  // familyName.
  EXPECT_EQ(UIFont::installedFontWithName("DejaVuSans-Bold", 15)->familyName(), "DejaVu Sans");
  EXPECT_EQ(UIFont::installedFontWithName("DejaVuSans-Bold", 15)->weight(), UIFontWeight::Bold);
}

// A missing face gives nothing, so the caller's fallback is the system font itself and measures as it does.
TEST(UIFontInstalledTest, FallbackForAMissingFaceIsTheSystemFont) {
  const UIFont font = UIFont::installedFontWithName("FZLanTingHei-L-GBK-M", 15).value_or(UIFont::systemFontOfSize(15));
  EXPECT_EQ(font, UIFont::systemFontOfSize(15));
  EXPECT_EQ(font.toQFont().family(), UIFont::systemFontOfSize(15).toQFont().family());
}
