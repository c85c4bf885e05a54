// ReportServer: an in-process HTTP server on 127.0.0.1 that records the form posts it receives, fields in order.
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

using Form = std::vector<std::pair<std::string, std::string>>;

// Undoes form encoding in one pass: '+' becomes a space and "%41" becomes 'A'. Decoded characters
// are not scanned again, so "%2B" yields a literal '+'.
inline std::string UrlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The bound needs two characters after the '%'; a shorter tail such as "%4" is copied
        // through unchanged.
        if (s[i] == '+') {
            out.push_back(' ');
        } else if (s[i] == '%' && i + 2 < s.size()) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

/// Parses "a=1&b=2" keeping the order of the fields.
inline Form ParseForm(const std::string& body) {
    Form form;
    size_t start = 0;
    // An empty body gives no fields, while a trailing '&' adds one last field with empty name and
    // value.
    while (start <= body.size() && !body.empty()) {
        size_t amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        const std::string pair = body.substr(start, amp - start);
        const size_t eq = pair.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' stays inside its field.
        // Without '=', the whole piece is the name.
        form.emplace_back(UrlDecode(pair.substr(0, eq)), eq == std::string::npos ? "" : UrlDecode(pair.substr(eq + 1)));
        start = amp + 1;
        if (amp == body.size()) break;
    }
    return form;
}

class ReportServer {
public:
    explicit ReportServer(int status = 200) {
        server_.Post("/reportdebug", [this, status](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads; one lock covers both pushes, so equal indexes
            // in the two lists describe the same post.
            std::lock_guard lock(mutex_);
            posts_.push_back(ParseForm(req.body));
            contentTypes_.push_back(req.get_header_value("Content-Type"));
            res.status = status;
            res.set_content("ok", "text/plain");
        });
        // One request per connection, so no idle keep-alive connection holds up the join in the
        // destructor.
        server_.set_keep_alive_max_count(1);
        // Binding before the thread starts makes the port known to Url() once construction ends.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the listen loop runs would be lost, and join would wait forever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ReportServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy, which stays valid while further posts arrive.
    std::vector<Form> Posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::vector<std::string> ContentTypes() {
        std::lock_guard lock(mutex_);
        return contentTypes_;
    }
    httplib::Server& Raw() { return server_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Form> posts_;
    std::vector<std::string> contentTypes_;
};

} // namespace test_support
