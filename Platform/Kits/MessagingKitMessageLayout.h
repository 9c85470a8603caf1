#pragma once
// Where the parts of one message cell go, for a list of a given width: the time separator on top when the model
// shows one, then either a centred tip (contact notifications, discussion notices, unknown kinds) or a portrait
// with the bubble beside it (own messages on the right), the sender's name over the bubble when names show, and
// the sending or failed mark beside the bubble. Sizes come from the text, the thumbnail or fixed sizes.

#include "Kits/MessagingKitMessageModel.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIGeometry.h"

class MessagingKitPicture;

struct MessagingKitMessageLayout {
  static constexpr CGFloat kMargin = 10;
  static constexpr CGFloat kTimeHeight = 34;
  static constexpr CGFloat kNameHeight = 18;
  static constexpr CGFloat kBubblePaddingX = 12;
  static constexpr CGFloat kBubblePaddingY = 10;
  static constexpr CGFloat kStatusSide = 22;
  static constexpr CGFloat kPictureSide = 130;
  static constexpr CGFloat kPictureMinimumSide = 50;
  static constexpr CGFloat kLocationWidth = 190;
  static constexpr CGFloat kLocationHeight = 52;
  static constexpr double kTextWidthShare = 0.62;
  // A text bubble shows at most this many characters and lines, whatever the text's length: a text of megabytes
  // would otherwise cost minutes of layout and a bubble no screen can show. The whole text stays in the store and
  // in what a copy takes.
  static constexpr qsizetype kShownCharacters = 1000;
  static constexpr qsizetype kShownLines = 50;

  CGRect time;
  CGRect portrait;
  CGRect name;
  CGRect bubble;
  CGRect status;
  CGRect tip;
  bool centred = false;
  CGFloat height = 0;

  static UIFont textFont() { return UIFont::systemFontOfSize(16); }
  static UIFont tipFont() { return UIFont::systemFontOfSize(12); }
  static bool isCentred(MessagingMessageKind kind);
  // The text a centred tip shows for the model.
  static QString tipText(const MessagingKitMessageModel& model);
  // The part of a text its bubble or tip shows: all of it within the bounds above, else its start and "…".
  static QString shownText(const QString& text);

  static MessagingKitMessageLayout make(const MessagingKitMessageModel& model, CGFloat width, bool showsName,
                                        MessagingKitPicture& pictures);
};
