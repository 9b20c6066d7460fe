#ifndef KOEVRA_SOUND_MEDIA_INPUT_H
#define KOEVRA_SOUND_MEDIA_INPUT_H

#include <memory>

struct AVFormatContext;
struct AVIOContext;

// FFmpeg's demuxer on one regular file the program opened itself. The
// demuxer reads through an I/O context of our own on the descriptor, so no
// URL, protocol or path reaches the library, and any other file it asks to
// open (a reference in a QuickTime movie, say) is refused. Only the
// containers the program decodes are tried, the probing is bounded, and the
// streams' codes are checked before a decoder is opened for them.
class MediaInput
{
public:
    // The file's container; none (format() is null) when it is not one of
    // those tried, or when it is damaged beyond opening.
    explicit MediaInput(int fd);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext* format() const { return m_format; }

    // Where the demuxer reads: the descriptor, at a position of its own.
    struct Source
    {
        int fd;
        long long position;
        long long size;
    };

private:
    struct IoCloser
    {
        void operator()(AVIOContext* io) const;
    };

    Source m_source;
    std::unique_ptr<AVIOContext, IoCloser> m_io;
    AVFormatContext* m_format = nullptr;
};

// The decoders the program runs, by FFmpeg's names: the codes that phones,
// browsers and video calls record.
extern const char* const kMediaDecoders;

#endif
