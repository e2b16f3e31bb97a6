#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kaq::platform {

// Windows-1252, the code page of every text stored in the program's files.
// Decoding is total (the five unassigned bytes map to the C1 controls of the same value);
// a character with no byte is stored as '?'.
QString FromCp1252(QByteArrayView bytes);
QByteArray ToCp1252(const QString& text);
// The same, appended to `out` (message builders put many texts into one buffer).
void AppendCp1252(QByteArray& out, QStringView text);

// Texts decoded into allocations they share: a reader that cuts a file into many short texts
// allocates once for them all instead of once a text. Each text taken is a string of its own,
// ended by a null character like any other; it shares the allocation as copies of a string do,
// so a change to it copies it first.
class SharedTexts {
public:
    // `units`: what all the texts will need, one more character a text counted. An estimate:
    // more room is made when it falls short, and no allocation is made for nothing.
    explicit SharedTexts(qsizetype units);
    // Decodes `bytes` onto the end of the text being built.
    void Append(QByteArrayView bytes);
    // Whether the text being built holds a character.
    bool Building() const { return cursor_ != begin_; }
    // The text built since the last Take, with or without the blanks around it (those that
    // QString::trimmed drops); an empty text without blanks is "", never a null string.
    enum class Blanks { Kept, Dropped };
    QString Take(Blanks blanks);

private:
    void MakeRoom(qsizetype units);

    qsizetype units_;
    QString room_;                // the allocation being filled
    char16_t* begin_ = nullptr;   // the text being built
    char16_t* cursor_ = nullptr;  // its end
    char16_t* end_ = nullptr;     // the end of the room
};

}  // namespace kaq::platform
