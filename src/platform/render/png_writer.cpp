#include "platform/render/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/side_by_side.h"

namespace vt {

namespace {

// Stripes compressed at once, and the fewest rows worth a stripe of its own.
constexpr int kMaxStripes = 4;
constexpr int kMinStripeRows = 64;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// One chunk: its length, type and data, then the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  PutU32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const uint32_t crc = static_cast<uint32_t>(crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start)));
  PutU32(out, crc);
}

// Rows [first, last) as PNG scanlines (filter byte 0, then R, G, B, A), deflated on their own
// (raw deflate, ending on a byte boundary unless `final`), with the Adler-32 of the scanlines.
struct Stripe {
  std::vector<uint8_t> deflated;
  uLong adler = 1;
  size_t rawSize = 0;
  bool ok = false;
};

void CompressStripe(const uint32_t* pixels, int width, int first, int last, bool final, Stripe& out) {
  const size_t rowBytes = 1 + static_cast<size_t>(width) * 4;
  std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(last - first));
  for (int y = first; y < last; ++y) {
    uint8_t* row = raw.data() + rowBytes * static_cast<size_t>(y - first);
    row[0] = 0;
    const uint32_t* from = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = from[x];
      row[1 + 4 * x] = static_cast<uint8_t>(p >> 16);
      row[2 + 4 * x] = static_cast<uint8_t>(p >> 8);
      row[3 + 4 * x] = static_cast<uint8_t>(p);
      row[4 + 4 * x] = static_cast<uint8_t>(p >> 24);
    }
  }
  out.rawSize = raw.size();
  out.adler = adler32(1L, raw.data(), static_cast<uInt>(raw.size()));
  z_stream z{};
  // Fast compression: flat art compresses well at level 1 and unfiltered.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  out.deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.deflated.data();
  z.avail_out = static_cast<uInt>(out.deflated.size());
  const int rc = deflate(&z, final ? Z_FINISH : Z_SYNC_FLUSH);
  out.ok = final ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0);
  out.deflated.resize(z.total_out);
  deflateEnd(&z);
}

}  // namespace

bool WritePngFile(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0 || pixels == nullptr) {
    error = "the picture is empty";
    return false;
  }
  const int stripes = std::clamp(height / kMinStripeRows, 1, kMaxStripes);
  std::vector<Stripe> parts(static_cast<size_t>(stripes));
  RunSideBySide(static_cast<size_t>(stripes), [&](size_t i) {
    const int s = static_cast<int>(i);
    CompressStripe(pixels, width, height * s / stripes, height * (s + 1) / stripes, s == stripes - 1, parts[i]);
  });

  // One zlib stream: its header, the stripes one after the other, the Adler-32 of all rows.
  std::vector<uint8_t> idat = {0x78, 0x01};
  uLong adler = 1;
  for (const Stripe& part : parts) {
    if (!part.ok) {
      error = "compression failed";
      return false;
    }
    idat.insert(idat.end(), part.deflated.begin(), part.deflated.end());
    adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.rawSize));
  }
  PutU32(idat, static_cast<uint32_t>(adler));

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, not interlaced
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", idat.data(), idat.size());
  PutChunk(file, "IEND", nullptr, 0);

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    error = "cannot create the file";
    return false;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) {
    error = "write failed";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace vt
