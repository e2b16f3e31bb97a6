#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/cp1252.h"

// The text settings files read at start-up, as pure functions over their bytes: the items of
// the comma-separated form, sounds.kaq, StripNames.kaq, FtpDefaults.kaq and defaults.kaq.
// A value that is missing or out of range is left out (nullopt), so the caller keeps its own.
namespace kaq {

// The items of a settings file: separated by commas or line ends (CRLF or LF); an item in
// double quotes may hold commas, and a doubled quote inside it is one quote of the text; spaces
// around an unquoted item are dropped; blank lines hold no item. Text in the Windows code page.
// With `limit` (>= 0) at most that many items are read; the rest of the file is not looked at.
QStringList ReadItems(const QByteArray& bytes, qsizetype limit = -1);
// The same over any part of a file, into `items`, which hold no text on entry (a reader of many
// lines keeps its strings): at most items.size() are read, and how many were is returned. An item
// that an ending comma announces is counted and left as it was.
qsizetype ReadItemsInto(QByteArrayView bytes, std::span<QString> items);

// Reads the items of one file part by part (a line at a time, say), as ReadItemsInto does; the
// texts of all its items share allocations. With QuotedBlanks::Dropped a quoted item loses the
// blanks around its text too.
enum class QuotedBlanks { Kept, Dropped };
class ItemReader {
public:
    ItemReader(QByteArrayView file, QuotedBlanks quoted);
    qsizetype ReadInto(QByteArrayView part, std::span<QString> items);

private:
    platform::SharedTexts texts_;
    platform::SharedTexts::Blanks quoted_;
};

inline constexpr int kSoundSlots = 12;

// The default sound file names of slots 0..11.
const std::array<QString, kSoundSlots>& DefaultSoundFileNames();

// What sounds.kaq holds.
struct SoundSettingsFile {
    bool Legacy = false;                          // first item a file name: 11 slots, to be rewritten
    int SoundCount = kSoundSlots;                 // slots with a name in the file (at most 12)
    std::array<QString, kSoundSlots> SoundFiles;  // empty: no name for that slot
    std::optional<int> VolumeLevel;               // 0..10
    std::optional<int> AutoMute;                  // 0 or 1
    QString LptPortText;                          // as written (hex digits), empty when absent
    std::optional<std::uint16_t> LptPort;         // the port when LptPortText is a hexadecimal address
    std::optional<int> ReplayComPort;             // 1..255
    std::optional<int> ReplayOn;                  // 0 or 1
    std::optional<bool> ReplayUseCommPort;
    std::optional<bool> ReplayUseUdp;
    std::optional<int> ReplayUdpPort;  // 1..65535
};

// Nothing when the file is not a sound settings file (no items, a slot count that no writer
// produces, or no count and not the older layout item for item).
std::optional<SoundSettingsFile> ParseSoundSettings(const QByteArray& bytes);
// The counted layout: "12", the twelve names, volume, auto mute, LPT port, replay COM port,
// replay on, serial and UDP choices, UDP port; one item per line, CRLF.
QByteArray WriteSoundSettings(const SoundSettingsFile& settings);

// The named strips of StripNames.kaq, in file order; empty items are passed over.
QStringList ParseStripNames(const QByteArray& bytes);

// FtpDefaults.kaq: the picture-source settings, one quoted item a line: the four boxes "1st",
// "2nd", delete-old-file and tight match, the loose-match box (older files lack it), the LAN
// folder, the FTP server, then the FTP account's user name and password (files written before
// the account was a setting end after the server: anonymous login).
struct FtpDefaultsFile {
    std::optional<int> UseLAN;
    std::optional<int> UseFTP;
    std::optional<int> DeleteOldFile;
    std::optional<int> TightMatch;
    std::optional<int> LooseMatch;
    std::optional<QString> LocalLAN;
    std::optional<QString> WebFTP;
    std::optional<QString> FtpUser;
    std::optional<QString> FtpPassword;
};
FtpDefaultsFile ParseFtpDefaults(const QByteArray& bytes);
// The nine lines, CR LF ended; a box missing from `settings` is written as "0", a text as "".
QByteArray WriteFtpDefaults(const FtpDefaultsFile& settings);

// defaults.kaq: the 16 start-up defaults (slots 9..24); a slot the file lacks stays empty.
inline constexpr int kStartUpDefaultCount = 16;
std::array<QString, kStartUpDefaultCount> ParseStartUpDefaults(const QByteArray& bytes);

// A parallel-port address written in hexadecimal ("378", "3BC", "&H378"); nothing for any
// other text or 0.
std::optional<std::uint16_t> ParseHexPort(const QString& text);

// The access-password digest: MD5 of the password's UTF-16LE bytes, 32 upper-case hex digits.
QString PasswordDigest(const QString& password);
// The password that opens the weapon timings until the operator sets another.
inline const QString kDefaultAccessPassword = QStringLiteral("touche");

}  // namespace kaq
