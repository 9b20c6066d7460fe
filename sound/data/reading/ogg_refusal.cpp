#include "reading/ogg_refusal.h"

#include "reading/id3_tags.h"
#include "reading/ogg_stream_reader.h"

#include <cstring>
#include <memory>
#include <optional>

#include <unistd.h>
#include <vorbis/codec.h>

namespace {

struct InfoClear
{
    void operator()(vorbis_info* info) const
    {
        vorbis_info_clear(info);
        delete info;
    }
};

struct CommentClear
{
    void operator()(vorbis_comment* comment) const
    {
        vorbis_comment_clear(comment);
        delete comment;
    }
};

// libsndfile names the codec of an Ogg stream by the start of its first
// page's body; a Vorbis identification header starts with these bytes.
constexpr char kVorbisName[] = "\x01vorbis";
constexpr long kVorbisNameBytes = sizeof kVorbisName - 1;

bool IsOggStreamAt(int fd, long long at)
{
    unsigned char name[kFormatNameBytes];
    return ::pread(fd, name, sizeof name, at) == static_cast<ssize_t>(sizeof name) &&
           std::memcmp(name, "OggS", 4) == 0;
}

bool NamesVorbis(const ogg_page& page)
{
    return page.body_len >= kVorbisNameBytes && std::memcmp(page.body, kVorbisName, kVorbisNameBytes) == 0;
}

// Whether libvorbis takes the packet for an identification header.
bool IsIdentificationHeader(ogg_packet& packet)
{
    const std::unique_ptr<vorbis_info, InfoClear> info(new vorbis_info{});
    const std::unique_ptr<vorbis_comment, CommentClear> comment(new vorbis_comment{});
    vorbis_info_init(info.get());
    vorbis_comment_init(comment.get());
    return vorbis_synthesis_headerin(info.get(), comment.get(), &packet) >= 0;
}

// libsndfile's header read, from the stream's first packet: that packet
// begins the stream, is alone on its page and is an identification header;
// two more packets follow, with no hole before either and before the stream
// or the file ends. libsndfile hands those two to libvorbis too but goes on
// whatever it answers, so what they hold does not decide here.
bool HeaderReadFails(OggStreamReader& stream, ogg_packet& first)
{
    if (!first.b_o_s || stream.PeekPacket() != 0 || !IsIdentificationHeader(first))
        return true;
    ogg_packet packet{};
    for (int packets = 0; packets < 2;) {
        const int got = stream.NextPacket(packet);
        if (got < 0 || (got == 0 && stream.NextPage() != 1))
            return true;
        packets += got;
    }
    return false;
}

} // namespace

bool IsRefusedOggFile(int fd)
{
    const std::optional<FormatName> name = FindFormatName(fd);
    if (!name || !IsOggStreamAt(fd, name->at))
        return false;
    // Behind tags the stream is embedded in a larger file to libsndfile,
    // which it refuses whatever the stream holds, though only after reading
    // its headers.
    if (name->behindTags)
        return true;
    OggStreamReader stream(fd);
    ogg_packet first{};
    return stream.ReadFirstPage(first) && NamesVorbis(stream.Page()) && HeaderReadFails(stream, first);
}
