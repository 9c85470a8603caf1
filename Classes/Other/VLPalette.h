#pragma once
// The application's colours, each named once by its role. A colour one screen alone uses stays in that screen.
//
//   label->setTextColor(VLPalette::kText);

#include <QColor>

namespace VLPalette {

inline const QColor kText(51, 51, 51);             // body text
inline const QColor kSecondaryText(102, 102, 102);  // details under a title
inline const QColor kTertiaryText(153, 153, 153);   // dates, counts, hints
inline const QColor kDarkGrey(85, 85, 85);
inline const QColor kDarkSeparator(220, 220, 220);
inline const QColor kGreyLine(191, 191, 191);  // thin dividers between parts of a card
inline const QColor kPlaceholder(170, 170, 170);
inline const QColor kSeparator(230, 230, 230);
inline const QColor kLightSeparator(235, 235, 235);
inline const QColor kPaleBackground(238, 238, 238);
inline const QColor kPictureBackdrop(153, 153, 153, 128);  // behind a picture until it loads
inline const QColor kBackground(250, 250, 250);
inline const QColor kAccent(255, 209, 69);          // the yellow of buttons and marks
inline const QColor kDeepAccent(245, 184, 0);
inline const QColor kOrange(254, 94, 41);
inline const QColor kBar(16, 16, 16);               // navigation bars
inline const QColor kDimmed(0, 0, 0, 128);          // a veil over the page
inline const QColor kClear(0, 0, 0, 0);

}  // namespace VLPalette
