#pragma once
// AssetError: a shipped asset that cannot be read, decoded or built. The message names the file
// and, for JSON assets, where in it ("/children/0/components/1/size").

#include <stdexcept>

namespace engine {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
