#pragma once
// The lines of one section, as the arrangement parser collected them, made into a Section: bars of
// notes, chords and pattern names, each checked against the song's metre, parts and patterns.

#include "tools/arrange/Arrangement.h"

#include <string>
#include <vector>

namespace rr::arrange::detail {

struct SectionEntry {
    std::string key;    ///< chords, dynamics, transpose, chart or a part's name
    std::string value;  ///< the rest of the line
    int line = 0;
};

struct SectionSource {
    std::string name;
    std::string like;  ///< the section this one starts as a copy of; empty for none
    int line = 0;
    std::vector<SectionEntry> entries;
};

/// `song` holds the header, parts, patterns and the sections defined before this one.
Section ResolveSection(const Arrangement& song, const SectionSource& source);

}  // namespace rr::arrange::detail
