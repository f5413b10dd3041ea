// Packs PNG images into one Windows icon file (.ico), each kept as PNG, which
// Windows reads for every size since Vista; the Windows build puts the icon
// make_icon draws into the program's resources with it.
//
//   make_ico OUT.ico IN.png [IN.png]...
//
// An icon file is a 6-byte header, a 16-byte entry per image (its size, and
// where its bytes are) and the images themselves; every number little-endian.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Png {
  std::string bytes;
  uint32_t width = 0;
  uint32_t height = 0;
};

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads a PNG and its size from the header chunk, which always comes first.
bool ReadPng(const char* path, Png& png) {
  std::ifstream in(path, std::ios::binary);
  png.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  if (png.bytes.size() < 24 || png.bytes.compare(0, 8, kSignature) != 0 ||
      png.bytes.compare(12, 4, "IHDR") != 0)
    return false;
  png.width = BigEndian32(png.bytes, 16);
  png.height = BigEndian32(png.bytes, 20);
  return png.width >= 1 && png.width <= 256 && png.height >= 1 && png.height <= 256;
}

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8 & 0xff);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.ico IN.png [IN.png]...\n", argv[0]);
    return 2;
  }
  std::vector<Png> images(static_cast<size_t>(argc - 2));
  for (size_t i = 0; i < images.size(); ++i) {
    if (!ReadPng(argv[i + 2], images[i])) {
      std::fprintf(stderr, "make_ico: %s is no PNG image of 1 to 256 pixels a side\n", argv[i + 2]);
      return 1;
    }
  }
  std::string out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const Png& png : images) {
    out += static_cast<char>(png.width & 0xff);  // 256 is written as 0
    out += static_cast<char>(png.height & 0xff);
    out += '\0';     // no palette
    out += '\0';     // reserved
    Put16(out, 1);   // colour planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<uint32_t>(png.bytes.size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(png.bytes.size());
  }
  for (const Png& png : images)
    out += png.bytes;
  std::ofstream file(argv[1], std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "make_ico: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
