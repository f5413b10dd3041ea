// Makes the application icon from one frame of the rock sprite strip: the
// frame is cut out, tinted a warm copper (the strip is grey so that the app
// can tint it; an icon wants a colour of its own) and scaled down by area
// averaging, once per requested size.
//
//   make_icon STRIP.png FRAME SIZE OUT.png [SIZE OUT.png]...
//
// The strip holds square frames side by side, as tall as the strip. The
// shadows are lifted a little so that the rock keeps its outline on dark
// panels; its darker copper rim keeps it on light ones.
#include <SDL3/SDL.h>
#include <SDL3_image/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Premultiplied RGBA, one float per channel, row by row.
struct Image {
  int size = 0;
  std::vector<float> rgba;
};

// Colour the grey level g (0..1) turns into: dark bronze in the shadows,
// copper in the middle tones, pale gold in the highlights.
void Tint(float g, float out[3]) {
  const float lifted = 0.16f + 0.84f * g;
  const float dark[3] = {0.30f, 0.16f, 0.08f};
  const float mid[3] = {0.80f, 0.48f, 0.24f};
  const float light[3] = {1.00f, 0.90f, 0.70f};
  for (int c = 0; c < 3; ++c) {
    out[c] = lifted < 0.55f ? dark[c] + (mid[c] - dark[c]) * (lifted / 0.55f)
                            : mid[c] + (light[c] - mid[c]) * ((lifted - 0.55f) / 0.45f);
  }
}

// Cuts frame `frame` out of the strip and tints it.
bool CutFrame(SDL_Surface* strip, int frame, Image& out) {
  SDL_Surface* rgba = SDL_ConvertSurface(strip, SDL_PIXELFORMAT_RGBA32);
  if (!rgba) return false;
  const int size = rgba->h;
  if (size <= 0 || (frame + 1) * size > rgba->w) {
    SDL_SetError("frame %d is not in a strip of %dx%d", frame, rgba->w, rgba->h);
    SDL_DestroySurface(rgba);
    return false;
  }
  out.size = size;
  out.rgba.assign(size_t(size) * size * 4, 0.0f);
  const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const unsigned char* in = pixels + y * rgba->pitch + (frame * size + x) * 4;
      const float grey = (in[0] + in[1] + in[2]) / (3.0f * 255.0f);
      const float alpha = in[3] / 255.0f;
      float colour[3];
      Tint(grey, colour);
      float* px = &out.rgba[(size_t(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c)
        px[c] = colour[c] * alpha;
      px[3] = alpha;
    }
  }
  SDL_DestroySurface(rgba);
  return true;
}

// Area-averaging resample: every output pixel is the mean of the source area
// it covers, weighted by overlap; premultiplied, so edges do not darken.
Image Resample(const Image& in, int size) {
  Image out{size, std::vector<float>(size_t(size) * size * 4, 0.0f)};
  const double scale = double(in.size) / size;
  for (int y = 0; y < size; ++y) {
    const double y0 = y * scale, y1 = (y + 1) * scale;
    for (int x = 0; x < size; ++x) {
      const double x0 = x * scale, x1 = (x + 1) * scale;
      double sum[4] = {0, 0, 0, 0};
      double weight = 0.0;
      for (int sy = int(y0); sy < std::min(in.size, int(std::ceil(y1))); ++sy) {
        const double wy = std::min<double>(y1, sy + 1) - std::max<double>(y0, sy);
        for (int sx = int(x0); sx < std::min(in.size, int(std::ceil(x1))); ++sx) {
          const double w = wy * (std::min<double>(x1, sx + 1) - std::max<double>(x0, sx));
          if (w <= 0.0) continue;
          const float* px = &in.rgba[(size_t(sy) * in.size + sx) * 4];
          for (int c = 0; c < 4; ++c)
            sum[c] += w * px[c];
          weight += w;
        }
      }
      float* px = &out.rgba[(size_t(y) * size + x) * 4];
      for (int c = 0; c < 4; ++c)
        px[c] = weight > 0.0 ? float(sum[c] / weight) : 0.0f;
    }
  }
  return out;
}

bool Save(const Image& image, const char* path) {
  SDL_Surface* surface = SDL_CreateSurface(image.size, image.size, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  auto* pixels = static_cast<unsigned char*>(surface->pixels);
  for (int y = 0; y < image.size; ++y) {
    for (int x = 0; x < image.size; ++x) {
      const float* in = &image.rgba[(size_t(y) * image.size + x) * 4];
      unsigned char* out = pixels + y * surface->pitch + x * 4;
      const float alpha = in[3];
      for (int c = 0; c < 3; ++c) {
        const float straight = alpha > 0.0f ? in[c] / alpha : 0.0f;
        out[c] = static_cast<unsigned char>(std::lround(255.0f * std::clamp(straight, 0.0f, 1.0f)));
      }
      out[3] = static_cast<unsigned char>(std::lround(255.0f * std::clamp(alpha, 0.0f, 1.0f)));
    }
  }
  const bool saved = IMG_SavePNG(surface, path);
  SDL_DestroySurface(surface);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s STRIP.png FRAME SIZE OUT.png [SIZE OUT.png]...\n", argv[0]);
    return 2;
  }
  SDL_Surface* strip = IMG_Load(argv[1]);
  if (!strip) {
    std::fprintf(stderr, "make_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  Image frame;
  const bool cut = CutFrame(strip, std::atoi(argv[2]), frame);
  SDL_DestroySurface(strip);
  if (!cut) {
    std::fprintf(stderr, "make_icon: %s\n", SDL_GetError());
    return 1;
  }
  for (int i = 3; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > frame.size) {
      std::fprintf(stderr, "make_icon: size %s is not between 1 and %d\n", argv[i], frame.size);
      return 1;
    }
    if (!Save(Resample(frame, size), argv[i + 1])) {
      std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[i + 1], SDL_GetError());
      return 1;
    }
  }
  return 0;
}
