/*
 * Runs each download as a routine that carries its whole state in a Job. OnDownloadFile fills the
 * Job, Download asks ResourceLoaderManager for a cached request, or else sends one and polls it,
 * and RetryOrFail either starts a new Download with the same Job or delivers null. A Job is moved
 * along that path, so a routine that has passed it on must return at once.
 */
#include "game/resources/DownloadFileUtil.h"

#include "engine/core/Log.h"
#include "game/resources/ResourceLoaderManager.h"

namespace rr {
namespace {
constexpr int kChecksBeforePause = 20;
constexpr float kPauseSeconds = 0.05f;
}  // namespace

void DownloadFileUtil::Start() { engine::DontDestroyOnLoad(gameObject()); }

void DownloadFileUtil::OnDownloadFile(const std::string& url, ResultCallback resultCallback,
                                      ProcessCallback processCallback, float secondTimeout, bool isCacheWWW,
                                      int maxRetry, float wait) {
    if (url.empty()) {
        if (resultCallback) resultCallback(nullptr);
        return;
    }
    if (secondTimeout < 0.0f) secondTimeout = 1.0f;
    StartCoroutine(Download(Job{url, std::move(resultCallback), std::move(processCallback), secondTimeout,
                                isCacheWWW, maxRetry, 0, wait}));
}

engine::Routine DownloadFileUtil::Download(Job job) {
    // The wait comes before the cache lookup, so a request cached meanwhile by another call is
    // found.
    if (job.wait > 0.0f) co_await engine::WaitForSeconds{job.wait};
    ResourceLoaderManager& manager = ResourceLoaderManager::Instance();
    if (Request cached = manager.GetWWW(job.url)) {
        if (job.resultCallback) job.resultCallback(cached);
        if (job.processCallback) job.processCallback(1.0f);
        co_return;
    }
    const auto request = std::make_shared<ResourceRequest>(job.url, requestOptions_);
    request->Send();
    ++requestsSent_;
    float cachePercent = 0.0f;
    int unDownLoadStep = 0;
    int freezeTime = 0;
    bool isFailDownload = false;
    // Counted in checks, not seconds: a secondTimeout of 5 gives 50, so the 51st unmoved check in
    // a row ends the try.
    const float stallChecks = job.secondTimeout * 10.0f;
    while (!request->isDone()) {
        const float progress = request->progress();
        bool paused = false;
        if (progress == cachePercent) {
            ++unDownLoadStep;
            if (static_cast<float>(unDownLoadStep) > stallChecks) {
                request->Dispose();  // ends the connection; the next try starts afresh
                RetryOrFail(std::move(job), "stalled: no progress in " + std::to_string(unDownLoadStep) + " checks");
                co_return;
            }
            if (job.processCallback) job.processCallback(cachePercent);
            // The 21st unmoved check since the last pause triggers one. Moved progress does not
            // reset this count, unlike unDownLoadStep.
            if (++freezeTime > kChecksBeforePause) {
                freezeTime = 0;
                co_await engine::WaitForSeconds{kPauseSeconds};
                paused = true;
            }
        } else {
            cachePercent = progress;
            unDownLoadStep = 0;
            if (job.processCallback) job.processCallback(progress);
        }
        // Each pass must suspend once, or the loop would hold the main thread; a pass that paused
        // has already done so.
        if (!paused) co_await engine::NextFrame{};
    }
    isFailDownload = !request->error().empty();
    if (isFailDownload) {
        RetryOrFail(std::move(job), request->error());
        co_return;
    }
    // Cached before delivery, because the receiver may reject the content and call ClearWWW;
    // adding it afterwards would put the bad entry back.
    if (job.isCacheWWW) manager.AddWWW(job.url, request);
    if (job.resultCallback) job.resultCallback(request);
}

void DownloadFileUtil::RetryOrFail(Job job, const std::string& reason) {
    const int tries = job.retryCount + 1;
    // With maxRetry 3, retryCount 0, 1 and 2 each start another try and 3 gives up, which makes
    // four tries.
    if (job.retryCount < job.maxRetry) {
        engine::Log::Warning("DownloadFileUtil: " + job.url + " failed (try " + std::to_string(tries) + " of " +
                             std::to_string(job.maxRetry + 1) + "): " + reason);
        ++job.retryCount;
        // The caller's wait delays the first try alone.
        job.wait = 0.0f;
        StartCoroutine(Download(std::move(job)));
        return;
    }
    engine::Log::Error("DownloadFileUtil: " + job.url + " failed after " + std::to_string(tries) +
                       (tries == 1 ? " try: " : " tries: ") + reason);
    if (job.resultCallback) job.resultCallback(nullptr);
}

}  // namespace rr
