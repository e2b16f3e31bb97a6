#include "competition/competitor_list.h"

#include <QFileInfo>
#include <cmath>

#include "competition/name_format.h"
#include "core/settings_files.h"
#include "platform/cp1252.h"
#include "platform/untraced.h"

namespace kaq::competition {
namespace {

constexpr int kListFields = kListSlots * kSlotFields;
// No name, code or picture name comes near this; a longer field is not a competitor list's.
constexpr int kLongestField = 255;
const QString kClubPlaceholder = QStringLiteral("- Club");

// One quoted line appended in place: the list is written as one buffer, a quote of the text
// written doubled as it passes, without a doubled copy of the text.
void AppendLine(QByteArray& out, QStringView text) {
    // Most fields of a list are empty: their line is written whole.
    if (text.isEmpty()) {
        out += "\"\"\r\n";
        return;
    }
    out += '"';
    for (qsizetype quote = text.indexOf(u'"'); quote >= 0; quote = text.indexOf(u'"')) {
        platform::AppendCp1252(out, text.first(quote + 1));
        out += '"';
        text = text.sliced(quote + 1);
    }
    platform::AppendCp1252(out, text);
    out += "\"\r\n";
}

std::array<QString*, kSlotFields> Fields(ListSlot& s) {
    return {&s.LastName,    &s.FirstName, &s.MiddleName, &s.DisplayName,
            &s.CountryCode, &s.FlagName,  &s.ClubName,   &s.ClubAbbrev};
}

// The items a list is read into: the slot fields and the trailer's two. Made and dropped out of
// line: the strings' set-up and release is the same for every file and teaches the fuzzer nothing.
struct ListItems {
    std::array<QString, kListFields + 2> Item;
    KAQ_UNTRACED ListItems() {}
    KAQ_UNTRACED ~ListItems() {}
    ListItems(const ListItems&) = delete;
    ListItems& operator=(const ListItems&) = delete;
};

// The slot fields moved into their slots in file order. Untraced: a copy.
KAQ_UNTRACED void MoveIntoSlots(ListItems& items, CompetitorList& list) {
    QString* next = items.Item.data();
    for (ListSlot& slot : list.Slots)
        for (QString* field : Fields(slot)) *field = std::move(*next++);
}

std::optional<BoutType> EventTypeOf(const QString& item) {
    bool number = false;
    const double value = item.trimmed().toDouble(&number);
    if (!number || !std::isfinite(value)) return std::nullopt;
    const long rounded = std::lround(value);
    if (rounded < static_cast<long>(BoutType::SingleBout) || rounded > static_cast<long>(BoutType::DeYouth10))
        return std::nullopt;
    return static_cast<BoutType>(rounded);
}

}  // namespace

QByteArray EncodeCompetitorList(const std::array<FencerRecord, kListSlots>& fencers, BoutType boutType,
                                bool fenceAll9) {
    QByteArray bytes;
    // Sixteen competitors of eight short fields and the trailer fit without growing.
    bytes.reserve(2048);
    for (const FencerRecord& f : fencers)
        for (const QString* field : {&f.LastName, &f.FirstName, &f.MiddleName, &f.DisplayName, &f.CountryCode,
                                     &f.FlagName, &f.ClubName, &f.ClubAbbrev})
            AppendLine(bytes, *field);
    AppendLine(bytes, QString::number(static_cast<int>(boutType)));
    if (boutType == BoutType::TeamNineBouts) AppendLine(bytes, fenceAll9 ? QStringLiteral("1") : QStringLiteral("0"));
    return bytes;
}

std::optional<CompetitorList> DecodeCompetitorList(const QByteArray& bytes, QString* why) {
    // The slot fields and the trailer's two items: nothing after them is read.
    ListItems items;
    const qsizetype count = ReadItemsInto(bytes, items.Item);
    if (count < kListFields) {
        if (why)
            *why = QStringLiteral("it ends after %1 of the %2 fields of the 16 competitors").arg(count).arg(kListFields);
        return std::nullopt;
    }
    // Through a plain pointer: the array's checked access is traced where not inlined.
    const QString* const item = items.Item.data();
    for (qsizetype i = 0; i < kListFields; ++i) {
        if (item[i].size() > kLongestField) {
            if (why) *why = QStringLiteral("field %1 is %2 characters long").arg(i + 1).arg(item[i].size());
            return std::nullopt;
        }
    }
    // Made where it is returned: moving 128 strings out and dropping them was traced work.
    std::optional<CompetitorList> list(std::in_place);
    MoveIntoSlots(items, *list);
    if (count > kListFields) list->EventType = EventTypeOf(item[kListFields]);
    if (list->EventType == BoutType::TeamNineBouts && count > kListFields + 1)
        list->FenceAll9 = item[kListFields + 1].trimmed() == QStringLiteral("1");
    return list;
}

void ApplyCompetitorList(const CompetitorList& list, std::array<FencerRecord, kListSlots>& fencers,
                         const NameOptions& options, const LookupLists& lists) {
    for (int c = 0; c < kListSlots; ++c) {
        const ListSlot& slot = list.Slots[c];
        FencerRecord& f = fencers[c];
        // The placeholder of an empty row was once stored as a name: it holds nobody.
        if (slot.DisplayName.isEmpty() || slot.DisplayName == kNamePlaceholder) {
            EmptyFencerSlot(f);
            continue;
        }
        f.LastName = slot.LastName;
        f.FirstName = slot.FirstName;
        f.MiddleName = slot.MiddleName;
        const QString rebuilt = EntryDisplayName(slot.LastName, slot.FirstName, options);
        f.DisplayName = rebuilt.isEmpty() ? slot.DisplayName : rebuilt;
        f.CountryCode = slot.CountryCode;
        f.FlagName = slot.FlagName;
        f.ClubName = slot.ClubName == kClubPlaceholder ? QString() : slot.ClubName;
        f.ClubAbbrev = slot.ClubAbbrev;
        f.Withdrawn = 0;
        f.BlackCard = 0;
        if (const int row = FindCountry(lists, f.CountryCode, Qt::CaseSensitive); row >= 0)
            f.FlagName = lists.Countries[row].FlagName;
    }
}

QString WithListExtension(const QString& path) {
    return QFileInfo(path).fileName().contains('.') ? path : path + kListExtension;
}

bool IsListPath(const QString& path) {
    return path.endsWith(kListExtension, Qt::CaseInsensitive);
}

}  // namespace kaq::competition
