// Media files through the real window, made by the ffmpeg tool at test time:
// an M4A read, analysed and played; a WebM recording whose container states
// no length, walked part by part with real key presses; a video's sound;
// and each refusal of a media file, which leaves the sound shown before in
// place.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <wx/statusbr.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "file_parts.h"
#include "ids.h"
#include "media_files.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "reading/sound_file_decoder.h"
#include "sound_files.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

// Stands in ffmpeg's arguments for the path of the test's voice.
const std::string kVoice = "<voice>";

// A tiny video track for ffmpeg to add.
const std::vector<std::string> kPicture = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10"};

class MediaWindowTest : public CommandTest
{
protected:
    // A mono WAV file of a gliding voice, the source of the media files.
    std::string WriteVoice(int rate, double seconds)
    {
        const Glide voice{140, 50, 0.7, 6000, 5000, true, 200};
        std::vector<std::int32_t> top;
        for (const std::int16_t s : GlidingVoice(static_cast<int>(seconds * rate), rate, voice, 7))
            top.push_back(static_cast<std::int32_t>(s) * 65536);
        const std::string path = (m_dir / "voice.wav").string();
        EXPECT_TRUE(WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, top));
        return path;
    }

    // The file `name` of this test, made by ffmpeg from the arguments (kVoice
    // standing for `voice`); empty when ffmpeg failed.
    std::string MakeMedia(const std::string& name, std::vector<std::string> arguments, const std::string& voice,
                          bool toPipe = false)
    {
        std::replace(arguments.begin(), arguments.end(), kVoice, voice);
        const std::string path = (m_dir / name).string();
        return RunFfmpeg(arguments, path, toPipe) ? path : std::string();
    }

    // The whole file decoded as the reader decodes it.
    static DecodedPart DecodeWhole(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        DecodedPart whole = DecodeSoundFile(fd, 0, 1 << 26);
        ::close(fd);
        return whole;
    }

    // The shown sound is frames [first, first + count) of the whole decode,
    // set up for every command.
    ::testing::AssertionResult Shows(const DecodedPart& whole, long long first, long long count) const
    {
        const CWavPara& wave = *frame->m_wavePara;
        if (wave.m_firstFrame != first || wave.m_numSamples != count)
            return ::testing::AssertionFailure() << "frames from " << wave.m_firstFrame << ", "
                                                 << wave.m_numSamples << " of them";
        const auto from = whole.samples.begin() + first;
        const auto differing = std::mismatch(from, from + count, wave.m_samples.get());
        if (differing.first != from + count)
            return ::testing::AssertionFailure() << "differs at frame " << first + (differing.first - from);
        if (!frame->Feeds().SoundReady() || frame->m_canvasPanelUp->m_waveData != frame->m_workPara->m_span.get())
            return ::testing::AssertionFailure() << "the sound is not shown";
        return ::testing::AssertionSuccess();
    }

    wxString StatusName() const { return frame->GetStatusBar()->GetStatusText(1); }
};

TEST_F(MediaWindowTest, AnM4aIsReadAnalysedAndPlayed)
{
    const std::string path =
        MakeMedia("speech.m4a", {"-i", kVoice, "-c:a", "aac", "-b:a", "96k"}, WriteVoice(44100, 3));
    ASSERT_FALSE(path.empty()) << "ffmpeg made no M4A";
    const DecodedPart whole = DecodeWhole(path);
    ASSERT_TRUE(whole.decoded);

    Read(path);

    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"AAC sound is decoded to 16-bit samples.", path + " read."}));
    EXPECT_EQ(StatusName(), "speech.m4a");
    EXPECT_EQ(frame->m_wavePath, path);
    EXPECT_EQ(frame->m_wavePara->m_sampleRate, 44100);
    ASSERT_TRUE(Shows(whole, 0, whole.framesInFile));

    // The voiceprint run ends by playing the analysed stretch; the play
    // button plays it again.
    const CWorkMemory& work = *frame->m_workPara;
    const Samples span(whole.samples.begin(), whole.samples.begin() + work.m_spanLen);
    Click(ID_VOICEPRINT);
    const auto finished = [&] {
        return frame->m_dlgProgress == nullptr && WasLogged("finish voiceprint calculation.");
    };
    ASSERT_TRUE(PumpUntil(finished, std::chrono::seconds(60)));
    EXPECT_TRUE(frame->Feeds().VoiceprintReady());
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, myCanvasPanel::kContentVoiceprint);
    EXPECT_EQ(frame->m_canvasPanel->m_vpData, work.m_restDb.get());
    EXPECT_TRUE(PlayedExactly(audio.Played(), span));
    EXPECT_TRUE(PlayedExactly(PlayAndCapture(), span));
}

