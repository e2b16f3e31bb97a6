#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "competition/competition_state.h"
#include "competition/lookup_lists.h"
#include "core/kaq_state.h"
#include "core/status_record.h"
#include "pool/bout_order.h"

// FencingTime's pool file (.pfti, XML): its fencers, its bouts and the identifiers its results
// file carries back. Read element by element: element names decide, never a text that happens to
// spell one, and only text inside the named element is its value.
namespace kaq::link {

inline constexpr int kMaxPoolFileBytes = 4 * 1024 * 1024;
inline constexpr int kMaxPoolFencers = 16;
inline constexpr int kMaxPoolFileBouts = 120;

inline const QString kTooManyFencersText = QStringLiteral("Too many fencers! 16 is the maximum; using the first 16.");
inline const QString kTooManyFencersTitle = QStringLiteral("Too Many Fencers!");

// One Fencer element's values, in file order; the k-th becomes fencer number k.
struct PoolFileFencer {
    QString NumInPool, FirstName, MiddleName, LastName, CountryCode, Club, Id;
    bool operator==(const PoolFileFencer&) const = default;
};

// One node of the document as the import window's tree shows it: an element's name or a text.
struct PoolFileNode {
    QString Text;
    int Parent = -1;  // index of the parent node; -1 at the top
};

struct PoolFile {
    // Present only when the file holds the element; the others keep their earlier values.
    std::optional<QString> TournamentID, EventID, PoolID;
    QString TournamentName, EventName, EventDate, EventTime, Strip;
    std::vector<PoolFileFencer> Fencers;  // the first 16
    int FencerElements = 0;               // all the file holds
    std::vector<pool::BoutPair> Bouts;    // the usable bouts of the first 120, in file order
    int BoutElements = 0;
    QStringList Notices;  // what was left out, and why
    std::vector<PoolFileNode> Nodes;
};

// The file's content, or nothing with the reason in *why: not XML, or no Fencer element.
std::optional<PoolFile> DecodePoolFile(const QByteArray& bytes, QString* why = nullptr);
// Reads and decodes the file at `path`; a missing, unreadable or oversized file is refused.
std::optional<PoolFile> ReadPoolFile(const QString& path, QString* why = nullptr);

// The competitors of the file, fencer k in entry k - 1, each slot starting empty (what the
// tournament software sent earlier stays with the slot): names, display name by the name
// options, country and flag (code found exactly), club (abbreviation found in any letter case).
// The look-ups skip the first row of each list.
std::vector<FencerRecord> PoolFileCompetitors(const PoolFile& file, const FencerTable& current,
                                              const competition::NameOptions& names,
                                              const competition::LookupLists& lookups);

// The import window's line for a fencer: number, "Last, First M" to 30 columns, club to 10, country.
QString PoolFileSummaryLine(const PoolFileFencer& fencer);
// The bout-order lines, "right - left".
QStringList PoolFileOrderLines(const PoolFile& file);

}  // namespace kaq::link
