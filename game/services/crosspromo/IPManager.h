#pragma once
// IPManager: the local IPv4 address the cross promotion describes the device with.
// Does not: pick among several adapters by any rule but the host's own order.

#include <string>

namespace rr::IPManager {

/// The first IPv4 address of this host's entry (its name resolved), else of its network
/// adapters, as dotted text. Throws std::runtime_error("No network adapters with an IPv4 address
/// in the system!") when there is none.
std::string GetLocalIPAddress();

}  // namespace rr::IPManager
