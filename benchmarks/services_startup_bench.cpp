// Cold starts of "Main" with the services configured against a loopback
// server (in this process, serving good replies), against an address that
// never answers, and with no servers at all: a new process each time, from
// before it is spawned to the end of its first frame, and to the end of
// frame 180 (3 s of game time: remote configuration has been asked by then).
// The requests run off the main thread, so neither figure should grow.
//
//   services_startup_bench [--runs N]
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/child_start.h"
#include "benchmarks/game_app.h"
#include "engine/core/log.h"

namespace {

constexpr int kFrames = 180;

int Child(const std::string& settings) {
    eng::log::SetPrinting(false);
    eng::Options options;
    options.headless = true;
    options.fresh = true;
    options.scene = "Main";
    if (!settings.empty()) options.settings = settings;
    auto app = MakeGameApp(options);
    if (!app || !app->Boot()) return 1;
    app->Frame();
    const long long first = NowNs();
    for (int i = 1; i < kFrames; ++i)
        app->Frame();
    std::printf("%lld %lld\n", first, NowNs());
    std::fflush(stdout);
    std::_Exit(0);  // requests still under way are not part of a start
}

struct Times {
    double first = -1, later = -1;
};

Times StartOnce(const char* self, const std::string& settings) {
    const ChildRun run = RunChild(self, {"--child", settings});
    if (!run.ok) return {};
    long long first = 0, later = 0;
    if (std::sscanf(run.out.c_str(), "%lld %lld", &first, &later) != 2) return {};
    return {static_cast<double>(first - run.startNs) / 1e9, static_cast<double>(later - run.startNs) / 1e9};
}

std::string WriteSettings(const std::string& name, const std::string& base) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("offroad-services-bench-" + std::to_string(getpid()) + "-" + name + ".json"))
                                 .string();
    std::ofstream(path) << R"({"servers": {"update": ")" << base << R"(", "report": ")" << base
                        << R"(", "geolocation": ")" << base << R"(", "remoteConfig": ")" << base
                        << R"(/config.json"}})";
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--child") return Child(i + 1 < argc ? argv[i + 1] : "");
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    }
    char self[4096];
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 1;
    self[len] = '\0';

    httplib::Server server;
    server.Get("/vx/vx_update.txt",
               [](const httplib::Request&, httplib::Response& r) { r.set_content("1\n", "text/plain"); });
    server.Get("/line", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("success\nGermany\nDE\n", "text/plain");
    });
    server.Get("/config.json", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"KVM407_openapp_flag": true, "KVM407_openapp_background_flag": true})",
                      "application/json");
    });
    server.Post("/insert_count.aspx",
                [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });

    struct Variant {
        const char* name;
        std::string settings;
    };
    // 192.0.2.1 is set aside for documentation: nothing there ever answers.
    const std::vector<Variant> variants = {
        {"no servers", ""},
        {"loopback server", WriteSettings("loopback", "http://127.0.0.1:" + std::to_string(port))},
        {"unreachable server", WriteSettings("unreachable", "https://192.0.2.1")},
    };
    double none[2] = {0, 0};
    int code = 0;
    for (const Variant& v : variants) {
        std::vector<double> first, later;
        for (int r = 0; r < runs; ++r) {
            const Times t = StartOnce(self, v.settings);
            if (t.first < 0) {
                std::printf("services cold start, %s: the game does not start\n", v.name);
                code = 1;
                break;
            }
            first.push_back(t.first);
            later.push_back(t.later);
        }
        if (first.empty()) continue;
        std::sort(first.begin(), first.end());
        std::sort(later.begin(), later.end());
        const double f = first[first.size() / 2], l = later[later.size() / 2];
        if (v.settings.empty()) none[0] = f, none[1] = l;
        std::printf(
            "services cold start, %-18s first frame %.3f s (%.2fx), frame %d %.3f s (%.2fx), median of %d\n",
            v.name, f, none[0] > 0 ? f / none[0] : 1.0, kFrames, l, none[1] > 0 ? l / none[1] : 1.0, runs);
    }
    for (const Variant& v : variants)
        if (!v.settings.empty()) std::remove(v.settings.c_str());
    server.stop();
    listener.join();
    return code;
}
