#include "ScreenLegibility.h"

#include "UIKit/AlertButton.h"
#include "UIKit/BarButtonView.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIPickerView.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UISegmentedControl.h"
#include "UIKit/UITabBarButton.h"
#include "UIKit/UITabBarItem.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITableViewHeaderFooterView.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UserInput.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace {

// The share of changed pixels that must reach the contrast: the cores of the strokes, not their blended edges.
constexpr double kBestShare = 0.1;

}  // namespace

// A view of the control that draws what is to be read, and what it is called in a finding.
struct ScreenLegibility::Foreground {
  UIView* view;
  QString part;
  // The image it shows, for a button's image.
  std::shared_ptr<UIImage> image = nullptr;
  // Takes away only what is to be read, when the view draws more than that (a bar its own title, a label its
  // plate); else the view is hidden.
  std::function<void(bool shown)> show = nullptr;
  // Whether painting the view's background tells a foreground drawn in the colour behind it from a covered one;
  // a bar paints its own colour over its background.
  bool blockable = true;
};

// What a control shows to be read; no views for a control outside the check.
struct ScreenLegibility::Reading {
  QString title;
  bool titleFits = true;
  std::vector<Foreground> foregrounds;
};

namespace {

double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb pixel) {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> values{};
    for (int i = 0; i < 256; ++i) values[std::size_t(i)] = linear(i);
    return values;
  }();
  return 0.2126 * table[qRed(pixel)] + 0.7152 * table[qGreen(pixel)] + 0.0722 * table[qBlue(pixel)];
}

// A picture covers its whole rectangle itself, to its edges; an icon leaves the screen showing around its shape.
bool isPicture(const UIImage& image) {
  const QImage& pixels = image.qImage();
  if (pixels.isNull()) return false;
  if (!pixels.hasAlphaChannel()) return true;
  const int right = pixels.width() - 1;
  const int bottom = pixels.height() - 1;
  for (int x = 0; x <= right; ++x) {
    if (qAlpha(pixels.pixel(x, 0)) < 255 || qAlpha(pixels.pixel(x, bottom)) < 255) return false;
  }
  for (int y = 0; y <= bottom; ++y) {
    if (qAlpha(pixels.pixel(0, y)) < 255 || qAlpha(pixels.pixel(right, y)) < 255) return false;
  }
  return true;
}

// Emoji come from a colour font and are drawn in their own colours, as pictures are.
bool isEmoji(const QString& title) {
  if (title.isEmpty()) return false;
  for (const char32_t point : title.toUcs4()) {
    const bool joinerOrSelector = point == 0x200D || point == 0xFE0F;
    if (point < 0x1F000 && !joinerOrSelector) return false;
  }
  return true;
}

// A view that a touch at its centre does not reach lies under something else: a veil, an alert, a bar.
bool isUnderSomething(UIView& view) {
  UIWindow* window = view.window();
  const CGPoint centre = view.convertPointToView(view.bounds().center(), window);
  UIView* touched = window->hitTest(centre, nullptr);
  return touched && touched != &view && !touched->isDescendantOfView(&view) && !view.isDescendantOfView(touched);
}

