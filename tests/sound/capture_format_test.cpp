// The plain parts of audio capture: sound formats and their byte rates,
// media times, the texts describing a recording, the WAV header, the formats
// a device captures in, which way the capture goes, and the queue that hands
// captured bytes to the file writer.

#include "media_description.h"
#include "media_time.h"
#include "recording/capture_device.h"
#include "recording/capture_queue.h"
#include "sdl_audio_subsystem.h"
#include "sound_format.h"
#include "wav_bytes.h"
#include "wav_header.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <thread>

using namespace koevra_test;

namespace
{

// The defaults are signed and little-endian, so an unsigned 8-bit format has to pass isSigned as
// false explicitly.
SoundFormat Pcm(int rate, int bits, int channels, bool isSigned = true, bool littleEndian = true)
{
    SoundFormat format;
    format.sampleRate = rate;
    format.bitsPerSample = bits;
    format.channels = channels;
    format.isSigned = isSigned;
    format.littleEndian = littleEndian;
    return format;
}

// Reuses Pcm, so signedness and byte order keep their PCM defaults; the expected texts for these
// encodings do not mention them.
SoundFormat Encoded(SoundEncoding encoding, int rate, int bits, int channels)
{
    SoundFormat format = Pcm(rate, bits, channels);
    format.encoding = encoding;
    return format;
}

TEST(SoundFormatTest, DefaultIsTheRecordingFormat)
{
    const SoundFormat format;
    EXPECT_EQ(format.encoding, SoundEncoding::Pcm);
    EXPECT_EQ(format.sampleRate, 44100);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.channels, 2);
    EXPECT_TRUE(format.isSigned);
    EXPECT_TRUE(format.littleEndian);
    // 44100 samples x 2 bytes x 2 channels.
    EXPECT_EQ(format.BytesPerSecond(), 176400u);
}

struct RateCase
{
    SoundFormat format;
    std::uint64_t bytesPerSecond;
};

TEST(SoundFormatTest, BytesAndSecondsFollowRateWidthAndChannels)
{
    // The rate is samples x bytes x channels: 48000 x 4 x 2 = 384000. A zero or negative field
    // must give 0, not a negative product wrapped into a huge unsigned number.
    const RateCase cases[] = {
        {Pcm(44100, 16, 2), 176400}, {Pcm(44100, 16, 1), 88200}, {Pcm(8000, 8, 1), 8000},
        {Pcm(48000, 32, 2), 384000}, {Pcm(0, 16, 2), 0},         {Pcm(44100, 16, 0), 0},
        {Pcm(-1, 16, 2), 0},         {Pcm(44100, -16, 2), 0},
    };
    for (const RateCase& c : cases) {
        const std::uint64_t rate = c.bytesPerSecond;
        EXPECT_EQ(c.format.BytesPerSecond(), rate);
        EXPECT_EQ(c.format.SecondsToBytes(3), 3 * rate);
        // Without a byte rate, the conversion to seconds must return 0 instead of dividing by
        // zero. The remaining checks are skipped because rate - 1 would wrap around.
        if (rate == 0) {
            EXPECT_EQ(c.format.BytesToSeconds(1000000), 0u);
            continue;
        }
        // Whole seconds only: one byte short of a second is still the second before.
        EXPECT_EQ(c.format.BytesToSeconds(0), 0u);
        EXPECT_EQ(c.format.BytesToSeconds(rate - 1), 0u);
        EXPECT_EQ(c.format.BytesToSeconds(rate), 1u);
        // Ten and a half seconds of bytes round down to 10.
        EXPECT_EQ(c.format.BytesToSeconds(10 * rate + rate / 2), 10u);
    }
}

struct TimeCase
{
    std::uint64_t seconds;
    MediaTime time;
};

TEST(MediaTimeTest, SplitsSecondsIntoSecondsMinutesHours)
{
    // The fields run from seconds to hours, the reverse of how a time is read: 3 h 25 min 7 s is
    // {7, 25, 3}. The cases on both sides of 60 and 3600 check the carry into the next field, and
    // each time is also converted back to its seconds.
    const TimeCase cases[] = {
        {0, {0, 0, 0}},     {59, {59, 0, 0}},      {60, {0, 1, 0}},
        {3599, {59, 59, 0}}, {3600, {0, 0, 1}},    {3 * 3600 + 25 * 60 + 7, {7, 25, 3}},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(MediaTimeFromSeconds(c.seconds), c.time) << c.seconds;
        EXPECT_EQ(SecondsOf(c.time), c.seconds) << c.seconds;
    }
}

// Reads the object as raw bytes, so reordering the fields, widening one or adding padding fails
// here even if the conversions above still pass.
TEST(MediaTimeTest, FieldsAreThreeBytesInOrder)
{
    const MediaTime time{1, 2, 3};
    EXPECT_EQ(sizeof(MediaTime), 3u);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&time);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 3);
}

TEST(MediaDescriptionTest, FileTypes)
{
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, "Unknown file"}, {1, "WAVE file"}, {2, "AIFF file"}, {3, "Unknown file"}, {255, "Unknown file"},
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(DescribeFileType(type), text) << int(type);
}

