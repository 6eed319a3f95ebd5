// A tiny HTTP server on 127.0.0.1 for tests of the HTTP client: one thread, one connection at a
// time, a fixed answer per path. Nothing leaves the machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testutil {

// Listens from construction to destruction and serves connections one after another on its own
// thread, while the test's thread sets answers and reads the recorded requests. Those two
// containers are shared under mutex_; the stop flag is atomic. Blocking waits are cut into 20 ms
// polls so that the thread notices the flag.
class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body = "ok";
        std::string extraHeaders;  // each ending in "\r\n"
        bool silent = false;       // read the request, then never answer
        int delayMs = 0;           // wait this long before answering
    };

    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below, so servers
        // in parallel tests do not collide.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because Serve uses the listener at once and port_ is read without a lock
        // from then on.
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread must have ended before the listener is closed, since it polls and accepts on it.
    // A delayed answer in progress is slept out first, so the join can take that long.
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    // The thread holds this object's address, so the object can be neither copied nor moved.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Replaces an earlier answer for the same path and may be called while the server runs. The
    // method hides the struct of the same name, hence "struct Answer" wherever the type is meant.
    void Answer(const std::string& path, struct Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The request lines ("GET /path HTTP/1.1") received so far.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // A loopback port that refuses connections: bound once, then closed.
    static int RefusingPort() {
        // The socket never listens, which is why a connection to its port is refused.
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            // Runs on the accepting thread, so a silent or delayed answer also holds up the
            // connections queued behind it.
            Handle(client);
            ::close(client);
        }
    }
    void Handle(int client) {
        std::string request;
        char buffer[1024];
        // Reads up to the blank line that ends the headers; a request body is not waited for. The
        // whole text is searched each time because the terminator may be split between two reads.
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            // The client closed or the read failed before the headers were complete: nothing is
            // recorded or answered.
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        // For "GET /a HTTP/1.1" from is 4 and the next space is at 6, which gives "/a". A query
        // string stays part of the path and must match too.
        const std::size_t from = line.find(' ') + 1;
        const std::string path = line.substr(from, line.find(' ', from) - from);
        struct Answer answer;
        {
            // The answer is copied out so that the lock is free during the delay and the sending.
            // The request is recorded before it is answered, so a client that has its response
            // will find its line in Requests().
            std::lock_guard lock(mutex_);
            requests_.push_back(line);
            auto it = answers_.find(path);
            if (it == answers_.end())
                answer = {404, "not here", "", false};
            else
                answer = it->second;
        }
        if (answer.silent) {
            // Hold the connection open until the client gives up (or the server stops).
            while (!stop_) {
                pollfd p{client, POLLIN, 0};
                // Further bytes are read and dropped; a result of 0 or less means that the client
                // has gone.
                if (::poll(&p, 1, 20) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) return;
            }
            return;
        }
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        // The lone "\r\n" after the extra headers ends the header block, so a header without its
        // own line end would swallow it. MSG_NOSIGNAL keeps a client that has already hung up from
        // killing the test process with SIGPIPE.
        const std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " Status\r\n" +
                                     "Content-Length: " + std::to_string(answer.body.size()) +
                                     "\r\nConnection: close\r\n" + answer.extraHeaders + "\r\n" +
                                     answer.body;
        ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, struct Answer> answers_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace testutil
