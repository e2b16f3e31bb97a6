#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>

#include "core/vocabulary.h"

// What a network remote commands. A command text holds commands separated by the character 1;
// most become a key of the dispatcher, a few act directly (weapon, volume, pointer, clock, and
// the program-wide quit, switch, turn-off and Clear All).
namespace kaq::input {

// One command as the interpreter reads it.
struct NetCommand {
    enum class Kind {
        Key,     // Key
        Weapon,  // Weapon
        SkipBout,
        AutoScoreEpee,
        Volume,  // Level
        TapClick,
        Move,      // Dx, Dy
        SetClock,  // ClockMs
        ShutOffPC,
        ClearAll,
        SwitchKAQ,
        QuitKAQ,
        RemoteAuth,
        Nothing,    // "Null" and every word the interpreter does not know
        Malformed,  // a Volume or SetClock whose value is not one: the rest of the text goes too
    };
    Kind kind = Kind::Nothing;
    int Key = 0;
    kaq::Weapon Weapon = kaq::Weapon::Foil;
    int Level = 0;
    int Dx = 0;
    int Dy = 0;
    std::int64_t ClockMs = 0;
    bool operator==(const NetCommand&) const = default;
};

// Reads one command (no separator in it). Words are compared exactly, letter case included.
// "Volume" is followed by a level of the volume slider (0..10); "Move" by two fields of five
// characters, each a whole number (right-aligned; one that is not a number counts as 0);
// "SetClock" by m:ss.ff (one digit of minutes, seconds below 60, hundredths).
NetCommand ParseNetRemoteCommand(QStringView command);

// On a board taller than 12000 twips the pointer moves half as far again (rounded to the
// nearest, halves to even), so a remote's steps cover the same part of the board.
int ScaledPointerStep(int step, bool tallBoard);

// Carries out a command text that came from slot `socket`, command by command. While network
// remotes are not allowed only the exact text "RemoteAuth" is answered. Each command of the
// remote in control restarts the control time-out ("RemoteAuth" only when it grants control); a
// remote without control is heard only for "RemoteAuth", and the rest of its text is dropped.
// Quitting, switching edition, turning the PC off and Clear All are taken only from a remote that
// was granted control by "RemoteAuth" on its connection, and are carried out only after their
// notice has been up for 10 s uncancelled (remote_command_notice.h).
void DoNetRemoteCommand(QString text, int socket);

}  // namespace kaq::input