TEST(MediaDescriptionTest, SoundFormats)
{
    // Texts are compared whole, including their irregularities: ADPCM has "Sampling Rate" with a
    // capital R and leaves out the bits, ULAW leaves out bits and channels, and the unknown
    // encoding gives one line with no final newline.
    const std::pair<SoundFormat, const char*> cases[] = {
        {Pcm(44100, 16, 2),
         "Data encoding: PCM signed little endian\nSampling rate: 44100\nBits per sample: 16\n"
         "Number of channels: 2\n"},
        {Pcm(8000, 8, 1, false, false),
         "Data encoding: PCM unsigned big endian\nSampling rate: 8000\nBits per sample: 8\n"
         "Number of channels: 1\n"},
        {Encoded(SoundEncoding::Ulaw, 8000, 8, 1), "Data encoding: ULAW\nSampling rate: 8000\n"},
        {Encoded(SoundEncoding::MsAdpcm, 22050, 4, 2),
         "Data encoding: Microsoft ADPCM\nSampling Rate: 22050\nNumber of channels: 2\n"},
        {Encoded(SoundEncoding::Other, 44100, 16, 2), "Data encoding: Unknown"},
    };
    for (const auto& [format, text] : cases)
        EXPECT_EQ(DescribeSoundFormat(format), text);
}

TEST(WavHeaderTest, PcmFormatsAWavFileHolds)
{
    // WAV stores 8-bit samples unsigned and wider ones signed, all little-endian. So Pcm(8000, 8,
    // 1) is refused with its default sign and accepted as unsigned, while 16 bits are the other
    // way round.
    const std::pair<SoundFormat, bool> cases[] = {
        {Pcm(44100, 16, 2), true},
        {Pcm(8000, 16, 1), true},
        {Pcm(8000, 8, 1, false), true},
        {Pcm(48000, 32, 2), true},
        {Pcm(8000, 8, 1, true), false},
        {Pcm(44100, 16, 2, false), false},
        {Pcm(44100, 16, 2, true, false), false},
        {Pcm(44100, 12, 2), false},
        {Pcm(0, 16, 2), false},
        {Pcm(44100, 16, 0), false},
        {Encoded(SoundEncoding::Ulaw, 8000, 8, 1), false},
        {Encoded(SoundEncoding::MsAdpcm, 8000, 4, 1), false},
    };
    for (const auto& [format, holds] : cases)
        EXPECT_EQ(IsWavPcmFormat(format), holds) << DescribeSoundFormat(format);
}

TEST(WavHeaderTest, MatchesTheFieldByFieldLayout)
{
    struct Case
    {
        SoundFormat format;
        std::uint32_t dataBytes;
    };
    // The last size is the largest that fits: the RIFF size field holds 36 more than the data
    // size, which here is exactly 0xFFFFFFFF. The 7-byte case checks that an odd data size is
    // written as it is, giving a RIFF size of 43.
    const Case cases[] = {
        {Pcm(44100, 16, 2), 0},      {Pcm(44100, 16, 2), 352800}, {Pcm(44100, 16, 2), 529200},
        {Pcm(8000, 16, 1), 2000},    {Pcm(8000, 8, 1, false), 7}, {Pcm(48000, 32, 2), 0xFFFFFFFFu - 36},
    };
    for (const Case& c : cases) {
        const WavHeader header = MakeWavHeader(c.format, c.dataBytes);
        const Bytes expected
            = PcmWavHeader(static_cast<std::uint32_t>(c.format.sampleRate), static_cast<std::uint16_t>(c.format.bitsPerSample),
                             static_cast<std::uint16_t>(c.format.channels), c.dataBytes);
        // Stops here on a wrong length, since the checks below read fields at fixed offsets.
        ASSERT_EQ(expected.size(), kWavHeaderSize);
        EXPECT_EQ(Bytes(header.begin(), header.end()), expected) << c.dataBytes;
        // Reads from the expected bytes rather than from the header under test, which ties the
        // offset constants and WavRiffSize to the independently built layout.
        EXPECT_EQ(Le32(expected, kWavRiffSizeOffset), WavRiffSize(c.dataBytes));
        EXPECT_EQ(Le32(expected, kWavDataSizeOffset), c.dataBytes);
    }
}

TEST(CaptureFormatTest, PlainPcmThatBothCaptureRoutesDeliver)
{
    // Not the same set as the WAV formats: big-endian 16-bit samples can be captured though a WAV
    // file cannot hold them. Eight channels are the most accepted here and nine are refused, as
    // are 24-bit samples and signed 8-bit ones.
    const std::pair<SoundFormat, bool> cases[] = {
        {SoundFormat{}, true},
        {Pcm(8000, 16, 1), true},
        {Pcm(48000, 16, 2, true, false), true},
        {Pcm(44100, 8, 2, false), true},
        {Pcm(44100, 32, 8), true},
        {Pcm(44100, 8, 2, true), false},
        {Pcm(44100, 16, 2, false), false},
        {Pcm(44100, 24, 2), false},
        {Pcm(44100, 16, 9), false},
        {Pcm(44100, 16, 0), false},
        {Pcm(0, 16, 2), false},
        {Encoded(SoundEncoding::Ulaw, 8000, 8, 1), false},
    };
    for (const auto& [format, capturable] : cases)
        EXPECT_EQ(IsCapturable(format), capturable) << DescribeSoundFormat(format);
}

