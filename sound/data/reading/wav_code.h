#ifndef KOEVRA_SOUND_WAV_CODE_H
#define KOEVRA_SOUND_WAV_CODE_H

#include <string>

// The code or sample width of a WAV file that libsndfile refused to open,
// in plain words ("64-bit integer PCM"), when that is why: its fmt chunk
// names a code other than integer or floating-point PCM, or a width those
// codes are not decoded at. Empty for any other file, and for a WAV file
// whose code and width are decoded (one refused for some other damage).
std::string UndecodedWavCode(int fd);

#endif
