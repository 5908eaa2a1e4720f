#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/sdk/backend.h"
#include "engine/web/form.h"
#include "engine/web/url.h"
#include "engine/web/web_client.h"
#include "tests/services/test_server.h"

namespace {

struct UrlCase {
    const char* url;
    bool allowed;
};

class UrlRuleTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlRuleTest, HttpsAnywherePlainHttpOnlyHere) {
    std::string error;
    EXPECT_EQ(eng::web::UrlAllowed(GetParam().url, error), GetParam().allowed)
        << GetParam().url << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlRuleTest,
    ::testing::Values(UrlCase{"https://updates.example.com/vx/vx_update.txt", true},
                      UrlCase{"http://127.0.0.1:8080/line", true}, UrlCase{"http://localhost/x", true},
                      UrlCase{"http://[::1]:9/x", true}, UrlCase{"http://127.1.2.3/x", true},
                      UrlCase{"http://updates.example.com/x", false},
                      UrlCase{"http://127.0.0.1.evil.com/x", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"ftp://127.0.0.1/x", false}, UrlCase{"https://user:pw@example.com/", false},
                      UrlCase{"gopher://x", false}, UrlCase{"", false}, UrlCase{"127.0.0.1/x", false},
                      UrlCase{"HTTPS://EXAMPLE.COM/", true}));

TEST(RedirectRuleTest, NeverToAnotherSchemeOrHost) {
    std::string error;
    EXPECT_TRUE(eng::web::RedirectAllowed("https://a.example/x", "https://a.example:8443/y", error));
    EXPECT_FALSE(eng::web::RedirectAllowed("https://a.example/x", "https://b.example/y", error));
    EXPECT_FALSE(eng::web::RedirectAllowed("http://127.0.0.1:80/x", "http://localhost:80/x", error));
    EXPECT_FALSE(eng::web::RedirectAllowed("https://a.example/x", "http://127.0.0.1/y", error));
    EXPECT_FALSE(eng::web::RedirectAllowed("http://127.0.0.1/x", "file:///etc/passwd", error));
    EXPECT_FALSE(eng::web::RedirectAllowed("http://127.0.0.1/x", "https://a.example/", error));
}

struct EscapeCase {
    std::string in, out;
};

class LogEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LogEscapeTest, OutsideTextKeepsToOneShortLine) {
    EXPECT_EQ(eng::log::Escaped(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LogEscapeTest,
    ::testing::Values(EscapeCase{"Trinidad & Tobago", "Trinidad & Tobago"},
                      EscapeCase{"1\n[error] FAKE\x1b[2J", "1\\n[error] FAKE\\x1b[2J"},
                      EscapeCase{std::string("58\0\r\t\x7f", 6), "58\\x00\\x0d\\x09\\x7f"},
                      EscapeCase{"C\xC3\xB4te \xE2\x82\xAC", "C\xC3\xB4te \xE2\x82\xAC"},
                      EscapeCase{"a\xC2\x9B"
                                 "31m",
                                 "a\\u009b31m"},  // the one-byte CSI, as UTF-8
                      EscapeCase{"\xff\xC3(\xE2\x82", "\\xff\\xc3(\\xe2\\x82"},
                      EscapeCase{std::string(60000, 'x'), std::string(200, 'x') + "... (60000 bytes)"},
                      // A cut never splits a character.
                      EscapeCase{std::string(199, 'x') + "\xC3\xB4tail",
                                 std::string(199, 'x') + "\xC3\xB4... (205 bytes)"}));

struct ConfigCase {
    std::string text;
    const char* error;  // empty: read
};

class RemoteConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(RemoteConfigTest, OneFlatObjectWithinItsLimits) {
    std::map<std::string, std::string> values = {{"kept", "until a reply is read"}};
    std::string error;
    const bool ok = eng::sdk::ParseRemoteConfig(GetParam().text, values, error);
    if (!*GetParam().error) {
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(values, (std::map<std::string, std::string>{{"a", "true"}, {"b", "7"}, {"c", "x"}}));
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_EQ(values.count("kept"), 1u);  // a refused reply changes nothing
    EXPECT_LE(error.size(), 600u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RemoteConfigTest,
    ::testing::Values(ConfigCase{R"({"a": true, "b": 7, "c": "x"})", ""},
                      ConfigCase{R"({"a": {"b": 1}})", "/a: nested deeper than 1"},
                      ConfigCase{std::string(30000, '[') + std::string(30000, ']'), "nested deeper than 1"},
                      ConfigCase{R"({"a": null})", "/a: not a flag, number or text"},
                      ConfigCase{R"([1, 2])", "not a JSON object"},
                      ConfigCase{R"("text")", "not a JSON object"},
                      ConfigCase{R"({"a": 1e999})", "number out of range"},
                      ConfigCase{"{\"a\": \"" + std::string(70000, 'x') + "\"}", "larger than"},
                      ConfigCase{"{\"a\x1b[2J\": true,", "broken JSON"}));

TEST(WebClientRunTest, WorkRunsOnAWorkerAndIsDeliveredInPoll) {
    eng::web::WebClient client;
    const auto main = std::this_thread::get_id();
    std::thread::id worker, delivered;
    client.Run([&](const std::atomic<bool>&) -> eng::web::WebClient::Deliver {
        worker = std::this_thread::get_id();
        return [&] { delivered = std::this_thread::get_id(); };
    });
    EXPECT_EQ(client.pending(), 1u);
    while (client.pending() > 0)
        client.Poll();
    EXPECT_NE(worker, main);
    EXPECT_EQ(delivered, main);
}

TEST(FormEncodeTest, ValuesArePercentEncoded) {
    EXPECT_EQ(eng::web::FormEncodeValue("Trinidad & Tobago"), "Trinidad+%26+Tobago");
    EXPECT_EQ(eng::web::FormEncode({{"COUNTRY", "C\xC3\xB4te d'Ivoire"}, {"C_CODE", "a=b&c"}}),
              "COUNTRY=C%C3%B4te+d%27Ivoire&C_CODE=a%3Db%26c");
    EXPECT_EQ(eng::web::FormEncode({}), "");
}

// The client against a real server: caps, statuses and redirects as the
// worker meets them.
class WebClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<TestServer>();
        auto& s = server_->server;
        s.Get("/ok",
              [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(5000, 'x'), "text/plain");
        });
        s.Get("/hop/(\\d)", [](const httplib::Request& q, httplib::Response& r) {
            const int n = std::stoi(q.matches[1]);
            if (n == 0) return r.set_content("arrived", "text/plain");
            r.set_redirect("/hop/" + std::to_string(n - 1));
        });
        s.Post("/form", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
        });
        server_->Start();
    }
    static void TearDownTestSuite() { server_.reset(); }
    eng::web::Response Get(const std::string& path, size_t cap = 1024) {
        eng::web::Request r;
        r.url = server_->Base() + path;
        r.maxBytes = cap;
        return eng::web::WebClient::Perform(r, abort_);
    }
    static inline std::unique_ptr<TestServer> server_;
    std::atomic<bool> abort_{false};
};

TEST_F(WebClientTest, BodiesPastTheirCapAreRefused) {
    EXPECT_EQ(Get("/ok").Text(), "hello");
    const auto big = Get("/big", 4096);
    EXPECT_NE(big.error, "");
    EXPECT_TRUE(big.body.empty());
    EXPECT_EQ(Get("/big", 5000).body.size(), 5000u);
}

TEST_F(WebClientTest, AtMostThreeRedirects) {
    EXPECT_EQ(Get("/hop/3").Text(), "arrived");
    EXPECT_NE(Get("/hop/4").error, "");
    EXPECT_EQ(Get("/missing").error, "HTTP 404");
}

TEST_F(WebClientTest, FormsGoAsUrlEncodedPosts) {
    eng::web::Request r;
    r.url = server_->Base() + "/form";
    r.post = true;
    r.body = "A=1&B=2";
    const auto reply = eng::web::WebClient::Perform(r, abort_);
    EXPECT_EQ(reply.Text(), "application/x-www-form-urlencoded|A=1&B=2");
}

TEST_F(WebClientTest, ResultsArriveOnlyInPoll) {
    eng::web::WebClient client;
    std::string got;
    eng::web::Request r;
    r.url = server_->Base() + "/ok";
    client.Send(r, [&](const eng::web::Response& reply) { got = reply.Text(); });
    while (client.pending() > 0 && got.empty())
        client.Poll();
    EXPECT_EQ(got, "hello");
}

}  // namespace
