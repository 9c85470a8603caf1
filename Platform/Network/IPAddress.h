#pragma once
// An IPv4 or IPv6 address as a value, for the reachability of an address: parsed from its text form, with the
// loopback and subnet tests. An IPv4-mapped IPv6 address (::ffff:127.0.0.1) is an IPv6 address that is loopback
// where the IPv4 address it maps is.

#include <QString>
#include <array>
#include <cstdint>

class IPAddress {
public:
  enum class Family { None, IPv4, IPv6 };

  // The null address, which no text parses to.
  IPAddress() = default;
  // Dotted-quad IPv4 or RFC 4291 IPv6 text, an IPv6 zone ("%eth0") ignored; the null address otherwise.
  explicit IPAddress(const QString& text);
  static IPAddress anyIPv4();

  bool isNull() const { return family_ == Family::None; }
  Family family() const { return family_; }
  // 127.0.0.0/8 and ::1.
  bool isLoopback() const;
  // Whether the first `prefixLength` bits equal the subnet's; addresses of different families never match.
  bool isInSubnet(const IPAddress& subnet, int prefixLength) const;
  bool operator==(const IPAddress&) const = default;

private:
  // IPv4 in the first four bytes.
  Family family_ = Family::None;
  std::array<std::uint8_t, 16> bytes_{};
};
