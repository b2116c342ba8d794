#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <thread>

namespace velkaro::testing {

// Responsible for writing a long stream to a connected socket from a thread of its own, as
// a node on another machine does: it writes whenever the socket takes more, whatever the
// program's event loop is doing, so the program meets the data as a real flood would.
class ThreadedFeeder {
public:
    // The next piece of the stream; an empty piece ends it. Called on the feeder's thread.
    using Source = std::function<std::string()>;

    // descriptor: the node's end of the connection; it is duplicated, not taken over.
    ThreadedFeeder(int descriptor, Source next)
        : descriptor_(dup(descriptor)), thread_([this, next = std::move(next)] { Run(next); }) {}
    ~ThreadedFeeder() {
        stop_ = true;
        thread_.join();
        close(descriptor_);
    }
    ThreadedFeeder(const ThreadedFeeder&) = delete;
    ThreadedFeeder& operator=(const ThreadedFeeder&) = delete;

    bool Done() const { return done_; }
    long long BytesFed() const { return fed_; }

private:
    void Run(const Source& next) {
        std::string piece;
        std::size_t written = 0;
        while (!stop_) {
            if (written == piece.size()) {
                piece = next();
                written = 0;
                if (piece.empty()) break;
            }
            pollfd ready{descriptor_, POLLOUT, 0};
            if (poll(&ready, 1, 50) <= 0) continue;
            const ssize_t n = write(descriptor_, piece.data() + written, piece.size() - written);
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;
            if (n > 0) {
                written += static_cast<std::size_t>(n);
                fed_ += n;
            }
        }
        done_ = true;
    }

    int descriptor_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<long long> fed_{0};
    std::thread thread_;
};

} // namespace velkaro::testing
