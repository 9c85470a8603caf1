#pragma once
// The application's font sizes in points, each named once by its role; a screen makes its fonts with these
// (scripts/check-patterns.sh keeps numeric sizes out of the font constructors in Classes/).
//
//   label->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));

namespace VLFontScale {

inline constexpr double kMicro = 8;
inline constexpr double kSmallCaption = 10;
inline constexpr double kFine = 11;
inline constexpr double kCaption = 12;
inline constexpr double kFootnote = 13;
inline constexpr double kBody = 14;
inline constexpr double kCallout = 15;
inline constexpr double kTitle = 16;
inline constexpr double kSubheadline = 17;
inline constexpr double kLargeTitle = 18;
inline constexpr double kHeadline = 20;
inline constexpr double kStepDigits = 27;  // the rolling digits of the step count

}  // namespace VLFontScale
