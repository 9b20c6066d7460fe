#ifndef KOEVRA_SOUND_ID3_TAGS_H
#define KOEVRA_SOUND_ID3_TAGS_H

#include <optional>

// The 12 bytes libsndfile reads to name a file's format.
constexpr int kFormatNameBytes = 12;

// Where libsndfile reads those bytes in a file: at its start, or past the
// ID3v2 tags (versions 2 to 4) there, which it skips one after another while
// the file goes on beyond each.
struct FormatName
{
    long long at;
    bool behindTags;
};

// The place in the open regular file fd; none where libsndfile, skipping
// tags, comes to read no name at all.
std::optional<FormatName> FindFormatName(int fd);

#endif