// The labels and icons among `view` and the views in it, to be read as they show (other controls read alone).
void addShownViews(UIView& view, ScreenLegibility::Reading& reading, const std::vector<const UIView*>& skipped) {
  if (view.isHidden() || view.alpha() < 0.01 || std::find(skipped.begin(), skipped.end(), &view) != skipped.end())
    return;
  // A view on a plate of its own colour is read against its plate: only its text or image is taken away.
  const bool plated = view.backgroundColor().isValid() && view.backgroundColor().alpha() == 255;
  if (auto* label = dynamic_cast<UILabel*>(&view); label && !label->text().isEmpty() && !isEmoji(label->text())) {
    const QString text = label->text();
    std::function<void(bool)> show = nullptr;
    if (plated) {
      show = [label, text, attributed = label->attributedText()](bool shown) {
        if (!shown) label->setText(QString());
        else if (attributed) label->setAttributedText(attributed);
        else label->setText(text);
      };
    }
    reading.foregrounds.push_back({label, QStringLiteral("label"), nullptr, show});
    reading.titleFits = reading.titleFits && !label->isTruncated();
    if (reading.title.isEmpty()) reading.title = text;
  } else if (auto* icon = dynamic_cast<UIImageView*>(&view); icon && icon->image() && !isPicture(*icon->image())) {
    const auto image = icon->image();
    std::function<void(bool)> show = nullptr;
    if (plated) show = [icon, image](bool shown) { icon->setImage(shown ? image : nullptr); };
    reading.foregrounds.push_back({icon, QStringLiteral("icon"), image, show});
  }
  for (const auto& subview : view.subviews()) {
    if (!dynamic_cast<UIControl*>(subview.get())) addShownViews(*subview, reading, skipped);
  }
}

ScreenLegibility::Reading readingOfButton(UIButton& button) {
  ScreenLegibility::Reading reading;
  reading.title = button.currentTitle();
  const auto label = button.titleLabel();
  if (!label->isHidden() && !label->text().isEmpty() && !isEmoji(label->text())) {
    reading.foregrounds.push_back({label.get(), QStringLiteral("title")});
    reading.titleFits = !label->isTruncated();
  }
  const auto addImage = [&reading](const std::shared_ptr<UIImageView>& view, const QString& part) {
    if (!view->isHidden() && view->image() && !isPicture(*view->image()))
      reading.foregrounds.push_back({view.get(), part, view->image()});
  };
  addImage(button.imageView(), QStringLiteral("image"));
  addImage(button.backgroundImageView(), QStringLiteral("background image"));
  // Titles and icons a button carries as views of its own.
  const std::vector<const UIView*> ownParts{&button, label.get(), button.imageView().get(),
                                            button.backgroundImageView().get()};
  for (const auto& subview : button.subviews()) {
    if (!dynamic_cast<UIControl*>(subview.get())) addShownViews(*subview, reading, ownParts);
  }
  return reading;
}

// Its outline, the selected segment's fill and the titles are all drawn in the tint, so the whole is read.
ScreenLegibility::Reading readingOfSegments(UISegmentedControl& segments) {
  ScreenLegibility::Reading reading;
  QStringList titles;
  const auto metrics = segments.font().metrics();
  for (qint64 i = 0; i < segments.numberOfSegments(); ++i) {
    titles << segments.titleForSegmentAtIndex(i);
    reading.titleFits = reading.titleFits &&
                        metrics.horizontalAdvance(titles.back()) <= segments.rectForSegmentAtIndex(i).width() + 0.5;
  }
  reading.title = titles.join(u'/');
  if (!titles.isEmpty()) reading.foregrounds.push_back({&segments, QString()});
  return reading;
}

// Bar items, alert buttons and tabs draw their title and image themselves and nothing else.
ScreenLegibility::Reading readingOf(UIControl& control) {
  if (auto* button = dynamic_cast<UIButton*>(&control)) return readingOfButton(*button);
  if (auto* segments = dynamic_cast<UISegmentedControl*>(&control)) return readingOfSegments(*segments);
  ScreenLegibility::Reading reading;
  bool shows = false;
  if (auto* item = dynamic_cast<BarButtonView*>(&control)) {
    reading.title = item->title();
    reading.titleFits = item->titleFits();
    shows = !item->title().isEmpty() || item->image() || item->isBackButton();
  } else if (auto* alertButton = dynamic_cast<AlertButton*>(&control)) {
    reading.title = alertButton->title();
    reading.titleFits = alertButton->titleFits();
    shows = !reading.title.isEmpty();
  } else if (auto* tab = dynamic_cast<UITabBarButton*>(&control)) {
    const auto item = tab->item();
    reading.title = item ? item->title() : QString();
    reading.titleFits = tab->titleFits();
    shows = item && (!item->title().isEmpty() || item->image());
  }
  if (shows) reading.foregrounds.push_back({&control, QString()});
  return reading;
}

