// Every format a sound file comes in, written at test time with libsndfile
// or byte by byte, read by the program: the kept samples are the first
// channel on the 16-bit scale, computed here on their own from the written
// values (integers rounded half up, floats scaled by 32767 and clipped).
#include "wav_para.h"

#include "sound_files.h"
#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using koevra_test::Bytes;
using koevra_test::WavBytes;

constexpr int kFrames = 12000;

// What the written samples are.
enum class Kind
{
    Integer, // `bits`-bit integers
    Float,   // floating point, some beyond full scale
    Lossy,   // a lossy code: compared by length and likeness
};

struct FormatCase
{
    const char* name;
    int format;
    int rate;
    int channels;
    Kind kind;
    int bits; // of the integers
    SampleSource source;
    int sourceBits;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name << ", " << c.channels << " channels at " << c.rate << " Hz";
}

// Integers of a width that reach both ends of the range, pass every rounding
// case (halves included) and change sign often.
std::vector<std::int32_t> IntegersOfWidth(int bits)
{
    const std::int64_t top = (std::int64_t{1} << (bits - 1)) - 1;
    std::vector<std::int32_t> v(kFrames);
    std::uint32_t state = 12345;
    for (int i = 0; i < kFrames; ++i) {
        state = state * 1664525u + 1013904223u;
        const std::int64_t wide = static_cast<std::int64_t>(state >> 8) % (2 * top + 2) - (top + 1);
        v[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(wide);
    }
    v[0] = static_cast<std::int32_t>(top);
    v[1] = static_cast<std::int32_t>(-top - 1);
    if (bits > 16) {
        const std::int32_t half = std::int32_t{1} << (bits - 17);
        v[2] = 5 * (half * 2) + half;    // a positive half: rounds up
        v[3] = -(5 * (half * 2) + half); // a negative half: rounds up, towards zero
    }
    return v;
}

// The sample a b-bit integer becomes on the 16-bit scale: the nearest, halves
// upwards, held at 32767.
std::int16_t Expected16(std::int32_t value, int bits)
{
    const double scaled = std::floor(value / std::ldexp(1.0, bits - 16) + 0.5);
    return static_cast<std::int16_t>(std::min(scaled, 32767.0));
}

// A voice-like sound at about half scale, with a few samples beyond full
// scale (a float file may hold them).
std::vector<double> FloatSound(bool beyondFullScale)
{
    std::vector<double> v(kFrames);
    for (int i = 0; i < kFrames; ++i)
        v[static_cast<std::size_t>(i)] =
            0.45 * std::sin(i * 0.031) + 0.2 * std::sin(i * 0.173) + 0.05 * std::sin(i * 0.9);
    if (beyondFullScale) {
        v[100] = 1.5;
        v[101] = -3.0;
        v[102] = 1.0;
        v[103] = -1.0;
    }
    return v;
}

std::int16_t Expected16(double x)
{
    if (x > 1.0)
        return 32767;
    if (x < -1.0)
        return -32767;
    return static_cast<std::int16_t>(std::round(x * 32767.0));
}

std::vector<std::int16_t> Kept(const CWavPara& sound)
{
    return std::vector<std::int16_t>(sound.m_samples.get(), sound.m_samples.get() + sound.m_numSamples);
}

double Correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, int lag)
{
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const long long j = static_cast<long long>(i) + lag;
        if (j < 0 || j >= static_cast<long long>(b.size()))
            continue;
        ab += a[i] * static_cast<double>(b[static_cast<std::size_t>(j)]);
        aa += a[i] * static_cast<double>(a[i]);
        bb += b[static_cast<std::size_t>(j)] * static_cast<double>(b[static_cast<std::size_t>(j)]);
    }
    return ab / std::sqrt(aa * bb);
}

constexpr int kWav = SF_FORMAT_WAV;
constexpr int kWavEx = SF_FORMAT_WAVEX;

