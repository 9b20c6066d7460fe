#ifndef KOEVRA_SOUND_OGG_STREAM_READER_H
#define KOEVRA_SOUND_OGG_STREAM_READER_H

#include <memory>

#include <ogg/ogg.h>

// The first logical stream of an Ogg file, page by page and packet by packet,
// read the way libsndfile's Ogg container reads it when it opens the file:
// the same bytes reach libogg in the same pieces and in the same order, the
// first page is looked for within the same span, and pages of other streams
// are passed over alike. So whatever this reader meets (a page it cannot
// find, a hole, the end) libsndfile meets at the same packet.
class OggStreamReader
{
public:
    // The stream of the open regular file fd, which starts with the "OggS"
    // that named the format.
    explicit OggStreamReader(int fd);

    // Finds the first page and takes its first packet: false where
    // libsndfile refuses the file before it looks at the codec.
    bool ReadFirstPage(ogg_packet& packet);
    // The page found last.
    const ogg_page& Page() const { return m_page; }

    // libogg's answers for the stream's next packet: 1 there is one, 0 there
    // is none yet, -1 a hole comes first.
    int NextPacket(ogg_packet& packet);
    int PeekPacket();
    // Puts the stream's next page in: 1 done, 0 the stream or the file has
    // ended, -1 a read failed or libogg refused the page.
    int NextPage();

private:
    struct SyncClear
    {
        void operator()(ogg_sync_state* sync) const;
    };
    struct StreamClear
    {
        void operator()(ogg_stream_state* stream) const;
    };

    int SyncNextPage(long long skipLimit);
    long ReadOn(long long bytes);

    const int m_fd;
    long long m_offset = 0; // of the next byte to read
    // libsndfile's mark that the stream is over: its last page, or the end
    // of the file, has been met.
    bool m_ended = false;
    ogg_page m_page{};
    const std::unique_ptr<ogg_sync_state, SyncClear> m_sync;
    const std::unique_ptr<ogg_stream_state, StreamClear> m_stream;
};

#endif
