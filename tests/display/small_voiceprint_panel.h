#ifndef KOEVRA_TESTS_DISPLAY_SMALL_VOICEPRINT_PANEL_H
#define KOEVRA_TESTS_DISPLAY_SMALL_VOICEPRINT_PANEL_H

namespace display_test {

// The small panel of the voiceprint pictures at scale 1: 204 x 104, a plot
// of 200 x 100 at (2, 2). With 20 frames of shift 10 and 100 bins the image
// is 100 columns wide, from column 52, and at 16000 Hz each of the 100 rows
// of 0 ... 8000 Hz is one bin.
constexpr int kW = 204;
constexpr int kH = 104;
constexpr int kPh = kH - 4;
constexpr int kRate = 16000;
constexpr int kFrames = 20;
constexpr int kShift = 10;
constexpr int kBins = 100;
constexpr int kLeft = 52;
constexpr int kDrawWidth = 100;

} // namespace display_test

#endif
