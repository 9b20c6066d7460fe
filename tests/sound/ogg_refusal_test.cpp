// Ogg Vorbis files whose headers are cut or damaged at one point or another
// are refused, and the reader's own check refuses exactly those whose header
// read would fail in libsndfile (and Ogg streams behind ID3 tags, which
// libsndfile refuses whole), before libsndfile is given them. Valid Ogg
// Vorbis and Opus files still read sample for sample as libsndfile decodes
// them. In the sanitizer build LeakSanitizer checks every test at its end,
// with nothing of libvorbis left out: a broken file let through to
// libsndfile would show as libvorbis's state left behind.
#include "reading/ogg_refusal.h"
#include "wav_para.h"

#include "sound_files.h"
#include "temp_files.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using koevra_test::Bytes;

constexpr int kFrames = 12000;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};

bool CheckRefuses(const std::string& path)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    EXPECT_NE(file, nullptr) << path;
    return file && IsRefusedOggFile(fileno(file.get()));
}

std::vector<double> Voice(int channels)
{
    std::vector<double> v;
    for (int i = 0; i < kFrames; ++i)
        for (int c = 0; c < channels; ++c)
            v.push_back((0.45 * std::sin(i * 0.031) + 0.2 * std::sin(i * 0.173)) / (c + 1));
    return v;
}

// A page's head: 27 bytes, the last of them the count of lacing values
// that follow, which add up to the length of its body.
constexpr std::size_t kPageHead = 27;
constexpr std::size_t kLacingCount = kPageHead - 1;

// Where each page of an Ogg file starts, and its length.
struct PageSpan
{
    std::size_t at;
    std::size_t size;
};

std::vector<PageSpan> Pages(const Bytes& file)
{
    std::vector<PageSpan> pages;
    for (std::size_t at = 0; at + kPageHead <= file.size();) {
        const std::size_t head = kPageHead + file[at + kLacingCount];
        const auto lacing = file.begin() + static_cast<std::ptrdiff_t>(at + kPageHead);
        const std::size_t body =
            std::accumulate(lacing, file.begin() + static_cast<std::ptrdiff_t>(at + head), std::size_t{0});
        pages.push_back({at, head + body});
        at += head + body;
    }
    return pages;
}

// Sets a page's checksum for its bytes as they are now, so libogg takes a
// page that was changed on purpose.
void Reseal(Bytes& file, const PageSpan& page)
{
    const std::size_t head = kPageHead + file[page.at + kLacingCount];
    ogg_page view{};
    view.header = file.data() + page.at;
    view.header_len = static_cast<long>(head);
    view.body = file.data() + page.at + head;
    view.body_len = static_cast<long>(page.size - head);
    ogg_page_checksum_set(&view);
}

// An ID3v2.3 tag of `size` bytes after its 10-byte head.
Bytes Id3Tag(std::uint8_t size)
{
    Bytes tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, size};
    tag.resize(tag.size() + size, 0);
    return tag;
}

void PutInFront(Bytes& file, const Bytes& head)
{
    file.insert(file.begin(), head.begin(), head.end());
}

// libsndfile writes an Ogg Vorbis file as a first page with the
// identification header alone, a second with the comment and codebook
// headers, then the sound's pages.
constexpr std::size_t kFirstPage = 0;
constexpr std::size_t kHeadersPage = 1;
constexpr std::size_t kSoundPage = 2;
// In a page: its flags, serial number and sequence number.
constexpr std::size_t kFlags = 5;
constexpr std::size_t kSerial = 14;
constexpr std::size_t kSequence = 18;
constexpr std::uint8_t kBeginsStream = 2;
// In the first page, the identification header's version (after its type
// and "vorbis") and channel count; the header is the body, after the one
// lacing value.
constexpr std::size_t kIdentification = kPageHead + 1;
constexpr std::size_t kVersion = kIdentification + 7;
constexpr std::size_t kChannels = kIdentification + 11;

struct BrokenCase
{
    const char* name;
    std::function<void(Bytes&)> damage;
    // Whether the reader's own check refuses it; where not, libsndfile
    // refuses it before it reads a Vorbis header.
    bool refusedByTheCheck;
};

void PrintTo(const BrokenCase& c, std::ostream* out)
{
    *out << c.name;
}