bool differ(QRgb a, QRgb b) { return (a & RGB_MASK) != (b & RGB_MASK); }

// The contrast that the best share of the pixels pairs reaches.
double bestShareContrast(std::vector<double>& ratios) {
  const auto at = ratios.begin() + std::ptrdiff_t(double(ratios.size() - 1) * (1 - kBestShare));
  std::nth_element(ratios.begin(), at, ratios.end());
  return *at;
}

// Whether the image carries a plate of its own with marks that read on it (see the header).
bool hasOwnPlate(const UIImage& image) {
  if (image.renderingMode() == UIImageRenderingMode::AlwaysTemplate) return false;
  const QImage pixels = image.qImage().convertToFormat(QImage::Format_ARGB32);
  std::unordered_map<QRgb, qint64> counts;
  qint64 opaque = 0;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      if (qAlpha(line[x]) < 255) continue;
      ++counts[line[x]];
      ++opaque;
    }
  }
  if (opaque == 0) return false;
  const auto plate = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
  const qint64 marks = opaque - plate->second;
  if (plate->second < ScreenLegibility::kPlateShare * double(opaque) ||
      marks < ScreenLegibility::kMarkShare * double(opaque))
    return false;
  std::vector<double> ratios;
  ratios.reserve(std::size_t(marks));
  for (const auto& [colour, count] : counts) {
    if (colour == plate->first) continue;
    ratios.insert(ratios.end(), std::size_t(count), ScreenLegibility::contrast(colour, plate->first));
  }
  return bestShareContrast(ratios) >= ScreenLegibility::kMinimumContrast;
}

// A navigation bar's title: the labels of the top item's title view, or the title the bar draws itself, which is
// taken away by emptying the item's title for a moment.
ScreenLegibility::Reading readingOfTitle(UINavigationBar& bar) {
  ScreenLegibility::Reading reading;
  const auto top = bar.topItem();
  if (!top) return reading;
  if (const auto titleView = top->titleView()) {
    // A control as the title view is read as a control.
    if (!dynamic_cast<UIControl*>(titleView.get())) addShownViews(*titleView, reading, {});
    // Screens give their title label its frame (mostly 100 × 50), and a longer title is cut there as on the
    // phone: only its contrast is read.
    reading.titleFits = true;
    return reading;
  }
  if (top->title().isEmpty()) return reading;
  reading.title = top->title();
  reading.titleFits = bar.titleFits();
  const QString title = top->title();
  reading.foregrounds.push_back({&bar, QStringLiteral("title"), nullptr,
                                 [top, title](bool shown) { top->setTitle(shown ? title : QString()); }, false});
  return reading;
}

// A section's caption: the title a table's header or footer view draws itself (on a band of its own in a plain
// table, taken away alone), or each label and icon of a header or footer view of the screen's own, read and named
// on its own (a header may hold a caption and a count in different colours).
std::vector<ScreenLegibility::Reading> readingsOfCaption(UIView& caption) {
  if (auto* titled = dynamic_cast<UITableViewHeaderFooterView*>(&caption); titled && !titled->title().isEmpty()) {
    const QString title = titled->title();
    ScreenLegibility::Reading reading;
    reading.title = title;
    reading.foregrounds.push_back({titled, QStringLiteral("caption"), nullptr,
                                   [titled, title](bool shown) { titled->setTitle(shown ? title : QString()); }});
    return {reading};
  }
  ScreenLegibility::Reading parts;
  addShownViews(caption, parts, {});
  std::vector<ScreenLegibility::Reading> readings;
  for (const auto& foreground : parts.foregrounds) {
    ScreenLegibility::Reading reading;
    if (auto* label = dynamic_cast<UILabel*>(foreground.view)) {
      reading.title = label->text();
      reading.titleFits = !label->isTruncated();
    }
    reading.foregrounds.push_back(foreground);
    readings.push_back(reading);
  }
  return readings;
}

