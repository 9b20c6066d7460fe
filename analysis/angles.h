#ifndef KOEVRA_ANALYSIS_ANGLES_H
#define KOEVRA_ANALYSIS_ANGLES_H

// The angles of the transforms, windows and phases, as double constants.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

#endif
