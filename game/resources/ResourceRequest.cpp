/*
 * Wraps one web request and turns its finished bytes into a picture or a bundle on demand. Once
 * Dispose has dropped request_, the object stays usable: it reports done, zero progress, no bytes,
 * and Send and Abort do nothing.
 */
#include "game/resources/ResourceRequest.h"

#include "engine/core/AssetError.h"

namespace rr {
namespace {
const std::string kNoBytes;
}

// url_ is declared before request_, so it is already set when the web request is built from it.
ResourceRequest::ResourceRequest(std::string url, engine::net::WebRequestOptions options)
    : url_(std::move(url)), request_(std::make_unique<engine::net::WebRequest>(url_, std::move(options))) {}

void ResourceRequest::Send() {
    if (request_) request_->Send();
}

void ResourceRequest::Abort() {
    if (request_) request_->Abort();
}

bool ResourceRequest::isDone() const { return !request_ || request_->isDone(); }

float ResourceRequest::progress() const { return request_ ? request_->downloadProgress() : 0.0f; }

const std::string& ResourceRequest::error() const { return request_ ? request_->error() : disposedError_; }

const std::string& ResourceRequest::bytes() const { return request_ ? request_->bytes() : kNoBytes; }

std::shared_ptr<const engine::Sprite> ResourceRequest::texture() {
    if (texture_ || !request_ || !request_->isDone() || !request_->error().empty()) return texture_;
    const std::string& data = request_->bytes();
    try {
        texture_ = engine::Sprite::DecodePng(url_, {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
        textureError_.clear();
    } catch (const engine::AssetError& e) {
        // texture_ stays null here, so the next call decodes the same bytes again.
        textureError_ = e.what();
    }
    return texture_;
}

AssetBundle* ResourceRequest::assetBundle() {
    if (!bundleTried_ && request_ && request_->isDone() && request_->error().empty()) {
        // Set before reading, so bytes that fail to parse, or are no bundle, are not tried again.
        bundleTried_ = true;
        try {
            if (request_->bytes().starts_with("RRBUNDLE")) bundle_ = AssetBundle::Read(request_->bytes(), url_);
        } catch (const AssetBundleError&) {
            bundle_.reset();
        }
    }
    return loadedBundle();
}

void ResourceRequest::UnloadBundle(bool unloadAllLoadedObjects) {
    if (bundle_) bundle_->Unload(unloadAllLoadedObjects);
    bundle_.reset();
}

void ResourceRequest::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Must come before the reset: without request_, isDone() is true and the cut-short download
    // would show no error.
    if (request_ && !request_->isDone()) disposedError_ = "disposed";
    request_.reset();  // aborts a running request and waits for its worker
    texture_.reset();
    bundle_.reset();
}

}  // namespace rr
