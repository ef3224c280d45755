/*
 * Finds sections and parts by exact name with a linear scan, and turns a part kind into its source
 * word. A found pointer aims into the arrangement's own vectors, so adding an element can
 * invalidate it.
 */
#include "tools/arrange/Arrangement.h"

namespace rr::arrange {

std::string_view PartKindName(PartKind kind) {
    switch (kind) {
        case PartKind::Melody: return "melody";
        case PartKind::Harmony: return "harmony";
        case PartKind::Bass: return "bass";
        case PartKind::Drums: return "drums";
    }
    return "?";
}

const Section* Arrangement::FindSection(const std::string& name) const {
    for (const Section& section : sections)
        if (section.name == name) return &section;
    return nullptr;
}

const Part* Arrangement::FindPart(const std::string& name) const {
    for (const Part& part : parts)
        if (part.name == name) return &part;
    return nullptr;
}

}  // namespace rr::arrange
