/*
 * Enciphers texts into hexadecimal digits and back, with one key schedule shared by the whole
 * program. BlfSetKey must succeed first: it fills the tables in blowfishState(), which BlfEncipher
 * and BlfDecipher read. EncipherValue turns text into Windows-1252 bytes, pads them to whole
 * blocks, enciphers block by block and writes hexadecimal; DecipherValue takes the steps
 * backwards.
 */
#include "cipher/blowfish.h"

#include <array>

#include "cipher/blowfish_tables.h"
#include "platform/cp1252.h"

namespace kaq::cipher {
namespace {

constexpr int kBlock = 8;
constexpr int kMaxKeyBytes = 56;

struct BlowfishState {
    std::array<uint32_t, 18> p{};
    std::array<std::array<uint32_t, 256>, 4> s{};
    // Without a key the tables would turn enciphering into almost nothing, so the
    // byte operations refuse to work until a key schedule has run.
    bool keyed = false;
};

BlowfishState& blowfishState() {
    static BlowfishState state;
    return state;
}

uint32_t BlfF(const BlowfishState& st, uint32_t x) {
    const uint32_t a = x >> 24, b = (x >> 16) & 0xFF, c = (x >> 8) & 0xFF, d = x & 0xFF;
    // The additions wrap modulo 2^32, as unsigned arithmetic does, and the cipher counts on it.
    return ((st.s[0][a] + st.s[1][b]) ^ st.s[2][c]) + st.s[3][d];
}

void BlfInitPS(BlowfishState& st) {
    st.p = kInitialP;
    st.s = kInitialS;
}

uint32_t WordFromBytes(const unsigned char* b) {
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

void WordToBytes(uint32_t w, char* b) {
    b[0] = static_cast<char>(w >> 24);
    b[1] = static_cast<char>(w >> 16);
    b[2] = static_cast<char>(w >> 8);
    b[3] = static_cast<char>(w);
}

// st must be the object blowfishState() returns, since BlfEncipher reads its tables from there.
// count must be above 0: it is the divisor that wraps the key index.
void BlfKeySchedule(BlowfishState& st, const unsigned char* key, int count) {
    int k = 0;
    for (uint32_t& word : st.p) {
        uint32_t keyWord = 0;
        for (int i = 0; i < 4; ++i) {
            // The key repeats until all 18 words are covered: with an 18-byte key the fifth word
            // takes bytes 16, 17, 0 and 1, counted from 0.
            keyWord = (keyWord << 8) | key[k];
            k = (k + 1) % count;
        }
        word ^= keyWord;
    }
    uint32_t left = 0, right = 0;
    // Each result is enciphered again for the next pair, with the entries already replaced in use,
    // so the order of filling is part of the result. It takes 9 + 4 x 128 = 521 encipherments.
    for (size_t j = 0; j < st.p.size(); j += 2) {
        BlfEncipher(left, right);
        st.p[j] = left;
        st.p[j + 1] = right;
    }
    for (auto& box : st.s) {
        for (size_t j = 0; j < box.size(); j += 2) {
            BlfEncipher(left, right);
            box[j] = left;
            box[j + 1] = right;
        }
    }
}

int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

}  // namespace

bool BlfSetKey(const QByteArray& key) {
    // Tested before the tables are reset, so a key that is too long leaves the earlier one
    // working.
    if (key.size() > kMaxKeyBytes) return false;
    BlowfishState& st = blowfishState();
    BlfInitPS(st);
    if (key.isEmpty()) {
        st.keyed = false;
        return false;
    }
    BlfKeySchedule(st, reinterpret_cast<const unsigned char*>(key.constData()), static_cast<int>(key.size()));
    st.keyed = true;
    return true;
}

void UseStoredValueKey() {
    // QByteArray takes the text up to its closing zero, which is therefore not a key byte.
    BlfSetKey(QByteArray(kStoredValueKey));
}

bool BlfHasKey() {
    return blowfishState().keyed;
}

void BlfEncipher(uint32_t& left, uint32_t& right) {
    const BlowfishState& st = blowfishState();
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= st.p[i];
        r ^= BlfF(st, l);
        std::swap(l, r);
    }
    // The last round's swap is undone before the two closing words are mixed in.
    std::swap(l, r);
    r ^= st.p[16];
    l ^= st.p[17];
    left = l;
    right = r;
}

void BlfDecipher(uint32_t& left, uint32_t& right) {
    const BlowfishState& st = blowfishState();
    uint32_t l = left, r = right;
    // The same rounds with the P words in reverse order, 17 down to 2 here and then 1 and 0, undo
    // BlfEncipher.
    for (int i = 17; i > 1; --i) {
        l ^= st.p[i];
        r ^= BlfF(st, l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= st.p[1];
    l ^= st.p[0];
    left = l;
    right = r;
}

std::optional<QByteArray> BlfCryptBytesECB(const QByteArray& data, bool encipher) {
    // 20 bytes give 2 blocks. The key is not tested here; BlfEncryptBytes and BlfDecryptBytes do
    // that before they call.
    const qsizetype blocks = data.size() / kBlock;
    if (blocks == 0) return std::nullopt;
    QByteArray out(blocks * kBlock, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    char* dst = out.data();
    for (qsizetype m = 0; m < blocks; ++m) {
        const unsigned char* block = in + m * kBlock;
        uint32_t left = WordFromBytes(block), right = WordFromBytes(block + 4);
        if (encipher) {
            BlfEncipher(left, right);
        } else {
            BlfDecipher(left, right);
        }
        WordToBytes(left, dst + m * kBlock);
        WordToBytes(right, dst + m * kBlock + 4);
    }
    return out;
}

QByteArray PadBytes8(const QByteArray& data) {
    // Five bytes get three of value 3; eight bytes get a further eight of value 8, so the last
    // byte is a count whatever the length.
    const int pad = kBlock - static_cast<int>(data.size() % kBlock);
    return data + QByteArray(pad, static_cast<char>(pad));
}

QByteArray UnpadBytes8(const QByteArray& data) {
    if (data.isEmpty()) return data;
    int pad = static_cast<unsigned char>(data.back());
    if (pad > kBlock) pad = 0;
    // Eight bytes of value 8 are padding alone and give back an empty array.
    if (pad >= data.size()) return QByteArray();
    return data.left(data.size() - pad);
}

QByteArray BlfEncryptBytes(const QByteArray& data) {
    if (!BlfHasKey()) return QByteArray();
    // Padding always yields at least one whole block, so this cannot fail.
    return BlfCryptBytesECB(PadBytes8(data), true).value_or(QByteArray());
}

std::optional<QByteArray> BlfDecryptBytes(const QByteArray& data) {
    if (!BlfHasKey()) return std::nullopt;
    std::optional<QByteArray> plain = BlfCryptBytesECB(data, false);
    if (!plain) return std::nullopt;
    return UnpadBytes8(*plain);
}

QString BytesToHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray HexToBytes(const QString& hex) {
    // "ABC" is read as 0A BC; the even length keeps the pairs below within the text.
    const QString text = (hex.size() % 2 != 0) ? QStringLiteral("0") + hex : hex;
    QByteArray out;
    out.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (qsizetype j = i; j < i + 2; ++j) {
            const int digit = HexDigitValue(text[j]);
            if (digit < 0) break;
            value = value * 16 + digit;
        }
        out.append(static_cast<char>(value));
    }
    return out;
}

QString EncipherValue(const QString& value) {
    // Because of the padding, up to 7 characters give 16 digits and 8 to 15 give 32.
    return BytesToHex(BlfEncryptBytes(platform::ToCp1252(value)));
}

std::optional<QString> DecipherValue(const QString& stored) {
    // Nothing comes back only without a key or for fewer than 15 characters; 15 still make 8
    // bytes, thanks to the added zero.
    std::optional<QByteArray> bytes = BlfDecryptBytes(HexToBytes(stored));
    if (!bytes) return std::nullopt;
    return platform::FromCp1252(*bytes);
}

}  // namespace kaq::cipher
