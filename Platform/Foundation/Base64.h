#pragma once
// Base64 as the phone writes it: optionally broken into lines of 64 characters separated by "\r\n", with no
// line break after the last line. Decoding skips line breaks and any other character outside the alphabet, as
// the phone's ignore-unknown-characters option does.

#include <QByteArray>
#include <QString>
#include <optional>

namespace Base64 {

enum class LineLength { None, Length64 };

QString encode(const QByteArray& data, LineLength lineLength = LineLength::None);
// nullopt when the text, once cleaned, is not whole base64 quads (missing padding included), as on the phone.
std::optional<QByteArray> decode(const QString& text);

}  // namespace Base64
