#pragma once
// Percent escapes as the phone writes and reads them, always over UTF-8.
//
// - stringByAddingPercentEscapes: the phone's whole-URL escaping. Letters, digits, "-_.!~*'()" and the
//   reserved ";/?:@&=+$,#" stay as they are, so a complete URL keeps its shape; blanks, "%", quotes, "<>",
//   "[]", "{}", "|\^`" and every non-ASCII character are escaped. An existing escape is escaped again
//   ("%" -> "%25"), as on the phone.
// - pathSegment: one path segment of a URL built from user text; "/" "?" "#" ";" are escaped too, so the
//   text cannot change the URL's shape; a whole segment of "." or ".." is escaped ("%2E", "%2E%2E").
// - stringByRemovingPercentEncoding: decoding. A malformed escape ("%G1", a lone "%") or bytes that are not
//   UTF-8 give the null QString, the phone's nil, which reads as empty text.

#include <QString>

namespace URLCoding {

QString stringByAddingPercentEscapes(const QString& text);
QString pathSegment(const QString& text);
QString stringByRemovingPercentEncoding(const QString& text);
// The older name the application also calls; same rules.
inline QString stringByReplacingPercentEscapes(const QString& text) { return stringByRemovingPercentEncoding(text); }

}  // namespace URLCoding
