#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::web {

struct Request {
    std::string url;
    bool post = false;
    std::string body;                                               // POST only
    std::string contentType = "application/x-www-form-urlencoded";  // POST only
    size_t maxBytes = 64 * 1024;  // a longer body ends the request as an error
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 15000;  // redirects included
};

struct Response {
    long status = 0;  // HTTP status of the last hop; 0 when none came
    std::vector<uint8_t> body;
    std::string error;  // empty on success (a 2xx reply within every limit)
    std::string Text() const { return std::string(body.begin(), body.end()); }
};

// GET and form POST over libcurl. Requests run off the main thread; their
// results wait until Poll(), which the app calls once a frame on the main
// thread, so callbacks may touch the scene. TLS verification stays on;
// https only, except plain http to this machine; redirects are followed by
// hand, at most 3, never to another scheme.
class WebClient {
  public:
    using Done = std::function<void(const Response&)>;
    WebClient();
    ~WebClient();  // aborts what still runs and joins it; undelivered results are dropped
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    void Send(Request request, Done done);
    // Work that belongs to a reply (fetching a picture and decoding it) runs
    // on a worker like a request; what it returns is called in Poll, on the
    // main thread, with the requests' results. `abort` is set when the
    // client goes: long work should look at it.
    using Deliver = std::function<void()>;
    using Work = std::function<Deliver(const std::atomic<bool>& abort)>;
    void Run(Work work);
    // Delivers finished requests and work, in the order they finished.
    void Poll();
    size_t pending() const;  // requests and work not yet delivered

    // The request as the worker runs it; blocking. Public for tests and fuzzing.
    static Response Perform(const Request& request, const std::atomic<bool>& abort);

  private:
    struct Job {
        Work work;
        Deliver deliver;
        std::atomic<bool> finished{false};
        std::thread thread;
    };
    std::atomic<bool> abort_{false};
    mutable std::mutex mutex_;
    std::list<std::unique_ptr<Job>> jobs_;
};

}  // namespace eng::web
