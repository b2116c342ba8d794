#include "sources/keep_alive.h"

namespace velkaro {

KeepAlive::KeepAlive(Clock::duration quietTime, Clock::duration answerTime)
    : quietTime_(quietTime), answerTime_(answerTime) {}

void KeepAlive::Start(Clock::time_point now) {
    state_ = State::Listening;
    since_ = now;
}

void KeepAlive::BytesArrived(Clock::time_point now) {
    if (state_ == State::Listening || state_ == State::Asking) Start(now);
}

KeepAlive::Action KeepAlive::Check(Clock::time_point now) {
    if (state_ == State::Dead) return Action::Dead;
    if (state_ == State::Stopped || now < Due()) return Action::Wait;
    if (state_ == State::Listening) {
        state_ = State::Asking;
        since_ = now;
        return Action::SendLineEnd;
    }
    state_ = State::Dead;
    return Action::Dead;
}

KeepAlive::Clock::time_point KeepAlive::Due() const {
    switch (state_) {
    case State::Listening:
        return since_ + quietTime_;
    case State::Asking:
        return since_ + answerTime_;
    case State::Stopped:
    case State::Dead:
        break;
    }
    return Clock::time_point::max();
}

} // namespace velkaro
