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

inline std::string UrlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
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
    while (start <= body.size() && !body.empty()) {
        size_t amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        const std::string pair = body.substr(start, amp - start);
        const size_t eq = pair.find('=');
        form.emplace_back(UrlDecode(pair.substr(0, eq)), eq == std::string::npos ? "" : UrlDecode(pair.substr(eq + 1)));
        start = amp + 1;
        if (amp == body.size()) break;
    }
    return form;
}

class ReportServer {
public:
    explicit ReportServer(int status = 200) {
        _server.Post("/reportdebug", [this, status](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            _posts.push_back(ParseForm(req.body));
            _contentTypes.push_back(req.get_header_value("Content-Type"));
            res.status = status;
            res.set_content("ok", "text/plain");
        });
        _server.set_keep_alive_max_count(1);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the listen loop runs would be lost, and join would wait forever.
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ReportServer() {
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::vector<Form> Posts() {
        std::lock_guard lock(_mutex);
        return _posts;
    }
    std::vector<std::string> ContentTypes() {
        std::lock_guard lock(_mutex);
        return _contentTypes;
    }
    httplib::Server& Raw() { return _server; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::vector<Form> _posts;
    std::vector<std::string> _contentTypes;
};

} // namespace test_support
