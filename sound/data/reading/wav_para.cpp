#include "wav_para.h"

#include "reading/sound_file_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// WAV numbers are little-endian on every host; they are put together byte by
// byte so the host's own byte order never matters.
std::int32_t int32At(const unsigned char* bytes)
{
    const std::uint32_t u =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    // Two's complement spelled out: the conversion of an out-of-range unsigned
    // value is not portable before C++20.
    return u <= 0x7fffffffu ? static_cast<std::int32_t>(u) : -static_cast<std::int32_t>(~u) - 1;
}

std::int16_t int16At(const unsigned char* bytes)
{
    const int u = bytes[0] | bytes[1] << 8;
    return static_cast<std::int16_t>(u <= 0x7fff ? u : u - 0x10000);
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readBytes(std::FILE* file, unsigned char* dst, std::size_t count)
{
    return std::fread(dst, 1, count, file) == count;
}

// A chunk id matches when its first `significant` bytes are the expected ones;
// a short read never matches.
bool readId(std::FILE* file, const char* expected, std::size_t significant)
{
    unsigned char id[4];
    return readBytes(file, id, sizeof id) && std::memcmp(id, expected, significant) == 0;
}

bool skipBytes(std::FILE* file, std::size_t count)
{
    unsigned char scratch[4];
    return count <= sizeof scratch && readBytes(file, scratch, count);
}

bool readInt16(std::FILE* file, int& value)
{
    unsigned char bytes[2];
    if (!readBytes(file, bytes, sizeof bytes))
        return false;
    value = int16At(bytes);
    return true;
}

bool readInt32(std::FILE* file, int& value)
{
    unsigned char bytes[4];
    if (!readBytes(file, bytes, sizeof bytes))
        return false;
    value = int32At(bytes);
    return true;
}

// The file at path, opened for reading only when it is a regular file. The
// open itself does not block: a FIFO or a device named like a sound file would
// otherwise hold the caller until someone writes to it. The check is made on
// the opened descriptor, so the file cannot be swapped in between.
File openRegularFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    File file(::fdopen(fd, "rb"));
    if (!file)
        ::close(fd);
    return file;
}

// Bytes between the current position and the end of the file, or -1 when the
// file cannot tell.
long long remainingBytes(std::FILE* file)
{
    struct stat info {};
    const long here = std::ftell(file);
    if (here < 0 || ::fstat(fileno(file), &info) != 0)
        return -1;
    return static_cast<long long>(info.st_size) - here;
}

// `wanted` bytes of a data chunk of dataSize bytes, from byte `skip` of it. A
// claimed size beyond what the file still holds is refused before anything is
// allocated or read, so a forged header cannot make the reader ask for
// gigabytes or wait for bytes that never come; of a real long chunk only what
// is wanted is read.
std::unique_ptr<unsigned char[]> readDataChunk(std::FILE* file, int dataSize, long long skip,
                                               int wanted)
{
    if (dataSize < 0 || wanted < 0 || skip < 0 || skip + wanted > dataSize ||
        dataSize > remainingBytes(file) || std::fseek(file, static_cast<long>(skip), SEEK_CUR) != 0)
        return nullptr;
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[wanted]);
    if (data && !readBytes(file, data.get(), static_cast<std::size_t>(wanted)))
        data.reset();
    return data;
}

} // namespace

CWavPara::CWavPara()
    : m_numSamples(0), m_framesInFile(0), m_firstFrame(0), m_lengthToFileEnd(false), m_video(false),
      m_analysisOffset(0),
      m_sensitivity(kConstructedSensitivity), m_sampleRate(0), m_bitsPerSample(0), m_channels(1),
      m_freqLow(0), m_freqHigh(0), m_powerLow(0.0), m_powerHigh(0.0)
{
}

CWavPara::~CWavPara() { FreeSampleBuffers(); }

int CWavPara::ReadWave(const char* path)
{
    return ReadWave(path, 0);
}

int CWavPara::ReadWave(const char* path, long long firstFrame)
{
    OpenSoundFile once;
    return ReadWave(path, firstFrame, once);
}

int CWavPara::ReadWave(const char* path, long long firstFrame, OpenSoundFile& kept)
{
    m_refusal = ReadRefusal{};
    const int canonical = ReadCanonicalWave(path, firstFrame);
    if (canonical == WAVE_OK || canonical == WAVE_ERR_ALLOC)
        return canonical;
    const int decoded = ReadDecodedFile(path, firstFrame, kept);
    return decoded < 0 ? WAVE_ERR_FORMAT : decoded;
}

