// A ceiling on the work of one rendering, so that no item (from a file, a paste or an
// edit) can hold the program for more than a moment. A request beyond it is drawn with
// less work (a smaller blur); the item keeps the values the user set, and the user is
// told once per run.
#pragma once
#include "framework/core/CString.h"
#include <cstdint>
#include <vector>

namespace render_budget {

// Kernel taps one shadow may spend on the windows that mix opacities (a window all
// transparent or all opaque costs nothing). About 100 ms in an optimised build, at
// some 0.35 ns a tap.
constexpr std::int64_t kMaxShadowTaps = 250000000;

// Pixels a rotation may mix smoothly from their neighbours (about 100 ms in an optimised
// build); a larger rotated picture takes each pixel's nearest source pixel.
constexpr std::int64_t kMaxSmoothRotationPixels = 8000000;

// Pixels of the surface a look may be drawn on larger than itself and averaged down (its
// edges smoothed: a shape or a picture's frame at twice its size, an artistic text at four
// times, a button at its own factor); a larger one is drawn with less smoothing. Such a
// surface is kept twice while it is captured, and drawn into a third bitmap: each working
// pixel costs some 12 bytes.
constexpr std::int64_t kMaxWorkingPixels = 4000000;

// Pixels one look may hold, its effects included, unless it is drawn from a picture of more
// (it may hold twice that picture's pixels: a turn at most doubles them). A larger look is
// drawn reduced and stretched into the item's box where it is painted and on the published
// page: tens of megapixels of a look cost seconds in their memory's first touch alone,
// and a few bytes of a paste or a project can ask for them (a small picture enlarged, a
// large shape, a turn, a shadow).
constexpr std::int64_t kMaxLookPixels = 4000000;

// The pixels a look drawn from a picture of sourcePixels (0: drawn from nothing) may hold.
std::int64_t LookCeiling(std::int64_t sourcePixels);
// The factor (1, or less) on each axis that brings a look of width x height within that
// ceiling (before the rounding of its sides).
double LookScale(int width, int height, std::int64_t sourcePixels = 0);
// A side drawn at a scale: at least 1.
int ScaledSide(int side, double scale);

// Whether a rotation into a picture of width x height stays under the ceiling when smooth.
bool SmoothRotationFits(int width, int height);
// Whether a look of width x height may be drawn at twice its size on each axis.
bool SupersamplingFits(int width, int height);
// The factor (of 1, 2 and 4, at most the one asked) on each axis at which a look of width x
// height may be drawn within the ceiling on working pixels.
int WorkingFactor(int width, int height, int asked);

// Taps of the shadow kernel of a radius: the points strictly inside its circle.
std::int64_t ShadowKernelTaps(int radius);

// Sorts the k x k windows over an opacity grid (sw x sh bytes, rows from the top, zero
// outside) into all transparent, all opaque or mixed. Result row y, column x is the
// window of source columns x - k + 1 .. x and rows y - k + 1 .. y; a row has sw + k
// columns, and rows come one after another from 0 (up to sh + k - 1).
class WindowScan {
public:
    enum : std::uint8_t { kZero = 0, kFull = 1, kMixed = 2 };
    WindowScan(const std::uint8_t* opacity, int sw, int sh, int k);
    int Columns() const { return m_nx; }
    // Fills kinds[0 .. Columns()) for the next row, which must be y; returns the mixed count.
    int Row(int y, std::uint8_t* kinds);

private:
    void SourceRow(int sy, std::uint8_t* full, std::uint8_t* nonzero) const;
    const std::uint8_t* m_opacity;
    int m_sw, m_sh, m_k, m_nx;
    std::vector<std::uint8_t> m_ringFull, m_ringNonzero;
    std::vector<std::uint16_t> m_colFull, m_colNonzero;
};

// The radius asked for when its shadow of the opacity grid fits the ceiling; otherwise the
// largest radius that surely fits by the count of one scan at the radius asked (no
// smaller radius mixes more windows); at least 1 (no blur, linear in the area).
int ClampShadowRadius(const std::uint8_t* opacity, int sw, int sh, int radius);
// Whether ClampShadowRadius keeps the radius for a grid of sw x sh whatever its pixels
// (radius 1, or even every window mixed stays under the ceiling).
bool KeepsRadiusForAnyPixels(int sw, int sh, int radius);

// The text the user reads when a rendering was reduced.
CString ClampedMessage();

// Records that a rendering was reduced; the first time in a run the user is told (after
// the current event when an application runs, so never from inside a paint).
void NoteClamped();
// Whether NoteClamped was called in this run; Reset forgets it (tests).
bool WasClamped();
void Reset();

// While one lives (on its thread), a reduced rendering is not told: a command that chose
// the size itself (Fit to Page) has no values of the user's to speak of, and the message
// says the project keeps what the user set.
class CQuietReductions {
public:
    CQuietReductions();
    ~CQuietReductions();
    CQuietReductions(const CQuietReductions&) = delete;
    CQuietReductions& operator=(const CQuietReductions&) = delete;

private:
    CQuietReductions* m_outer;
};

} // namespace render_budget
