#include "FrameBitmap.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <sys/mman.h>

namespace {

constexpr std::uintptr_t kHugePageBytes = std::uintptr_t(2) << 20;
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

struct Mapping {
  void* address = nullptr;
  size_t length = 0;
};

// The bitmap of the last frame let go, waiting for the next frame. The last holder of a frame may be another
// thread (a picture written to a file).
std::mutex spareLock;
Mapping spare;

std::uintptr_t roundedUp(std::uintptr_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }

void unmap(const Mapping& mapping) {
  if (mapping.address) ::munmap(mapping.address, mapping.length);
}

void keepOrUnmap(void* info) {
  auto* mapping = static_cast<Mapping*>(info);
  {
    const std::lock_guard<std::mutex> locked(spareLock);
    std::swap(spare, *mapping);
  }
  unmap(*mapping);
  delete mapping;
}

Mapping takeSpare() {
  Mapping taken;
  const std::lock_guard<std::mutex> locked(spareLock);
  std::swap(taken, spare);
  return taken;
}

// The kept bitmap when it has `length` bytes; one of another length is given back.
std::optional<Mapping> takeSpareOf(size_t length) {
  const Mapping taken = takeSpare();
  if (taken.length == length) return taken;
  unmap(taken);
  return std::nullopt;
}

// `length` bytes from a huge-page boundary: the mapping is made a huge page longer, and the ends outside the
// aligned span are given back at once.
std::optional<Mapping> mapAligned(size_t length) {
  const size_t reserved = length + kHugePageBytes;
  void* reservedAddress = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reservedAddress == MAP_FAILED) return std::nullopt;
  const auto start = std::uintptr_t(reservedAddress);
  const std::uintptr_t aligned = roundedUp(start);
  if (aligned > start) ::munmap(reservedAddress, aligned - start);
  const std::uintptr_t end = start + reserved;
  if (end > aligned + length) ::munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  void* address = reinterpret_cast<void*>(aligned);
  // Advice only: where the system has no huge pages to give, the small ones are still asked for at once.
  ::madvise(address, length, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  ::madvise(address, length, MADV_POPULATE_WRITE);
#endif
  return Mapping{address, length};
}

}  // namespace

QImage FrameBitmap::make(const QSize& size) {
  if (size.isEmpty()) return QImage(size, kFormat);
  const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
  const size_t length = roundedUp(std::uintptr_t(bytesPerLine) * std::uintptr_t(size.height()));
  std::optional<Mapping> mapping = takeSpareOf(length);
  if (!mapping) mapping = mapAligned(length);
  if (!mapping) return QImage(size, kFormat);
  auto* owned = new Mapping(*mapping);
  QImage image(static_cast<uchar*>(owned->address), size.width(), size.height(), bytesPerLine, kFormat, &keepOrUnmap,
               owned);
  if (image.isNull()) keepOrUnmap(owned);
  return image;
}

void FrameBitmap::releaseKept() { unmap(takeSpare()); }
