#include "engine/web/web_client.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

#include "engine/core/log.h"
#include "engine/web/url.h"

namespace eng::web {
namespace {

constexpr int kMaxRedirects = 3;

struct Sink {
    std::vector<uint8_t>* body;
    size_t max;
    bool tooBig = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > sink->max) {
        sink->tooBig = true;
        return 0;  // curl ends the transfer with a write error
    }
    sink->body->insert(sink->body->end(), data, data + n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct Easy {
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~Easy() {
        curl_slist_free_all(headers);
        if (handle) curl_easy_cleanup(handle);
    }
};

// The cause of a failed transfer in the words the services log: what went
// wrong first, then curl's own account of it.
std::string Cause(CURLcode code, const char* detail) {
    const char* what = nullptr;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            what = "timed out";
            break;
        case CURLE_COULDNT_CONNECT:
            what = "connection refused";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            what = "host not found";
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            what = "TLS certificate refused";
            break;
        case CURLE_SSL_CONNECT_ERROR:
            what = "TLS handshake failed";
            break;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_HTTP2:
            what = "not an HTTP reply";
            break;
        case CURLE_GOT_NOTHING:
            what = "the server closed without a reply";
            break;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
            what = "the reply was cut short";
            break;
        default:
            what = curl_easy_strerror(code);
    }
    return detail && *detail ? std::string(what) + " (" + detail + ")" : std::string(what);
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebClient::WebClient() {
    GlobalInit();
}

WebClient::~WebClient() {
    abort_ = true;
    std::lock_guard lock(mutex_);
    for (auto& job : jobs_)
        if (job->thread.joinable()) job->thread.join();
}

void WebClient::Send(Request request, Done done) {
    Run([request = std::move(request), done = std::move(done)](const std::atomic<bool>& abort) -> Deliver {
        return [done, response = Perform(request, abort)] {
            if (done) done(response);
        };
    });
}

void WebClient::Run(Work work) {
    auto job = std::make_unique<Job>();
    job->work = std::move(work);
    Job* raw = job.get();
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    raw->thread = std::thread([this, raw] {
        raw->deliver = raw->work(abort_);
        raw->finished.store(true, std::memory_order_release);
    });
}

void WebClient::Poll() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard lock(mutex_);
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if ((*it)->finished.load(std::memory_order_acquire)) {
                (*it)->thread.join();
                done.push_back(std::move(*it));
                it = jobs_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the lock: a callback may send the next request.
    for (auto& job : done)
        if (job->deliver) job->deliver();
}

size_t WebClient::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

Response WebClient::Perform(const Request& request, const std::atomic<bool>& abort) {
    GlobalInit();
    Response response;
    std::string error;
    if (!UrlAllowed(request.url, error)) {
        response.error = request.url + ": " + error;
        return response;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(request.totalTimeoutMs);
    std::string url = request.url;
    for (int hop = 0;; ++hop) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            response.error = "timed out";
            return response;
        }
        Easy easy;
        if (!easy.handle) {
            response.error = "cannot start a request";
            return response;
        }
        CURL* h = easy.handle;
        response.body.clear();
        Sink sink{&response.body, request.maxBytes};
        char detail[CURL_ERROR_SIZE] = "";
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // followed below, each hop checked
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Write);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abort));
        curl_easy_setopt(h, CURLOPT_USERAGENT, "offroad/" OFFROAD_VERSION);
        if (request.post) {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            easy.headers = curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
        }
        const CURLcode code = curl_easy_perform(h);
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
        if (sink.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "reply larger than " + std::to_string(request.maxBytes) + " bytes";
            response.body.clear();
            return response;
        }
        if (code != CURLE_OK) {
            response.error = abort ? "canceled" : Cause(code, detail);
            response.body.clear();
            return response;
        }
        if (response.status >= 300 && response.status < 400) {
            char* location = nullptr;
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
            if (!location) {
                response.error = "HTTP " + std::to_string(response.status) + " without a place to go";
            } else if (request.post) {
                response.error = "a form is not sent on to another address";
            } else if (hop + 1 > kMaxRedirects) {
                response.error = "more than " + std::to_string(kMaxRedirects) + " redirects";
            } else if (!RedirectAllowed(url, location, error)) {
                response.error = error;
            } else {
                url = location;
                continue;
            }
            response.body.clear();
            return response;
        }
        if (response.status < 200 || response.status >= 300) {
            response.error = "HTTP " + std::to_string(response.status);
            response.body.clear();
        }
        return response;
    }
}

}  // namespace eng::web