const FormatCase kFormats[] = {
    {"wav_u8", kWav | SF_FORMAT_PCM_U8, 8000, 1, Kind::Integer, 8, SampleSource::Integer, 8},
    {"wav_16", kWav | SF_FORMAT_PCM_16, 11025, 2, Kind::Integer, 16, SampleSource::Pcm16, 16},
    {"wav_24", kWav | SF_FORMAT_PCM_24, 48000, 1, Kind::Integer, 24, SampleSource::Integer, 24},
    {"wav_32", kWav | SF_FORMAT_PCM_32, 96000, 2, Kind::Integer, 32, SampleSource::Integer, 32},
    {"wav_float", kWav | SF_FORMAT_FLOAT, 48000, 1, Kind::Float, 0, SampleSource::Float, 32},
    {"wav_double", kWav | SF_FORMAT_DOUBLE, 192000, 3, Kind::Float, 0, SampleSource::Float, 64},
    {"wavex_16_6ch", kWavEx | SF_FORMAT_PCM_16, 44100, 6, Kind::Integer, 16, SampleSource::Pcm16, 16},
    {"wavex_24_3ch", kWavEx | SF_FORMAT_PCM_24, 22050, 3, Kind::Integer, 24, SampleSource::Integer, 24},
    {"rf64_16", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 32000, 1, Kind::Integer, 16, SampleSource::Pcm16, 16},
    {"w64_24", SF_FORMAT_W64 | SF_FORMAT_PCM_24, 16000, 2, Kind::Integer, 24, SampleSource::Integer, 24},
    {"flac_8", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 16000, 1, Kind::Integer, 8, SampleSource::Integer, 8},
    {"flac_16", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, Kind::Integer, 16, SampleSource::Pcm16, 16},
    {"flac_24", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 6, Kind::Integer, 24, SampleSource::Integer, 24},
    {"aiff_16", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2, Kind::Integer, 16, SampleSource::Pcm16, 16},
    {"aiff_24", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 32000, 1, Kind::Integer, 24, SampleSource::Integer, 24},
    {"aifc_float", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 22050, 2, Kind::Float, 0, SampleSource::Float, 32},
    {"ogg_vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, Kind::Lossy, 0, SampleSource::Lossy, 16},
    {"ogg_opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, Kind::Lossy, 0, SampleSource::Lossy, 16},
    {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, Kind::Lossy, 0, SampleSource::Lossy, 16},
    {"mp3_stereo", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, 2, Kind::Lossy, 0, SampleSource::Lossy,
     16},
};

class SoundFormatTest : public koevra_test::TempDirTest, public ::testing::WithParamInterface<FormatCase>
{
protected:
    // Writes the case's file; the first channel's samples on the 16-bit
    // scale, as expected, and the number of them clipped.
    std::string Write(const FormatCase& c, std::vector<std::int16_t>& expected, long long& clipped)
    {
        const std::string path = (m_dir / c.name).string();
        expected.clear();
        clipped = 0;
        if (c.kind == Kind::Integer) {
            const std::vector<std::int32_t> values = IntegersOfWidth(c.bits);
            std::vector<std::int32_t> top;
            for (const std::int32_t v : values) {
                top.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << (32 - c.bits)));
                expected.push_back(Expected16(v, c.bits));
            }
            EXPECT_TRUE(koevra_test::WriteSoundFile(path, c.format, c.rate, c.channels,
                                                    koevra_test::WithOtherChannels(top, c.channels)));
        } else {
            const std::vector<double> values = FloatSound(c.kind == Kind::Float);
            for (const double v : values) {
                // What the file holds: a float file, 32 bits of each value.
                const double held = c.sourceBits == 32 ? static_cast<float>(v) : v;
                expected.push_back(Expected16(held));
                clipped += held > 1.0 || held < -1.0;
            }
            EXPECT_TRUE(koevra_test::WriteSoundFile(path, c.format, c.rate, c.channels,
                                                    koevra_test::WithOtherChannels(values, c.channels)));
        }
        return path;
    }
};

TEST_P(SoundFormatTest, TheFirstChannelIsReadOnTheSixteenBitScale)
{
    const FormatCase& c = GetParam();
    std::vector<std::int16_t> expected;
    long long clipped = 0;
    const std::string path = Write(c, expected, clipped);

    CWavPara sound;
    ASSERT_EQ(sound.ReadWave(path.c_str()), WAVE_OK);
    EXPECT_EQ(sound.m_sampleRate, c.rate);
    EXPECT_EQ(sound.m_channels, c.channels);
    EXPECT_EQ(sound.m_bitsPerSample, 16);
    EXPECT_EQ(sound.m_framesInFile, kFrames);
    EXPECT_EQ(sound.m_conversion.source, c.source);
    EXPECT_EQ(sound.m_conversion.sourceBits, c.sourceBits);
    EXPECT_EQ(sound.m_conversion.clipped, clipped);
    for (int i = 0; i < sound.m_numSamples; ++i)
        ASSERT_EQ(sound.m_dblSamples[i], sound.m_samples[i]) << i;

    const std::vector<std::int16_t> kept = Kept(sound);
    if (c.kind != Kind::Lossy) {
        EXPECT_EQ(kept, expected);
        return;
    }
    // Lossy codes give back the length written: libsndfile's MP3 decoder takes
    // the encoder's delay and padding from the LAME header and drops them, so
    // the decoded sound also lines up with the written one, sample for sample.
    ASSERT_EQ(kept.size(), expected.size());
    EXPECT_GT(Correlation(kept, expected, 0), 0.99);
    int best = 0;
    double bestCorrelation = -1.0;
    for (int lag = -1200; lag <= 1200; ++lag) {
        const double r = Correlation(kept, expected, lag);
        if (r > bestCorrelation) {
            best = lag;
            bestCorrelation = r;
        }
    }
    EXPECT_LE(std::abs(best), 1) << "the decoded sound lags by " << best << " samples";
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFormatTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.name);
                         });

