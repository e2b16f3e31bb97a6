#pragma once
#include <QString>

// The up-next panel's lines as the pool and team sheets compose them: each padded with blanks,
// so that the crawl comes in from an empty panel and leaves it empty.
namespace kaq::sheets {

// "<right> vs. <left>", the fencer shown on the right first.
QString UpNextPair(const QString& right, const QString& left);
// A notice in place of a pair ("No More Bouts").
QString UpNextNotice(const QString& notice);
// The notice once the sheet has no bout left.
inline QString NoMoreBoutsNotice() {
    return UpNextNotice(QStringLiteral("No More Bouts"));
}
// The pair as a fencer-less bout leaves it.
inline QString EmptyUpNextPair() {
    return UpNextPair(QString(), QString());
}

}  // namespace kaq::sheets
