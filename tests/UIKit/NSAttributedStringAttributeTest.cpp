#include "UIKit/CTFrame.h"
#include "UIKit/CTFramesetter.h"
#include "UIKit/NSAttributedString.h"

#include <gtest/gtest.h>

namespace {

struct Marker {
  QString name;
};

const QString kStampKey = QStringLiteral("RunKey");
const QString kContentTypeKey = QStringLiteral("contentType");

std::shared_ptr<Marker> marker(const char* name) { return std::make_shared<Marker>(Marker{name}); }

}  // namespace

// Named attributes ride along with the others through every edit, and objects are told apart by identity.
TEST(NSAttributedStringAttributeTest, NamedValuesSurviveEditingSubstringsAndMerging) {
  const auto first = marker("same");
  const auto twin = marker("same");  // equal content, another object
  NSMutableAttributedString text(QStringLiteral("@张三 说 #校园#"));
  text.addAttribute(kStampKey, first, 0, 3);
  text.addAttribute(kStampKey, twin, 3, 2);
  text.addAttribute(kContentTypeKey, "1", 0, 3);
  text.addAttributes({.foregroundColor = QColor(Qt::blue)}, 1, 4);

  // Identity, not content, decides where the value ends.
  NSRange range;
  EXPECT_EQ(text.attribute(kStampKey, 2, &range).object<Marker>(), first);
  EXPECT_EQ(range, NSMakeRange(0, 3));
  EXPECT_EQ(text.attribute(kStampKey, 3, &range).object<Marker>(), twin);
  EXPECT_EQ(range, NSMakeRange(3, 2));
  EXPECT_EQ(text.attribute(kContentTypeKey, 1).text(), "1");
  EXPECT_TRUE(text.attribute(kContentTypeKey, 4).isNull());
  EXPECT_TRUE(text.attribute(kStampKey, 99).isNull());
  // Read back only as the type it was stored as.
  EXPECT_EQ(text.attribute(kStampKey, 0).object<int>(), nullptr);

  // Editing inside the range keeps the object on the new characters.
  text.replaceCharactersInRange(1, 2, QStringLiteral("李四四"));
  EXPECT_EQ(text.attribute(kStampKey, 3, &range).object<Marker>(), first);
  EXPECT_EQ(range, NSMakeRange(0, 4));

  // Substrings and appended strings keep the same objects, and equal neighbours merge into one run.
  NSMutableAttributedString joined(text.attributedSubstringFromRange(0, 2));
  joined.appendAttributedString(text.attributedSubstringFromRange(2, 2));
  EXPECT_EQ(joined.attribute(kStampKey, 3, &range).object<Marker>(), first);
  EXPECT_EQ(range, NSMakeRange(0, 4));
  EXPECT_EQ(joined, text.attributedSubstringFromRange(0, 4));

  // Setting a value over another replaces it; removing leaves the other attributes alone.
  text.addAttribute(kStampKey, twin, 0, 1);
  EXPECT_EQ(text.attribute(kStampKey, 0).object<Marker>(), twin);
  text.removeAttribute(kStampKey, 0, text.length());
  EXPECT_TRUE(text.attribute(kStampKey, 0).isNull());
  EXPECT_EQ(text.attributesAtIndex(1).foregroundColor, QColor(Qt::blue));
  EXPECT_EQ(text.attribute(kContentTypeKey, 0).text(), "1");
}

// The string, and every frame made from it, keeps a run delegate's reference alive; it goes with the last of them.
TEST(NSAttributedStringAttributeTest, RunDelegateReferenceLivesAsLongAsStringsAndFrames) {
  int deallocs = 0;
  std::weak_ptr<Marker> watched;
  std::shared_ptr<const CTFrame> frame;
  {
    auto reference = marker("emoji");
    watched = reference;
    CTRunDelegateCallbacks callbacks;
    callbacks.getWidth = [](void* ref) { return static_cast<Marker*>(ref)->name == "emoji" ? 20.0 : 0.0; };
    callbacks.dealloc = [&deallocs](void*) { ++deallocs; };
    NSMutableAttributedString text(QStringLiteral("a b"));
    NSTextAttributes placeholder;
    placeholder.runDelegate = CTRunDelegate::create(callbacks, std::move(reference));
    text.addAttributes(placeholder, 1, 1);
    EXPECT_EQ(text.attributesAtIndex(1).runDelegate->width(), 20.0);
    frame = CTFramesetter::create(text)->createFrame(CGRect(0, 0, 300, 100));
  }
  EXPECT_FALSE(watched.expired());
  EXPECT_EQ(deallocs, 0);
  ASSERT_EQ(frame->lines().size(), 1u);
  EXPECT_EQ(frame->lines()[0].glyphRuns()[1].attributes().runDelegate->width(), 20.0);
  frame.reset();
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(deallocs, 1);
}