// A picker's wheels show their rows' titles, drawn by the picker itself: they are taken away by a delegate that
// answers as the picker's own does, but with no titles.
class UntitledRows : public UIPickerViewDelegate {
public:
  explicit UntitledRows(std::shared_ptr<UIPickerViewDelegate> titled) : titled_(std::move(titled)) {}
  double rowHeightForComponent(UIPickerView& picker, qint64 component) override {
    return titled_->rowHeightForComponent(picker, component);
  }
  double widthForComponent(UIPickerView& picker, qint64 component) override {
    return titled_->widthForComponent(picker, component);
  }

private:
  std::shared_ptr<UIPickerViewDelegate> titled_;
};

ScreenLegibility::Reading readingOfPicker(UIPickerView& picker) {
  ScreenLegibility::Reading reading;
  const auto titled = picker.delegate();
  reading.title = picker.accessibilityText();
  if (!titled || reading.title.trimmed().isEmpty()) return reading;
  auto untitled = std::make_shared<UntitledRows>(titled);
  reading.foregrounds.push_back({&picker, QStringLiteral("titles"), nullptr, [&picker, titled, untitled](bool shown) {
                                   if (shown) picker.setDelegate(titled);
                                   else picker.setDelegate(untitled);
                                 }});
  return reading;
}

// A row's swipe action is its title on a plate of the action's colour, read against the plate.
ScreenLegibility::Reading readingOfSwipeAction(UILabel& action) {
  ScreenLegibility::Reading reading;
  reading.title = action.text();
  reading.titleFits = !action.isTruncated();
  if (reading.title.isEmpty()) return reading;
  reading.foregrounds.push_back({&action, QStringLiteral("swipe action"), nullptr,
                                 [&action, title = reading.title](bool shown) {
                                   action.setText(shown ? title : QString());
                                 }});
  return reading;
}

}  // namespace

double ScreenLegibility::contrast(QRgb first, QRgb second) {
  const double a = luminance(first) + 0.05;
  const double b = luminance(second) + 0.05;
  return std::max(a, b) / std::min(a, b);
}

QStringList ScreenLegibility::check(const QString& screen, const QImage& frame) {
  ScreenLegibility legibility(screen, frame);
  const auto controls =
      UserInput::findAll<UIControl>([](const UIControl& c) { return c.isEnabled() && UserInput::isVisible(c); });
  for (UIControl* control : controls) legibility.checkControl(*control);
  for (UINavigationBar* bar : UserInput::findAll<UINavigationBar>(UserInput::isVisible))
    legibility.checkReading(*bar, readingOfTitle(*bar));
  for (UITableView* table : UserInput::findAll<UITableView>(UserInput::isVisible)) legibility.checkCaptions(*table);
  for (UITableViewCell* row : UserInput::findAll<UITableViewCell>(UserInput::isVisible)) {
    for (const auto& action : row->editActionViews()) legibility.checkReading(*action, readingOfSwipeAction(*action));
  }
  for (UIPickerView* picker : UserInput::findAll<UIPickerView>(UserInput::isVisible))
    legibility.checkReading(*picker, readingOfPicker(*picker));
  return legibility.findings_;
}

ScreenLegibility::ScreenLegibility(const QString& screen, const QImage& frame)
    : screen_(screen),
      frame_(frame),
      scale_(frame.width() / std::max(1.0, UIScreen::mainScreen().bounds().width())) {}

void ScreenLegibility::checkControl(UIControl& control) { checkReading(control, readingOf(control)); }

void ScreenLegibility::checkCaptions(UITableView& table) {
  const qint64 sections = table.numberOfSections();
  for (qint64 section = 0; section < sections; ++section) {
    for (const auto& caption : {table.headerViewForSection(section), table.footerViewForSection(section)}) {
      if (!caption || !UserInput::isVisible(*caption)) continue;
      for (const Reading& reading : readingsOfCaption(*caption)) checkReading(*caption, reading);
    }
  }
}

