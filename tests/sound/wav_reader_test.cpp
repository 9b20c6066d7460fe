/*
 * Runs CWavPara over small WAV files built field by field and checks the samples, the stored
 * header fields and the result code. The file tests write the bytes to a temporary directory, call
 * ReadWave on the path and compare the kept samples both as shorts and as doubles. Input that is
 * refused, from cut headers to FIFOs and devices, must give WAVE_ERR_FORMAT, though fields parsed
 * before the refusal stay set. The last tests need no file: they set members by hand and check the
 * sample buffers and the clamping in SetRange.
 */
#include "wav_para.h"

#include "fifo_call.h"
#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using Bytes = koevra_test::WavBytes;
using Header = koevra_test::WavFields;

class ReadWaveTest : public koevra_test::TempDirTest
{
protected:
    // Repeated calls overwrite one file and reuse one object, so a test that reads twice also
    // checks that the second read starts afresh.
    int read(const Bytes& file) { return sound.ReadWave(write("sound.wav", file).c_str()); }

    CWavPara sound;
};

// Values climb by `step` from -32768 and start over past 32767. With a step of 7, i = 9362 gives
// 32766 and i = 9363 gives 65541 % 65536 - 32768 = -32763.
std::vector<short> ramp(int count, int step = 1)
{
    std::vector<short> v(count);
    for (int i = 0; i < count; ++i)
        v[i] = static_cast<short>((i * step) % 65536 - 32768);
    return v;
}

// The count is checked first because it bounds the indexes below. Both buffers must hold the same
// unscaled values. A failed ASSERT leaves only this helper; the calling test runs on.
void expectSamples(const CWavPara& sound, const std::vector<short>& expected)
{
    ASSERT_EQ(sound.m_numSamples, static_cast<int>(expected.size()));
    ASSERT_NE(sound.m_samples, nullptr);
    ASSERT_NE(sound.m_dblSamples, nullptr);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(sound.m_samples[i], expected[i]) << "sample " << i;
        ASSERT_EQ(sound.m_dblSamples[i], expected[i]) << "sample " << i;
    }
}

TEST_F(ReadWaveTest, Mono)
{
    const std::vector<short> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    ASSERT_EQ(read(koevra_test::WavFile(samples, 1, 22050)), WAVE_OK);
    expectSamples(sound, samples);
    EXPECT_EQ(sound.m_channels, 1);
    EXPECT_EQ(sound.m_sampleRate, 22050);
    EXPECT_EQ(sound.m_bitsPerSample, 16);
}

TEST_F(ReadWaveTest, StereoKeepsTheLeftChannel)
{
    const std::vector<short> interleaved = {10, -10, 20, -20, 30, -30, -32768, 32767};
    ASSERT_EQ(read(koevra_test::WavFile(interleaved, 2)), WAVE_OK);
    // The left channel is the first value of each pair. m_channels still tells the file's 2
    // channels, not the one kept.
    expectSamples(sound, {10, 20, 30, -32768});
    EXPECT_EQ(sound.m_channels, 2);
}

TEST_F(ReadWaveTest, LongSoundKeepsTheFirst480000Samples)
{
    for (int channels : {1, 2}) {
        // The limit counts frames, not values: the stereo file holds 962000 values, and the 480000
        // kept are those at indexes 0, 2 and so on up to 959998.
        const std::vector<short> all = ramp((kMaxSamples + 1000) * channels, 7);
        ASSERT_EQ(read(koevra_test::WavFile(all, channels)), WAVE_OK);
        std::vector<short> expected(kMaxSamples);
        for (int i = 0; i < kMaxSamples; ++i)
            expected[i] = all[static_cast<std::size_t>(i) * channels];
        expectSamples(sound, expected);
    }
}

TEST_F(ReadWaveTest, FormatTagIsNotExamined)
{
    Header h;
    h.formatTag = 3;
    h.dataSize = 4;
    ASSERT_EQ(read(koevra_test::CanonicalHeader(h).samples({5, -5})), WAVE_OK);
    expectSamples(sound, {5, -5});
}

TEST_F(ReadWaveTest, FourthByteOfTheFmtIdIsNotExamined)
{
    Bytes b;
    b.id("RIFF").u32(40).id("WAVE").id("fmtX").u32(16).u16(1).u16(1).u32(8000).u32(16000);
    b.u16(2).u16(16).id("data").u32(4).samples({7, 8});
    ASSERT_EQ(read(b), WAVE_OK);
    expectSamples(sound, {7, 8});
}

