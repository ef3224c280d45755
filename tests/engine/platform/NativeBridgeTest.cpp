// The native bridge against the stand-in cross-promotion plugin the build makes: classes are found
// only in the bridge's folders and by plain file names, calls reach the plugin, and its reports
// wait for the main thread's drain.

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/NativeBridge.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr const char* kClass = "com.veltrano.inhouseads2.InHouseAdsPlugin";
constexpr const char* kLibrary = "librr_crosspromo.so";
// Twelve fields, each followed by ";", then ";;".
constexpr const char* kParameters = "id-1;com.a;1.0;App;key;True;x86;host;Desktop;Linux;English;10.0.0.2;;;";

TEST(NativeBridgeTest, AMissingOrForeignLibraryLeavesTheClassUnavailableAndSaysSoOnce) {
    MainThreadQueue queue;
    rr::test::TempFolder empty("bridge");
    NativeBridge bridge(queue, {empty.path()}, "{}");
    LogCapture log;
    EXPECT_EQ(bridge.FindClass(kClass, kLibrary), nullptr);
    EXPECT_EQ(bridge.FindClass(kClass, kLibrary), nullptr);
    EXPECT_EQ(log.count("is unavailable"), 1);

    // Names that would reach outside the folder are refused before anything is opened.
    NativeBridge real(queue, {RR_PLUGINS_DIR}, "{}");
    for (const char* name : {"../plugins/librr_crosspromo.so", "/usr/lib/libc.so.6", "", ".."})
        EXPECT_EQ(real.FindClass(std::string(kClass) + name, name), nullptr) << name;
    // A plugin that implements another class is not that class.
    EXPECT_EQ(real.FindClass("com.example.Other", kLibrary), nullptr);
    EXPECT_NE(real.FindClass(kClass, kLibrary), nullptr);
}

TEST(NativeBridgeTest, CallsReachThePluginAndItsReportsArriveOnlyWhenTheMainThreadDrains) {
    MainThreadQueue queue;
    NativeBridge bridge(queue, {RR_PLUGINS_DIR}, R"({"backend_url": ""})");
    const NativeClass* plugin = bridge.FindClass(kClass, kLibrary);
    ASSERT_NE(plugin, nullptr);
    std::vector<std::string> reports;
    bridge.AddReceiver("InHouseCrossPromotionHelper", "LogEvent", [&](const std::string& m) { reports.push_back(m); });

    EXPECT_EQ(plugin->CallStaticInt("ActiveOstrel", "only;three;fields"), 0);
    EXPECT_EQ(plugin->CallStaticInt("ActiveOstrel", kParameters), 1);
    EXPECT_EQ(plugin->CallStaticInt("NoSuchMethod", "", -7), -7);
    // No back end: the fetch fails, reported from the plugin's thread.
    EXPECT_TRUE(plugin->CallStatic("InitialAds", "key"));
    EXPECT_TRUE(reports.empty());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reports.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        queue.WaitForPending(std::chrono::milliseconds(100));
        queue.Drain();
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"Cpro_Request", "Cpro_init_fail"}));
}

TEST(NativeBridgeTest, AMessageGoesToItsObjectsHandlerOnlyAndNotAfterTheReceiverIsRemoved) {
    MainThreadQueue queue;
    NativeBridge bridge(queue, {}, "{}");
    std::vector<std::string> a, b;
    const auto id = bridge.AddReceiver("A", "On", [&](const std::string& m) { a.push_back(m); });
    bridge.AddReceiver("B", "On", [&](const std::string& m) { b.push_back(m); });
    bridge.Send("A", "On", "1");
    bridge.Send("B", "On", "2");
    bridge.Send("A", "Other", "3");
    LogCapture log;
    queue.Drain();
    EXPECT_EQ(a, std::vector<std::string>{"1"});
    EXPECT_EQ(b, std::vector<std::string>{"2"});
    EXPECT_EQ(log.count("No receiver for the message A.Other"), 1);
    bridge.Send("A", "On", "4");
    bridge.RemoveReceiver(id);
    queue.Drain();
    EXPECT_EQ(a, std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace engine
