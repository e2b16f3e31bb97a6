/*
 * Blanks the texts of a fencer record and resets its flags on a copy, so the caller must store the
 * result.
 */
#include "pool/fencer_slots.h"

namespace kaq::pool {

FencerRecord EmptiedSlot(FencerRecord slot) {
    for (QString* text : {&slot.LastName, &slot.FirstName, &slot.MiddleName, &slot.DisplayName, &slot.CountryCode,
                          &slot.FlagName, &slot.ClubName, &slot.ClubAbbrev})
        text->clear();
    slot.Withdrawn = -1;
    slot.BlackCard = 0;
    return slot;
}

}  // namespace kaq::pool
