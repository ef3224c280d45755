/*
 * Loads plugin libraries with dlopen, calls into them through four C entry points and carries
 * their messages back to handlers. FindClass checks its caches, then opens, verifies and stores a
 * library, and the NativeClass it returns shares ownership of that library. In the other direction
 * a plugin calls the host's function pointer, which goes to Send; Send only queues, and the
 * handlers are looked up when the queue runs the task. The host block and settings text stay at
 * fixed addresses while the bridge lives, because opened plugins are given pointers to them.
 */
#include "engine/platform/NativeBridge.h"

#include "engine/core/Log.h"
#include "engine/platform/NativePluginAbi.h"
#include "engine/platform/ProgramPaths.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

namespace engine {

struct NativeClass::Library {
    void* handle = nullptr;
    RrNativeCallFn call = nullptr;
    RrNativeCloseFn close = nullptr;
    std::string className;

    ~Library() {
        // close is code inside the library, so it has to run before dlclose unmaps it. Either step
        // is skipped when its pointer is null, as after a failed open.
        if (close) close();
        if (handle) dlclose(handle);
    }
};

// Held by shared_ptr so that queued messages can keep a weak reference and notice when the bridge
// has gone. There is no lock, so entries may only be touched on the main thread.
struct NativeBridge::Receivers {
    struct Entry {
        ReceiverId id;
        std::string object;
        std::string method;
        Handler handler;
    };
    std::vector<Entry> entries;
    // Ids count up and are not reused after removal, so a stale id cannot remove a newer receiver.
    ReceiverId next = 1;
};

struct NativeBridge::Host {
    RrNativeHost abi{};
    NativeBridge* bridge = nullptr;

