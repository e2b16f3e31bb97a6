#include "doublestrip/keep_alive.h"

namespace kaq::doublestrip {

KeepAlive::KeepAlive(LinkCore& core) : core_(core) {
    connect(&tell_, &SoftTimer::timeout, this, &KeepAlive::Tell);
    connect(&silence_, &SoftTimer::timeout, this, &KeepAlive::SilenceOver);
}

void KeepAlive::Begin() {
    peerTells_ = false;
    silence_.stop();
    Tell();
}

void KeepAlive::Heard(bool alive) {
    if (!tell_.isActive()) return;
    // A peer that never said it is there is not expected to: its link stays however silent.
    peerTells_ = peerTells_ || alive;
    if (peerTells_) silence_.start(kSilenceMs);
}

void KeepAlive::End() {
    tell_.stop();
    silence_.stop();
    peerTells_ = false;
}

void KeepAlive::Tell() {
    if (core_.Wire().CurrentState() != Connection::State::Connected) {
        End();
        return;
    }
    core_.Send(BuildDSAliveMessage(core_.Side().StripName()));
    tell_.start(kEveryMs);
}

void KeepAlive::SilenceOver() {
    // A link this strip closed itself meanwhile is not lost.
    const bool linked = core_.Wire().CurrentState() == Connection::State::Connected;
    End();
    if (linked) emit PeerSilent();
}

}  // namespace kaq::doublestrip