// The capture goes straight to the PulseAudio server exactly where SDL's
// sound would go there first.
TEST(CaptureChoiceTest, TheSoundServerComesFirstUnlessTheUserNamesAnotherDriverFirst)
{
    // The first name in a comma-separated list decides, so "pulseaudio,alsa" counts and
    // "alsa,pulseaudio" does not. Case is ignored and "pulse" is accepted as well, but a mere
    // beginning such as "pulseaud" is not. A null pointer stands for the variable being unset,
    // which setenv cannot express.
    const std::pair<const char*, bool> cases[] = {
        {nullptr, true},          {"pulseaudio", true},      {"PulseAudio", true},
        {"pulse", true},          {"pulseaudio,alsa", true}, {"alsa,pulseaudio", false},
        {"pipewire", false},      {"disk", false},           {"pulseaud", false},
        {"", false},
    };
    for (const auto& [named, first] : cases) {
        if (named != nullptr)
            setenv("SDL_AUDIODRIVER", named, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(SoundServerComesFirst(), first) << (named != nullptr ? named : "no driver named");
    }
    // The environment belongs to the whole process, so the last driver named must not reach the
    // tests that follow.
    unsetenv("SDL_AUDIODRIVER");
}

// A pattern that continues across chunks when `from` is the number of bytes already sent. The
// period 251 does not divide a 4096-byte chunk: the second chunk starts at 4096 % 251 = 80, so a
// lost or swapped chunk shows up as wrong values.
Bytes Counting(std::size_t count, std::size_t from = 0)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>((from + i) % 251);
    return bytes;
}

// Runs until Take returns false. Take has to wait while more bytes may still come, as the
// two-thread test relies on, so a test on a single thread must fill the quota or close the queue
// before calling this.
Bytes TakeAll(CaptureQueue& queue)
{
    Bytes all;
    Bytes chunk;
    while (queue.Take(chunk))
        all.insert(all.end(), chunk.begin(), chunk.end());
    return all;
}

TEST(CaptureQueueTest, KeepsExactlyTheQuota)
{
    CaptureQueue queue;
    queue.Reset(10);
    const Bytes input = Counting(8);
    queue.Push(input.data(), input.size());
    queue.Push(input.data(), input.size());
    queue.Push(input.data(), input.size());

    // Of the 24 bytes pushed, the quota of 10 keeps the first 8, then 2 of the second push and
    // none of the third.
    Bytes expected = input;
    expected.insert(expected.end(), input.begin(), input.begin() + 2);
    EXPECT_EQ(TakeAll(queue), expected);
}

TEST(CaptureQueueTest, CloseHandsOutWhatCameBeforeAndDropsTheRest)
{
    CaptureQueue queue;
    queue.Reset(100);
    const Bytes input = Counting(8);
    queue.Push(input.data(), input.size());
    // The quota of 100 is far from reached, so it is Close that lets TakeAll finish.
    queue.Close();
    queue.Push(input.data(), input.size());

    EXPECT_EQ(TakeAll(queue), input);
}

TEST(CaptureQueueTest, EmptyQuotaEndsAtOnce)
{
    CaptureQueue queue;
    queue.Reset(0);
    const Bytes input = Counting(8);
    queue.Push(input.data(), input.size());
    // Ends without a Close, because a quota of 0 is already met.
    EXPECT_TRUE(TakeAll(queue).empty());
}

TEST(CaptureQueueTest, ANewCaptureStartsEmpty)
{
    CaptureQueue queue;
    queue.Reset(100);
    const Bytes input = Counting(8);
    queue.Push(input.data(), input.size());
    // Drops the 8 bytes still waiting and replaces the quota. Only 4 bytes of the next push fit,
    // and they complete the new quota, so no Close is needed.
    queue.Reset(4);
    queue.Push(input.data(), input.size());
    EXPECT_EQ(TakeAll(queue), Bytes(input.begin(), input.begin() + 4));
}

TEST(CaptureQueueTest, BytesCrossThreadsInOrder)
{
    constexpr std::size_t kQuota = 176400 * 2;
    constexpr std::size_t kChunk = 4096;
    CaptureQueue queue;
    queue.Reset(kQuota);
    std::thread producer([&queue] {
        // Sends more than the quota of 352800 bytes: 88 chunks, of which the 87th is cut after 544
        // bytes and the last is dropped whole.
        for (std::size_t sent = 0; sent < kQuota + kChunk; sent += kChunk) {
            const Bytes chunk = Counting(kChunk, sent);
            queue.Push(chunk.data(), chunk.size());
        }
    });
    // Drains while the producer is still pushing, and joins only afterwards. A Push beyond the
    // quota must return rather than wait for room, or the join would hang.
    const Bytes received = TakeAll(queue);
    producer.join();
    EXPECT_EQ(received, Counting(kQuota));
}

} // namespace