    static void SendMessage(void* context, const char* object, const char* method, const char* message) {
        auto* host = static_cast<Host*>(context);
        // Null texts become empty ones, and all three are copied before returning, so the plugin
        // may free its buffers straight away.
        host->bridge->Send(object ? object : "", method ? method : "", message ? message : "");
    }
};

namespace {

// Keeps folder / libraryFile inside the folder: "librr_plugin.so" passes, "../x.so" fails on its
// slash. An embedded null is refused because dlopen's C string would end there.
bool PlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

template <class Fn>
Fn Symbol(void* handle, const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

}  // namespace

NativeClass::NativeClass(std::string name, std::shared_ptr<Library> library)
    : name_(std::move(name)), library_(std::move(library)) {}

bool NativeClass::CallStatic(std::string_view method, std::string_view argument) const {
    // Starts as 1, so the method counts as found unless the plugin writes 0.
    int found = 1;
    // A string_view need not end in a null, hence the copies. They die after this statement, so
    // the plugin must not keep the pointers.
    library_->call(std::string(method).c_str(), std::string(argument).c_str(), &found);
    if (!found) Log::Warning(name_ + " has no static method " + std::string(method));
    return found != 0;
}

int NativeClass::CallStaticInt(std::string_view method, std::string_view argument, int fallback) const {
    int found = 1;
    const int result = library_->call(std::string(method).c_str(), std::string(argument).c_str(), &found);
    if (!found) {
        Log::Warning(name_ + " has no static method " + std::string(method));
        // The plugin's result is discarded here; a genuine 0 from an existing method is returned
        // as it is.
        return fallback;
    }
    return result;
}

NativeBridge::NativeBridge(MainThreadQueue& mainThread, std::vector<std::filesystem::path> folders,
                           std::string settingsJson)
    : mainThread_(mainThread),
      folders_(std::move(folders)),
      settingsJson_(std::move(settingsJson)),
      receivers_(std::make_shared<Receivers>()),
      host_(std::make_unique<Host>()) {
    host_->bridge = this;
    host_->abi.abiVersion = RR_NATIVE_ABI_VERSION;
    host_->abi.context = host_.get();
    host_->abi.sendMessage = &Host::SendMessage;
    host_->abi.settingsJson = settingsJson_.c_str();
}

NativeBridge::~NativeBridge() {
    // Each plugin stops (and stops sending) before its library is unloaded.
    classes_.clear();
    // Drops the bridge's last references to the libraries while host_ and receivers_ still exist,
    // so a plugin may still send from its close function.
    libraries_.clear();
}

std::vector<std::filesystem::path> NativeBridge::DefaultFolders() {
    const std::optional<std::filesystem::path> program = ProgramFolder();
    return program ? PluginFolders(*program) : std::vector<std::filesystem::path>{};
}

const NativeClass* NativeBridge::FindClass(std::string_view className, std::string_view libraryFile) {
    // A class found earlier is returned whatever libraryFile says now. The pointer stays valid
    // until the bridge goes.
    if (const auto it = classes_.find(className); it != classes_.end()) return it->second.get();
    // Only the warning is remembered, not the failure: a later call tries the whole search again,
    // silently.
    const auto unavailable = [&](const std::string& why) -> const NativeClass* {
        if (reported_.emplace(className).second)
            Log::Warning("Native class " + std::string(className) + " is unavailable: " + why);
        return nullptr;
    };
    if (!PlainFileName(libraryFile)) return unavailable("\"" + std::string(libraryFile) + "\" is not a plain file name");

    std::shared_ptr<NativeClass::Library> library;
    if (const auto it = libraries_.find(libraryFile); it != libraries_.end()) {
        library = it->second;
    } else {
        std::filesystem::path path;
        for (const std::filesystem::path& folder : folders_) {
            std::error_code ec;
            // The error_code overload makes an unreadable folder count as no match instead of
            // throwing. The first match wins, and later folders are not tried even if it fails to
            // load.
            if (std::filesystem::is_regular_file(folder / libraryFile, ec)) {
                path = folder / libraryFile;
                break;
            }
        }
        if (path.empty()) return unavailable(std::string(libraryFile) + " is not in the plugins folder");
        // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL
        // keeps the entry points, which have the same names in every plugin, from satisfying other
        // libraries' lookups.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            return unavailable(error ? error : "it cannot be loaded");
        }
        auto name = Symbol<RrNativeClassNameFn>(handle, "rr_native_class_name");
        auto open = Symbol<RrNativeOpenFn>(handle, "rr_native_open");
        auto call = Symbol<RrNativeCallFn>(handle, "rr_native_call");
        auto close = Symbol<RrNativeCloseFn>(handle, "rr_native_close");
        if (!name || !open || !call || !close) {
            // No Library owns the handle yet, so it is closed by hand.
            dlclose(handle);
            return unavailable(path.filename().string() + " is not a plugin of this game");
        }
        library = std::make_shared<NativeClass::Library>();
        library->handle = handle;
        library->className = name() ? name() : "";
        // Zero means success. On failure the return drops the only reference, and the destructor
        // unloads the library.
        if (open(&host_->abi) != 0) {
            library->close = nullptr;  // not opened: nothing to stop
            return unavailable(path.filename().string() + " failed to start");
        }
        library->call = call;
        library->close = close;
        libraries_.emplace(std::string(libraryFile), library);
    }
    // A mismatch leaves the library open and cached, so asking for the right class later needs no
    // second load.
    if (library->className != className)
        return unavailable(std::string(libraryFile) + " implements " + library->className);
    auto made = std::unique_ptr<NativeClass>(new NativeClass(std::string(className), library));
    return classes_.emplace(std::string(className), std::move(made)).first->second.get();
}

NativeBridge::ReceiverId NativeBridge::AddReceiver(std::string objectName, std::string method, Handler handler) {
    const ReceiverId id = receivers_->next++;
    receivers_->entries.push_back({id, std::move(objectName), std::move(method), std::move(handler)});
    return id;
}

void NativeBridge::RemoveReceiver(ReceiverId id) {
    std::erase_if(receivers_->entries, [id](const Receivers::Entry& e) { return e.id == id; });
}

void NativeBridge::Send(std::string objectName, std::string method, std::string message) {
    mainThread_.Post([weak = std::weak_ptr<Receivers>(receivers_), object = std::move(objectName),
                      method = std::move(method), message = std::move(message)] {
        // Receivers are matched on delivery, so one added after Send but before this runs still
        // gets the message.
        const std::shared_ptr<Receivers> receivers = weak.lock();
        if (!receivers) return;  // the bridge is gone
        // A copy: a handler may add or remove receivers.
        std::vector<Handler> handlers;
        // Because of the copy, a handler removed by an earlier one still gets this message, and
        // one added meanwhile waits for the next.
        for (const Receivers::Entry& e : receivers->entries)
            if (e.object == object && e.method == method) handlers.push_back(e.handler);
        if (handlers.empty()) Log::Warning("No receiver for the message " + object + "." + method);
        for (const Handler& handler : handlers) handler(message);
    });
}

}  // namespace engine
