#include <QByteArray>
#include <QStringView>

#include "competition/lookup_lists.h"

// Any bytes as each of the three look-up files: the tables stay within their room, and a names
// list holds no row without a last name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kaq::competition;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto names = ParseFencerNames(bytes);
    if (names.size() > static_cast<std::size_t>(kNameRoom)) __builtin_trap();
    for (const NameRecord& name : names)
        if (name.LastName.isEmpty()) __builtin_trap();
    if (ParseClubs(bytes).size() > static_cast<std::size_t>(kClubRoom)) __builtin_trap();
    LookupLists lists;
    lists.Countries = ParseCountries(bytes);
    const auto& countries = lists.Countries;
    if (countries.size() > static_cast<std::size_t>(kCountryRoom)) __builtin_trap();
    for (std::size_t i = 0; i < countries.size(); ++i) {
        const int found = FindCountry(lists, countries[i].CountryCode, Qt::CaseSensitive);
        if (!QStringView(countries[i].CountryCode).trimmed().isEmpty() && (found < 0 || found > static_cast<int>(i)))
            __builtin_trap();
    }
    return 0;
}