int CWavPara::ReadDecodedFile(const char* path, long long firstFrame, OpenSoundFile& kept)
{
    const File owner = path ? openRegularFile(path) : nullptr;
    if (!owner) {
        m_refusal.reason = RefusalReason::NotSound;
        return -1;
    }
    PartDecoder* const decoder = kept.DecoderFor(fileno(owner.get()), m_refusal);
    if (!decoder)
        return -1;
    DecodedPart part = decoder->Read(firstFrame, kMaxSamples);
    if (!part.decoded) {
        // A decoder that met damage is not trusted with the next part.
        kept.Close();
        m_refusal = std::move(part.refusal);
        return -1;
    }
    m_channels = part.channels;
    m_sampleRate = part.sampleRate;
    m_bitsPerSample = 16;
    m_framesInFile = part.framesInFile;
    m_firstFrame = firstFrame;
    m_lengthToFileEnd = part.lengthToFileEnd;
    m_video = part.video;
    m_conversion = part.conversion;
    m_numSamples = static_cast<int>(part.samples.size());
    FreeSampleBuffers();
    if (!AllocSampleBuffers()) {
        FreeSampleBuffers();
        return WAVE_ERR_ALLOC;
    }
    std::copy(part.samples.begin(), part.samples.end(), m_samples.get());
    std::copy(part.samples.begin(), part.samples.end(), m_dblSamples.get());
    return WAVE_OK;
}

int CWavPara::ReadCanonicalWave(const char* path, long long firstFrame)
{
    if (path == nullptr)
        return WAVE_ERR_FORMAT;
    const File owner = openRegularFile(path);
    std::FILE* const file = owner.get();
    if (file == nullptr)
        return WAVE_ERR_FORMAT;

    if (!readId(file, "RIFF", 4) || !skipBytes(file, 4) || !readId(file, "WAVE", 4) ||
        !readId(file, "fmt", 3) || !skipBytes(file, 4) || !skipBytes(file, 2))
        return WAVE_ERR_FORMAT;

    int channels = 0;
    if (!readInt16(file, channels))
        return WAVE_ERR_FORMAT;
    if (channels != 1 && channels != 2)
        return WAVE_ERR_FORMAT;
    m_channels = channels;

    if (!readInt32(file, m_sampleRate) || !skipBytes(file, 4) || !skipBytes(file, 2) ||
        !readInt16(file, m_bitsPerSample))
        return WAVE_ERR_FORMAT;
    if (m_bitsPerSample != 16)
        return WAVE_ERR_FORMAT;

    int dataSize = 0;
    if (!readId(file, "data", 4) || !readInt32(file, dataSize))
        return WAVE_ERR_FORMAT;
    // A file of no stated frames is left to libsndfile, which tells a header
    // that gives no length from a file that holds no sound.
    const int frames = dataSize < 0 ? 0 : dataSize / 2 / m_channels;
    if (firstFrame < 0 || firstFrame >= frames)
        return WAVE_ERR_FORMAT;
    const long long left = frames - firstFrame;
    const int kept = left < kMaxSamples ? static_cast<int>(left) : kMaxSamples;
    // Only the kept frames are read; the rest of a long recording stays on disk.
    const int stride = 2 * m_channels;
    const std::unique_ptr<unsigned char[]> data =
        readDataChunk(file, dataSize, firstFrame * stride, kept * stride);
    if (!data)
        return WAVE_ERR_FORMAT;

    m_framesInFile = frames;
    m_firstFrame = firstFrame;
    m_lengthToFileEnd = false;
    m_video = false;
    m_conversion = SampleConversion{};
    m_numSamples = kept;
    FreeSampleBuffers();
    if (!AllocSampleBuffers()) {
        FreeSampleBuffers();
        return WAVE_ERR_ALLOC;
    }
    // Only the first channel is kept: sample i starts at byte 2 * channels * i.
    for (int i = 0; i < m_numSamples; ++i) {
        const short sample = int16At(data.get() + static_cast<std::size_t>(i) * stride);
        m_samples[i] = sample;
        m_dblSamples[i] = sample;
    }
    return WAVE_OK;
}

int CWavPara::SetRange(int freqLow, int freqHigh, double powerLow, double powerHigh)
{
    // A header may state any rate; below 1 Hz there is no frequency range to show.
    if (m_sampleRate <= 0)
        return RANGE_ERR_NO_RATE;
    const int nyquist = m_sampleRate / 2;
    if (freqLow < 0 || freqLow > nyquist)
        freqLow = 0;
    if (freqHigh < 0 || freqHigh > nyquist)
        freqHigh = nyquist;
    if (freqHigh < freqLow)
        freqLow = 0;
    if (powerHigh > 0.0)
        powerHigh = 0.0;
    // The lower bound is pushed 200 dB down rather than set from the upper one.
    if (powerLow > powerHigh)
        powerLow -= 200.0;
    m_freqLow = freqLow;
    m_freqHigh = freqHigh;
    m_powerLow = powerLow;
    m_powerHigh = powerHigh;
    return RANGE_OK;
}

bool CWavPara::AllocSampleBuffers()
{
    if (m_numSamples < 0)
        return false;
    m_dblSamples.reset(new (std::nothrow) double[m_numSamples]);
    m_samples.reset(new (std::nothrow) short[m_numSamples]);
    if (m_dblSamples && m_samples)
        return true;
    FreeSampleBuffers();
    return false;
}

void CWavPara::FreeSampleBuffers()
{
    m_dblSamples.reset();
    m_samples.reset();
}
