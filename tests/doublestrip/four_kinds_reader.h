#pragma once
// A peer that knows only the four kinds of the double-strip stream ("DSToDo", "DSDone", "DSStop",
// "DSAck") and reads them exactly as they are defined, as an earlier program does: text without a
// tag its role reads stays pending and is read again with what comes next; once such a tag is found
// anywhere in what is pending, all of it is taken at once and the fields of that kind are cut from
// its first character, each the text from the second character up to the next bar; whatever lies
// after the last field is discarded. So a block acts on its first message at most, and text of
// another kind sent before a message spoils it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kaq::test {

class FourKindsReader {
public:
    enum class Role { Master, Partner };

    explicit FourKindsReader(Role role) : role_(role) {}

    // One data event bringing `bytes`: the fields of the message acted on, cut as the reader cuts
    // them, or nothing when the block stays pending.
    std::optional<QStringList> DataEvent(const QByteArray& bytes) {
        pending_ += QString::fromLatin1(bytes);
        // The master reads a result before an acknowledgement, the partner a stop before a bout.
        const struct {
            const char* Tag;
            int Fields;
        } tags[2][2] = {{{"KAQDS|DSDone", 24}, {"KAQDS|DSAck", 4}}, {{"KAQDS|DSStop", 4}, {"KAQDS|DSToDo", 25}}};
        for (const auto& tag : tags[role_ == Role::Master ? 0 : 1]) {
            if (!pending_.contains(QLatin1String(tag.Tag))) continue;
            QString rest = std::exchange(pending_, QString());
            QStringList fields;
            for (int i = 0; i < tag.Fields; ++i) {
                const qsizetype bar = rest.indexOf(QLatin1Char('|'), 1);
                const QString field = bar < 0 ? rest.mid(1) : rest.mid(1, bar - 1);
                fields << field;
                rest = rest.mid(field.size() + 1);
            }
            return fields;
        }
        return std::nullopt;
    }
    // What waits for a tag.
    const QString& Pending() const { return pending_; }

private:
    Role role_;
    QString pending_;
};

}  // namespace kaq::test
