#pragma once
// FirebaseParameter: one parameter of a Firebase Analytics event. The service knows three kinds of
// value: integers (64-bit), floating numbers and text; everything else reaches it as text.

#include <cstdint>
#include <string>
#include <variant>

namespace rr {

struct FirebaseParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;

    friend bool operator==(const FirebaseParameter&, const FirebaseParameter&) = default;
};

}  // namespace rr