TEST_F(ReadWaveTest, OddDataSizesAreTruncated)
{
    Header h;
    // 5 bytes hold two whole 16-bit samples; the odd byte is dropped.
    h.dataSize = 5;
    ASSERT_EQ(read(koevra_test::CanonicalHeader(h).samples({1, 2}).raw(1, 0x7f)), WAVE_OK);
    expectSamples(sound, {1, 2});
    h.channels = 2;
    // A stereo frame takes 4 bytes, so 6 bytes hold one whole frame. Its left sample, 1, is kept,
    // and the 3 of the unfinished frame is left out.
    h.dataSize = 6;
    ASSERT_EQ(read(koevra_test::CanonicalHeader(h).samples({1, 2, 3})), WAVE_OK);
    expectSamples(sound, {1});
}

TEST_F(ReadWaveTest, EmptyDataReadsNoSamples)
{
    // A well-formed header with nothing after it is a refusal with its own reason, not a success
    // with a count of zero.
    ASSERT_EQ(read(koevra_test::CanonicalHeader(Header{})), WAVE_ERR_FORMAT);
    EXPECT_EQ(sound.m_refusal.reason, RefusalReason::NoSound);
    EXPECT_EQ(sound.m_numSamples, 0);
}

TEST_F(ReadWaveTest, ANewReadReplacesTheSamples)
{
    ASSERT_EQ(read(koevra_test::WavFile(ramp(50), 1)), WAVE_OK);
    ASSERT_EQ(read(koevra_test::WavFile({3, 4, 5}, 1)), WAVE_OK);
    expectSamples(sound, {3, 4, 5});
}

struct BadFile
{
    const char* what;
    Bytes bytes;
    int result;
};

// `change` is a plain function pointer, so a lambda passed here must capture nothing. The header
// comes back with no samples behind it, whatever size it states.
Bytes headerWith(void (*change)(Header&))
{
    Header h;
    change(h);
    return koevra_test::CanonicalHeader(h);
}

// Valid files beyond the layout the program's own reader takes are decoded:
// the samples are the same.
TEST_F(ReadWaveTest, OtherValidLayoutsAreDecoded)
{
    const std::vector<short> four = {1, -2, 3, -4};
    Bytes fmt18;
    fmt18.id("RIFF").u32(46).id("WAVE").id("fmt ").u32(18).u16(1).u16(1).u32(44100).u32(88200);
    // The u16(0) after the sample width makes the fmt chunk 18 bytes long and moves the sound from
    // byte 44 to byte 46.
    fmt18.u16(2).u16(16).u16(0).id("data").u32(8).samples(four);
    Bytes list;
    list.id("RIFF").u32(48).id("WAVE").id("fmt ").u32(16).u16(1).u16(1).u32(44100).u32(88200);
    list.u16(2).u16(16).id("LIST").u32(4).id("INFO").id("data").u32(8).samples(four);
    for (const auto& [what, bytes] : {std::pair{"fmt chunk of 18 bytes", fmt18}, {"LIST chunk before data", list}}) {
        CWavPara fresh;
        ASSERT_EQ(fresh.ReadWave(write("layout.wav", bytes).c_str()), WAVE_OK) << what;
        ASSERT_EQ(fresh.m_numSamples, 4) << what;
        EXPECT_EQ(std::vector<short>(fresh.m_samples.get(), fresh.m_samples.get() + 4), four) << what;
        EXPECT_EQ(fresh.m_sampleRate, 44100) << what;
        EXPECT_EQ(fresh.m_bitsPerSample, 16) << what;
        EXPECT_EQ(fresh.m_conversion.source, SampleSource::Pcm16) << what;
    }
}

