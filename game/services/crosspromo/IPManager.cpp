/*
 * Finds an IPv4 address in two steps: first by resolving the host's own name, then, if that gives
 * nothing, by walking the network adapters. Both steps report failure as an empty string, and only
 * the public function turns a double failure into an exception.
 */
#include "game/services/crosspromo/IPManager.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace rr::IPManager {
namespace {

// The caller must have checked that the family is AF_INET, since the cast reads the address as a
// sockaddr_in.
std::string Text(const sockaddr* address) {
    std::array<char, INET_ADDRSTRLEN> text{};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size()) ? text.data() : "";
}

// The host entry: this machine's name, resolved for IPv4.
std::string FromHostEntry() {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return "";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.data(), nullptr, &hints, &found) != 0) return "";
    std::string address;
    // The loop ends at the first address that converts to text; the text is a copy, so the list
    // can be freed afterwards.
    for (const addrinfo* a = found; a && address.empty(); a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addr) address = Text(a->ai_addr);
    freeaddrinfo(found);
    return address;
}

std::string FromAdapters() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    std::string address;
    for (const ifaddrs* a = list; a && address.empty(); a = a->ifa_next)
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET) address = Text(a->ifa_addr);
    freeifaddrs(list);
    return address;
}

}  // namespace

std::string GetLocalIPAddress() {
    std::string address = FromHostEntry();
    if (address.empty()) address = FromAdapters();
    if (address.empty()) throw std::runtime_error("No network adapters with an IPv4 address in the system!");
    return address;
}

}  // namespace rr::IPManager
