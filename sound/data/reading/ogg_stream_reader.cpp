#include "reading/ogg_stream_reader.h"

#include "reading/id3_tags.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <unistd.h>

namespace {

// libsndfile hands libogg the file in pieces of this many bytes.
constexpr long long kReadPiece = 2048;
// It looks for the first page only this far into the stream, the bytes that
// named the format included.
constexpr long long kFirstPageSpan = 4096;
// Past the first page it looks as far as the file goes.
constexpr long long kNoLimit = std::numeric_limits<long long>::max();

} // namespace

void OggStreamReader::SyncClear::operator()(ogg_sync_state* sync) const
{
    ogg_sync_clear(sync);
    delete sync;
}

void OggStreamReader::StreamClear::operator()(ogg_stream_state* stream) const
{
    ogg_stream_clear(stream);
    delete stream;
}

OggStreamReader::OggStreamReader(int fd)
    : m_fd(fd), m_sync(new ogg_sync_state{}), m_stream(new ogg_stream_state{})
{
    ogg_sync_init(m_sync.get());
    // Made with serial number 0 and given the first page's later, as
    // libsndfile does: the reset between leaves libogg expecting any page
    // number, where a stream made with the page's serial number would take a
    // first page numbered other than 0 for a hole.
    ogg_stream_init(m_stream.get(), 0);
}

bool OggStreamReader::ReadFirstPage(ogg_packet& packet)
{
    // libsndfile holds the bytes that named the format already, and gives
    // them to libogg before it reads on.
    if (ReadOn(kFormatNameBytes) != kFormatNameBytes ||
        SyncNextPage(kFirstPageSpan - kFormatNameBytes) <= 0 || !ogg_page_bos(&m_page))
        return false;
    ogg_stream_reset_serialno(m_stream.get(), ogg_page_serialno(&m_page));
    return ogg_stream_pagein(m_stream.get(), &m_page) >= 0 &&
           ogg_stream_packetout(m_stream.get(), &packet) == 1;
}

int OggStreamReader::NextPacket(ogg_packet& packet)
{
    return ogg_stream_packetout(m_stream.get(), &packet);
}

int OggStreamReader::PeekPacket()
{
    return ogg_stream_packetpeek(m_stream.get(), nullptr);
}

int OggStreamReader::NextPage()
{
    if (m_ended)
        return 0;
    for (;;) {
        const int found = SyncNextPage(kNoLimit);
        m_ended = found == 0;
        if (found <= 0)
            return found;
        if (ogg_page_serialno(&m_page) == m_stream->serialno)
            break;
    }
    m_ended = ogg_page_eos(&m_page) != 0;
    return ogg_stream_pagein(m_stream.get(), &m_page) < 0 ? -1 : 1;
}

// The next page that libogg's sync layer finds, reading on as it needs
// more; skipLimit bounds the bytes it may pass over before the page starts.
// 1 a page, 0 none (the file ended, or the limit was reached), -1 a read
// failed.
int OggStreamReader::SyncNextPage(long long skipLimit)
{
    long long skipped = 0;
    while (skipped < skipLimit) {
        const long synced = ogg_sync_pageseek(m_sync.get(), &m_page);
        if (synced > 0)
            return 1;
        if (synced < 0) {
            skipped -= synced;
            continue;
        }
        const long got = ReadOn(std::min(kReadPiece, skipLimit - skipped));
        if (got <= 0)
            return got < 0 ? -1 : 0;
    }
    return 0;
}

// Gives libogg up to `bytes` more bytes of the file, as many as there are:
// how many it got, or -1 where a read failed before any.
long OggStreamReader::ReadOn(long long bytes)
{
    char* const buffer = ogg_sync_buffer(m_sync.get(), static_cast<long>(bytes));
    if (!buffer)
        return -1;
    long got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(m_fd, buffer + got, static_cast<std::size_t>(bytes - got), m_offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0 && got == 0)
                return -1;
            break;
        }
        got += n;
    }
    ogg_sync_wrote(m_sync.get(), got);
    m_offset += got;
    return got;
}
