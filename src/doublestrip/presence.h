#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The presence of strips on the local network: every 10 s each strip broadcasts whether it can
// serve as a double strip, and every strip keeps what it hears: which strips offer themselves
// (the partner list), where each was last heard from and when. A strip silent for 30 s is
// forgotten.
namespace kaq::doublestrip {

enum class PresenceForm { Available, Serving, NotAvailable };

// "%% A2 DSAvail", "%% DS:A1" (serving master A1), "%% A2 DSNotAvail".
QByteArray PresenceDatagram(PresenceForm form, const QString& stripName, const QString& masterStrip);
// The form a strip sends: available while it offers itself, else serving while it serves.
PresenceForm PresenceFormFor(bool available, bool serving);

struct PresenceNotice {
    bool Available = false;  // else not available
    QString Name;
    bool operator==(const PresenceNotice&) const = default;
};
// "%% " + name + " DSAvail" or " DSNotAvail" (the word in any case) with a name of printable
// characters, no bar, no blanks around it; nothing for any other text (the serving form included).
std::optional<PresenceNotice> ParsePresence(QByteArrayView datagram);

// The entry of the partner list that means no partner.
inline const QString kNoPartner = QStringLiteral("- none -");

// The known strip names in a fixed order, by which nearness is measured: row 0 empty, "1".."127",
// "A1".."Z4" (rows 128..231), then the named strips. Names compare exactly.
class StripRows {
public:
    explicit StripRows(const QStringList& namedStrips);
    // The first row holding `name`; nothing for a name without a row.
    std::optional<int> RowOf(const QString& name) const;
    int Count() const { return static_cast<int>(FixedRows().size() + named_.size()); }
    const QString& Name(int row) const;

private:
    static const std::vector<QString>& FixedRows();
    // The row of a name among "1".."127" and "A1".."Z4", written exactly so.
    static std::optional<int> FixedRowOf(const QString& name);

    // The rows after the fixed ones: every table shares the fixed rows instead of copying them.
    std::vector<QString> named_;
};

// What this strip heard: the partner list and, per listed strip, its address and time.
class StripTable {
public:
    static constexpr std::int64_t kForgetAfterMs = 30000;
    static constexpr std::size_t kMaxHeard = 512;

    explicit StripTable(const QStringList& namedStrips) : rows_(namedStrips) {}

    // "- none -" first, then the strips offering themselves, sorted with letter case ignored.
    const QStringList& Listed() const { return listed_; }
    // One datagram from `address` at `nowMs`; a notice naming `ownName` is this strip's own.
    // True when the list changed.
    bool Hear(const PresenceNotice& notice, const QString& address, std::int64_t nowMs, const QString& ownName);
    // Forgets the strips last heard more than 30 s before `nowMs`; the names forgotten.
    QStringList Expire(std::int64_t nowMs);
    // Where `name` was last heard offering itself; empty when unknown or when the name has no row
    // (such a strip is listed but cannot be connected to).
    QString AddressOf(const QString& name) const;
    std::optional<std::int64_t> LastHeard(const QString& name) const;
    // The entry of Listed() nearest to `ownName` by rows (ties to the first listed; strips without
    // a row are passed over); 0 ("- none -") when none is nearer than 1024 rows.
    int Nearest(const QString& ownName) const;
    const StripRows& Rows() const { return rows_; }

private:
    struct Heard {
        QString Address;
        std::int64_t LastHeardMs = 0;
    };
    void Unlist(const QString& name);

    StripRows rows_;
    QStringList listed_{kNoPartner};
    std::map<QString, Heard> heard_;
};

// The double-strip port P typed or picked: a whole number from 49152 to 65020, not 50098..50100
// (the tournament link's); nothing for any other text. P carries the connection, P+1 and P+2 the
// presence datagrams.
std::optional<int> ChooseDSPort(const QString& text);

}  // namespace kaq::doublestrip
