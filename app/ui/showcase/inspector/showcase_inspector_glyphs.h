// Icon-font code points of the inspector's tabs and card headers.
#pragma once

namespace vd::inspector_glyphs {

// Names the code points that the tab bar and the card headers draw as icons. They all lie in
// Unicode's private use area (E000 to F8FF), so they give the intended picture only in the icon
// font they belong to; a text font has no agreed meaning for them.
inline constexpr char32_t palette = 0xE6C8;
inline constexpr char32_t deviceMobile = 0xE1E0;
inline constexpr char32_t camera = 0xE10E;
inline constexpr char32_t aperture = 0xE00A;
inline constexpr char32_t mountains = 0xE7AE;
inline constexpr char32_t filmStrip = 0xE792;
inline constexpr char32_t videoCamera = 0xE4DA;
inline constexpr char32_t cube = 0xE1DA;
inline constexpr char32_t sun = 0xE472;
inline constexpr char32_t dropHalf = 0xE566;
inline constexpr char32_t cards = 0xE0F8;
inline constexpr char32_t lightbulb = 0xE2DC;
inline constexpr char32_t sparkle = 0xE6A2;
inline constexpr char32_t sliders = 0xE434;
inline constexpr char32_t image = 0xE2CA;
inline constexpr char32_t shapes = 0xEC5E;
inline constexpr char32_t cylinder = 0xE8FC;
inline constexpr char32_t frameCorners = 0xE626;

}  // namespace vd::inspector_glyphs
