#pragma once
// Lengths of text as the phone counts them. QString::size() is already the UTF-16 length (the phone's
// `length`); composedCharacterCount counts what a reader sees as one character: a surrogate pair, a letter
// with combining marks, an emoji with a skin tone or a joined emoji sequence each count once.

#include <QString>

namespace StringMetrics {

qsizetype composedCharacterCount(const QString& text);
// The UTF-16 length of the first `count` composed characters (all of the text when it has fewer).
qsizetype lengthOfComposedCharacters(const QString& text, qsizetype count);

}  // namespace StringMetrics
