#pragma once
#include <QString>
#include <string>

#include "core/provider.h"

// What the rest of the program asks of the link to the tournament software and its DE bout key
// pad, which are built after it. The link installs its own; the defaults are a strip with the
// link off.
namespace kaq {

class TournamentLink {
public:
    virtual ~TournamentLink() = default;

    virtual bool On() { return false; }
    virtual bool ProtocolOn() { return false; }
    virtual QString State() { return QStringLiteral("Off"); }
    // One report of the given kind to the tournament software.
    virtual void SendInfo(char /*kind*/) {}
    // The unanswered message, again.
    virtual void Resend(const std::string& /*text*/) {}
    // The stopwatch field of the match record on this strip.
    virtual void SetStopwatch(const QString& /*text*/) {}

    // Loads a FencingTime pool file (.pfti): its fencers and its bout order. False when it was
    // not loaded; nothing has changed then.
    virtual bool ImportPoolFile(const QString& /*path*/) { return false; }

    // --- the DE bout key pad ---
    virtual void ShowKeyPad() {}
    virtual bool KeyPadVisible() { return false; }
    virtual bool KeyPadButtonEnabled() { return false; }
    // Hides the key pad and keeps it from popping up by itself for tournament messages.
    virtual void DismissKeyPad() {}
    // The FencingTime link's socket is connected.
    virtual bool FencingTimeConnected() { return false; }
    // An assignment like the last one completed here is no longer taken as already complete.
    virtual void ForgetCompletedAssignment() {}

    // --- shutdown ---
    virtual void WriteEndLog() {}
    virtual void Close() {}
};

inline TournamentLink& Link() {
    return Provider<TournamentLink>::Get();
}

}  // namespace kaq
