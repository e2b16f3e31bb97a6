#include <QStringList>
#include <array>
#include <charconv>

#include "core/settings_files.h"
#include "input/key_poll.h"
#include "platform/untraced.h"

// The remote code table and its look-up, apart from the key poll: reading a table needs none
// of the windows and devices the poll reaches.
namespace kaq::input {
namespace {

constexpr int kLastCode = 255;
constexpr int kBackspace = 8;

bool ValidCommand(const QString& text, int* code) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 0 || value > kLastCode) return false;
    *code = value;
    return true;
}

// The first row whose key string is `key`, -1 when none is. Untraced: the rows are compared
// whole, so tracing the walk over them teaches the fuzzer nothing. The rows are reached through
// a plain pointer and compared in Qt's own code: the inline helpers would be traced where they
// are not inlined; the look-up itself is kept out of line, as inlined it would be traced.
KAQ_UNTRACED int RowOf(const RemoteCodeTables& tables, QLatin1StringView key) {
    if (key.isEmpty()) return -1;
    const std::array<QString, 2>* const rows = tables.ScoringRemoteCodes.data();
    for (int row = 0; row < kRemoteCodeRows; ++row) {
        const QString& rowKey = std::get<0>(rows[row]);
        if (rowKey.size() == key.size() && rowKey.compare(key) == 0) return row;
    }
    return -1;
}

// A combination's codes in decimal, in a buffer of its own: a look-up at every key scan then
// allocates nothing.
class KeyText {
public:
    KeyText(std::span<const std::int16_t> buffer, int count) {
        char* end = chars_.data();
        for (int i = 0; i < count && i < static_cast<int>(buffer.size()); ++i)
            end = std::to_chars(end, chars_.data() + chars_.size(), buffer[i]).ptr;
        size_ = end - chars_.data();
    }
    QLatin1StringView View() const { return {chars_.data(), size_}; }

private:
    static constexpr int kWidestCode = 6;  // "-32768"
    std::array<char, kKeyBufferSize * kWidestCode> chars_{};
    qsizetype size_ = 0;
};

}  // namespace

RemoteCodeTables& RemoteCodes() {
    static RemoteCodeTables tables;
    return tables;
}

void ReadRemoteCodes(const QByteArray& text) {
    // Rows and items through plain pointers: the containers' checked access is traced where
    // not inlined.
    std::array<QString, 2>* const rows = RemoteCodes().ScoringRemoteCodes.data();
    const QStringList items = ReadItems(text);
    const QString* const item = items.constData();
    for (int row = 0; row < kRemoteCodeRows; ++row) {
        const qsizetype at = 2 * static_cast<qsizetype>(row);
        if (at + 1 >= items.size()) break;
        int code = 0;
        // A row whose command is not a key code would dispatch nonsense: leave it empty.
        if (!ValidCommand(item[at + 1], &code)) continue;
        std::get<0>(rows[row]) = item[at];
        std::get<1>(rows[row]) = QString::number(code);
    }
}

QString KeyString(std::span<const std::int16_t> buffer, int count) {
    return KeyText(buffer, count).View().toString();
}

int LookUpKeyCode(std::span<const std::int16_t> buffer, int count) {
    if (count < 1 || buffer.empty()) return 0;
    const auto& tables = RemoteCodes();
    if (!tables.ScoringRemoteCodesLoaded) return buffer[0];
    const KeyText key(buffer, count);
    const int row = RowOf(tables, key.View());
    if (row < 0) return 0;
    const int code = tables.ScoringRemoteCodes[row][1].toInt();
    if (code == kBackspace) SendKey(kBackspace, true);
    return code;
}

}  // namespace kaq::input