TEST_F(ReadWaveTest, FilesThatAreRefused)
{
    const std::vector<short> four = {1, 2, 3, 4};
    Header dataLong;
    // Four samples are 8 bytes, two fewer than this size claims.
    dataLong.dataSize = 10;

    // The channel field 0xffff is -1 when taken as signed, and sizes from 0x80000000 up are
    // negative in 32 signed bits. Both cut headers end inside a field: one after two of the four
    // rate bytes, the other after two of the four size bytes.
    const BadFile cases[] = {
        {"empty file", Bytes(), WAVE_ERR_FORMAT},
        {"not RIFF", Bytes().id("RIFX").u32(0).id("WAVE"), WAVE_ERR_FORMAT},
        {"not WAVE", Bytes().id("RIFF").u32(0).id("AVI "), WAVE_ERR_FORMAT},
        {"no fmt", Bytes().id("RIFF").u32(0).id("WAVE").id("data"), WAVE_ERR_FORMAT},
        {"8 bits", headerWith([](Header& h) { h.bits = 8; }), WAVE_ERR_FORMAT},
        {"24 bits", headerWith([](Header& h) { h.bits = 24; }), WAVE_ERR_FORMAT},
        {"3 channels", headerWith([](Header& h) { h.channels = 3; }), WAVE_ERR_FORMAT},
        {"0 channels", headerWith([](Header& h) { h.channels = 0; }), WAVE_ERR_FORMAT},
        {"-1 channels", headerWith([](Header& h) { h.channels = 0xffff; }), WAVE_ERR_FORMAT},
        {"data shorter than its size", koevra_test::CanonicalHeader(dataLong).samples(four),
         WAVE_ERR_FORMAT},
        {"huge size in a 44-byte file", headerWith([](Header& h) { h.dataSize = 0x7fffffff; }),
         WAVE_ERR_FORMAT},
        {"negative size", headerWith([](Header& h) { h.dataSize = 0x80000000; }), WAVE_ERR_FORMAT},
        {"size 0xffffffff", headerWith([](Header& h) { h.dataSize = 0xffffffff; }),
         WAVE_ERR_FORMAT},
        {"header cut after the channels",
         Bytes().id("RIFF").u32(0).id("WAVE").id("fmt ").u32(16).u16(1).u16(1).u16(0),
         WAVE_ERR_FORMAT},
        {"header cut before the data size",
         Bytes()
             .id("RIFF")
             .u32(0)
             .id("WAVE")
             .id("fmt ")
             .u32(16)
             .u16(1)
             .u16(1)
             .u32(44100)
             .u32(0)
             .u16(2)
             .u16(16)
             .id("data")
             .u16(0),
         WAVE_ERR_FORMAT},
    };
    for (const BadFile& c : cases) {
        CWavPara fresh;
        EXPECT_EQ(fresh.ReadWave(write("bad.wav", c.bytes).c_str()), c.result) << c.what;
        EXPECT_EQ(fresh.m_samples, nullptr) << c.what;
        EXPECT_EQ(fresh.m_dblSamples, nullptr) << c.what;
        EXPECT_EQ(fresh.m_numSamples, 0) << c.what;
    }
}

TEST_F(ReadWaveTest, MissingFile)
{
    EXPECT_EQ(sound.ReadWave((m_dir / "no such file.wav").string().c_str()), WAVE_ERR_FORMAT);
    EXPECT_EQ(sound.ReadWave(m_dir.string().c_str()), WAVE_ERR_FORMAT); // a directory
    EXPECT_EQ(sound.ReadWave(nullptr), WAVE_ERR_FORMAT);
}

TEST_F(ReadWaveTest, AFifoIsRefusedWithoutWaitingForAWriter)
{
    const std::string fifo = (m_dir / "pipe.wav").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Starts as WAVE_OK so that a call that stored no result fails the check below. Opening a FIFO
    // for reading normally waits until a writer opens it, which would hang the reader.
    int result = WAVE_OK;
    EXPECT_TRUE(koevra_test::ReturnsWithoutAWriter(fifo, [&] { result = sound.ReadWave(fifo.c_str()); }));
    EXPECT_EQ(result, WAVE_ERR_FORMAT);
    EXPECT_EQ(sound.m_samples, nullptr);
}

TEST_F(ReadWaveTest, OnlyRegularFilesAreRead)
{
    // Devices that would answer every read: endless zeros, endless noise, nothing.
    for (const char* path : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
        CWavPara device;
        EXPECT_EQ(device.ReadWave(path), WAVE_ERR_FORMAT) << path;
        EXPECT_EQ(device.m_samples, nullptr) << path;
    }
}

TEST_F(ReadWaveTest, FieldsReadBeforeARefusalAreKept)
{
    Header bits8;
    bits8.channels = 2;
    bits8.rate = 11025;
    bits8.bits = 8;
    // The sample width lies after the channels and the rate in the header, so all three are stored
    // by the time 8 bits is refused.
    ASSERT_EQ(read(koevra_test::CanonicalHeader(bits8)), WAVE_ERR_FORMAT);
    EXPECT_EQ(sound.m_channels, 2);
    EXPECT_EQ(sound.m_sampleRate, 11025);
    EXPECT_EQ(sound.m_bitsPerSample, 8);

    CWavPara fresh;
    Header channels3;
    channels3.channels = 3;
    channels3.rate = 8000;
    EXPECT_EQ(fresh.ReadWave(write("c3.wav", koevra_test::CanonicalHeader(channels3)).c_str()),
              WAVE_ERR_FORMAT);
    // The count is refused before it is stored; nothing after it was read.
    EXPECT_EQ(fresh.m_channels, 1);
    EXPECT_EQ(fresh.m_sampleRate, 0);
    EXPECT_EQ(fresh.m_bitsPerSample, 0);
}

