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
#include <cstdint>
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

// Value noise: pseudo-random values on the integer lattice, blended smoothly
// in between. Fixed hashing, so the rock is the same on every run.
double LatticeValue(int x, int y, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(z) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0xffffff) * 2.0 - 1.0;
}

double Smooth(double t) {
  return t * t * (3.0 - 2.0 * t);
}

double Noise(Vec p) {
  const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
            z = static_cast<int>(std::floor(p.z));
  const double fx = Smooth(p.x - x), fy = Smooth(p.y - y), fz = Smooth(p.z - z);
  const auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
  const double x00 = lerp(LatticeValue(x, y, z), LatticeValue(x + 1, y, z), fx);
  const double x10 = lerp(LatticeValue(x, y + 1, z), LatticeValue(x + 1, y + 1, z), fx);
  const double x01 = lerp(LatticeValue(x, y, z + 1), LatticeValue(x + 1, y, z + 1), fx);
  const double x11 = lerp(LatticeValue(x, y + 1, z + 1), LatticeValue(x + 1, y + 1, z + 1), fx);
  return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

// Several octaves of noise, each finer and fainter than the last.
double Fractal(Vec p, int octaves) {
  double sum = 0.0, amplitude = 0.5;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * Noise(p);
    p = p * 2.03;
    amplitude *= 0.5;
  }
  return sum;
}

// Lumps over the sphere of directions: broad bulges and a few facets.
double Lumps(Vec d) {
  return 0.45 * Fractal(d * 1.1 + Vec{3.1, 7.7, 1.3}, 2) + 0.025 * Noise(d * 5.0 + Vec{11.0, 2.0, 5.0});
}

// Surface colour variation: mottled patches and fine specks.
double Grain(Vec p) {
  return 0.5 + 0.8 * Fractal(p * 5.0 + Vec{17.0, 3.0, 9.0}, 4) + 0.25 * Noise(p * 40.0);
}

// Rock surface as a field: negative inside. Squashed a little so it reads as
// a stone, not a ball.
double Field(Vec p) {
  const Vec s{p.x * 0.95, p.y * 1.35, p.z * 1.15};
  const double r = Length(s);
  if (r < 1e-9) return -1.0;
  return r - 0.74 * (1.0 + Lumps(s * (1.0 / r)));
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
