#pragma once
// Whether the controls of the screen can be read: each visible, enabled button, bar item and segmented control that
// shows a title or an image, each navigation bar's title, each table section's caption (its header's and footer's),
// each action a swiped row shows and each picker's row titles, stands out from what lies behind it by a contrast of
// at least kMinimumContrast (the ratio of relative luminances), and no such title is cut short (but a title view's
// label: its screen sets its frame, and the phone cuts a longer title there too).
//
// A control's foreground (a button's title label, its image, its background image and the labels and icons it
// carries as views of its own, each on its own; the whole of a bar item, an alert's button, a tab or a segmented
// control, which draw nothing else; the labels of a bar's title view, or the title the bar draws, taken away alone;
// the title a table's header draws, or the labels and icons of a header view of the screen's own; a swipe action's
// title, taken away from its plate; a picker's row titles, taken away alone, of which the best tenth is the
// selected row's)
// is hidden and its rectangle of the screen painted again: the pixels that change are the foreground, the same
// pixels of the second picture what lies behind it. Edges of text blend both, so the contrast is the one that the
// best tenth of the changed pixels reaches. A foreground that changes no pixel is painted once more as a solid
// block: when the block shows, the foreground is there and cannot be told from its background (1:1); when it does
// not, something covers the control and it is not checked. A bar's own title that changes no pixel is 1:1. Such a
// label or icon with an opaque background of its own is read against it: only its text or image is taken away.
//
// Outside the check: hidden or transparent views, disabled controls, what is none of these (text fields and their
// placeholders among them), and a button image (or background image, or icon) that is opaque over all of its
// rectangle: a photo or a picture carries its own background, and its contrast against the screen behind means
// nothing.
//
// A button image with a plate of its own passes too, whatever lies behind it: a badge, a disc or a plate whose
// marks are read against the plate, not against the screen. Of the image's opaque pixels (its edges, blended
// with what is behind, do not count), one colour, the plate, covers at least kPlateShare, the others, the marks
// (a ring, a glyph), at least kMarkShare, and the best tenth of the marks reaches kMinimumContrast against the
// plate. Images drawn in a tint colour have no plate.

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class UIControl;
class UITableView;
class UIView;

class ScreenLegibility {
public:
  static constexpr double kMinimumContrast = 3.0;
  static constexpr double kPlateShare = 0.3;
  static constexpr double kMarkShare = 0.05;

  // The findings on the screen that `frame` pictures (Renderer::renderScreen of the screen as it is now: opaque,
  // premultiplied), each as
  // "<screen>: <class> "<title>" (x,y w×h) contrast 2.1:1" or "... title cut short".
  static QStringList check(const QString& screen, const QImage& frame);
  // The ratio of the relative luminances of two colours, lighter over darker: 1 to 21.
  static double contrast(QRgb first, QRgb second);

  // What a control (or a bar's title) shows to be read, and each view of it that draws a part of it.
  struct Reading;
  struct Foreground;

private:
  ScreenLegibility(const QString& screen, const QImage& frame);

  void checkControl(UIControl& control);
  // The captions of the table's sections shown.
  void checkCaptions(UITableView& table);
  void checkReading(UIView& control, const Reading& reading);
  // The contrast of one foreground of a control; negative when nothing of it shows.
  double foregroundContrast(const Foreground& foreground) const;
  // The part of the frame that `view` covers, in the frame's pixels; empty off the screen.
  QRect pixelsOf(const UIView& view) const;
  // The screen's pixels in `area` painted again as they are now.
  QImage paintArea(const QRect& area) const;
  void report(const UIView& control, const QString& title, const QString& problem);

  QString screen_;
  QImage frame_;
  double scale_ = 1;
  QStringList findings_;
};
