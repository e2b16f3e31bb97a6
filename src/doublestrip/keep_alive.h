#pragma once
#include <QObject>
#include <cstdint>

#include "core/soft_timer.h"
#include "doublestrip/link_core.h"

// Each end of a link says every second that it is still there ("DSAlive"), so that the other end
// notices a peer gone without a word (its power cut, its network down, its connection reset
// unseen) within the time a partner allows its master to answer a result. Only a peer that has
// said so once is expected to go on: a strip of an earlier version never does, and its link is
// never dropped for that.
namespace kaq::doublestrip {

class KeepAlive final : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t kEveryMs = 1000;
    static constexpr std::int64_t kSilenceMs = 5000;

    explicit KeepAlive(LinkCore& core);

    // A link is up: this end starts saying it is there, and nothing is known yet of the peer.
    void Begin();
    // Something came over the link; `alive`: the peer's own keep-alive.
    void Heard(bool alive);
    // The link is over.
    void End();
    // This end says it is there: a link is up.
    bool Running() const { return tell_.isActive(); }

signals:
    // The peer, which said it was there, has been silent too long: the link is gone.
    void PeerSilent();

private:
    void Tell();
    void SilenceOver();

    LinkCore& core_;
    SoftTimer tell_;
    SoftTimer silence_;
    bool peerTells_ = false;
};

}  // namespace kaq::doublestrip