// A browser's recording: Opus in WebM written as it is made, so its header
// states no length. The reader counts its packets to find one, and every
// part holds what a decode of the whole file holds there.
TEST_F(MediaWindowTest, AWebmWithNoStatedLengthIsWalkedToItsLastPart)
{
    constexpr int kRate = 48000;
    const std::string path = MakeMedia("recording.webm", {"-i", kVoice, "-c:a", "libopus", "-f", "webm"},
                                       WriteVoice(kRate, 25), true);
    ASSERT_FALSE(path.empty()) << "ffmpeg made no WebM";
    const DecodedPart whole = DecodeWhole(path);
    ASSERT_TRUE(whole.decoded);
    const long long length = whole.framesInFile;
    const long long step = PartStep(kRate);
    ASSERT_EQ(PartCount(length, kRate), 3) << length << " frames";

    Read(path);

    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"Opus sound is decoded to 16-bit samples.",
                                                 "long file: only its first 480000 samples are shown.",
                                                 "PageDown/PageUp, Home/End and Ctrl+G move through it.",
                                                 path + " read."}));
    EXPECT_EQ(StatusName(), wxString::FromUTF8("recording.webm \u00b7 part 1 of 3 \u00b7 0:00\u20130:10 of 0:25"));
    EXPECT_EQ(frame->m_wavePara->m_framesInFile, length);
    EXPECT_TRUE(Shows(whole, 0, kMaxSamples));

    // Each part is decoded afresh, and its read says so as the file's did.
    const wxString decoded = "Opus sound is decoded to 16-bit samples.";
    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), (std::vector<wxString>{decoded, "part 2 of 3: 10.0 s from 9.0 s."}));
    EXPECT_TRUE(Shows(whole, step, kMaxSamples));
    const long long last = length - 2 * step;
    const wxString lastLine = wxString::Format("part 3 of 3: %.1f s from 18.0 s.", static_cast<double>(last) / kRate);
    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), (std::vector<wxString>{decoded, lastLine}));
    EXPECT_TRUE(Shows(whole, 2 * step, last));
    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"last part already shown."});
    EXPECT_TRUE(Shows(whole, 2 * step, last));
    EXPECT_EQ(frame->m_wavePath, path);
    EXPECT_EQ(StatusName(), wxString::FromUTF8("recording.webm \u00b7 part 3 of 3 \u00b7 0:18\u20130:25 of 0:25"));
}

TEST_F(MediaWindowTest, AVideosSoundIsShownAndTheLogSaysSo)
{
    std::vector<std::string> arguments = kPicture;
    arguments.insert(arguments.end(), {"-i", kVoice, "-c:v", "mpeg4", "-c:a", "aac", "-shortest"});
    const std::string path = MakeMedia("clip.mp4", arguments, WriteVoice(44100, 2));
    ASSERT_FALSE(path.empty()) << "ffmpeg made no video";
    const DecodedPart whole = DecodeWhole(path);
    ASSERT_TRUE(whole.decoded);

    Read(path);

    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"AAC sound is decoded to 16-bit samples.",
                                                 "video file: its sound is shown.", path + " read."}));
    EXPECT_EQ(StatusName(), "clip.mp4");
    EXPECT_TRUE(Shows(whole, 0, whole.framesInFile));
}

// Media files the reader refuses, each for its own reason.
struct RefusalCase
{
    const char* name;
    std::vector<std::string> arguments; // ffmpeg's, kVoice standing for the voice
    // What becomes of the file after ffmpeg made it; null for nothing.
    void (*damage)(const std::string& path);
    const char* line;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

// The container's first box (its file type) kept, the rest noise of the
// same size.
void NoiseAfterTheFirstBox(const std::string& path)
{
    Bytes bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 4u);
    const std::size_t boxSize = std::size_t{bytes[0]} << 24 | std::size_t{bytes[1]} << 16 |
                                std::size_t{bytes[2]} << 8 | bytes[3];
    unsigned state = 7;
    for (std::size_t i = boxSize; i < bytes.size(); ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<std::uint8_t>(state >> 16);
    }
    WriteBytes(path, bytes);
}

