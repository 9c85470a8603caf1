#pragma once
// The application's colours, each named once by its role; a screen takes its colours from here and names none
// itself (scripts/check-patterns.sh keeps colour literals out of Classes/). The community and the chat have their
// own sections: their colours are theirs. A colour given in fractions keeps them, to the last bit its screens drew.
// Colours a person cannot tell apart that serve one role are one colour here; a new one that lies within a unit or
// two of a colour of the same role is that colour.
//
//   label->setTextColor(VLPalette::kText);
//   button->setTitleColor(VLPalette::Community::kLink, UIControlState::Normal);

#include <QColor>

namespace VLPalette {

inline const QColor kText(51, 51, 51);             // body text
inline const QColor kSecondaryText(102, 102, 102);  // details under a title
inline const QColor kTertiaryText(153, 153, 153);   // dates, counts, hints
inline const QColor kMutedText(136, 136, 136);      // descriptions under a name
inline const QColor kDetailText(128, 128, 128);     // section titles, times, counts and row details in lists
inline const QColor kQuietText(160, 160, 164);      // read counts, times and notices that step back
inline const QColor kLabelText(85, 85, 85);         // names, titles and prompts of list rows and forms
inline const QColor kSystemGrey(142, 142, 147);     // a setting's value
inline const QColor kDarkSeparator(220, 220, 220);
inline const QColor kGreyLine(191, 191, 191);  // thin dividers between parts of a card
inline const QColor kPlaceholder(170, 170, 170);     // the phone's light grey: placeholders, a post's forward count
inline const QColor kBorderFill(204, 204, 204);     // a border drawn as a view behind its content
inline const QColor kTrack(211, 211, 211);          // the empty part of a progress ring
inline const QColor kFaintLine(224, 224, 224);
inline const QColor kRowLine(229, 227, 230);        // the line under a row of the user's pages
inline const QColor kSeparator(230, 230, 230);
inline const QColor kLightSeparator(235, 235, 235);
inline const QColor kPaleBackground(238, 238, 238);
inline const QColor kPanel(240, 240, 240);          // input fields and bottom bars
inline const QColor kSectionBackground(246, 246, 246);
inline const QColor kPictureBackdrop(153, 153, 153, 128);  // behind a picture until it loads
inline const QColor kBackground(250, 250, 250);
inline const QColor kCard(254, 254, 254);
inline const QColor kKeyboardBar(223, 224, 226, 230);  // the bar above the keyboard
inline const QColor kAccent(255, 209, 69);             // the yellow of buttons, marks and their borders
inline const QColor kDeepAccent(245, 184, 0);          // the accent where it must stand out: titles, steps, selections
// The deep accent as a button's title on a light page, darkened to read at 3:1 down to kSectionBackground.
inline const QColor kAccentText(179, 134, 0);
inline const QColor kAlert(255, 0, 0);              // unread dots, badges and deleting
inline const QColor kBar(16, 16, 16);               // navigation bars
inline const QColor kDimmed(0, 0, 0, 128);          // a veil over the page
inline const QColor kLightVeil(0, 0, 0, 102);
inline const QColor kShade(0, 0, 0, 153);           // panels over a picture
inline const QColor kVeil = QColor::fromRgbF(0, 0, 0, 0.7);            // guides and pop-ups over the page
inline const QColor kClear(0, 0, 0, 0);
inline const QColor kGloss(255, 255, 255, 204);     // the shine of a badge, fading to kGlossEnd
inline const QColor kGlossEnd(255, 255, 255, 0);

// The home page and its categories.
inline const QColor kCategoryBackground(52, 52, 52);
inline const QColor kCategoryButtonTitle(0, 0, 255);  // the category slider's titles over their pictures
inline const QColor kPinnedRow(253, 253, 241);

// The account screens: the gender marks.
inline const QColor kMale(0, 255, 0);
inline const QColor kFemale(255, 123, 88);

// The user's pages.
inline const QColor kProfileText = QColor::fromRgbF(0.694, 0.686, 0.694);

// The activities: steps, check-ins, points and the shop.
inline const QColor kStepOrange(248, 139, 43);
inline const QColor kPaleAccent(250, 224, 137);     // a button that is not yet active
inline const QColor kRingAccent(254, 219, 99);
inline const QColor kPoints(255, 92, 42);       // points, their dates and the progress rings
inline const QColor kActivityDate(77, 77, 77);  // the date on the user's activity page
inline const QColor kFitnessOrange(232, 99, 41);
inline const QColor kTaskOrange(238, 125, 62);
inline const QColor kTaskYellow(243, 182, 74);
inline const QColor kJoined(235, 170, 62);
inline const QColor kExchange(224, 119, 18);      // under a white title: dark enough to read it
inline const QColor kBadgeOrange(208, 129, 12);  // badges under white titles, dark enough to read them
inline const QColor kBadgeGreen(28, 166, 131);
inline const QColor kFieldText(87, 80, 55);  // figures and texts in the activities' fields and cards
inline const QColor kGradeBrown(76, 28, 26);
inline const QColor kWarning(206, 45, 44);
inline const QColor kShopBand(237, 233, 214);

// The tour of the screens: the sample media tiles and the editor's drawn photos, one hue per photo.
inline const QColor kSampleBlue(58, 134, 255);
inline const QColor kSampleGreen(46, 170, 110);
inline QColor samplePhoto(int index) { return QColor::fromHsv((index * 70) % 360, 150, 210); }

namespace Chat {

inline const QColor kBlue(15, 86, 208);             // its bars and buttons
inline const QColor kMenuTint(49, 110, 214);
inline const QColor kDetail(140, 140, 140);
inline const QColor kButtonBorder(192, 191, 191);
inline const QColor kQuit(236, 80, 80);
inline const QColor kPinAction(128, 128, 128);  // a swiped conversation's "置顶", under white
inline const QColor kCaptionPlate(0, 0, 0, 128);  // under a message's white time and name over a picked picture
inline const QColor kUnderline(161, 163, 168, 51);
// The menu's gradient, drawn fully transparent.
inline const QColor kMenuGlowTop = QColor::fromRgbF(0.216f, 0.471f, 0.871f, 0);
inline const QColor kMenuGlowBottom = QColor::fromRgbF(0.059f, 0.353f, 0.839f, 0);

}  // namespace Chat

namespace Community {

inline const QColor kLink(74, 144, 226);            // links, topics, mentions, selected titles and logging out
inline const QColor kRun(0, 122, 255);              // a text run's own colour until it is given one
inline const QColor kFollowBlue(15, 121, 254);
inline const QColor kCheckMark(20, 111, 223);
inline const QColor kHairline = QColor::fromRgbF(0.78, 0.78, 0.8);  // lines between rows and settings
inline const QColor kFaint(192, 192, 192);                          // placeholders and page dots
inline const QColor kToolbar(247, 247, 248);
inline const QColor kTopicButtonLine = QColor::fromRgbF(0.95, 0.95, 0.95);
inline const QColor kForwardBackground(230, 230, 232);
inline const QColor kFollowed(216, 216, 216);
inline const QColor kFollow(184, 233, 134);
inline const QColor kPickerTile(153, 102, 51);
inline const QColor kPickerOverlay(255, 255, 255, 102);
inline const QColor kActionGrey = QColor::fromRgbF(0.7, 0.7, 0.7, 0.7);
inline const QColor kCommentBackground(250, 250, 250, 204);
inline const QColor kCommentBorder = QColor::fromRgbF(245 / 255.0, 245 / 255.0, 245 / 255.0, 0.9);

}  // namespace Community

}  // namespace VLPalette
