#pragma once
// The layout every screen is designed in; windows of other sizes show it scaled and letterboxed.
inline constexpr int LAYOUT_WIDTH = 1080;
inline constexpr int LAYOUT_HEIGHT = 1920;
