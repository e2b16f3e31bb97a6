#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Blowfish in ECB mode over byte arrays, used to keep the weapon timings in the
// settings store unreadable by hand. One key serves the whole program: it is set
// once at start-up and kept for the rest of the run.
namespace kaq::cipher {

// The fixed key of the stored timing values. Its 18 characters are the key bytes
// themselves; the text is not read as hexadecimal.
inline constexpr char kStoredValueKey[] = "7C3E91A05D2B84F6E1";

// One enciphered block standing for an empty slot: what EncipherValue("") gives
// under kStoredValueKey, so a saved empty slot and the marker are the same text.
inline constexpr char kEmptySlotMarker[] = "C0B179B27DF1F8AC";

// Runs the key schedule. False, with the tables untouched, for a key longer than
// 56 bytes; false for an empty key, which leaves the module without a key.
bool BlfSetKey(const QByteArray& key);

// BlfSetKey(kStoredValueKey).
void UseStoredValueKey();

// True once a key schedule has run successfully.
bool BlfHasKey();

// Pads to whole blocks and enciphers each block on its own. Empty when no key is set.
QByteArray BlfEncryptBytes(const QByteArray& data);

// Deciphers each whole block and strips the padding. Bytes beyond the last whole
// block are dropped. Nothing for fewer than 8 bytes or when no key is set.
std::optional<QByteArray> BlfDecryptBytes(const QByteArray& data);

// Each 8-byte block enciphered (or deciphered) on its own; a trailing partial
// block is dropped. Nothing for fewer than 8 bytes.
std::optional<QByteArray> BlfCryptBytesECB(const QByteArray& data, bool encipher);

// One block as two big-endian words, changed in place.
void BlfEncipher(uint32_t& left, uint32_t& right);
void BlfDecipher(uint32_t& left, uint32_t& right);

// Appends 1 to 8 bytes, each holding the count appended.
QByteArray PadBytes8(const QByteArray& data);
// Removes as many bytes as the last byte says; a last byte of 0 or of 9 or more
// removes nothing. The padding bytes themselves are not checked.
QByteArray UnpadBytes8(const QByteArray& data);

// Two upper-case hexadecimal digits per byte, no separator.
QString BytesToHex(const QByteArray& bytes);
// One byte per pair of characters, a "0" put in front of an odd-length text. A pair
// is read up to its first non-hexadecimal character ("1G" is 1, "G1" is 0).
QByteArray HexToBytes(const QString& hex);

// Text of a stored value: Windows-1252 bytes, enciphered, as hexadecimal digits.
// Empty when no key is set.
QString EncipherValue(const QString& value);
// The value back from its stored text; nothing when it cannot be deciphered.
std::optional<QString> DecipherValue(const QString& stored);

}  // namespace kaq::cipher
