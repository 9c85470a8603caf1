/*
 * Serves made-up articles from a fixed table: a page id is reduced to a table row, so any id
 * yields the same title, category and cover each time without being stored. The constructor paints
 * every picture once and keeps the encoded bytes by file name; the static methods build JSON and
 * HTML that refer to those pictures only by address. The names written into addresses must
 * therefore match the names the constructor inserts.
 */
#include "SampleContent.h"

#include "BoundedInteger.h"
#include "CategoryTree.h"

#include "Shared/CategoryTreeRows.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <iterator>

namespace {

// What the five sample pictures show, in the order of their names (cover1.jpg ...).
enum class Picture { Dormitory, Library, Canteen, Field, Clubs, Count };

// One row of the table. The titles are string literals, so the pointers stay valid for the whole
// run.
struct SampleArticle {
  const char16_t* title;
  qint64 thirdType;  // the category of the tree the article is filed under
  Picture cover;
};

// The recommend page's four small tiles (pages 122 to 125) show their titles in a 50-point band that a second line
// overfills: those titles keep to nine characters, one line even on a 320-point screen. Each article belongs to a
// category of the tree, whose page its card under the article opens.
const SampleArticle kSampleArticles[] = {
    {u"开学第一周：宿舍生活指南", CategoryTreeRows::kLifestyle, Picture::Dormitory},
    {u"图书馆占座的十种方法", CategoryTreeRows::kExamExperience, Picture::Library},
    {u"食堂测评：麻辣香锅", CategoryTreeRows::kFood, Picture::Canteen},
    {u"四六级备考时间表", CategoryTreeRows::kEnglish, Picture::Library},
    {u"社团招新：等你加入", CategoryTreeRows::kEtiquette, Picture::Clubs},
    {u"校园跑步路线推荐", CategoryTreeRows::kAthletics, Picture::Field},
    {u"期末复习不熬夜的秘诀", CategoryTreeRows::kTimeManagement, Picture::Dormitory},
    {u"实习面试常见问题", CategoryTreeRows::kInterviews, Picture::Clubs},
    {u"周末去哪儿：城市博物馆", CategoryTreeRows::kTravel, Picture::Field},
    {u"毕业季：写给学弟学妹的信", CategoryTreeRows::kGrowth, Picture::Field},
};

// Wraps the id round the ten rows: page 101 gives row 1, the library article, and so does 111. The
// remainder must lie between 0 and 9, as it indexes the array directly.
const SampleArticle& sampleArticle(qint64 pageId) {
  return kSampleArticles[BoundedInteger::remainder(pageId, qint64(std::size(kSampleArticles)))];
}

// Count stands last in the enum, so it equals the number of pictures. Adding a picture also needs
// a new entry in the subjects, the captions and the constructor's palette, which are all indexed
// by the same number.
constexpr int kPictureCount = int(Picture::Count);

// Drawn on the pictures.
const QStringList& pictureSubjects() {
  // In the order of Picture, since the position in this list is the enum's value.
  static const QStringList list{QStringLiteral("宿舍"), QStringLiteral("图书馆"), QStringLiteral("食堂"),
                                QStringLiteral("操场"), QStringLiteral("社团")};
  return list;
}

// Under each picture in an article page.
const QStringList& pictureCaptions() {
  // Also in the order of Picture, so that a caption describes the picture above it.
  static const QStringList list{QStringLiteral("开学第一天，宿舍里堆满了行李。"),
                                QStringLiteral("图书馆的自习区一早就没有空位。"),
                                QStringLiteral("食堂的新窗口排起了长队。"), QStringLiteral("操场上的晨跑小分队。"),
                                QStringLiteral("傍晚的校园，社团活动刚刚开始。")};
  return list;
}

// Pictures count from 0 but file names from 1: Library, value 1, is cover2.jpg.
QString coverName(int picture) { return QStringLiteral("cover%1.jpg").arg(picture + 1); }

// Encodes in memory: the buffer writes straight into the byte array, which is complete once save
// returns. For JPEG the 85 is the quality on a scale of 0 to 100.
QByteArray encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 85);
  return bytes;
}

