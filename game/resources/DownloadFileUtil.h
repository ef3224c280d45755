#pragma once
// DownloadFileUtil: downloads one URL at a time per call, watching for a stall, with retries.
// Each call runs a routine on the single instance (made on first use, kept across scene
// switches):
//   1. waits `wait` seconds (scaled time) when positive;
//   2. a request cached by ResourceLoaderManager::GetWWW is delivered at once, progress 1;
//   3. otherwise the request is sent and checked once a frame: a progress that did not move since
//      the last check counts one stalled check (and is reported again); every 20 of those the
//      routine pauses 0.05 s; more than secondTimeout x 10 in a row is a stall, which ends the try.
//      A moved progress is reported and resets the count;
//   4. a finished request with no error is cached (isCacheWWW) and delivered; a failed or stalled
//      try starts the next one (up to maxRetry more, at once), after which none is delivered.
// Every failed try is logged as a warning with its reason, the last one as an error.
// Does not: decode what arrives (ResourceLoaderManager does), or run callbacks off the main thread.

#include "engine/net/WebRequest.h"
#include "game/core/UtilitySingletonMono.h"
#include "game/resources/ResourceRequest.h"

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace rr {

class DownloadFileUtil : public UtilitySingletonMono<DownloadFileUtil> {
    RR_COMPONENT(DownloadFileUtil)

public:
    using Request = std::shared_ptr<ResourceRequest>;
    using ResultCallback = std::function<void(Request)>;
    using ProcessCallback = std::function<void(float)>;

    /// An empty URL delivers none at once; a negative secondTimeout counts as 1.
    void OnDownloadFile(const std::string& url, ResultCallback resultCallback, ProcessCallback processCallback = {},
                        float secondTimeout = 5.0f, bool isCacheWWW = true, int maxRetry = 3, float wait = 0.0f);

    /// The limits every request of this instance is made with (timeout, body size, redirects).
    void SetRequestOptions(engine::net::WebRequestOptions options) { requestOptions_ = std::move(options); }
    /// Requests sent so far, retries included.
    int requestsSent() const { return requestsSent_; }

protected:
    void Start() override;

private:
    struct Job {
        std::string url;
        ResultCallback resultCallback;
        ProcessCallback processCallback;
        float secondTimeout = 1.0f;
        bool isCacheWWW = true;
        int maxRetry = 0;
        int retryCount = 0;
        float wait = 0.0f;
    };

    engine::Routine Download(Job job);
    void RetryOrFail(Job job, const std::string& reason);

    engine::net::WebRequestOptions requestOptions_;
    int requestsSent_ = 0;
};

}  // namespace rr
