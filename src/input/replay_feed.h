#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdint>

#include "core/vocabulary.h"

namespace kaq {
struct SoundSettingsFile;
}

// The video-replay feed: short records framed by control characters that tell a replay system
// beside the strip the lamps, the clock, scores, cards, priority and period, the weapon, the
// fencers' names and countries and the assigned match, on a serial port or as UDP broadcasts.
// Lamps, clock and scores go again when they have not gone for 1.2 s; the rest every 12 s.
namespace kaq::input {

inline constexpr std::int64_t kReplayFreshMs = 1200;
inline constexpr std::int64_t kReplayRoundMs = 12000;
inline constexpr int kReplayNameRoom = 32;   // name and country of one fencer together
inline constexpr int kReplayMatchRoom = 22;  // the four match texts together

// The replay switches, as the sound, repeater and replay settings screen edits them.
struct ReplaySettings {
    bool On = true;          // chkReplay
    bool UseSerial = false;  // optUseCommPort; otherwise optUseUDP
    int ComPort = 1;         // ReplayComPort: COM n
    quint16 UdpPort = 50101;
};
ReplaySettings& Replay();

// When the lamps, the clock and the scores were last built (GetMsTimer).
struct ReplayStamps {
    std::int64_t ReplayLightsSentMs = 0;
    std::int64_t ReplayClockSentMs = 0;
    std::int64_t ReplayScoresSentMs = 0;
};
ReplayStamps& ReplaySent();

// The bytes of one record as the bout and the board stand now; empty for no such record.
QByteArray ReplayMessageBytes(ReplayMessage kind);

// Builds one record and sends it, while the feed is on and its output is open (a serial port
// chosen but closed sends nothing and keeps the stamps). A failed send is not reported.
void SendReplayData(ReplayMessage kind);

// The replay items of sounds.kaq (start-up): on, serial or network, COM port and UDP port; a
// UDP port outside 49152..65023, or 50100, is not taken.
void ApplyReplaySettings(const SoundSettingsFile& file);
bool ReplayUdpPortAccepted(int port);

// The serial port that stands for COM n: the n-th USB serial adapter, else the n-th ACM
// device, else the n-th built-in port, whichever the system has.
QString ReplaySerialPortName(int comPort);
// Opens `portName` at 38400 baud 8N1 for the serial output, closing the one before; false when
// it could not be opened.
bool OpenReplaySerial(const QString& portName);

// Start-up, at its end: the serial port of ReplayComPort when it exists, the network socket,
// fresh stamps, and the re-sends.
void OpenReplayPort();
// Shutdown: the outputs close and the re-sends stop.
void CloseReplay();

}  // namespace kaq::input
