/*
 * Turns a typeid name into the short class name that TypeNameOf shows for types without their own
 * RR_COMPONENT name.
 */
#include "game/core/SingletonSupport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace rr::detail {

std::string SimpleClassName(const char* typeidName) {
    int status = 0;
    // The demangler allocates the text with malloc, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeidName, nullptr, nullptr, &status),
                                                      std::free);
    std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(typeidName);
    // Cut at the last "::" that is not inside template arguments.
    int depth = 0;
    std::size_t start = 0;
    // "rr::Box<rr::Song>" gives "Box<rr::Song>": start becomes 4 after the first "::", and the
    // inner one is skipped at depth 1.
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace rr::detail
