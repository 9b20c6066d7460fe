#include "reading/media_input.h"

#include <cerrno>
#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}
#include <sys/stat.h>
#include <unistd.h>

const char* const kMediaDecoders = "aac,alac,amrnb,amrwb,mp3float,mp3,opus,vorbis";

namespace {

// QuickTime and MPEG-4 (M4A, MP4, MOV, 3GP), Matroska and WebM, ADTS AAC.
constexpr const char* kContainers = "mov,matroska,aac";

// The bytes read to recognise the container, and then to learn the streams'
// parameters; real files show both within the first of these.
constexpr int kProbeBytes = 1 << 16;
constexpr int kAnalyseBytes = 1 << 20;
constexpr long long kAnalyseMicroseconds = 2000000;
// A file with more streams than this is no recording.
constexpr int kMostStreams = 64;

constexpr int kBufferBytes = 1 << 16;

int ReadSource(void* opaque, std::uint8_t* buffer, int size)
{
    auto* const source = static_cast<MediaInput::Source*>(opaque);
    const ssize_t got = ::pread(source->fd, buffer, static_cast<std::size_t>(size), source->position);
    if (got < 0)
        return AVERROR(EIO);
    if (got == 0)
        return AVERROR_EOF;
    source->position += got;
    return static_cast<int>(got);
}

std::int64_t SeekSource(void* opaque, std::int64_t offset, int whence)
{
    auto* const source = static_cast<MediaInput::Source*>(opaque);
    long long to = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return source->size;
    case SEEK_SET:
        to = offset;
        break;
    case SEEK_CUR:
        to = source->position + offset;
        break;
    case SEEK_END:
        to = source->size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (to < 0)
        return AVERROR(EINVAL);
    source->position = to;
    return to;
}

int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

} // namespace

void MediaInput::IoCloser::operator()(AVIOContext* io) const
{
    av_freep(&io->buffer);
    avio_context_free(&io);
}

MediaInput::MediaInput(int fd) : m_source{fd, 0, 0}
{
    // What the libraries would print of a damaged file goes to a terminal
    // nobody reads; the refusal's reason reaches the log instead.
    av_log_set_level(AV_LOG_QUIET);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    m_source.size = info.st_size;
    auto* const buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (!buffer)
        return;
    m_io.reset(avio_alloc_context(buffer, kBufferBytes, 0, &m_source, ReadSource, nullptr, SeekSource));
    if (!m_io) {
        av_free(buffer);
        return;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format)
        return;
    format->pb = m_io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = RefuseOtherFiles;
    format->format_whitelist = av_strdup(kContainers);
    format->codec_whitelist = av_strdup(kMediaDecoders);
    format->protocol_whitelist = av_strdup("");
    format->format_probesize = kProbeBytes;
    format->probesize = kAnalyseBytes;
    format->max_analyze_duration = kAnalyseMicroseconds;
    format->max_streams = kMostStreams;
    // On failure the context is freed and the pointer cleared.
    if (avformat_open_input(&format, "", nullptr, nullptr) != 0)
        return;
    m_format = format;
}

MediaInput::~MediaInput()
{
    avformat_close_input(&m_format);
}
