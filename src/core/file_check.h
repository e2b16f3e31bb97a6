#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The check that ends what the program writes into status.kaq and BoutStatus.kaq, so that a byte
// changed since (a flipped bit of the disk, a hand edit) is found before anything is taken from the
// file: a mark, the count of the bytes before the check and their CRC-32, 12 bytes, little-endian.
// A reader of the formats as the earlier versions know them reads its record and passes over what
// follows it; a file of an earlier version carries no check and is read with the field checks alone.
namespace kaq {

inline constexpr qsizetype kFileCheckBytes = 12;

// Appends the check of the bytes `bytes` holds.
void AppendFileCheck(QByteArray& bytes);

enum class FileCheck {
    Sound,    // the check holds: the bytes before it are as the program wrote them
    Damaged,  // a check that no longer holds: one of its fields, or a byte before it, was changed
    None,     // no check: a file of an earlier version
};
// What the last kFileCheckBytes of `bytes` say of the bytes before them. A changed byte leaves two
// of the check's three fields (its mark, the count, the CRC-32) as they were: two that hold name the
// file damaged, fewer are an earlier version's last bytes. (A version that writes its files in place
// without shortening them, over one of ours, leaves our check at the end: that file too is changed
// from what we wrote, and damaged.)
FileCheck CheckOf(QByteArrayView bytes);
// What a reader takes from a file: the bytes the program wrote before a sound check, or the whole
// of a file with none (`Checked` false: an earlier version's, read with the field checks alone).
struct FileContent {
    QByteArray Bytes;
    bool Checked = false;
};
// Nothing, and why, for a file whose check no longer holds.
std::optional<FileContent> ContentOf(const QByteArray& file, QString* why);
// What follows the content of a file read without its check starts with the check's mark: the file is
// one of ours whose check was cut short or changed, damaged.
bool StartsACheck(QByteArrayView rest);

}  // namespace kaq
