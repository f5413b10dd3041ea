// Draws the rock sprite strip: 8 frames of 128x128 pixels side by side, one
// lumpy rock turning a full circle around its vertical axis. The rock is light
// grey with real shading and soft, partly transparent edges, because the app
// multiplies it by a material colour: it must read well in any tint.
//
//   make_rocks OUT.png
#include <SDL3/SDL.h>
#include <SDL3_image/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kFrames = 8;
constexpr int kSize = 128;
constexpr int kSupersample = 4;  // per axis, for smooth edges
constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x, y, z;
};
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(Vec a) {
  return std::sqrt(Dot(a, a));
}
Vec Normalized(Vec a) {
  return a * (1.0 / Length(a));
}

// Smooth bumps over the sphere of directions: a few fixed waves, so the rock
// is the same on every run.
double Lumps(Vec d) {
  return 0.16 * std::sin(2.1 * d.x + 1.3 * d.y + 0.4) * std::cos(1.7 * d.z - 0.8 * d.x) +
         0.09 * std::sin(4.3 * d.y - 2.9 * d.z + 1.1) + 0.06 * std::sin(5.7 * d.x + 3.1 * d.z) +
         0.035 * std::sin(9.1 * d.x - 7.3 * d.y + 5.2 * d.z) + 0.025 * std::sin(12.7 * d.z + 8.3 * d.y);
}

// Fine surface grain for the albedo: specks and streaks.
double Grain(Vec d) {
  return 0.5 + 0.25 * std::sin(23.0 * d.x + 17.0 * d.y) * std::sin(19.0 * d.z - 11.0 * d.x) +
         0.25 * std::sin(41.0 * d.y + 37.0 * d.z + 29.0 * d.x);
}

// Rock surface as a field: negative inside. Squashed a little so it reads as
// a stone, not a ball.
double Field(Vec p) {
  const Vec s{p.x, p.y * 1.25, p.z * 1.1};
  const double r = Length(s);
  if (r < 1e-9) return -1.0;
  return r - 0.78 * (1.0 + Lumps(s * (1.0 / r)));
}

// Turns a view-space point into the rock's own frame: a turn by `angle`
// around the vertical axis after a fixed tilt toward the viewer.
Vec ToRock(Vec p, double angle) {
  const double tilt = 0.35;
  const Vec t{p.x, p.y * std::cos(tilt) - p.z * std::sin(tilt), p.y * std::sin(tilt) + p.z * std::cos(tilt)};
  return {t.x * std::cos(angle) + t.z * std::sin(angle), t.y, -t.x * std::sin(angle) + t.z * std::cos(angle)};
}

struct Shade {
  double grey = 0.0;
  bool hit = false;
};

// Casts an orthographic ray toward -z through view point (x, y).
Shade Trace(double x, double y, double angle) {
  double z = 1.6;
  for (int step = 0; step < 200 && z > -1.6; ++step) {
    const Vec p = ToRock({x, y, z}, angle);
    const double f = Field(p);
    if (f < 1e-4) {
      // The normal in view space, from the field seen through the rotation.
      const auto fieldView = [&](Vec q) { return Field(ToRock(q, angle)); };
      constexpr double h = 1e-4;
      const Vec v{x, y, z};
      const Vec n = Normalized({fieldView(v + Vec{h, 0, 0}) - fieldView(v - Vec{h, 0, 0}),
                                fieldView(v + Vec{0, h, 0}) - fieldView(v - Vec{0, h, 0}),
                                fieldView(v + Vec{0, 0, h}) - fieldView(v - Vec{0, 0, h})});
      const Vec light = Normalized({-0.55, 0.65, 0.75});
      const Vec half = Normalized(light + Vec{0, 0, 1});
      const double diffuse = std::max(0.0, Dot(n, light));
      const double specular = std::pow(std::max(0.0, Dot(n, half)), 24.0) * 0.25;
      const double rim = std::pow(1.0 - std::max(0.0, n.z), 3.0) * 0.12;
      const double albedo = 0.78 + 0.22 * Grain(Normalized(p));
      const double grey = 0.18 + 0.72 * diffuse * albedo + specular + rim;
      return {std::clamp(grey, 0.0, 1.0), true};
    }
    z -= std::max(f * 0.5, 2e-3);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  SDL_Surface* strip = SDL_CreateSurface(kFrames * kSize, kSize, SDL_PIXELFORMAT_RGBA32);
  if (!strip) {
    std::fprintf(stderr, "make_rocks: %s\n", SDL_GetError());
    return 1;
  }
  auto* pixels = static_cast<unsigned char*>(strip->pixels);
  for (int frame = 0; frame < kFrames; ++frame) {
    const double angle = 2.0 * kPi * frame / kFrames;
    for (int py = 0; py < kSize; ++py) {
      for (int px = 0; px < kSize; ++px) {
        double grey = 0.0;
        int hits = 0;
        for (int sy = 0; sy < kSupersample; ++sy) {
          for (int sx = 0; sx < kSupersample; ++sx) {
            // View coordinates from -1 to 1, y upward.
            const double x = ((px + (sx + 0.5) / kSupersample) / kSize) * 2.0 - 1.0;
            const double y = 1.0 - ((py + (sy + 0.5) / kSupersample) / kSize) * 2.0;
            const Shade shade = Trace(x, y, angle);
            if (shade.hit) {
              grey += shade.grey;
              ++hits;
            }
          }
        }
        unsigned char* out = pixels + py * strip->pitch + (frame * kSize + px) * 4;
        const double coverage = double(hits) / (kSupersample * kSupersample);
        const auto level = static_cast<unsigned char>(hits ? std::lround(255.0 * grey / hits) : 0);
        out[0] = out[1] = out[2] = level;
        out[3] = static_cast<unsigned char>(std::lround(255.0 * coverage));
      }
    }
  }
  const bool saved = IMG_SavePNG(strip, argv[1]);
  if (!saved) std::fprintf(stderr, "make_rocks: cannot write %s: %s\n", argv[1], SDL_GetError());
  SDL_DestroySurface(strip);
  return saved ? 0 : 1;
}
