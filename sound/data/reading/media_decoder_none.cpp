// A build without FFmpeg's libraries: media containers are recognised, and
// refused as such.
#include "reading/media_decoder.h"

#include "reading/media_container.h"

std::unique_ptr<PartDecoder> OpenMediaDecoder(int fd, ReadRefusal& refusal)
{
    const char* const container = MediaContainerOf(fd);
    refusal = container ? ReadRefusal{RefusalReason::Undecodable, container}
                        : ReadRefusal{RefusalReason::NotSound, {}};
    return nullptr;
}
