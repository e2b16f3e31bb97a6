#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "competition/competition_state.h"
#include "competition/lookup_lists.h"
#include "core/kaq_state.h"
#include "core/vocabulary.h"

// The competitor list file (.tvl): the 16 slots of the fencer table, eight quoted fields each,
// one field a line, then the event's bout type and, for the nine-bout team match, "Fence All 9".
// Windows code page, CR LF line ends; a quote inside a text is written doubled.
namespace kaq::competition {

inline constexpr int kListSlots = 16;
inline constexpr int kSlotFields = 8;
inline const QString kListExtension = QStringLiteral(".tvl");

struct ListSlot {
    QString LastName, FirstName, MiddleName, DisplayName, CountryCode, FlagName, ClubName, ClubAbbrev;
    bool operator==(const ListSlot&) const = default;
};

struct CompetitorList {
    std::array<ListSlot, kListSlots> Slots;
    // What the trailer gave: a bout type 1..8, and with bout type 7 the "Fence All 9" box
    // (any item other than 1 leaves it clear). Nothing when the file ends before.
    std::optional<BoutType> EventType;
    std::optional<bool> FenceAll9;
};

QByteArray EncodeCompetitorList(const std::array<FencerRecord, kListSlots>& fencers, BoutType boutType, bool fenceAll9);

// Reads a list. Nothing, with the reason in *why, for a file that is not a whole list: fewer
// than the 128 slot fields, or a field longer than any name (a file of another kind). A trailer
// that is not a bout type is passed over.
std::optional<CompetitorList> DecodeCompetitorList(const QByteArray& bytes, QString* why = nullptr);

// Puts a list into the fencer table as the reader does: a slot without a display name is
// emptied; a filled slot gets the names, country, flag and club of the file, a display name made
// by this strip's name options, the flag of its country when the country list knows the code,
// and is fencing again (not withdrawn). The tournament software's own fields stay.
void ApplyCompetitorList(const CompetitorList& list, std::array<FencerRecord, kListSlots>& fencers,
                         const NameOptions& options, const LookupLists& lists);

// ".tvl" appended when the file name (not its folder) has no extension.
QString WithListExtension(const QString& path);
// The path names a competitor list: it ends in ".tvl" in any letter case.
bool IsListPath(const QString& path);

}  // namespace kaq::competition
