#pragma once
// MemoryDictionaryStorage: values that pass between objects during one run without being saved —
// a level's score, the note to resume from. Keys are case-sensitive; each key holds one value of
// the type it was saved with (the game uses 32-bit integers, 64-bit floats and strings).
// Loading a key as another type than it holds throws MemoryStorageTypeError: callers keep one type
// per key, and a mix-up is a bug to see, not a value to guess.

#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

namespace rr {

class MemoryStorageTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MemoryDictionaryStorage {
public:
    /// `defaultValue` when the key is absent; otherwise the stored value.
    template <class T>
    T Load(const std::string& key, T defaultValue) const;

    /// Inserts the key or replaces its value (of any type).
    template <class T>
    void Save(const std::string& key, T data) {
        _storage[key] = std::any(std::move(data));
    }

    /// Texts are stored and read as std::string, also when given as a literal.
    std::string Load(const std::string& key, const char* defaultValue) const {
        return Load<std::string>(key, defaultValue);
    }
    void Save(const std::string& key, const char* data) { Save<std::string>(key, data); }

    /// False when the key is absent; otherwise removes it.
    bool Remove(const std::string& key) { return _storage.erase(key) > 0; }
    void Clear() { _storage.clear(); }

    bool HasKey(const std::string& key) const { return _storage.count(key) != 0; }
    std::size_t Count() const { return _storage.size(); }

private:
    [[noreturn]] static void ThrowTypeError(const std::string& key, const std::type_info& stored,
                                            const std::type_info& asked);

    std::map<std::string, std::any> _storage;
};

template <class T>
T MemoryDictionaryStorage::Load(const std::string& key, T defaultValue) const {
    const auto it = _storage.find(key);
    if (it == _storage.end()) return defaultValue;
    if (const T* value = std::any_cast<T>(&it->second)) return *value;
    ThrowTypeError(key, it->second.type(), typeid(T));
}

}  // namespace rr