// Paints a flat background, a lighter disc towards the upper right and the label centred in white
// over both. An empty label leaves just the background and disc.
QImage draw(int width, int height, const QColor& colour, const QString& label) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour.lighter(130));
  // Sizes follow the picture's: at 320 by 180 the disc is centred at (256, 54) with radius 63, so
  // its top runs 9 pixels past the edge and is clipped.
  painter.drawEllipse(QPointF(width * 0.8, height * 0.3), height * 0.35, height * 0.35);
  painter.setPen(Qt::white);
  QFont font;
  // A sixth of the height, but at least 12 pixels to stay readable: 180 gives 30, while a strip 66
  // high would give 11 and gets 12.
  font.setPixelSize(qMax(12, height / 6));
  painter.setFont(font);
  painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, label);
  return image;
}

QString imageUrl(const QString& rootUrl, const QString& name) { return rootUrl % QStringLiteral("/images/") % name; }

}  // namespace

SampleContent::SampleContent() {
  // One colour for each picture; the four images of a number share it, in lighter or darker
  // shades.
  const QColor palette[] = {QColor(233, 84, 62), QColor(58, 134, 255), QColor(46, 170, 110), QColor(255, 176, 32),
                            QColor(142, 80, 200)};
  for (int i = 1; i <= kPictureCount; ++i) {
    const QColor& colour = palette[i - 1];
    images_.insert(coverName(i - 1),
                   {"image/jpeg", encode(draw(320, 180, colour, pictureSubjects().at(i - 1)), "JPG")});
    images_.insert(QStringLiteral("streamer%1.png").arg(i),
                   {"image/png", encode(draw(320, 66, colour.darker(120), QStringLiteral("专题 %1").arg(i)), "PNG")});
    // The category card under an article writes the category's name over its picture: the picture holds none.
    images_.insert(QStringLiteral("card%1.png").arg(i),
                   {"image/png", encode(draw(320, 134, colour.darker(120), QString()), "PNG")});
    images_.insert(QStringLiteral("break%1.png").arg(i),
                   {"image/png", encode(draw(320, 64, colour.lighter(110), QStringLiteral("Vorla")), "PNG")});
  }
  // The logo also serves as the placeholder shown by the lazily loaded pictures of an article
  // page.
  images_.insert(QStringLiteral("logo.png"),
                 {"image/png", encode(draw(64, 64, palette[3], QStringLiteral("V")), "PNG")});
}

// An unknown name gives nullopt, which the caller can tell from an image. The copy is cheap, as
// QByteArray shares its bytes until one side changes them.
std::optional<SampleContent::Image> SampleContent::image(const QString& name) const {
  auto found = images_.find(name);
  if (found == images_.end()) return std::nullopt;
  return *found;
}

QString SampleContent::articleTitle(qint64 pageId) { return QString::fromUtf16(sampleArticle(pageId).title); }

qint64 SampleContent::categoryOf(qint64 pageId) { return sampleArticle(pageId).thirdType; }

QJsonObject SampleContent::article(qint64 pageId, const QString& rootUrl) {
  const SampleArticle& sample = sampleArticle(pageId);
  // A category id that the tree does not hold falls back to a default Category instead of failing
  // the whole summary.
  const CategoryTree::Category category = CategoryTree::find(sample.thirdType).value_or(CategoryTree::Category{});
  // The figures are derived from the id so that they stay the same between requests. For
  // readNumber, the product is reduced before 100 is added: page 200 gives 1400 % 900 = 500, so
  // 600, and the result lies between 100 and 999. The date's last digit is 1 or 2, which keeps the
  // two-digit day valid.
  return QJsonObject{
      {"pageId", pageId},
      {"secondType", category.secondType},
      {"thirdTypeName", category.name},
      {"recomPos", int(BoundedInteger::remainder(pageId, 10))},
      {"pageTitle", articleTitle(pageId)},
      {"imageSrc", imageUrl(rootUrl, coverName(int(sample.cover)))},
      {"readNumber", 100 + BoundedInteger::remainder(pageId, 900) * 7 % 900},
      {"pageDate", QStringLiteral("2026-03-0%1").arg(1 + BoundedInteger::remainder(pageId, 2))},
  };
}

