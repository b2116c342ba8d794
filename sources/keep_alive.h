#pragma once

#include <chrono>

namespace velkaro {

// Responsible for telling a dead connection from a quiet one. A link that died without a close
// (a NAT that forgot it, a cable) looks like a node with nothing to say. After a quiet time
// without any byte from the node a bare line end is sent, which every node kind answers with
// its prompt; if nothing at all arrives within another minute, the connection is dead. Times
// are passed in by the caller.
class KeepAlive {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::minutes DefaultQuietTime{5};
    static constexpr std::chrono::minutes AnswerTime{1};

    enum class Action {
        Wait,        // nothing to do before Due()
        SendLineEnd, // send CR LF now
        Dead,        // the node did not answer: end the connection
    };

    explicit KeepAlive(Clock::duration quietTime = DefaultQuietTime, Clock::duration answerTime = AnswerTime);

    // The connection is up: the quiet time starts.
    void Start(Clock::time_point now);
    // Bytes from the node, whatever they are: it is alive.
    void BytesArrived(Clock::time_point now);
    // What to do at this time; call it at Due(), or on any tick.
    Action Check(Clock::time_point now);
    // When Check next has something to do; the end of time before Start and once dead.
    Clock::time_point Due() const;

private:
    enum class State { Stopped, Listening, Asking, Dead };

    Clock::duration quietTime_;
    Clock::duration answerTime_;
    State state_ = State::Stopped;
    Clock::time_point since_{}; // the last byte, or the line end sent
};

} // namespace velkaro
