#pragma once
// The application's font sizes in points, smallest first, each named once by its role; a screen makes its fonts with
// these (scripts/check-patterns.sh keeps numeric sizes out of the font makers in Classes/). The titles say their
// rank: small < medium < large < extra large.
//
//   label->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));

namespace VLFontScale {

inline constexpr double kMicro = 8;
inline constexpr double kSmallCaption = 10;
inline constexpr double kFine = 11;  // between the two captions
inline constexpr double kCaption = 12;
inline constexpr double kFootnote = 13;
inline constexpr double kBody = 14;
inline constexpr double kCallout = 15;
inline constexpr double kSmallTitle = 16;
inline constexpr double kMediumTitle = 17;
inline constexpr double kLargeTitle = 18;
inline constexpr double kExtraLargeTitle = 20;
inline constexpr double kStepDigits = 27;  // the rolling digits of the step count

// The picture tour's sample pictures, in pixels of the picture: the letter on a media tile and on an editor photo.
inline constexpr int kSampleMediaLetterPixels = 96;
inline constexpr int kSampleEditorLetterPixels = 160;

}  // namespace VLFontScale
