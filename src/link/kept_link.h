#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "core/status_record.h"

// What the link owes its server and knows of it through a restart, as one record kept with the
// status: a restarted strip takes its link up from this record alone.
namespace kaq::link {

struct KeptLink {
    // The server's host: the one the end owed went to, else the server the link was pinned to.
    QString Host;
    // The match the server last named for the bout the strip reports; none while the strip waits
    // for an assignment or walks the server through one.
    std::optional<CyranoRecord> MatchTold;
    // The bout whose end message went last, as that message told it (each fencer on his own side).
    std::optional<CyranoRecord> BoutEnded;
    // The bouts whose ends went before that one, as their ends told them, the oldest first.
    std::vector<CyranoRecord> EndedBefore;
    // The end message the server has not answered, as it goes (each fencer on the side the board
    // showed him on); none when none is owed.
    std::optional<CyranoRecord> EndOwed;

    bool operator==(const KeptLink&) const = default;
};

// The record into the status record's texts.
void StoreKept(const KeptLink& kept, StatusRecord& status);
// The record the status record's texts hold; nothing, and why, when they hold what no save writes:
// a text that does not read as the message kept there, a host that is no address, an end no board
// of its kind ends with, or an end owed of another bout than the bout told or telling it otherwise
// (the end owed is the last that went, the bout told the bout it told).
std::optional<KeptLink> ReadKept(const StatusRecord& status, QString* why = nullptr);
// Why the link's record cannot be what the strip saved with the rest of `status`, read as
// ReadKept reads it and each end it keeps checked against the status's match list (a match named
// with another pair, a pair named as another match, a match named under another event) and against
// the result the status recorded for its bout; empty when it can.
QString KeptFault(const StatusFileContent& status);

}  // namespace kaq::link