void ScreenLegibility::checkReading(UIView& control, const Reading& reading) {
  if (reading.foregrounds.empty() || isUnderSomething(control)) return;
  bool shown = false;
  for (const Foreground& foreground : reading.foregrounds) {
    const double ratio = foregroundContrast(foreground);
    if (ratio < 0) continue;
    shown = true;
    if (ratio < kMinimumContrast && !(foreground.image && hasOwnPlate(*foreground.image))) {
      const QString part = foreground.part.isEmpty() ? QString() : foreground.part + u' ';
      report(control, reading.title, QStringLiteral("%1contrast %2:1").arg(part).arg(ratio, 0, 'f', 1));
    }
  }
  if (shown && !reading.titleFits) report(control, reading.title, QStringLiteral("title cut short"));
}

double ScreenLegibility::foregroundContrast(const Foreground& shown) const {
  UIView& foreground = *shown.view;
  const QRect area = pixelsOf(foreground);
  if (area.isEmpty()) return -1;
  const std::function<void(bool)> show =
      shown.show ? shown.show : [&foreground](bool visible) { foreground.setHidden(!visible); };
  show(false);
  const QImage behind = paintArea(area);
  show(true);

  std::vector<double> ratios;
  for (int y = 0; y < area.height(); ++y) {
    const auto* shownLine = reinterpret_cast<const QRgb*>(frame_.constScanLine(area.y() + y)) + area.x();
    const auto* behindLine = reinterpret_cast<const QRgb*>(behind.constScanLine(y));
    for (int x = 0; x < area.width(); ++x) {
      if (differ(shownLine[x], behindLine[x])) ratios.push_back(contrast(shownLine[x], behindLine[x]));
    }
  }
  if (!ratios.empty()) return bestShareContrast(ratios);
  // The bar was found uncovered: its title is drawn in the bar's colour.
  if (!shown.blockable) return 1;

  // Nothing changed: drawn in the colour behind it, or covered. A solid block in its place tells which.
  const QRgb middle = behind.pixel(behind.width() / 2, behind.height() / 2);
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  const QColor block = contrast(middle, black.rgb()) > contrast(middle, white.rgb()) ? black : white;
  const QColor background = foreground.backgroundColor();
  foreground.setBackgroundColor(block);
  const QImage blocked = paintArea(area);
  foreground.setBackgroundColor(background);
  return blocked == behind ? -1 : 1;
}

QRect ScreenLegibility::pixelsOf(const UIView& view) const {
  const UIWindow* window = view.window();
  if (!window) return {};
  const QTransform toScreen = view.transformToWindow() * window->transformToSuperview();
  const CGRect points = toScreen.mapRect(view.bounds());
  const QRectF pixels(points.x() * scale_, points.y() * scale_, points.width() * scale_, points.height() * scale_);
  return pixels.toAlignedRect() & frame_.rect();
}

QImage ScreenLegibility::paintArea(const QRect& area) const {
  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.translate(-area.x(), -area.y());
  painter.scale(scale_, scale_);
  painter.setClipRect(QRectF(area.x() / scale_, area.y() / scale_, area.width() / scale_, area.height() / scale_));
  Renderer::paintScreen(painter);
  painter.end();
  return image;
}

void ScreenLegibility::report(const UIView& control, const QString& title, const QString& problem) {
  const UIWindow* window = control.window();
  const CGRect frame = (control.transformToWindow() * window->transformToSuperview()).mapRect(control.bounds());
  findings_.append(QStringLiteral("%1: %2 \"%3\" (%4,%5 %6×%7) %8")
                       .arg(screen_, control.className(), title)
                       .arg(qRound(frame.x()))
                       .arg(qRound(frame.y()))
                       .arg(qRound(frame.width()))
                       .arg(qRound(frame.height()))
                       .arg(problem));
}