// A file of every format that lost its end, and one whose coded sound was
// damaged in the middle, are refused: nothing is kept of them.
TEST_P(SoundFormatTest, ADamagedFileIsRefused)
{
    const FormatCase& c = GetParam();
    std::vector<std::int16_t> expected;
    long long clipped = 0;
    const std::string path = Write(c, expected, clipped);
    const Bytes whole = koevra_test::ReadBytes(path);

    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 5));
    CWavPara sound;
    EXPECT_NE(sound.ReadWave(write("cut", cut).c_str()), WAVE_OK) << "cut short";
    EXPECT_EQ(sound.m_samples, nullptr);

    if (c.kind != Kind::Lossy && (c.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC)
        return; // in plain samples, changed bytes are other samples
    Bytes garbled = whole;
    for (std::size_t i = garbled.size() / 3; i < garbled.size() * 2 / 3; i += 7)
        garbled[i] ^= 0x5a;
    CWavPara other;
    EXPECT_NE(other.ReadWave(write("garbled", garbled).c_str()), WAVE_OK) << "garbled";
    EXPECT_EQ(other.m_samples, nullptr);
}

using SoundFormatRates = koevra_test::TempDirTest;

// Companded and other codes are decoded to integers and named as libsndfile
// names them, for the log.
TEST_F(SoundFormatRates, AMuLawFileIsDecodedAndNamed)
{
    const std::vector<double> sound = FloatSound(false);
    const std::string path = (m_dir / "ulaw.wav").string();
    ASSERT_TRUE(koevra_test::WriteSoundFile(path, kWav | SF_FORMAT_ULAW, 8000, 1, sound));
    CWavPara wave;
    ASSERT_EQ(wave.ReadWave(path.c_str()), WAVE_OK);
    EXPECT_EQ(wave.m_conversion.source, SampleSource::Encoded);
    EXPECT_STREQ(wave.m_conversion.codeName, "U-Law");
    std::vector<std::int16_t> expected;
    for (const double v : sound)
        expected.push_back(Expected16(v));
    ASSERT_EQ(Kept(wave).size(), expected.size());
    EXPECT_GT(Correlation(Kept(wave), expected, 0), 0.999);
}

// Rates from the lowest to the highest a recorder uses, through libsndfile's
// path (24-bit samples) and through the program's own (16-bit).

TEST_F(SoundFormatRates, EveryRateIsStatedAsTheFileStatesIt)
{
    for (const int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000}) {
        for (const int format : {kWav | SF_FORMAT_PCM_16, kWav | SF_FORMAT_PCM_24}) {
            SCOPED_TRACE(rate);
            const std::string path = (m_dir / (std::to_string(rate) + ".wav")).string();
            const std::vector<std::int32_t> level(10000, 1 << 20);
            ASSERT_TRUE(koevra_test::WriteSoundFile(path, format, rate, 1, level));
            CWavPara sound;
            ASSERT_EQ(sound.ReadWave(path.c_str()), WAVE_OK);
            EXPECT_EQ(sound.m_sampleRate, rate);
            EXPECT_EQ(sound.m_numSamples, 10000);
            EXPECT_EQ(sound.m_samples[9999], 16);
        }
    }
}

// A part of a long file: the kept samples are the file's frames from the
// part's first one, through the program's own reader and through libsndfile.
using SoundFilePart = koevra_test::TempDirTest;

std::int16_t Counted(long long frame)
{
    return static_cast<std::int16_t>(frame * 7919 % 65536 - 32768);
}

TEST_F(SoundFilePart, IsReadFromItsFirstFrame)
{
    constexpr long long kLong = 1100000;
    std::vector<std::int16_t> mono(kLong);
    for (long long i = 0; i < kLong; ++i)
        mono[static_cast<std::size_t>(i)] = Counted(i);
    const std::string canonical = write("long.wav", koevra_test::WavFile(mono, 1, 8000));
    std::vector<std::int32_t> top;
    for (const std::int16_t v : mono)
        top.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(v)) << 16));
    const std::string flac = (m_dir / "long.flac").string();
    ASSERT_TRUE(koevra_test::WriteSoundFile(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 2,
                                            koevra_test::WithOtherChannels(top, 2)));

    for (const std::string& path : {canonical, flac}) {
        SCOPED_TRACE(path);
        for (const long long first : {0LL, 1LL, 472000LL, 944000LL, kLong - 9217}) {
            SCOPED_TRACE(first);
            CWavPara sound;
            ASSERT_EQ(sound.ReadWave(path.c_str(), first), WAVE_OK);
            EXPECT_EQ(sound.m_firstFrame, first);
            EXPECT_EQ(sound.m_framesInFile, kLong);
            ASSERT_EQ(sound.m_numSamples, std::min<long long>(kMaxSamples, kLong - first));
            for (int i = 0; i < sound.m_numSamples; ++i)
                ASSERT_EQ(sound.m_samples[i], Counted(first + i)) << i;
        }
        CWavPara beyond;
        EXPECT_EQ(beyond.ReadWave(path.c_str(), kLong), WAVE_ERR_FORMAT);
        EXPECT_EQ(beyond.m_samples, nullptr);
    }
}

