#ifndef KOEVRA_SOUND_SAMPLE_CONVERSION_H
#define KOEVRA_SOUND_SAMPLE_CONVERSION_H

#include <cmath>
#include <cstdint>

// Samples of any width on the program's 16-bit scale.

// What a read did to the file's samples to put them on that scale.
enum class SampleSource
{
    Pcm16,     // 16-bit integers, kept as they are
    Integer,   // integers of another width (sourceBits), rounded to 16 bits
    Float,     // floating point of sourceBits bits, full scale ±1.0
    Lossy,     // decoded from a lossy code (MP3, Vorbis, Opus), as floating point
    Encoded,   // decoded from another code (µ-law, A-law, ADPCM …) to integers
};

// An integer sample as the decoder delivers it, its bits at the top of 32,
// rounded to the nearest 16-bit value, halves upwards: (v + 2^15) / 2^16,
// floored. Only the largest 24- or 32-bit values round past 32767 and are
// held there; 8- and 16-bit samples come out exactly as they were.
inline std::int16_t IntegerTo16(std::int32_t top)
{
    const std::int64_t rounded = (static_cast<std::int64_t>(top) + 32768) >> 16;
    return static_cast<std::int16_t>(rounded > 32767 ? 32767 : rounded);
}

// A floating-point sample scaled by 32767 and rounded to the nearest value,
// halves away from zero. Beyond full scale (|x| > 1) it is clipped to ±32767,
// and a value that is not a number becomes silence; both set `clipped`.
inline std::int16_t FloatTo16(double x, bool& clipped)
{
    clipped = !(x >= -1.0 && x <= 1.0);
    if (clipped)
        return static_cast<std::int16_t>(std::isnan(x) ? 0 : x < 0.0 ? -32767 : 32767);
    return static_cast<std::int16_t>(std::lround(x * 32767.0));
}

// What a read did to the file's samples: their source, its width in bits
// (16 for Pcm16), the name of the code they were decoded from (Lossy and
// Encoded), and how many kept samples were clipped (Float and Lossy).
struct SampleConversion
{
    SampleSource source = SampleSource::Pcm16;
    int sourceBits = 16;
    const char* codeName = "";
    long long clipped = 0;
};

#endif