// The sizes of the file's packets in their order, as ffmpeg lists them.
std::vector<long long> PacketSizes(const std::string& path)
{
    const std::string list = path + ".crc";
    std::vector<long long> sizes;
    if (!RunFfmpeg({"-i", path, "-c", "copy", "-f", "framecrc"}, list))
        return sizes;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // stream, decoding time, presentation time, duration, size, checksum
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5; ++i)
            std::getline(fields, field, ',');
        sizes.push_back(std::stoll(field));
    }
    std::remove(list.c_str());
    return sizes;
}

// An M4A whose header comes first, cut where a packet ends short of 60% of
// its bytes, as an interrupted copy may leave it: the header states all of
// the sound, the file holds its first packets whole.
void CutBetweenPackets(const std::string& path)
{
    const Bytes bytes = ReadBytes(path);
    const char tag[] = {'m', 'd', 'a', 't'};
    long long end = std::search(bytes.begin(), bytes.end(), std::begin(tag), std::end(tag)) - bytes.begin() + 4;
    const long long limit = static_cast<long long>(bytes.size()) * 6 / 10;
    const std::vector<long long> sizes = PacketSizes(path);
    ASSERT_FALSE(sizes.empty()) << "ffmpeg listed no packets";
    for (const long long size : sizes) {
        if (end + size > limit)
            break;
        end += size;
    }
    ASSERT_LT(end, limit);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(end));
}

// The same file cut at 60% of its bytes, within a packet.
void CutWithinAPacket(const std::string& path)
{
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 6 / 10);
}

std::vector<std::string> SilentVideo()
{
    std::vector<std::string> arguments = kPicture;
    arguments.insert(arguments.end(), {"-t", "2", "-c:v", "mpeg4", "-an"});
    return arguments;
}

const RefusalCase kRefusals[] = {
    {"noise_after_its_first_box.m4a", {"-i", kVoice, "-c:a", "aac"}, NoiseAfterTheFirstBox,
     "not a sound file that can be read."},
    {"ac3.mp4", {"-i", kVoice, "-c:a", "ac3"}, nullptr, "its sound cannot be decoded (AC3)."},
    {"silent_video.mp4", SilentVideo(), nullptr, "the file holds no sound."},
    {"cut_between_packets.m4a", {"-i", kVoice, "-c:a", "aac", "-movflags", "+faststart"}, CutBetweenPackets,
     "the file ends before its header says it does."},
    {"cut_within_a_packet.m4a", {"-i", kVoice, "-c:a", "aac", "-movflags", "+faststart"}, CutWithinAPacket,
     "the file ends before its header says it does."},
};

class MediaRefusalTest : public MediaWindowTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(MediaRefusalTest, IsLoggedAndLeavesTheShownSoundInPlace)
{
    const RefusalCase& c = GetParam();
    const std::string path = MakeMedia(c.name, c.arguments, WriteVoice(44100, 2));
    ASSERT_FALSE(path.empty()) << "ffmpeg made no " << c.name;
    if (c.damage)
        c.damage(path);
    const Samples samples = RampSamples(9217);
    LoadMono(8000, samples);
    const wxString loadedPath = frame->m_wavePath;
    const wxString status = StatusName();
    const wxImage wave = CanvasImage(*frame->m_canvasPanelUp);
    const wxImage spectrum = CanvasImage(*frame->m_canvasPanel);
    ClearLog();

    Read(path);

    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"failed read file.", c.line, path + " read."}));
    EXPECT_EQ(StatusName(), status);
    EXPECT_EQ(frame->m_wavePath, loadedPath);
    EXPECT_TRUE(frame->Feeds().SoundReady());
    ASSERT_EQ(frame->m_wavePara->m_numSamples, 9217);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), frame->m_wavePara->m_samples.get()));
    EXPECT_TRUE(SameImage(CanvasImage(*frame->m_canvasPanelUp), wave));
    EXPECT_TRUE(SameImage(CanvasImage(*frame->m_canvasPanel), spectrum));
}

INSTANTIATE_TEST_SUITE_P(Files, MediaRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
} // namespace app_test
