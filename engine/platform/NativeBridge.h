#pragma once
// NativeBridge: the game's door to native plugin classes. FindClass loads the plugin library that
// implements a class, by its plain file name and only from the bridge's own folders (the game's
// install or build folder, never a path from outside input), and returns a handle whose static
// methods take one text. Plugins report back as messages to a named object's handler
// (AddReceiver); the messages are queued from any thread and delivered on the main thread, in
// order, through the engine's MainThreadQueue. A message for which no receiver is registered is
// dropped with a warning.
// A class whose library is missing or broken is unavailable: FindClass returns null and says why
// in the log once per class.
// The bridge closes its plugins when it goes; it must outlive no engine it posts to.
// Does not: unload a plugin before the bridge goes, or pass anything but text.

#include "engine/core/MainThreadQueue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct RrNativeHost;

namespace engine {

class NativeBridge;

/// A plugin class: its static methods by name.
class NativeClass {
public:
    const std::string& name() const { return name_; }
    /// Calls `method(argument)`; false when the class has no such method (logged).
    bool CallStatic(std::string_view method, std::string_view argument = {}) const;
    /// Calls `method(argument)` and returns its integer; `fallback` when there is no such method.
    int CallStaticInt(std::string_view method, std::string_view argument, int fallback = 0) const;

private:
    friend class NativeBridge;
    struct Library;
    NativeClass(std::string name, std::shared_ptr<Library> library);
    std::string name_;
    std::shared_ptr<Library> library_;
};

class NativeBridge {
public:
    using Handler = std::function<void(const std::string& message)>;
    using ReceiverId = std::uint64_t;

    /// `folders`: where plugin libraries may be, searched in order. `settingsJson`: handed to
    /// every plugin as it opens.
    NativeBridge(MainThreadQueue& mainThread, std::vector<std::filesystem::path> folders, std::string settingsJson);
    ~NativeBridge();
    NativeBridge(const NativeBridge&) = delete;
    NativeBridge& operator=(const NativeBridge&) = delete;

    /// Where the running program's plugins are: beside it, in its install, in its build tree
    /// (engine/platform/ProgramPaths.h).
    static std::vector<std::filesystem::path> DefaultFolders();

    /// The class `className` from `libraryFile` (a plain file name such as "librr_plugin.so"),
    /// opening the library on first use; null when it is unavailable.
    const NativeClass* FindClass(std::string_view className, std::string_view libraryFile);

    /// Main thread: `handler` gets the messages for `objectName`'s `method`.
    ReceiverId AddReceiver(std::string objectName, std::string method, Handler handler);
    void RemoveReceiver(ReceiverId id);

    /// Any thread: queues a message as a plugin does.
    void Send(std::string objectName, std::string method, std::string message);

private:
    struct Receivers;
    struct Host;

    MainThreadQueue& mainThread_;
    std::vector<std::filesystem::path> folders_;
    std::string settingsJson_;
    std::shared_ptr<Receivers> receivers_;
    std::unique_ptr<Host> host_;
    std::map<std::string, std::shared_ptr<NativeClass::Library>, std::less<>> libraries_;  // by file name
    std::map<std::string, std::unique_ptr<NativeClass>, std::less<>> classes_;
    std::set<std::string, std::less<>> reported_;  // classes whose absence was logged
};

}  // namespace engine
