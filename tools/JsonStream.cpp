#include "tools/JsonStream.h"

#include <cassert>
#include <ostream>
#include <string>

namespace rr::tool {

namespace {
constexpr int kIndent = 2;
}  // namespace

void JsonStream::NewLine() {
    out_ << '\n';
    for (std::size_t i = 0; i < open_.size() * kIndent; ++i) out_ << ' ';
}

void JsonStream::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) return;
    assert(!open_.back().object && "a member of an object needs its Key first");
    if (!open_.back().empty) out_ << ',';
    open_.back().empty = false;
    NewLine();
}

void JsonStream::Key(std::string_view key) {
    assert(!open_.empty() && open_.back().object && !afterKey_);
    if (!open_.back().empty) out_ << ',';
    open_.back().empty = false;
    NewLine();
    Scalar(std::string(key));
    out_ << ": ";
    afterKey_ = true;
}

void JsonStream::Begin(bool object, char bracket) {
    BeforeValue();
    out_ << bracket;
    open_.push_back({object});
}

void JsonStream::End(bool object, char bracket) {
    assert(!open_.empty() && open_.back().object == object && !afterKey_);
    (void)object;
    const bool empty = open_.back().empty;
    open_.pop_back();
    if (!empty) NewLine();
    out_ << bracket;
}

void JsonStream::BeginObject() { Begin(true, '{'); }
void JsonStream::EndObject() { End(true, '}'); }
void JsonStream::BeginArray() { Begin(false, '['); }
void JsonStream::EndArray() { End(false, ']'); }

void JsonStream::Scalar(const nlohmann::ordered_json& value) {
    out_ << value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonStream::Value(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        BeginObject();
        for (const auto& [key, member] : value.items()) Member(key, member);
        EndObject();
    } else if (value.is_array()) {
        BeginArray();
        for (const auto& item : value) Value(item);
        EndArray();
    } else {
        BeforeValue();
        Scalar(value);
    }
}

void JsonStream::Finish() {
    assert(open_.empty() && !afterKey_);
    out_ << '\n';
}

}  // namespace rr::tool
