#include "tools/arrange/Arrangement.h"

namespace rr::arrange {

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
