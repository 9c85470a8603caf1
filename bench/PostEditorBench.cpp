// One keystroke in the community post editor holding a text at the maximum length with 30 highlighted words
// (15 mentions of followed users, 15 picked topics): the editor's whole change handling (check words, the
// recolouring through its text storage, the real length, the text view's layout), next to a bare QTextDocument
// whose QSyntaxHighlighter colours the same two patterns, laid out at the same width after the same keystroke.
// Target: within 2x of the bare figure and under 4 ms.

#include "Community/Editor/TaviEditViewController.h"
#include "Community/Editor/TaviEditViewModel.h"
#include "Community/Editor/TaviEditorFont.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITextView.h"
#include "UIKit/UIWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr int kHighlightedWords = 30;
constexpr double kScreenWidth = 375;
const QString kKeystroke = QStringLiteral("好");

struct ComposedPost {
  QString text;
  QList<CommunityUserRef> mentioned;
  QList<CommunityTopicRef> topics;
};

// Highlighted words spread through Chinese filler until the text, words not counted, reaches `maximum`.
ComposedPost composedPost(qint32 maximum) {
  ComposedPost post;
  const QString filler = QStringLiteral("今天在图书馆自习，下午一起去操场跑步。");
  const int fillerPerWord = maximum / kHighlightedWords;
  int counted = 0;
  for (int i = 0; i < kHighlightedWords; ++i) {
    const QString piece = filler.repeated(fillerPerWord / filler.size() + 1).left(fillerPerWord - 2);
    post.text += piece;
    counted += piece.size();
    if (i % 2 == 0) {
      auto user = std::make_shared<CommunityUser>();
      user->uid = QStringLiteral("bu%1").arg(i);
      user->name = QStringLiteral("同学%1").arg(i);
      post.mentioned.append(user);
      post.text += QStringLiteral("@%1").arg(user->name);
    } else {
      auto topic = std::make_shared<CommunityTopic>();
      topic->topicId = QStringLiteral("bt%1").arg(i);
      topic->name = QStringLiteral("校园话题%1").arg(i);
      post.topics.append(topic);
      post.text += QStringLiteral("#%1#").arg(topic->name);
    }
    // A space ends a mention, as the pickers insert it; it counts.
    post.text += u' ';
    ++counted;
  }
  post.text += filler.repeated(maximum / filler.size() + 1).left(std::max(0, maximum - counted));
  return post;
}

std::shared_ptr<UITextView> editableTextView(UIView& root) {
  for (const auto& child : root.subviews()) {
    if (auto text = std::dynamic_pointer_cast<UITextView>(child); text && text->isEditable()) return text;
    if (auto found = editableTextView(*child)) return found;
  }
  return nullptr;
}

void BM_PostEditorKeystroke(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  auto editor = TaviEditViewController::init();
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, kScreenWidth, 667));
  window->setRootViewController(std::make_shared<TaviNavigationController>(editor));
  window->makeKeyAndVisible();
  RunLoop::main().runFor(1);
  const ComposedPost post = composedPost(editor->maxTextLength());
  auto model = editor->editViewModel();
  model->followers() = post.mentioned;
  model->topics() = post.topics;
  auto textView = editableTextView(*editor->view());
  if (!textView) return state.SkipWithError("the editor has no text view");
  textView->becomeFirstResponder();
  textView->setText(post.text);
  editor->textViewDidChange(*textView);
  if (editor->getRealTextLength() != editor->maxTextLength())
    return state.SkipWithError("the composed text is not at the maximum length");
  if (editor->checkWords().size() != kHighlightedWords)
    return state.SkipWithError("not every word is highlighted");
  const NSRange end = NSMakeRange(post.text.size(), 0);
  for (auto _ : state) {
    textView->insertText(kKeystroke);
    state.PauseTiming();
    if (textView->text().size() != post.text.size() + 1) {
      state.SkipWithError("the keystroke was refused");
      break;
    }
    textView->deleteBackward();
    textView->setSelectedRange(end);
    state.ResumeTiming();
  }
  state.counters["highlighted"] = double(editor->checkWords().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_PostEditorKeystroke)->Unit(benchmark::kMillisecond);

// Colours the mention and topic patterns, as a Qt developer would.
class PostHighlighter : public QSyntaxHighlighter {
public:
  explicit PostHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    format_.setForeground(QColor(0x4A, 0x90, 0xE2));
  }

protected:
  void highlightBlock(const QString& text) override {
    for (const QRegularExpression* pattern : {&mention_, &topic_}) {
      for (auto it = pattern->globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        setFormat(int(match.capturedStart()), int(match.capturedLength()), format_);
      }
    }
  }

private:
  // PCRE spells the pattern's \u4e00-\u9fa5 range as \x{...}; with \u the expression is invalid and matches nothing.
  const QRegularExpression mention_{QStringLiteral("(@[\\x{4e00}-\\x{9fa5}_a-zA-Z0-9]+)"),
                                    QRegularExpression::CaseInsensitiveOption};
  const QRegularExpression topic_{QStringLiteral("(#([^#]+)#)"), QRegularExpression::CaseInsensitiveOption};
  QTextCharFormat format_;
};

void BM_PostEditorBareQtKeystroke(benchmark::State& state) {
  const ComposedPost post = composedPost(CommunitySession::sharedSession().maxFeedLength());
  QTextDocument document;
  document.setDefaultFont(taviEditorFont(15).toQFont());
  document.setTextWidth(kScreenWidth);
  PostHighlighter highlighter(&document);
  document.setPlainText(post.text);
  benchmark::DoNotOptimize(document.documentLayout()->documentSize());
  QTextCursor cursor(&document);
  for (auto _ : state) {
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(kKeystroke);
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    state.PauseTiming();
    cursor.deletePreviousChar();
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PostEditorBareQtKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