TEST(WavPara, Construction)
{
    const CWavPara sound;
    EXPECT_EQ(sound.m_dblSamples, nullptr);
    EXPECT_EQ(sound.m_samples, nullptr);
    EXPECT_EQ(sound.m_numSamples, 0);
    EXPECT_EQ(sound.m_analysisOffset, 0);
    EXPECT_EQ(sound.m_sensitivity, 0.00001f);
    EXPECT_EQ(sound.m_sampleRate, 0);
    EXPECT_EQ(sound.m_bitsPerSample, 0);
    EXPECT_EQ(sound.m_channels, 1);
    EXPECT_EQ(sound.m_freqLow, 0);
    EXPECT_EQ(sound.m_freqHigh, 0);
    EXPECT_EQ(sound.m_powerLow, 0.0);
    EXPECT_EQ(sound.m_powerHigh, 0.0);
}

TEST(WavPara, SampleBuffers)
{
    CWavPara sound;
    // AllocSampleBuffers takes its size from m_numSamples, so the count has to be set before the
    // call; a negative one makes it fail with both pointers null.
    sound.m_numSamples = 10;
    ASSERT_TRUE(sound.AllocSampleBuffers());
    EXPECT_NE(sound.m_samples, nullptr);
    EXPECT_NE(sound.m_dblSamples, nullptr);
    sound.FreeSampleBuffers();
    EXPECT_EQ(sound.m_samples, nullptr);
    EXPECT_EQ(sound.m_dblSamples, nullptr);
    sound.m_numSamples = -1;
    EXPECT_FALSE(sound.AllocSampleBuffers());
    EXPECT_EQ(sound.m_samples, nullptr);
    EXPECT_EQ(sound.m_dblSamples, nullptr);
}

struct RangeCase
{
    int rate;
    int freqLow, freqHigh;
    double powerLow, powerHigh;
    int wantFreqLow, wantFreqHigh;
    double wantPowerLow, wantPowerHigh;
};

TEST(WavPara, SetRangeClampsInOrder)
{
    // The highs are limited first: a frequency that is negative or above half the rate becomes
    // half the rate in whole numbers (11025 gives 5512), and a power above 0 becomes 0. Then a low
    // frequency that is negative or above the limited high becomes 0, and a low power above its
    // high drops by 200. In the sixth case the highs become 22050 and 0.0, so 30000 turns into 0
    // and 3.0 into -197.0. Compared with the unlimited 40000, 30000 would have stayed. Equal ends
    // are kept.
    const RangeCase cases[] = {
        {44100, 3000, 2000, -50.0, -60.0, 0, 2000, -250.0, -60.0},
        {44100, 0, 8000, -160.0, 0.0, 0, 8000, -160.0, 0.0},
        {22050, 0, 8000, -160.0, 0.0, 0, 8000, -160.0, 0.0},
        {11025, 0, 8000, -160.0, 0.0, 0, 5512, -160.0, 0.0},
        {44100, -5, -5, -10.0, 5.0, 0, 22050, -10.0, 0.0},
        {44100, 30000, 40000, 3.0, 10.0, 0, 22050, -197.0, 0.0},
        {44100, 22050, 22050, -20.0, -20.0, 22050, 22050, -20.0, -20.0},
        {8001, 4001, 5000, -1.0, -2.0, 0, 4000, -201.0, -2.0},
    };
    for (const RangeCase& c : cases) {
        CWavPara sound;
        sound.m_sampleRate = c.rate;
        EXPECT_EQ(sound.SetRange(c.freqLow, c.freqHigh, c.powerLow, c.powerHigh), RANGE_OK);
        EXPECT_EQ(sound.m_freqLow, c.wantFreqLow) << c.rate << " " << c.freqLow;
        EXPECT_EQ(sound.m_freqHigh, c.wantFreqHigh) << c.rate << " " << c.freqHigh;
        EXPECT_EQ(sound.m_powerLow, c.wantPowerLow) << c.rate << " " << c.powerLow;
        EXPECT_EQ(sound.m_powerHigh, c.wantPowerHigh) << c.rate << " " << c.powerHigh;
    }
}

TEST(WavPara, SetRangeWithoutARateChangesNothing)
{
    CWavPara sound;
    // The marker 123 shows a write either way: 8000 if the range were stored, 0 if it were reset.
    // A rate of zero and a negative one must both be refused before any member changes.
    sound.m_freqHigh = 123;
    EXPECT_EQ(sound.SetRange(0, 8000, -160.0, 0.0), RANGE_ERR_NO_RATE);
    sound.m_sampleRate = -44100;
    EXPECT_EQ(sound.SetRange(0, 8000, -160.0, 0.0), RANGE_ERR_NO_RATE);
    EXPECT_EQ(sound.m_freqLow, 0);
    EXPECT_EQ(sound.m_freqHigh, 123);
    EXPECT_EQ(sound.m_powerLow, 0.0);
    EXPECT_EQ(sound.m_powerHigh, 0.0);
}

} // namespace