// WAV files as converters, editors and recorders write them: chunks of every
// kind before and after the sound, odd-sized ones with their pad byte, fmt
// chunks of 16, 18 and 40 bytes (WAVE_FORMAT_EXTENSIBLE). All 16-bit: the
// samples come back exactly.
struct LayoutCase
{
    const char* name;
    std::vector<std::string> before; // chunks between fmt and data
    std::vector<std::string> after;  // chunks after data
    int fmtSize;
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

// A chunk of the given kind with a body of its own; "odd" makes it 7 bytes,
// followed by its pad byte.
void AddChunk(WavBytes& bytes, const std::string& id)
{
    const bool odd = id == "odd ";
    const std::uint32_t size = odd ? 7 : id == "bext" ? 602 : 12;
    bytes.id(odd ? "JUNK" : id).u32(size).raw(size, 0x5a);
    if (size % 2 == 1)
        bytes.raw(1, 0);
}

Bytes LayoutFile(const LayoutCase& c, const std::vector<std::int16_t>& samples, int channels)
{
    const std::uint32_t rate = 22050;
    WavBytes body;
    body.id("WAVE").id("fmt ").u32(static_cast<std::uint32_t>(c.fmtSize));
    body.u16(c.fmtSize == 40 ? 0xFFFE : 1).u16(static_cast<std::uint32_t>(channels)).u32(rate);
    body.u32(rate * 2 * static_cast<std::uint32_t>(channels)).u16(2 * static_cast<std::uint32_t>(channels)).u16(16);
    if (c.fmtSize >= 18)
        body.u16(c.fmtSize == 40 ? 22 : 0);
    if (c.fmtSize == 40) {
        // valid bits, channel mask, and the PCM sub-format's GUID
        body.u16(16).u32(channels == 1 ? 0x4 : 0x3).u32(1).u32(0x00100000).u32(0xAA000080).u32(0x719B3800);
    }
    for (const std::string& id : c.before)
        AddChunk(body, id);
    body.id("data").u32(static_cast<std::uint32_t>(2 * samples.size())).samples(samples);
    for (const std::string& id : c.after)
        AddChunk(body, id);
    WavBytes file;
    file.id("RIFF").u32(static_cast<std::uint32_t>(body.bytes().size()));
    Bytes bytes = file.bytes();
    bytes.insert(bytes.end(), body.bytes().begin(), body.bytes().end());
    return bytes;
}

class WavLayoutTest : public koevra_test::TempDirTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(WavLayoutTest, IsReadSampleForSample)
{
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<std::int16_t> first(1001);
        std::iota(first.begin(), first.end(), -500);
        first[0] = 32767;
        first[1] = -32768;
        const std::string path = write("layout.wav", LayoutFile(GetParam(), koevra_test::WithOtherChannels(first, channels), channels));
        CWavPara sound;
        ASSERT_EQ(sound.ReadWave(path.c_str()), WAVE_OK);
        EXPECT_EQ(Kept(sound), first);
        EXPECT_EQ(sound.m_sampleRate, 22050);
        EXPECT_EQ(sound.m_channels, channels);
        EXPECT_EQ(sound.m_conversion.source, SampleSource::Pcm16);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, WavLayoutTest,
    ::testing::Values(LayoutCase{"list_before", {"LIST"}, {}, 16},
                      LayoutCase{"fact_before", {"fact"}, {}, 16},
                      LayoutCase{"bext_before", {"bext"}, {}, 16},
                      LayoutCase{"junk_before", {"JUNK"}, {}, 16},
                      LayoutCase{"cue_before", {"cue "}, {}, 16},
                      LayoutCase{"all_after", {}, {"LIST", "fact", "bext", "JUNK", "cue "}, 16},
                      LayoutCase{"odd_chunk_with_its_pad_byte", {"odd ", "LIST"}, {"odd "}, 16},
                      LayoutCase{"fmt_18", {}, {}, 18},
                      LayoutCase{"fmt_18_and_list", {"LIST"}, {"cue "}, 18},
                      LayoutCase{"extensible", {}, {}, 40},
                      LayoutCase{"extensible_and_fact", {"fact", "JUNK"}, {"LIST"}, 40}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

} // namespace
