// A build without FFmpeg's libraries: media containers are recognised, and
// refused as such.
#include "reading/media_decoder.h"

#include "reading/media_container.h"

DecodedPart DecodeMediaFile(int fd, long long, int)
{
    DecodedPart part;
    const char* const container = MediaContainerOf(fd);
    part.refusal = container ? ReadRefusal{RefusalReason::Undecodable, container}
                             : ReadRefusal{RefusalReason::NotSound, {}};
    return part;
}
