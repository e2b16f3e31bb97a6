#include <QByteArray>

#include "competition/competitor_list.h"

// Any bytes: the reader takes a list whole or not at all, what it took is written and read back
// unchanged, and it goes into the fencer table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto list = kaq::competition::DecodeCompetitorList(bytes);
    if (!list) return 0;
    std::array<kaq::FencerRecord, kaq::competition::kListSlots> fencers{};
    for (int i = 0; i < kaq::competition::kListSlots; ++i) {
        const auto& s = list->Slots[i];
        fencers[i] = {s.LastName,    s.FirstName, s.MiddleName, s.DisplayName,
                      s.CountryCode, s.FlagName,  s.ClubName,   s.ClubAbbrev};
    }
    const auto again = kaq::competition::DecodeCompetitorList(
        kaq::competition::EncodeCompetitorList(fencers, kaq::BoutType::TeamNineBouts, true));
    if (!again || again->Slots != list->Slots || again->FenceAll9 != true) __builtin_trap();
    kaq::competition::ApplyCompetitorList(*list, fencers, {true, true}, {});
    return 0;
}
