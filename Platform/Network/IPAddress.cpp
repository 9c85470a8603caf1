/*
 * Parses address text into network-order bytes with inet_pton and answers the loopback and subnet
 * tests on those bytes.
 */
#include "IPAddress.h"

#include <arpa/inet.h>
#include <algorithm>

namespace {

constexpr std::array<std::uint8_t, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

}  // namespace

IPAddress::IPAddress(const QString& text) {
  QByteArray spelled = text.trimmed().toLatin1();
  // A colon occurs only in IPv6 text, so it picks the parser. family_ is set just on success, so
  // unreadable text leaves the address null.
  if (spelled.contains(':')) {
    const qsizetype zone = spelled.indexOf('%');
    if (zone >= 0) spelled.truncate(zone);
    if (inet_pton(AF_INET6, spelled.constData(), bytes_.data()) == 1) family_ = Family::IPv6;
    return;
  }
  if (inet_pton(AF_INET, spelled.constData(), bytes_.data()) == 1) family_ = Family::IPv4;
}

IPAddress IPAddress::anyIPv4() { return IPAddress(QStringLiteral("0.0.0.0")); }

bool IPAddress::isLoopback() const {
  if (family_ == Family::IPv4) return bytes_[0] == 127;
  if (family_ != Family::IPv6) return false;
  if (std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), bytes_.begin())) return bytes_[12] == 127;
  return std::all_of(bytes_.begin(), bytes_.end() - 1, [](std::uint8_t byte) { return byte == 0; }) &&
         bytes_[15] == 1;
}

bool IPAddress::isInSubnet(const IPAddress& subnet, int prefixLength) const {
  if (isNull() || family_ != subnet.family_) return false;
  const int bits = family_ == Family::IPv4 ? 32 : 128;
  if (prefixLength < 0 || prefixLength > bits) return false;
  const int whole = prefixLength / 8;
  if (!std::equal(bytes_.begin(), bytes_.begin() + whole, subnet.bytes_.begin())) return false;
  const int rest = prefixLength % 8;
  // The whole bytes have decided it; this return also keeps a /128 from reading bytes_[16].
  if (rest == 0) return true;
  // For a prefix of 20, whole is 2 and rest is 4, giving the mask 0xf0: a third byte of 5 matches
  // a subnet byte of 0, while 16 does not.
  const auto mask = std::uint8_t(0xff << (8 - rest));
  return (bytes_[whole] & mask) == (subnet.bytes_[whole] & mask);
}