// Gives each section its own range of ids, so no article appears in two of them: 101 to 104, 111
// to 113, 121 to 125, 201 to 205 for the breaks, and 310 to 352 for the subjects.
QJsonObject SampleContent::recommendPage(const QString& rootUrl) {
  auto articles = [&](qint64 first, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) list.append(article(first + i, rootUrl));
    return list;
  };
  QJsonArray breakList;
  for (int n = 1; n <= 5; ++n) {
    QJsonObject item = article(200 + n, rootUrl);
    item.insert("breakNum", n);
    // Replaces the cover that the summary carries with the wide strip, as insert overwrites an
    // existing key.
    item.insert("imageSrc", imageUrl(rootUrl, QStringLiteral("break%1.png").arg(n)));
    breakList.append(item);
  }
  QJsonArray subjectList;
  // Subject s takes three ids from 300 + 10s: the second has 320, 321 and 322.
  for (int s = 1; s <= 5; ++s) {
    subjectList.append(QJsonObject{{"streamer", imageUrl(rootUrl, QStringLiteral("streamer%1.png").arg(s))},
                                   {"pageList", articles(300 + s * 10, 3)}});
  }
  return QJsonObject{
      {"title", articles(101, 4)},
      {"chosenList", articles(111, 3)},
      {"confirmList", articles(121, 5)},
      {"chosen-confirm-break", imageUrl(rootUrl, QStringLiteral("break1.png"))},
      {"confirm-subject_break", imageUrl(rootUrl, QStringLiteral("break2.png"))},
      {"breakList", breakList},
      {"subjectList", subjectList},
  };
}

QString SampleContent::articlePage(qint64 pageId, const QString& title, qint64 userId, const QString& rootUrl) {
  // The first two images are page chrome; the article's own five pictures come after them, its cover first, the
  // last two marked for lazy loading ("data-src") as article pages often do.
  QString pictures;
  const int first = int(sampleArticle(pageId).cover);
  for (int i = 0; i < kPictureCount; ++i) {
    // Starts at the cover and wraps round, so each picture comes once: a library article, cover 1,
    // shows 1, 2, 3, 4, 0.
    const int picture = (first + i) % kPictureCount;
    const QString address = imageUrl(rootUrl, coverName(picture));
    // The last two carry the logo in src and the real address in data-src, so a reader that takes
    // src alone gets the logo for them.
    const QString source =
        i < 3
            ? QStringLiteral("src=\"%1\"").arg(address)
            : QStringLiteral("src=\"%1\" data-src=\"%2\"").arg(imageUrl(rootUrl, QStringLiteral("logo.png")), address);
    pictures += QStringLiteral("<p><img %1 width=\"320\" height=\"180\" alt=\"\"></p><p>%2</p>")
                    .arg(source, pictureCaptions().at(picture));
  }
  // Each arg call fills the lowest markers still open, so the calls must keep the order of the
  // numbers. The title is escaped because it goes into markup, in both the head and the heading.
  return QStringLiteral(
             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
             "<title>%1</title>"
             "<style>body{margin:0;font-family:sans-serif;color:#333}h1{font-size:1.3em;padding:0 12px}"
             ".entry{font-size:1em;line-height:1.6;padding:0 12px}"
             "#download{background:#ffd145;padding:8px;text-align:center}.chrome{display:block;width:100%}</style>"
             "<script src=\"%2\"></script>"
             "</head><body data-page-id=\"%3\" data-user-id=\"%4\">"
             "<img class=\"chrome\" src=\"%5\" width=\"64\" height=\"64\" alt=\"\" style=\"width:32px\">"
             "<img class=\"chrome\" src=\"%6\" width=\"320\" height=\"64\" alt=\"\">"
             "<div id=\"download\">下载Vorla客户端，阅读更多精选</div>"
             "<h1>%1</h1>"
             "<div class=\"entry\"><p>新学期开始了，这是一篇由Vorla编辑部整理的文章。</p>%7"
             "<p>欢迎在下方留言分享你的看法。</p></div>"
             "</body></html>\n")
      .arg(title.toHtmlEscaped(), rootUrl + QStringLiteral("/js/jquery.min.js"))
      .arg(pageId)
      .arg(userId)
      .arg(imageUrl(rootUrl, QStringLiteral("logo.png")), imageUrl(rootUrl, QStringLiteral("break5.png")), pictures);
}
