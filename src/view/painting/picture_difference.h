#pragma once

class QImage;

// How far a picture painted with level of detail is from the full paint of
// the same view, as the eye sees it: letters a pixel or two high come out as
// anti-aliased shades that no two ways of drawing them match exactly, and a
// pixel's shade a tenth of the range lighter or darker among its
// neighbours does not show. So a pixel differs when one of its red, green
// and blue channels (0 to 255) differs by more than the tolerance; a pixel
// moved, missing or of another colour always does.
constexpr int same_shade_tolerance = 25;

// The share (0 to 1) of the pixels that differ; pictures of different sizes
// differ everywhere.
double differing_share(const QImage& a, const QImage& b, int tolerance = same_shade_tolerance);
