#pragma once
// What the tour's post editor steps share: the editor opened as the app topic page opens it, on a topic whose
// name takes two lines; what it shows over itself; the pictures the project draws for the album and
// camera, and the still-picture camera that shoots one of them.

#include <QImage>
#include <memory>

class ScreenTour;
class UIViewController;
class VLComEditTableViewController;

namespace ScreenTourEditorSupport {

// Null when the editor did not open (no topic served, no root screen).
std::shared_ptr<VLComEditTableViewController> openEditor(ScreenTour& tour);
// The editor's presented screen (its navigation controller presents for it), or null.
std::shared_ptr<UIViewController> shownOver(UIViewController& editor);
// 800 x 600, a hue of its own with its number in white.
QImage drawnPicture(int index);
// Every camera shot takes drawn picture `index`, kept in the sandbox, until stopStillCamera; false (the tour told)
// when the picture cannot be written.
bool useStillCamera(ScreenTour& tour, int index);
void stopStillCamera();

}  // namespace ScreenTourEditorSupport