const BrokenCase kBroken[] = {
    {"cut_inside_the_first_page", [](Bytes& f) { f.resize(40); }, false},
    {"cut_after_the_first_page", [](Bytes& f) { f.resize(Pages(f)[kHeadersPage].at); }, true},
    {"cut_inside_the_headers_page",
     [](Bytes& f) {
         const PageSpan page = Pages(f)[kHeadersPage];
         f.resize(page.at + page.size / 2);
     },
     true},
    {"headers_page_garbled", [](Bytes& f) { f[Pages(f)[kHeadersPage].at + 200] ^= 0x5a; }, true},
    {"headers_page_missing",
     [](Bytes& f) {
         const PageSpan page = Pages(f)[kHeadersPage];
         f.erase(f.begin() + static_cast<std::ptrdiff_t>(page.at),
                 f.begin() + static_cast<std::ptrdiff_t>(page.at + page.size));
     },
     true},
    {"headers_page_of_another_stream",
     [](Bytes& f) {
         const PageSpan page = Pages(f)[kHeadersPage];
         f[page.at + kSerial] ^= 1;
         Reseal(f, page);
     },
     true},
    {"a_page_number_skipped_before_the_headers",
     [](Bytes& f) {
         const PageSpan page = Pages(f)[kHeadersPage];
         ++f[page.at + kSequence];
         Reseal(f, page);
     },
     true},
    {"identification_of_another_version",
     [](Bytes& f) {
         f[kVersion] = 1;
         Reseal(f, Pages(f)[kFirstPage]);
     },
     true},
    {"identification_without_channels",
     [](Bytes& f) {
         f[kChannels] = 0;
         Reseal(f, Pages(f)[kFirstPage]);
     },
     true},
    {"identification_split_in_two_packets",
     [](Bytes& f) {
         // The 30-byte header becomes two packets of 15 on the first page: one
         // more lacing value, and one more byte in the page's head.
         ASSERT_EQ(f[kLacingCount], 1);
         ASSERT_EQ(f[kPageHead], 30);
         f[kLacingCount] = 2;
         f[kPageHead] = 15;
         f.insert(f.begin() + kPageHead + 1, 15);
         Reseal(f, Pages(f)[kFirstPage]);
     },
     true},
    {"first_page_does_not_begin_the_stream",
     [](Bytes& f) {
         f[kFlags] &= static_cast<std::uint8_t>(~kBeginsStream);
         Reseal(f, Pages(f)[kFirstPage]);
     },
     false},
    {"behind_an_id3_tag_cut_after_the_first_page",
     [](Bytes& f) {
         f.resize(Pages(f)[kHeadersPage].at);
         PutInFront(f, Id3Tag(20));
     },
     true},
    // libsndfile reads an Ogg stream behind tags, then refuses the file as an
    // embedded one, whatever the stream holds.
    {"behind_an_id3_tag_whole", [](Bytes& f) { PutInFront(f, Id3Tag(20)); }, true},
    // After a tag of fewer than 12 bytes libsndfile reads the next 12 from
    // its 12th byte on, finds no format there, and reads no Ogg stream.
    {"behind_a_tag_of_ten_bytes", [](Bytes& f) { PutInFront(f, Id3Tag(0)); }, false},
};

class BrokenVorbisTest : public koevra_test::TempDirTest, public ::testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenVorbisTest, IsRefused)
{
    const std::string valid = (m_dir / "valid.ogg").string();
    ASSERT_TRUE(koevra_test::WriteSoundFile(valid, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, Voice(1)));
    Bytes bytes = koevra_test::ReadBytes(valid);
    ASSERT_GT(Pages(bytes).size(), kSoundPage);
    ASSERT_EQ(Pages(bytes)[kFirstPage].size, 58u) << "the identification header alone on its page";
    GetParam().damage(bytes);
    const std::string path = write("broken.ogg", bytes);

    EXPECT_EQ(CheckRefuses(path), GetParam().refusedByTheCheck);
    // The same result as any file libsndfile refuses: the canonical reader's.
    CWavPara sound;
    EXPECT_EQ(sound.ReadWave(path.c_str()), WAVE_ERR_FORMAT);
    EXPECT_EQ(sound.m_samples, nullptr);
    EXPECT_EQ(sound.m_numSamples, 0);
}

INSTANTIATE_TEST_SUITE_P(Headers, BrokenVorbisTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             return std::string(info.param.name);
                         });

using BrokenVorbisHeaders = koevra_test::TempDirTest;

