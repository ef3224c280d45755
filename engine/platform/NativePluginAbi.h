#pragma once
// The C interface between the game and a native plugin (a shared library in the game's plugins
// folder). The plugin exposes one class of static methods that take one text and return an
// integer; it reports back by sending text messages to a named object's handler, which the host
// delivers on its main thread.
// Does not: carry anything but text, or let a plugin call into the game directly.

#ifdef __cplusplus
extern "C" {
#endif

#define RR_NATIVE_ABI_VERSION 1

struct RrNativeHost {
    int abiVersion;
    void* context;
    /// Any thread, until rr_native_close returns: queues `message` for the handler `method` of the
    /// object `objectName`. The host copies the texts.
    void (*sendMessage)(void* context, const char* objectName, const char* method, const char* message);
    /// The host's settings for the plugin, a JSON object (e.g. {"backend_url": "http://..."}).
    const char* settingsJson;
};

/// The class the plugin implements ("com.example.Plugin").
typedef const char* (*RrNativeClassNameFn)(void);
/// Starts the plugin; 0 on success. `host` stays valid until rr_native_close returns.
typedef int (*RrNativeOpenFn)(const struct RrNativeHost* host);
/// Calls the static method `method` with `argument` ("" for none). Sets *found to 0 for a method
/// the class does not have.
typedef int (*RrNativeCallFn)(const char* method, const char* argument, int* found);
/// Stops the plugin: no message is sent after it returns.
typedef void (*RrNativeCloseFn)(void);

#ifdef __cplusplus
}
#endif
