#include "competition/name_format.h"

#include <QStringList>

namespace kaq::competition {
namespace {

constexpr int kInitialSurnameLength = 12;  // typed names: "J." and 12 characters
constexpr int kReceivedSurnameLength = 10;

bool HasLowerCase(const QString& text) {
    for (const QChar c : text)
        if (c.isLower()) return true;
    return false;
}

// The first letter as it stands, the rest in lower case: SMITH gives Smith, VAN DER BERG
// gives Van der berg.
QString FirstLetterKept(const QString& text) {
    return text.left(1) + text.mid(1).toLower();
}

// A given name written in brackets, "(John)", is the name inside them.
QString WithoutBrackets(QString given) {
    given = given.trimmed();
    if (given.startsWith('(') && given.endsWith(')')) given = given.mid(1, given.size() - 2).trimmed();
    return given;
}

// Upper case for the letter after the first `mark`, unless the mark ends the text.
void CapitaliseAfterFirst(QString& display, QChar mark) {
    const qsizetype at = display.indexOf(mark);
    if (at >= 0 && at + 1 < display.size()) display[at + 1] = display[at + 1].toUpper();
}

struct ReceivedName {
    QString Surname;
    QString Given;
};

// "SURNAME Given": the leading words without a lower-case letter are the surname, the rest the
// given name. A name without such a word ("John Smith") and one all in capitals ("SMITH JOHN")
// take the last word as the given name.
ReceivedName SplitCapitalSurname(const QString& name) {
    const QStringList words = name.simplified().split(' ', Qt::SkipEmptyParts);
    if (words.size() < 2) return {FirstLetterKept(words.value(0)), {}};
    qsizetype lead = 0;
    while (lead < words.size() && !HasLowerCase(words[lead])) ++lead;
    const bool allCapitals = lead == words.size();
    if (lead == 0 || allCapitals) lead = words.size() - 1;
    QString given = WithoutBrackets(words.mid(lead).join(' '));
    if (allCapitals) given = FirstLetterKept(given);
    return {FirstLetterKept(words.mid(0, lead).join(' ')), given};
}

}  // namespace

TypedName SplitTypedName(const QString& text) {
    TypedName name;
    QString rest;
    const qsizetype comma = text.indexOf(',');
    if (comma >= 0) {
        name.Last = text.left(comma).trimmed();
        rest = text.mid(comma + 1).trimmed();
    } else {
        name.Last = text.trimmed();
    }
    const qsizetype blank = rest.indexOf(' ');
    if (blank >= 0) {
        name.First = rest.left(blank).trimmed();
        name.Middle = rest.mid(blank + 1).trimmed();
    } else {
        name.First = rest;
    }
    return name;
}

QString EntryDisplayName(const QString& last, const QString& first, const NameOptions& options) {
    if (options.FullNames) {
        QStringList parts = options.ReverseNames ? QStringList{last, first} : QStringList{first, last};
        parts.removeAll(QString());
        return parts.join(' ').left(kDisplayNameLength);
    }
    if (first.isEmpty()) return last.left(kInitialSurnameLength);
    if (last.isEmpty()) return first.left(kInitialSurnameLength);
    return first.left(1) + '.' + last.left(kInitialSurnameLength);
}

QString FormatFencerName(QString& name, FencerRecord* fencer, const NameOptions& options, bool cyranoProtocol) {
    if (cyranoProtocol) return name;
    ReceivedName parts;
    const qsizetype comma = name.indexOf(',');
    if (comma >= 0) {
        parts = {name.left(comma).trimmed(), WithoutBrackets(name.mid(comma + 1))};
    } else if (!name.trimmed().isEmpty()) {
        parts = SplitCapitalSurname(name);
        name = parts.Given.isEmpty() ? parts.Surname : parts.Surname + QStringLiteral(", ") + parts.Given;
    }
    if (fencer) {
        fencer->LastName = parts.Surname;
        fencer->FirstName = parts.Given;
    }

    QString display;
    const QString surname = parts.Surname.left(kReceivedSurnameLength);
    if (parts.Given.isEmpty())
        display = parts.Surname;
    else if (!options.FullNames)
        display = parts.Given.left(1) + '.' + surname;
    else if (options.ReverseNames)
        display = surname + ' ' + parts.Given;
    else
        display = parts.Given + ' ' + surname;
    CapitaliseAfterFirst(display, '-');
    CapitaliseAfterFirst(display, ' ');
    return display.left(kDisplayNameLength);
}

}  // namespace kaq::competition