// Every length of a valid file short of its sound: each cut from the first
// page's end on is refused by the check, each shorter one by libsndfile as
// no Ogg stream, and none is read.
TEST_F(BrokenVorbisHeaders, EveryCutBeforeTheSoundIsRefused)
{
    const std::string valid = (m_dir / "whole.ogg").string();
    ASSERT_TRUE(koevra_test::WriteSoundFile(valid, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, Voice(1)));
    const Bytes whole = koevra_test::ReadBytes(valid);
    const std::vector<PageSpan> pages = Pages(whole);
    ASSERT_GT(pages.size(), kSoundPage);
    for (std::size_t size = 0; size < pages[kSoundPage].at; ++size) {
        const std::string path =
            write("cut.ogg", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        ASSERT_EQ(CheckRefuses(path), size >= pages[kHeadersPage].at) << size;
        CWavPara wave;
        ASSERT_EQ(wave.ReadWave(path.c_str()), WAVE_ERR_FORMAT) << size;
    }
}

// The reader's corpus: its damaged Ogg Vorbis seeds (one garbled, whose
// headers page is passed over as corrupt; two cut after the first page, one
// of them behind a tag) are refused by the check, its valid seeds are not.
TEST(BrokenVorbisCorpus, TheDamagedSeedsAreRefusedByTheCheck)
{
    int damaged = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KOEVRA_READWAVE_CORPUS)) {
        if (entry.path().filename().string().rfind("damaged_ogg_", 0) != 0)
            continue;
        ++damaged;
        EXPECT_TRUE(CheckRefuses(entry.path().string())) << entry.path();
    }
    EXPECT_EQ(damaged, 3);
    for (const auto& entry : std::filesystem::directory_iterator(KOEVRA_FORMATS_CORPUS))
        EXPECT_FALSE(CheckRefuses(entry.path().string())) << entry.path();
}

struct ValidCase
{
    const char* name;
    int format;
    int rate;
    int channels;
};

void PrintTo(const ValidCase& c, std::ostream* out)
{
    *out << c.name;
}

class ValidOggTest : public koevra_test::TempDirTest, public ::testing::WithParamInterface<ValidCase>
{
};

// libsndfile's own decoding of the file's first channel from a frame on,
// put on the 16-bit scale as the reader puts lossy sound.
std::vector<std::int16_t> DecodedByLibsndfile(const std::string& path, long long first)
{
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    EXPECT_NE(file, nullptr) << path;
    if (!file)
        return {};
    EXPECT_EQ(sf_seek(file.get(), first, SEEK_SET), first);
    std::vector<double> frames(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_double(file.get(), frames.data(), info.frames);
    std::vector<std::int16_t> samples;
    for (sf_count_t i = 0; i < got; ++i) {
        bool clipped = false;
        samples.push_back(FloatTo16(frames[static_cast<std::size_t>(i * info.channels)], clipped));
    }
    return samples;
}

TEST_P(ValidOggTest, IsReadAsLibsndfileDecodesIt)
{
    const ValidCase& c = GetParam();
    const std::string path = (m_dir / c.name).string();
    ASSERT_TRUE(koevra_test::WriteSoundFile(path, c.format, c.rate, c.channels, Voice(c.channels)));
    EXPECT_FALSE(CheckRefuses(path));
    for (const long long first : {0LL, 4321LL}) {
        SCOPED_TRACE(first);
        CWavPara sound;
        ASSERT_EQ(sound.ReadWave(path.c_str(), first), WAVE_OK);
        EXPECT_EQ(sound.m_channels, c.channels);
        EXPECT_EQ(sound.m_framesInFile, kFrames);
        EXPECT_EQ(sound.m_conversion.source, SampleSource::Lossy);
        const std::vector<std::int16_t> kept(sound.m_samples.get(), sound.m_samples.get() + sound.m_numSamples);
        EXPECT_EQ(kept, DecodedByLibsndfile(path, first));
        EXPECT_EQ(kept.size(), static_cast<std::size_t>(kFrames - first));
    }
}

const ValidCase kValid[] = {
    {"vorbis_mono_8000", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1},
    {"vorbis_stereo_44100", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2},
    {"opus_mono_16000", SF_FORMAT_OGG | SF_FORMAT_OPUS, 16000, 1},
    {"opus_stereo_48000", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2},
};

INSTANTIATE_TEST_SUITE_P(Files, ValidOggTest, ::testing::ValuesIn(kValid),
                         [](const ::testing::TestParamInfo<ValidCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
