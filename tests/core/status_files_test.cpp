#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <array>
#include <functional>

#include "core/data_folder.h"
#include "core/file_check.h"
#include "core/settings_files.h"
#include "core/status_record.h"
#include "core/status_store.h"
#include "core/stored_clock.h"
#include "support/earlier_files.h"
#include "support/relabelled_status.h"

namespace kaq {
namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

BoutStatusRecord SampleBout() {
    BoutStatusRecord b;
    b.PeriodCount = 3;
    b.CurrentPeriod = 2;
    b.BoutOver = false;
    b.PriorityMinute = true;
    b.ScoreLeftText = "12";
    b.ScoreRightText = "7";
    b.CardLeft = 1;
    b.CardRight = 2;
    b.PriorityRight = true;
    b.PriorityLeft = false;
    b.TimeLeftMs = 65432;
    b.TimeLeftAtStartMs = 180000;
    b.Weapon = Weapon::Sabre;
    b.SidesFlipped = true;
    b.PClockState = 1;
    b.PClockMarkMs = 123456;
    return b;
}

// The bytes written out by hand from the record's table: Integers and Booleans two bytes,
// Longs four, Strings a two-byte count and the text.
const char* kSampleBoutBytes =
    "0300 0200 0000 ffff 0200 3132 0100 37 0100 0200 ffff 0000"
    "98ff0000 20bf0200 0200 ffff 0100 40e20100 0000 0000";

TEST(BoutStatusCodec, WritesTheRecordByteForByte) {
    EXPECT_EQ(EncodeBoutStatus(SampleBout()).toHex(' '), Hex(kSampleBoutBytes).toHex(' '));
}

TEST(BoutStatusCodec, EncodedOverEarlierBytesGivesTheCopyAlone) {
    BoutStatusRecord longer = SampleBout();
    longer.ScoreLeftText = QString(300, '9');
    const QByteArray longerBytes = EncodeBoutStatus(longer);
    // The room of a longer record, a shorter one, one still shared with a copy, and none.
    struct Case {
        const char* name;
        QByteArray room;
    };
    const QByteArray shortBytes = Hex("0100 0100 0000 0000 0100 30 0100 30");
    // The record, then the save it follows: none; then the check of those 48 bytes: its mark, their
    // count and their CRC-32.
    const QByteArray copyBytes = Hex(kSampleBoutBytes) + Hex("0100 2d") + Hex("4b415101 30000000 59b21b56");
    for (Case c : {Case{"longer", longerBytes}, Case{"shorter", shortBytes}, Case{"none", {}}}) {
        SCOPED_TRACE(c.name);
        QByteArray room = c.room;
        room.detach();
        EncodeCrashCopy({SampleBout(), kNoStatusSaved}, room);
        EXPECT_EQ(room.toHex(' '), copyBytes.toHex(' '));
    }
    QByteArray shared = longerBytes;
    EncodeCrashCopy({SampleBout(), kNoStatusSaved}, shared);
    EXPECT_EQ(shared, copyBytes);
    EXPECT_EQ(longerBytes, EncodeBoutStatus(longer));
}

// The crash copy names the status save it follows after its record, as a String: the digest of
// that status file, or "-" when there was none. A reader of the record alone (an earlier version's)
// reads it as before; a copy of an earlier version, or one followed by what a longer earlier record
// left, names none.
TEST(BoutStatusCodec, ACrashCopyNamesTheStatusSaveItFollowsAfterItsRecord) {
    const QByteArray status = EncodeStatusFile(StatusFileContent{});
    const QString name = StatusSaveName(status);
    EXPECT_EQ(name, QString::fromLatin1(QCryptographicHash::hash(status, QCryptographicHash::Md5).toHex()));
    EXPECT_NE(name, StatusSaveName(status + "x"));
    QByteArray bytes;
    EncodeCrashCopy({SampleBout(), name}, bytes);
    EXPECT_EQ(test::WithoutCheck(bytes), Hex(kSampleBoutBytes) + Hex("2000") + name.toLatin1());
    const auto copy = DecodeCrashCopy(bytes);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Follows, name);
    EXPECT_EQ(EncodeBoutStatus(copy->Record), Hex(kSampleBoutBytes));
    EXPECT_EQ(EncodeBoutStatus(DecodeBoutStatus(bytes).value_or(BoutStatusRecord{})), Hex(kSampleBoutBytes));

    const struct {
        const char* name;
        QByteArray after;
    } unnamed[] = {
        {"an earlier version's copy", {}},
        {"bytes an earlier record left", Hex("3939 3939")},
        {"a String that names no save", Hex("0300") + "abc"},
        {"a name cut short", Hex("2000") + name.toLatin1().chopped(1)},
        {"a name in capitals", Hex("2000") + name.toUpper().toLatin1()},
    };
    for (const auto& c : unnamed) {
        SCOPED_TRACE(c.name);
        const auto read = DecodeCrashCopy(Hex(kSampleBoutBytes) + c.after);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->Follows.has_value());
    }
}

TEST(BoutStatusCodec, ReadsTheHandWrittenBytesAndIgnoresOldBytesAfterThem) {
    // A longer earlier snapshot may leave bytes past the end of this one.
    const auto read = DecodeBoutStatus(Hex(kSampleBoutBytes) + Hex("3939 3939"));
    ASSERT_TRUE(read);
    EXPECT_EQ(EncodeBoutStatus(*read), Hex(kSampleBoutBytes));
    EXPECT_EQ(read->ScoreLeftText, "12");
    EXPECT_EQ(read->TimeLeftMs, 65432);
    EXPECT_TRUE(read->SidesFlipped);
    EXPECT_TRUE(read->PriorityMinute);
}

TEST(BoutStatusCodec, RejectsShortAndForeignRecords) {
    const QByteArray good = Hex(kSampleBoutBytes);
    QByteArray badBoolean = good;
    badBoolean[4] = 5;  // BoutOver
    QByteArray badWeapon = good;
    badWeapon[31] = 7;  // Weapon after the two Longs
    QByteArray badScore = good;
    badScore[10] = 'x';  // "1x"
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    const char* cutShort = "the file ends before the record is complete";
    const Case cases[] = {
        {"empty", {}, cutShort},
        {"cut in the middle of a score", good.left(11), cutShort},
        {"one byte short", good.chopped(1), cutShort},
        {"a Boolean of 5", badBoolean, "a true/false field holds 5"},
        {"weapon 7", badWeapon, "Weapon is 7, outside 0..2"},
        {"a score that is no number", badScore, "a score is not a number of touches"},
        {"a string count beyond the end", Hex("0100 0100 0000 0000 ff7f"), cutShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_FALSE(DecodeBoutStatus(c.bytes, &why));
        EXPECT_EQ(why, c.why);
    }
}

StatusRecord SampleStatus() {
    StatusRecord s;
    s.PeriodCount = 3;
    s.CurrentPeriod = 2;
    s.BoutOver = true;
    s.PriorityMinute = false;
    s.ScoreLeftText = "4";
    s.ScoreRightText = "15";
    s.CardLeft = 2;
    s.CardRight = 0;
    s.PriorityRight = false;
    s.PriorityLeft = true;
    s.TimeLeftMs = 1;
    s.TimeLeftAtStartMs = 60000;
    s.Weapon = Weapon::Epee;
    s.Marker = 77;  // the writer always puts 1 here
    s.TeamBout = 4;
    s.ShownTeamBout = 3;
    s.LptRepeaterOn = 1;
    s.LptPortText = "&H3BC";
    s.ReplayOn = 1;
    s.ReplayComPortText = "2";
    s.OnlyThisRemote = 1;
    s.RemoteCode = "6E";
    s.StripName = "# RED";
    return s;
}

TEST(StatusFileCodec, OpensWithTheRecordByteForByte) {
    StatusFileContent c;
    c.Record = SampleStatus();
    const QByteArray head =
        Hex("0300 0200 ffff 0000 0100 34 0200 3135 0200 0000 0000 ffff"  // periods .. priority
            "01000000 60ea0000 0100"                                     // times, weapon
            "01000000 0400 0300 0100"                                    // marker, team bouts, LPT on
            "0500 2648334243 0100 0100 32 0000 0100 0200 3645"           // LPT, replay, remote
            "0500 2320524544");                                          // strip name
    const QByteArray file = EncodeStatusFile(c);
    EXPECT_EQ(file.left(head.size()).toHex(' '), head.toHex(' '));
    // 164 bytes of fixed fields, 15 String counts and the texts; then 12300 bytes of halt
    // history, 16 empty competitors, the match count and one empty match, no mode block; the link's
    // kept record, four empty Strings and a count of no bouts told before the last, and the check.
    int texts = 0;
    for (const QString* t :
         {&c.Record.ScoreLeftText, &c.Record.ScoreRightText, &c.Record.LptPortText, &c.Record.ReplayComPortText,
          &c.Record.RemoteCode, &c.Record.StripName, &c.Record.FencerListSource, &c.Record.FullNamesText,
          &c.Record.ReverseNamesText, &c.Record.CyranoStateText})
        texts += t->size();
    EXPECT_EQ(EncodeStatusRecord(c.Record).size(), 164 + 15 * 2 + texts);
    EXPECT_EQ(file.size(),
              EncodeStatusRecord(c.Record).size() + 12300 + 16 * (6 + 11 * 2) + 4 + 4 * 2 + 4 + kFileCheckBytes);
}

// A status in each mode with every part filled, so a field written and read in the wrong
// place shows up as a difference.
StatusFileContent FullStatus(CompetitionMode mode) {
    StatusFileContent c;
    c.Record = SampleStatus();
    c.Record.Marker = 1;
    c.Record.CompetitionMode = mode;
    c.Record.BoutType = BoutType::DeBestOf3;
    c.Record.DETableSize = 8;
    c.Record.FencerCount = 2;
    c.Record.BestOf3Undo.TimeLeftMs = 1234;
    c.Record.BestOf3Undo.PriorityMinute = true;
    c.Record.PCardUndo.PClockMarkMs = 4567;
    c.Record.CyranoStateText = "Active";
    c.Record.FTDEBout = "T8-3";
    c.Record.AssignmentLoaded = true;
    c.HaltHistory[0][0] = 2;
    c.HaltHistory[2][0] = 170000;
    c.HaltHistory[2][1] = 175000;
    c.HaltHistory[1024][2] = -3;
    c.Fencers[0].LastName = "Müller";
    c.Fencers[0].DisplayName = "MÜLLER A.";
    c.Fencers[15].FTFencerID = "9001";
    c.Fencers[15].Withdrawn = -1;
    c.Fencers[15].FTFlag = 3;
    c.CyranoMatches.resize(2);
    c.CyranoMatches[1].Header[16] = "last header field";
    c.CyranoMatches[1].LeftFencer[10] = "left";
    c.Record.PoolSize = 16;
    c.Record.PoolBoutTotal = 120;
    c.Record.PoolMaxScore = 15;
    c.Pool.BoutResults[120] = {120, 16, 15, 3, 5, 0, -1};
    c.Pool.PoolBoutOrder[120][3] = 9;
    c.Pool.PoolBoutOrder[0][1] = 4;
    c.DE.DE16Bouts[8].Fields[17] = -1;
    c.DE.BestOf3Scores[2][1] = 5;
    c.Team.TeamBouts[9].BoutNumber = 10;
    c.Team.TeamBouts[9].FencerNameA = "Zoë";
    c.Team.TeamBouts[9].ScoreB = 1;
    c.Team.TeamBouts[9].WonB = -1;
    c.Team.RelayOrder = {"---", "---", "2-5", "1-6", "3-4", "2-6", "1-5", "3-6", "2-4"};
    return c;
}

void ExpectSame(const StatusFileContent& a, const StatusFileContent& b, bool withMatches) {
    EXPECT_EQ(EncodeStatusRecord(a.Record), EncodeStatusRecord(b.Record));
    EXPECT_EQ(a.HaltHistory, b.HaltHistory);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(a.Fencers[i].LastName, b.Fencers[i].LastName);
        EXPECT_EQ(a.Fencers[i].DisplayName, b.Fencers[i].DisplayName);
        EXPECT_EQ(a.Fencers[i].FTFencerID, b.Fencers[i].FTFencerID);
        EXPECT_EQ(a.Fencers[i].Withdrawn, b.Fencers[i].Withdrawn);
        EXPECT_EQ(a.Fencers[i].FTFlag, b.Fencers[i].FTFlag);
    }
    if (withMatches) {
        EXPECT_EQ(a.CyranoMatches, b.CyranoMatches);
    }
    switch (a.Record.CompetitionMode) {
    case CompetitionMode::Pool: EXPECT_EQ(a.Pool, b.Pool); break;
    case CompetitionMode::DirectElimination: EXPECT_EQ(a.DE, b.DE); break;
    case CompetitionMode::Team: EXPECT_EQ(a.Team, b.Team); break;
    case CompetitionMode::SingleBout: break;
    }
}

TEST(StatusFileCodec, EveryModeComesBackAsItWasWritten) {
    for (CompetitionMode mode : {CompetitionMode::SingleBout, CompetitionMode::Pool, CompetitionMode::DirectElimination,
                                 CompetitionMode::Team}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const StatusFileContent written = FullStatus(mode);
        QString why;
        const auto read = DecodeStatusFile(EncodeStatusFile(written), &why);
        ASSERT_TRUE(read) << why.toStdString();
        ExpectSame(written, *read, true);

        const auto data = DecodeCompetitionDataFile(EncodeCompetitionDataFile(written), &why);
        ASSERT_TRUE(data) << why.toStdString();
        ExpectSame(written, *data, false);
    }
}

TEST(StatusFileCodec, ModeBlocksHaveTheirFixedSizes) {
    const auto size = [](CompetitionMode mode) { return EncodeCompetitionDataFile(FullStatus(mode)).size(); };
    const auto single = size(CompetitionMode::SingleBout);
    EXPECT_EQ(size(CompetitionMode::Pool) - single, 1694 + 968);
    EXPECT_EQ(size(CompetitionMode::DirectElimination) - single, 324 + 360 + 18);
    // Ten relay bouts of 18 bytes plus "Zoë"; nine pairs of 5 bytes and the closing empty String.
    EXPECT_EQ(size(CompetitionMode::Team) - single, 10 * 18 + 3 + 9 * 5 + 2);
}

TEST(StatusFileCodec, BoutTablesGoBoutByBoutEachInItsFieldOrder) {
    const qsizetype blockAt = EncodeCompetitionDataFile(FullStatus(CompetitionMode::SingleBout)).size();
    StatusFileContent pool = FullStatus(CompetitionMode::Pool);
    pool.Pool.BoutResults[1] = {1, 2, 3, 4, 5, -1, 0};
    pool.Pool.BoutResults[2] = {2, 4, 3, 1, 5, 0, -1};
    pool.Pool.BoutResults[120].LeftScore = 4;
    const QByteArray poolBytes = EncodeCompetitionDataFile(pool);
    EXPECT_EQ(poolBytes.mid(blockAt + 14, 16), Hex("0100 0200 0300 0400 0500 ffff 0000 0200"));
    EXPECT_EQ(poolBytes.mid(blockAt + 120 * 14, 14), Hex("7800 1000 0f00 0400 0500 0000 ffff"));

    // The final of a tableau of 8, won by fencer 1 on the left over three matches, its right
    // fencer defaulted; then bout 1 of the first round of 16.
    StatusFileContent de = FullStatus(CompetitionMode::DirectElimination);
    de.DE.DE8Bouts[7].Fields = {7, 1, 2, 5, 3, 1, 2, 5, 2, 5, 4, 1, 2, 1, -1, 0, 0, -1};
    de.DE.DE16Bouts[1].Fields[0] = 1;
    const QByteArray deBytes = EncodeCompetitionDataFile(de);
    EXPECT_EQ(deBytes.mid(blockAt + 7 * 36, 36),
              Hex("0700 0100 0200 0500 0300 0100 0200 0500 0200 0500 0400 0100 0200 0100 ffff 0000 0000 ffff"));
    EXPECT_EQ(deBytes.mid(blockAt + 10 * 36, 2), Hex("0100"));
    for (const QByteArray& bytes : {poolBytes, deBytes}) {
        const auto read = DecodeCompetitionDataFile(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(EncodeCompetitionDataFile(*read), bytes);
    }
}

TEST(StatusFileCodec, AnEmptyMatchListIsMinusOneAndLeavesTheListAlone) {
    StatusFileContent c = FullStatus(CompetitionMode::SingleBout);
    c.CyranoMatches.clear();
    const QByteArray bytes = EncodeStatusFile(c);
    EXPECT_EQ(test::EarlierStatusFile(c).right(4), Hex("ffffffff"));
    const auto read = DecodeStatusFile(bytes);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->CyranoMatchesRead);
}

// What the tournament link keeps (the end owed, the bout told, the server's host, the match told)
// goes after the competition block as four Strings, empty when it keeps nothing, then the bouts told
// before the last as a Long count and a String each, and the check after them. The earlier versions
// wrote it only while it kept something, the first of them its first two texts, the next its four:
// this version reads their files, with no host, match told or bouts told before. Such a file cut
// inside it is cut.
TEST(StatusFileCodec, TheLinksKeptRecordFollowsTheModeBlock) {
    for (CompetitionMode mode : {CompetitionMode::SingleBout, CompetitionMode::Pool, CompetitionMode::Team}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const StatusFileContent without = FullStatus(mode);
        StatusFileContent with = without;
        with.Record.LinkEndUnanswered = "|EFP1|INFO|5|EVT1|1|P4|1|1|10:30|3:00|I|E|N|E|%|101|DOE Jane|FRA|5|V|%|";
        with.Record.LinkBoutEnded = "Müller";
        with.Record.LinkServerHost = "127.0.0.1";
        with.Record.LinkMatchTold = "|EFP1|DISP|5|%|";
        with.Record.LinkEndsBefore = {"|EFP1|INFO|5|%|", "Jäger"};
        // Up to the mode block's end, as an earlier version wrote it while the link kept nothing.
        const QByteArray block = test::EarlierStatusFile(without);
        const QByteArray before = EncodeStatusFile(without);
        const QByteArray after = EncodeStatusFile(with);
        EXPECT_EQ(test::WithoutCheck(before).toHex(' '), (block + Hex("0000 0000 0000 0000 0000 0000")).toHex(' '));
        const QByteArray afterBody = test::WithoutCheck(after);
        EXPECT_TRUE(afterBody.startsWith(block));
        const qsizetype earlier = 2 + with.Record.LinkEndUnanswered.size() + 2 + 6;
        const qsizetype fourTexts = earlier + 2 + 9 + 2 + with.Record.LinkMatchTold.size();
        const qsizetype tail = fourTexts + 4 + 2 + 15 + 2 + 5;
        EXPECT_EQ(afterBody.size(), block.size() + tail);

        const auto read = DecodeStatusFile(after);
        ASSERT_TRUE(read);
        ExpectSame(with, *read, true);
        EXPECT_EQ(read->Record.LinkEndUnanswered, with.Record.LinkEndUnanswered);
        EXPECT_EQ(read->Record.LinkBoutEnded, "Müller");
        EXPECT_EQ(read->Record.LinkServerHost, "127.0.0.1");
        EXPECT_EQ(read->Record.LinkMatchTold, with.Record.LinkMatchTold);
        EXPECT_EQ(read->Record.LinkEndsBefore, with.Record.LinkEndsBefore);
        for (const QByteArray& keepingNothing : {before, block}) {
            const auto old = DecodeStatusFile(keepingNothing);
            ASSERT_TRUE(old);
            EXPECT_TRUE(old->Record.LinkEndUnanswered.isEmpty() && old->Record.LinkBoutEnded.isEmpty());
        }

        // A file of the first version that kept it: its two texts and nothing after them.
        const auto earlierVersion = DecodeStatusFile(afterBody.left(block.size() + earlier));
        ASSERT_TRUE(earlierVersion);
        EXPECT_EQ(earlierVersion->Record.LinkEndUnanswered, with.Record.LinkEndUnanswered);
        EXPECT_EQ(earlierVersion->Record.LinkBoutEnded, "Müller");
        EXPECT_TRUE(earlierVersion->Record.LinkServerHost.isEmpty() && earlierVersion->Record.LinkMatchTold.isEmpty());
        // One of the version after it: the four texts and no bouts told before the last.
        const auto fourTextsVersion = DecodeStatusFile(afterBody.left(block.size() + fourTexts));
        ASSERT_TRUE(fourTextsVersion);
        EXPECT_EQ(fourTextsVersion->Record.LinkMatchTold, with.Record.LinkMatchTold);
        EXPECT_TRUE(fourTextsVersion->Record.LinkEndsBefore.isEmpty());

        StatusFileContent onlyTheMatch = without;
        onlyTheMatch.Record.LinkMatchTold = "match";
        const auto match = DecodeStatusFile(EncodeStatusFile(onlyTheMatch));
        ASSERT_TRUE(match);
        EXPECT_TRUE(match->Record.LinkEndUnanswered.isEmpty() && match->Record.LinkBoutEnded.isEmpty());
        EXPECT_EQ(match->Record.LinkMatchTold, "match");

        for (const qsizetype cut : {qsizetype{1}, qsizetype{6}, tail - fourTexts - 2, tail - earlier - 1, tail - 1}) {
            QString why;
            EXPECT_FALSE(DecodeStatusFile(afterBody.chopped(cut), &why)) << cut;
            EXPECT_EQ(why, "the file ends before its content is complete");
        }
    }
}

// Files of an earlier version, with no check to find a changed byte: the field checks refuse them
// whole.
TEST(StatusFileCodec, RejectsTruncatedAndForeignFilesWhole) {
    const QByteArray good = test::EarlierStatusFile(FullStatus(CompetitionMode::Pool));
    const qsizetype recordEnd = EncodeStatusRecord(FullStatus(CompetitionMode::Pool).Record).size();
    // Find CompetitionMode's place by writing the same status with another mode.
    StatusFileContent marked = FullStatus(CompetitionMode::Pool);
    marked.Record.CompetitionMode = CompetitionMode::Team;
    const QByteArray markedBytes = test::EarlierStatusFile(marked);
    qsizetype modeAt = 0;
    while (good[modeAt] == markedBytes[modeAt]) ++modeAt;
    QByteArray badMode = good;
    badMode[modeAt] = 9;
    // A single bout with no matches ends in the match count: put 121 there.
    StatusFileContent noMatches = FullStatus(CompetitionMode::SingleBout);
    noMatches.CyranoMatches.clear();
    const QByteArray countOf121 = test::EarlierStatusFile(noMatches).chopped(4) + Hex("79000000");
    // A team status ends in the empty String that closes its relay order.
    const QByteArray team = test::EarlierStatusFile(FullStatus(CompetitionMode::Team));
    QByteArray badHalts = good;
    badHalts[recordEnd] = 5;  // the halt count, 1029
    badHalts[recordEnd + 1] = 4;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    const char* cutShort = "the file ends before its content is complete";
    const Case cases[] = {
        {"empty", {}, cutShort},
        {"only the record", good.left(recordEnd), cutShort},
        {"cut inside the halt history", good.left(recordEnd + 5000), cutShort},
        {"cut inside the pool table", good.chopped(100), cutShort},
        {"last byte missing", good.chopped(1), cutShort},
        {"a team status cut inside its closing String", team.chopped(1), cutShort},
        {"a team status without its closing String", team.chopped(2), cutShort},
        {"competition mode 9", badMode, "CompetitionMode is 9, outside 0..3"},
        {"a match count of 121", countOf121, "the match count is 121, outside -1..120"},
        {"a halt count of 1029", badHalts, "the halt count is 1029, outside 0..1024"},
        {"text instead of a status", QByteArray("hello, this is not a status file at all\r\n").repeated(400),
         "a true/false field holds 11375"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_FALSE(DecodeStatusFile(c.bytes, &why));
        EXPECT_EQ(why, c.why);
    }
}

// Any byte of a file the program wrote that is changed since, in what it holds or in the check at
// its end, makes the file damaged: a status whose link record names another server or another
// match, a crash copy of another score, reads no more than one whose field is out of range.
TEST(StatusCodecs, AnyChangedByteOfAFileTheProgramWroteMakesItDamaged) {
    StatusFileContent pool = FullStatus(CompetitionMode::Pool);
    pool.Record.LinkEndUnanswered = "|EFP1|INFO|5|EVT1|1|P4|1|1|10:30|3:00|I|E|N|E|%|101|DOE Jane|FRA|5|V|%|";
    pool.Record.LinkServerHost = "127.0.0.2";
    const QByteArray status = EncodeStatusFile(pool);
    QByteArray copy;
    EncodeCrashCopy({SampleBout(), StatusSaveName(status)}, copy);
    const char* damaged = "the file's bytes do not match the check written with them";
    const struct {
        const char* what;
        QByteArray bytes;
        std::function<bool(const QByteArray&, QString*)> reads;
    } files[] = {
        {"status.kaq", status, [](const QByteArray& b, QString* why) { return DecodeStatusFile(b, why).has_value(); }},
        {"BoutStatus.kaq", copy, [](const QByteArray& b, QString* why) { return DecodeCrashCopy(b, why).has_value(); }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(f.reads(f.bytes, nullptr));
        int read = 0;
        QString why;
        for (qsizetype at = 0; at < f.bytes.size(); ++at)
            for (const char flip : {'\x01', '\x80', '\xff'}) {
                QByteArray changed = f.bytes;
                changed[at] = static_cast<char>(changed[at] ^ flip);
                why.clear();
                if (f.reads(changed, &why) || why != damaged) {
                    if (++read <= 5)
                        ADD_FAILURE() << "byte " << at << " ^ " << int(flip & 0xff) << ": " << why.toStdString();
                }
            }
        EXPECT_EQ(read, 0) << "changed bytes not found damaged";
    }
}

// A file of ours cut inside its check is damaged, though what it holds reads whole.
TEST(StatusCodecs, AFileCutInsideItsCheckIsDamaged) {
    const QByteArray status = EncodeStatusFile(FullStatus(CompetitionMode::Team));
    QByteArray copy;
    EncodeCrashCopy({SampleBout(), kNoStatusSaved}, copy);
    for (const qsizetype cut : {1, 4, 8}) {
        SCOPED_TRACE(cut);
        QString why;
        EXPECT_FALSE(DecodeStatusFile(status.chopped(cut), &why));
        EXPECT_EQ(why, "the file's check is cut short");
        why.clear();
        EXPECT_FALSE(DecodeCrashCopy(copy.chopped(cut), &why));
        EXPECT_EQ(why, "the file's check is cut short");
    }
}

// A value no save of this strip writes is damage, whatever the file's length: a clock below 0 or
// past the longest the strip writes (999 999 ms, where the time editor stops, unless its period
// is longer), a score past 99, a card or priority code outside its set, a counter of the
// competition below 0 or past the end of the largest pool, tableau or relay match, a team's score
// below 0. Both records refuse what they hold.
TEST(StatusCodecs, ValuesNoSaveWritesAreRefused) {
    // One bit flipped in a clock of 3:00 gives 37:57.152.
    constexpr std::int32_t kFlipped = 180000 ^ (1 << 21);
    const struct {
        const char* name;
        std::function<void(BoutStatusRecord&)> bout;  // the same damage in a snapshot, when it has the field
        std::function<void(StatusFileContent&)> status;
        const char* why;
    } cases[] = {
        {"a clock of 37 minutes", [](BoutStatusRecord& b) { b.TimeLeftMs = kFlipped; },
         [](StatusFileContent& c) { c.Record.TimeLeftMs = kFlipped; }, "TimeLeftMs is 2277152, outside 0..999999"},
        {"a start of the clock one past the editor's", [](BoutStatusRecord& b) { b.TimeLeftAtStartMs = 1000000; },
         [](StatusFileContent& c) { c.Record.TimeLeftAtStartMs = 1000000; },
         "TimeLeftAtStartMs is 1000000, outside 0..999999"},
        {"a clock below 0", [](BoutStatusRecord& b) { b.TimeLeftMs = -1; },
         [](StatusFileContent& c) { c.Record.TimeLeftMs = -1; }, "TimeLeftMs is -1, outside 0..999999"},
        {"a score of 100", [](BoutStatusRecord& b) { b.ScoreRightText = "100"; },
         [](StatusFileContent& c) { c.Record.ScoreLeftText = "100"; }, "a score is not a number of touches"},
        {"a card of 3", [](BoutStatusRecord& b) { b.CardRight = 3; },
         [](StatusFileContent& c) { c.Record.CardRight = 3; }, "CardRight is 3, outside 0..2"},
        {"the match undo's priority 2", nullptr, [](StatusFileContent& c) { c.Record.BestOf3Undo.Priority = 2; },
         "the match undo's priority is 2, outside -1..1"},
        {"the match undo's score 100", nullptr, [](StatusFileContent& c) { c.Record.BestOf3Undo.ScoreLeft = 100; },
         "the match undo's left score is 100, outside 0..99"},
        {"the match undo's clock of 37 minutes", nullptr,
         [](StatusFileContent& c) { c.Record.BestOf3Undo.TimeLeftMs = kFlipped; },
         "the match undo's clock is 2277152, outside 0..999999"},
        {"the match undo's card 4", nullptr, [](StatusFileContent& c) { c.Record.BestOf3Undo.CardRight = 4; },
         "the match undo's right card is 4, outside 0..2"},
        {"the P-card undo's level 5", nullptr, [](StatusFileContent& c) { c.Record.PCardUndo.PCardLeft = 5; },
         "the P-card undo's left level is 5, outside 0..4"},
        {"the P-card undo's clock below 0", nullptr, [](StatusFileContent& c) { c.Record.PCardUndo.TimeLeftMs = -5; },
         "the P-card undo's clock is -5, outside 0..999999"},
        {"the last pool bout's score 150", nullptr, [](StatusFileContent& c) { c.Record.PrevBoutScore2 = 150; },
         "PrevBoutScore2 is 150, outside 0..99"},
        {"a best-of-3 match's priority -2", nullptr,
         [](StatusFileContent& c) {
             c.Record.CompetitionMode = CompetitionMode::DirectElimination;
             c.DE.BestOf3Scores[1][2] = -2;
         },
         "a best-of-3 match's priority is -2, outside -1..1"},
        {"a best-of-3 match's score 100", nullptr,
         [](StatusFileContent& c) {
             c.Record.CompetitionMode = CompetitionMode::DirectElimination;
             c.DE.BestOf3Scores[2][0] = 100;
         },
         "a best-of-3 match's left score is 100, outside 0..99"},
        {"a pool of -3", nullptr, [](StatusFileContent& c) { c.Record.PoolSize = -3; },
         "PoolSize is -3, outside 0..16"},
        {"a pool of 17", nullptr, [](StatusFileContent& c) { c.Record.PoolSize = 17; },
         "PoolSize is 17, outside 0..16"},
        {"a pool of 121 bouts", nullptr, [](StatusFileContent& c) { c.Record.PoolBoutTotal = 121; },
         "PoolBoutTotal is 121, outside 0..120"},
        {"-5 bouts to go", nullptr, [](StatusFileContent& c) { c.Record.PoolBoutsToGo = -5; },
         "PoolBoutsToGo is -5, outside 0..120"},
        {"current pool bout -1", nullptr, [](StatusFileContent& c) { c.Record.CurrentPoolBout = -1; },
         "CurrentPoolBout is -1, outside 0..121"},
        {"current pool bout 122", nullptr, [](StatusFileContent& c) { c.Record.CurrentPoolBout = 122; },
         "CurrentPoolBout is 122, outside 0..121"},
        {"bout 40 of a tableau of 8", nullptr, [](StatusFileContent& c) { c.Record.DE8BoutNumber = 40; },
         "DE8BoutNumber is 40, outside 0..8"},
        {"bout -2 of a tableau of 16", nullptr, [](StatusFileContent& c) { c.Record.DE16BoutNumber = -2; },
         "DE16BoutNumber is -2, outside 0..9"},
        {"relay -1", nullptr, [](StatusFileContent& c) { c.Record.TeamBout = -1; }, "TeamBout is -1, outside 0..11"},
        {"relay 12", nullptr, [](StatusFileContent& c) { c.Record.TeamBout = 12; }, "TeamBout is 12, outside 0..11"},
        {"relay 99", nullptr, [](StatusFileContent& c) { c.Record.TeamBout = 99; }, "TeamBout is 99, outside 0..11"},
        {"relay 99 shown", nullptr, [](StatusFileContent& c) { c.Record.ShownTeamBout = 99; },
         "ShownTeamBout is 99, outside 0..11"},
        {"a team score of -3", nullptr, [](StatusFileContent& c) { c.Record.TeamBScore = -3; },
         "TeamBScore is -3, outside 0..32767"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        if (c.bout) {
            BoutStatusRecord b = SampleBout();
            c.bout(b);
            EXPECT_FALSE(DecodeBoutStatus(EncodeBoutStatus(b), &why));
            EXPECT_EQ(why, c.why);
        }
        StatusFileContent status = FullStatus(CompetitionMode::SingleBout);
        c.status(status);
        why.clear();
        EXPECT_FALSE(DecodeStatusFile(EncodeStatusFile(status), &why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(DecodeCompetitionDataFile(EncodeCompetitionDataFile(status)));
    }

    // The edges themselves are read; a strip whose period is longer reads its own longer clocks.
    BoutStatusRecord edge = SampleBout();
    edge.TimeLeftMs = edge.TimeLeftAtStartMs = 999999;
    edge.ScoreLeftText = "99";
    edge.ScoreRightText = "0";
    EXPECT_TRUE(DecodeBoutStatus(EncodeBoutStatus(edge)));
    // A pool of 16 fenced to its end, a tableau of 8 and a first round of 16 at their ends, a
    // relay match counted one past its end, with the most a team's score box takes.
    StatusFileContent ends = FullStatus(CompetitionMode::SingleBout);
    ends.Record.PoolSize = 16;
    ends.Record.PoolBoutTotal = ends.Record.PoolBoutsToGo = 120;
    ends.Record.CurrentPoolBout = 121;
    ends.Record.DE8BoutNumber = 8;
    ends.Record.DE16BoutNumber = 9;
    ends.Record.TeamBout = ends.Record.ShownTeamBout = 11;
    ends.Record.TeamAScore = 32767;
    ends.Record.TeamBScore = 0;
    EXPECT_TRUE(DecodeStatusFile(EncodeStatusFile(ends)));
    BoutStatusRecord longPeriod = SampleBout();
    longPeriod.TimeLeftMs = kFlipped;
    longPeriod.TimeLeftAtStartMs = 3000000;
    StatusFileContent longStatus = FullStatus(CompetitionMode::SingleBout);
    longStatus.Record.TimeLeftMs = kFlipped;
    LongestClockMs() = 3000000;  // a period of 50 minutes in force
    EXPECT_TRUE(DecodeBoutStatus(EncodeBoutStatus(longPeriod)));
    EXPECT_TRUE(DecodeStatusFile(EncodeStatusFile(longStatus)));
    LongestClockMs() = 2999999;
    EXPECT_FALSE(DecodeBoutStatus(EncodeBoutStatus(longPeriod)));
    LongestClockMs() = kLongestEditedClockMs;
}

// A pool's recorded bout no save writes is damage, as a counter out of range is: a score past the
// pool's limit (the status's own) or below 0, a fencer outside the pool, a bout number that is not
// its row's, a row past the pool's last, a winner mark neither true nor false, an order naming a
// fencer outside the pool; between two fencers still in the pool, a winner with fewer touches than
// the loser, two winners, a fenced bout without one, one fencer on both sides, the same two
// fencers recorded twice. So are a current bout past the one after the pool's last and a pool
// limit outside the list the strip offers (1 to 15). A pool of 16 fenced to its end, each bout at
// its limit, reads.
TEST(StatusCodecs, RecordedPoolBoutsNoSaveWritesAreRefused) {
    const auto poolOf = [](int size, int limit) {
        StatusFileContent c = FullStatus(CompetitionMode::Pool);
        c.Record.PoolSize = static_cast<std::int16_t>(size);
        c.Record.PoolBoutTotal = static_cast<std::int16_t>(size * (size - 1) / 2);
        c.Record.PoolMaxScore = static_cast<std::int16_t>(limit);
        c.Record.ScoreLeftText = c.Record.ScoreRightText = "0";
        for (int i = 0; i < 16; ++i) {
            c.Fencers[static_cast<std::size_t>(i)].DisplayName = QString("FENCER %1").arg(i + 1);
            c.Fencers[static_cast<std::size_t>(i)].Withdrawn = 0;
        }
        c.Pool = {};
        int k = 0;
        for (int right = 1; right <= size; ++right)
            for (int left = right + 1; left <= size; ++left) {
                ++k;
                c.Pool.BoutResults[static_cast<std::size_t>(k)] = {static_cast<std::int16_t>(k),
                                                                   static_cast<std::int16_t>(left),
                                                                   static_cast<std::int16_t>(right),
                                                                   static_cast<std::int16_t>(limit - 1),
                                                                   static_cast<std::int16_t>(limit),
                                                                   0,
                                                                   -1};
                c.Pool.PoolBoutOrder[static_cast<std::size_t>(k - 1)] = {-1, -1, 0, 0};
            }
        return c;
    };
    for (const auto& [size, limit] : {std::pair(16, 5), std::pair(6, 10), std::pair(5, 4), std::pair(2, 15)}) {
        SCOPED_TRACE(QString("a pool of %1 to %2").arg(size).arg(limit).toStdString());
        QString why;
        EXPECT_TRUE(DecodeStatusFile(EncodeStatusFile(poolOf(size, limit)), &why)) << why.toStdString();
    }

    const struct {
        const char* name;
        std::function<void(StatusFileContent&)> damage;
        const char* why;
    } cases[] = {
        // 4 with bit 10 flipped.
        {"a score of 1028", [](StatusFileContent& c) { c.Pool.BoutResults[7].LeftScore = 1028; },
         "a recorded pool bout's left score is 1028, outside 0..5"},
        {"a score one past the pool's limit", [](StatusFileContent& c) { c.Pool.BoutResults[120].RightScore = 6; },
         "a recorded pool bout's right score is 6, outside 0..5"},
        {"a score below 0", [](StatusFileContent& c) { c.Pool.BoutResults[1].RightScore = -1; },
         "a recorded pool bout's right score is -1, outside 0..5"},
        {"fencer 17", [](StatusFileContent& c) { c.Pool.BoutResults[30].RightFencer = 17; },
         "a recorded pool bout's right fencer is 17, outside 1..16"},
        {"fencer 1038", [](StatusFileContent& c) { c.Pool.BoutResults[30].LeftFencer = 1038; },
         "a recorded pool bout's left fencer is 1038, outside 1..16"},
        {"bout number 614", [](StatusFileContent& c) { c.Pool.BoutResults[102].BoutNumber = 614; },
         "a recorded pool bout's number is 614, outside 102..102"},
        {"a winner mark of 1", [](StatusFileContent& c) { c.Pool.BoutResults[3].LeftWon = 1; },
         "a recorded pool bout's left winner mark is 1, outside -1..0"},
        {"a row past the pool's last",
         [](StatusFileContent& c) {
             c.Record.PoolBoutTotal = 119;
             c.Pool.PoolBoutOrder[119] = {0, 0, 0, 0};
         },
         "a recorded pool bout's row is 120, outside 1..119"},
        {"a row 0", [](StatusFileContent& c) { c.Pool.BoutResults[0].RightWon = -1; },
         "a recorded pool bout's row is 0, outside 1..120"},
        {"an order naming fencer 17",
         [](StatusFileContent& c) {
             c.Pool.PoolBoutOrder[40] = {17, 3, 0, 0};
         },
         "a fencer of the pool's order is 17, outside -1..16"},
        // 4-5, the 4 marked the winner.
        {"a winner with fewer touches",
         [](StatusFileContent& c) { std::swap(c.Pool.BoutResults[7].LeftWon, c.Pool.BoutResults[7].RightWon); },
         "pool bout 7's winner has fewer touches than its loser"},
        {"two winners", [](StatusFileContent& c) { c.Pool.BoutResults[8].LeftWon = -1; },
         "pool bout 8 has two winners"},
        {"a fenced bout without a winner", [](StatusFileContent& c) { c.Pool.BoutResults[9].RightWon = 0; },
         "pool bout 9 is fenced and has no winner"},
        {"one fencer on both sides",
         [](StatusFileContent& c) { c.Pool.BoutResults[10].LeftFencer = c.Pool.BoutResults[10].RightFencer; },
         "pool bout 10 has fencer 1 on both sides"},
        {"the same two fencers recorded twice",
         [](StatusFileContent& c) {
             c.Pool.BoutResults[12].LeftFencer = c.Pool.BoutResults[11].RightFencer;
             c.Pool.BoutResults[12].RightFencer = c.Pool.BoutResults[11].LeftFencer;
         },
         "pool bout 12 records the fencers of bout 11 again"},
        {"current bout 99 of a pool of 10 bouts",
         [&poolOf](StatusFileContent& c) {
             c = poolOf(5, 5);
             c.Record.CurrentPoolBout = 99;
         },
         "CurrentPoolBout is 99, outside 0..11"},
        {"a pool to 0", [](StatusFileContent& c) { c.Record.PoolMaxScore = 0; }, "PoolMaxScore is 0, outside 1..15"},
        {"a pool to 99", [](StatusFileContent& c) { c.Record.PoolMaxScore = 99; }, "PoolMaxScore is 99, outside 1..15"},
        {"a board past the pool's limit", [](StatusFileContent& c) { c.Record.ScoreRightText = "6"; },
         "the score 6 is past 5, the most a bout of this competition reaches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFileContent status = poolOf(16, 5);
        c.damage(status);
        QString why;
        EXPECT_FALSE(DecodeStatusFile(EncodeStatusFile(status), &why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(DecodeCompetitionDataFile(EncodeCompetitionDataFile(status)));
    }
}

// A tableau's recorded bouts as its sheets write them: each in its own row (its number the row's,
// or none yet), between fencers 1 to 16 (0 where none came), never one fencer on both sides,
// scores from 0 to 15 (where every DE bout ends), winner and withdrawal marks true or false, at most
// one winner, each match of a best-of-3 bout won by one of its fencers (or its third match, -1,
// not fenced); rows past the tableau's bouts are never written. A tableau of 8 decided to its end,
// with a bye, a withdrawal and a bout won on priority, reads; so does a final the tournament
// software sent, whose fencers its record does not name.
TEST(StatusCodecs, RecordedTableauBoutsNoSaveWritesAreRefused) {
    const auto tableau = [] {
        StatusFileContent c = FullStatus(CompetitionMode::DirectElimination);
        c.DE = {};
        auto& t = c.DE.DE8Bouts;
        t[1].Fields = {1, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0};    // 1 over a bye
        t[2].Fields = {2, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 14, -1, 0, 0, 0};  // 5 on priority
        t[3].Fields = {3, 6, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 9, -1, 0, 0, 0};
        t[4].Fields = {4, 7, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 6, -1, 0, 0, -1};  // 2 withdrew
        t[5].Fields = {5, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 15, 0, -1, 0, 0};
        t[6].Fields = {6, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 12, -1, 0, 0, 0};
        t[7].Fields = {7, 7, 1, 5, 3, 7, 2, 5, 1, 4, 4, 7, 2, 1, -1, 0, 0, 0};  // best of 3
        c.DE.DE16Bouts[3].Fields = {3, 11, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 15, 0, -1, 0, 0};
        return c;
    };
    QString why;
    EXPECT_TRUE(DecodeStatusFile(EncodeStatusFile(tableau()), &why)) << why.toStdString();
    StatusFileContent imported = FullStatus(CompetitionMode::DirectElimination);
    imported.DE = {};
    imported.DE.DE8Bouts[7].Fields = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 15, 0, -1, 0, 0};
    EXPECT_TRUE(DecodeStatusFile(EncodeStatusFile(imported), &why)) << why.toStdString();

    const struct {
        const char* name;
        std::function<void(DEData&)> damage;
        const char* why;
    } cases[] = {
        {"a score of 16", [](DEData& d) { d.DE8Bouts[3].Fields[12] = 16; },
         "bout 3 of the tableau of 8: its left score is 16, outside 0..15"},
        {"a score of 1039", [](DEData& d) { d.DE16Bouts[3].Fields[13] = 15 | 1024; },
         "bout 3 of the tableau of 16: its right score is 1039, outside 0..15"},
        {"a score below 0", [](DEData& d) { d.DE8Bouts[6].Fields[13] = -1; },
         "bout 6 of the tableau of 8: its right score is -1, outside 0..15"},
        {"two winners", [](DEData& d) { d.DE8Bouts[5].Fields[14] = -1; }, "bout 5 of the tableau of 8 has two winners"},
        {"a winner mark of 1", [](DEData& d) { d.DE8Bouts[2].Fields[14] = 1; },
         "bout 2 of the tableau of 8: its left winner mark is 1, outside -1..0"},
        {"a withdrawal mark of 4", [](DEData& d) { d.DE8Bouts[4].Fields[17] = 4; },
         "bout 4 of the tableau of 8: its right withdrawal mark is 4, outside -1..0"},
        {"fencer 17", [](DEData& d) { d.DE8Bouts[6].Fields[1] = 17; },
         "bout 6 of the tableau of 8: its left fencer is 17, outside 0..16"},
        {"one fencer on both sides", [](DEData& d) { d.DE8Bouts[3].Fields[1] = 3; },
         "bout 3 of the tableau of 8 has fencer 3 on both sides"},
        {"another bout's number", [](DEData& d) { d.DE8Bouts[6].Fields[0] = 4; },
         "bout 6 of the tableau of 8: its number is 4, outside 6..6"},
        {"a row before the first bout", [](DEData& d) { d.DE16Bouts[0].Fields[13] = 5; },
         "the tableau of 16 holds a row 0, which no bout has"},
        {"a row past the final", [](DEData& d) { d.DE8Bouts[8].Fields[14] = -1; },
         "the tableau of 8 holds a row 8, which no bout has"},
        {"a match won by nobody of the bout", [](DEData& d) { d.DE8Bouts[7].Fields[8] = 3; },
         "bout 7 of the tableau of 8: match 2 is won by fencer 3, who does not fence it"},
        {"a match score of 100", [](DEData& d) { d.DE8Bouts[7].Fields[9] = 100; },
         "bout 7 of the tableau of 8: its match 3 left score is 100, outside 0..99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFileContent status = tableau();
        c.damage(status.DE);
        why.clear();
        EXPECT_FALSE(DecodeStatusFile(EncodeStatusFile(status), &why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(DecodeCompetitionDataFile(EncodeCompetitionDataFile(status)));
    }
}

// A relay match's bouts as its sheet writes them: each in its own row, numbered as the row (a row
// not yet written holds nothing at all), each member a fencer of the table or none, each team's
// running score 0 to 99, winner marks true or false, never two winners nor a winner with fewer
// touches. Relays fenced to a running score of 45-41, one ended level with priority and one
// taken from the tournament software without winner marks, read.
TEST(StatusCodecs, RecordedRelaysNoSaveWritesAreRefused) {
    const auto relay = [] {
        StatusFileContent c = FullStatus(CompetitionMode::Team);
        c.Team.TeamBouts = {};
        for (std::int16_t k = 1; k <= 9; ++k) {
            TeamBoutRecord& r = c.Team.TeamBouts[static_cast<std::size_t>(k - 1)];
            r = {k,
                 static_cast<std::int16_t>(3 + k % 3),
                 static_cast<std::int16_t>(k % 3),
                 static_cast<std::int16_t>(5 * k),
                 static_cast<std::int16_t>(5 * k - 4),
                 "B",
                 "A",
                 -1,
                 0};
        }
        c.Team.TeamBouts[3].ScoreB = c.Team.TeamBouts[3].ScoreA;  // level, team A on priority
        c.Team.TeamBouts[5].WonA = 0;                             // from the tournament software
        return c;
    };
    QString why;
    EXPECT_TRUE(DecodeStatusFile(EncodeStatusFile(relay()), &why)) << why.toStdString();

    const struct {
        const char* name;
        std::function<void(TeamData&)> damage;
        const char* why;
    } cases[] = {
        {"a running score of 100", [](TeamData& t) { t.TeamBouts[8].ScoreA = 100; },
         "relay bout 9: team A's score is 100, outside 0..45"},
        {"a score of 50 in relay 2", [](TeamData& t) { t.TeamBouts[1].ScoreA = 50; },
         "relay bout 2: team A's score is 50, outside 0..10"},
        {"one past relay 5's limit", [](TeamData& t) { t.TeamBouts[4].ScoreB = 26; },
         "relay bout 5: team B's score is 26, outside 0..25"},
        {"a running score below 0", [](TeamData& t) { t.TeamBouts[2].ScoreB = -3; },
         "relay bout 3: team B's score is -3, outside 0..15"},
        {"two winners", [](TeamData& t) { t.TeamBouts[0].WonB = -1; }, "relay bout 1 has two winners"},
        {"a winner with fewer touches", [](TeamData& t) { std::swap(t.TeamBouts[1].WonA, t.TeamBouts[1].WonB); },
         "relay bout 2's winner has fewer touches than its loser"},
        {"a winner mark of 1", [](TeamData& t) { t.TeamBouts[4].WonB = 1; },
         "relay bout 5: team B's winner mark is 1, outside -1..0"},
        {"member 17", [](TeamData& t) { t.TeamBouts[6].FencerA = 16; },
         "relay bout 7: team A's member is 16, outside -1..15"},
        {"another relay's number", [](TeamData& t) { t.TeamBouts[7].BoutNumber = 2; },
         "relay bout 8: its number is 2, outside 8..8"},
        {"a result in a row never written",
         [](TeamData& t) {
             t.TeamBouts[9] = {};
             t.TeamBouts[9].ScoreA = 3;
         },
         "relay row 10 holds a result but no bout number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatusFileContent status = relay();
        c.damage(status.Team);
        why.clear();
        EXPECT_FALSE(DecodeStatusFile(EncodeStatusFile(status), &why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(DecodeCompetitionDataFile(EncodeCompetitionDataFile(status)));
    }
}

// A DE of 16 in its first round: bouts 1 and 2 fenced, bout 3 on the strip; the table of 8 empty.
StatusFileContent TableauOf16() {
    using F = DEBoutField;
    StatusFileContent c = FullStatus(CompetitionMode::DirectElimination);
    c.Record.DETableSize = 16;
    c.Record.DE16BoutNumber = 3;
    c.DE = {};
    for (std::int16_t k : {1, 2}) {
        auto& f = c.DE.DE16Bouts[static_cast<std::size_t>(k)].Fields;
        f[F::BoutNumber] = k;
        f[F::LeftFencer] = k;
        f[F::RightFencer] = static_cast<std::int16_t>(17 - k);
        f[F::LeftScore] = 15;
        f[F::RightScore] = static_cast<std::int16_t>(k + 6);
        f[F::LeftWon] = -1;
    }
    return c;
}

// The mode a status names is read with the tables it holds: a file whose mode was changed, its
// check made to match, is refused as any damaged field is, whichever mode it names. (A DE of 16
// named a team match read as a team match with no relay fenced, and its results were gone.)
TEST(StatusCodecs, AModeOtherThanTheTablesOnesIsRefused) {
    const struct {
        const char* name;
        StatusFileContent content;
        CompetitionMode named;
    } cases[] = {
        {"a DE of 16 named a team match", TableauOf16(), CompetitionMode::Team},
        {"a DE of 16 named a pool", TableauOf16(), CompetitionMode::Pool},
        {"a DE of 16 named a single bout", TableauOf16(), CompetitionMode::SingleBout},
        {"a DE of 8 named a team match", FullStatus(CompetitionMode::DirectElimination), CompetitionMode::Team},
        {"a pool named a DE", FullStatus(CompetitionMode::Pool), CompetitionMode::DirectElimination},
        {"a pool named a team match", FullStatus(CompetitionMode::Pool), CompetitionMode::Team},
        {"a pool named a single bout", FullStatus(CompetitionMode::Pool), CompetitionMode::SingleBout},
        {"a team match named a DE", FullStatus(CompetitionMode::Team), CompetitionMode::DirectElimination},
        {"a team match named a pool", FullStatus(CompetitionMode::Team), CompetitionMode::Pool},
        {"a team match named a single bout", FullStatus(CompetitionMode::Team), CompetitionMode::SingleBout},
        {"a single bout named a team match", FullStatus(CompetitionMode::SingleBout), CompetitionMode::Team},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        ASSERT_TRUE(DecodeStatusFile(EncodeStatusFile(c.content), &why)) << why.toStdString();
        EXPECT_FALSE(DecodeStatusFile(test::Relabelled(c.content, c.named, true), &why));
    }
    QString why;
    EXPECT_FALSE(DecodeStatusFile(test::Relabelled(TableauOf16(), CompetitionMode::Team, true), &why));
    EXPECT_EQ(why.toStdString(),
              "502 bytes follow what a status of its mode holds: the mode is not the one its tables were written in");
}

TEST(StatusFileCodec, NoMoreMatchesAreWrittenThanTheReaderTakes) {
    StatusFileContent c = FullStatus(CompetitionMode::SingleBout);
    c.CyranoMatches.resize(125);
    c.CyranoMatches[120].Header[0] = "last kept";
    const auto read = DecodeStatusFile(EncodeStatusFile(c));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->CyranoMatches.size(), 121u);
    EXPECT_EQ(read->CyranoMatches[120].Header[0], "last kept");
}

TEST(StatusSnapshot, MergeTakesOnlyTheBoutFields) {
    StatusRecord status = SampleStatus();
    MergeBoutStatus(SampleBout(), status);
    EXPECT_EQ(status.ScoreLeftText, "12");
    EXPECT_EQ(status.CardRight, 2);
    EXPECT_TRUE(status.PriorityRight);
    EXPECT_FALSE(status.PriorityLeft);
    EXPECT_TRUE(status.SidesFlipped);
    EXPECT_EQ(status.PClockMarkMs, 123456);
    // Not bout fields: the record keeps them.
    EXPECT_EQ(status.StripName, "# RED");
    EXPECT_EQ(status.TeamBout, 4);
    EXPECT_EQ(status.PCardLeft, 0);
}

TEST(StateFileNames, EveryCaseNamesOneFile) {
    const struct {
        const char* given;
        const char* file;
    } cases[] = {{"status", "status.kaq"},   {"Status", "status.kaq"},         {"UNDO", "undo.kaq"},
                 {"Unreset", "unreset.kaq"}, {"boutstatus", "BoutStatus.kaq"}, {"PoolData_1", "PoolData_1.kaq"}};
    for (const auto& c : cases) EXPECT_EQ(StateFileName(c.given), c.file) << c.given;
    EXPECT_EQ(CompetitionDataFileName(CompetitionMode::DirectElimination, 8), "DE8Data.kaqs");
    EXPECT_EQ(CompetitionDataFileName(CompetitionMode::DirectElimination, 16), "DE16Data.kaqs");
    EXPECT_EQ(CompetitionDataFileName(CompetitionMode::SingleBout, 0), "");
}

TEST(RestoredLinkState, EachLinkTicksItsOwnBox) {
    EXPECT_EQ(LinkBoxesFor(false, false), (LinkBoxes{0, 0, 1}));
    EXPECT_EQ(LinkBoxesFor(true, false), (LinkBoxes{1, 0, 0}));
    EXPECT_EQ(LinkBoxesFor(true, true), (LinkBoxes{0, 1, 0}));
}

TEST(RestoredStrip, NumberTextByKindOfName) {
    const QStringList named = {"FINAL", "RED", "BLUE"};
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"1", "1"}, {"B3", "140"}, {"A1", "128"}, {"BLUE", "#514"}, {"blue", "#514"}, {"GREEN", "#515"}};
    for (const auto& c : cases) EXPECT_EQ(StripNumberTextFor(c.name, named), c.text) << c.name;
}

TEST(RestoredRelay, PairsComeBackAsSaved) {
    // Sides not swapped: team B's member first, whatever the numbers; bouts 1 and 2 recorded.
    const QStringList stored = {"---", "---", "4-2", "6-1", "4-3", "5-2", "4-1", "6-2", "5-3"};
    for (bool reversed : {false, true}) EXPECT_EQ(RebuildRelayOrder(stored, reversed, false), stored);
    const QStringList swapped = {"---", "1-5", "2-4", "1-6", "3-4", "2-5", "1-4", "2-6", "3-5"};
    EXPECT_EQ(RebuildRelayOrder(swapped, true, false), swapped);
    // The Cyrano link brings its own list, turned as the match was.
    EXPECT_EQ(RebuildRelayOrder(stored, false, true), StandardRelayOrder());
    EXPECT_EQ(RebuildRelayOrder(stored, true, true).first(), "3-6");
}

// --- the text settings files ---

TEST(SettingsItems, CommasQuotesAndLineEnds) {
    EXPECT_EQ(ReadItems("FINAL, RED,\"BLUE, DARK\"\r\n\r\n\"\"\nlast"),
              (QStringList{"FINAL", "RED", "BLUE, DARK", "", "last"}));
    EXPECT_EQ(ReadItems("a,\r\nb"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(ReadItems("\"unclosed"), (QStringList{"unclosed"}));
    EXPECT_EQ(ReadItems(R"("O""Neil","""","a""")"), (QStringList{"O\"Neil", "\"", "a\""}));
    EXPECT_TRUE(ReadItems("").isEmpty());
    // A limit reads no further than it asks.
    EXPECT_EQ(ReadItems("a,\"b,c\",d,e", 2), (QStringList{"a", "b,c"}));
    EXPECT_EQ(ReadItems("a,\r\nb", 1), QStringList{"a"});
    EXPECT_EQ(ReadItems("a,", 2), (QStringList{"a", ""}));
    EXPECT_EQ(ReadItems("a,b", 0), QStringList{});
    // A blank line, blanks and line ends after an item hold nothing, after a comma one empty item.
    EXPECT_EQ(ReadItems(" a \r\n \r\n\t\n b\n,\n\"c\" \r\n"), (QStringList{"a", "b", "", "", "c"}));
}

TEST(SettingsItems, IntoStringsKeptByTheCaller) {
    std::array<QString, 3> room;
    const QByteArray bytes = " x ,\"y\"\"z\",w,v";
    // As many items as there is room for, the same as the list reader's.
    EXPECT_EQ(ReadItemsInto(bytes, room), 3);
    EXPECT_EQ(QStringList(room.begin(), room.end()), ReadItems(bytes, 3));
    EXPECT_EQ(QStringList(room.begin(), room.end()), (QStringList{"x", "y\"z", "w"}));
    // Fewer items than room: the rest of the strings are left as they were.
    std::array<QString, 3> more;
    EXPECT_EQ(ReadItemsInto("a,", more), 2);
    EXPECT_EQ(more[0], "a");
    EXPECT_TRUE(more[1].isEmpty());
    EXPECT_TRUE(more[2].isNull());
    EXPECT_EQ(ReadItemsInto("", more), 0);
}

TEST(SettingsItems, EachItemDecodedFromTheWindowsCodePage) {
    // A no-break space is a blank around an unquoted item; the euro sign and the ellipsis are not.
    EXPECT_EQ(ReadItems("\xA0\x80 5\xA0,\"\x85\xA0\"\"\x80\"\r\n\x85"),
              (QStringList{QString::fromUtf8("\u20AC 5"), QString::fromUtf8("\u2026\u00A0\"\u20AC"),
                           QString::fromUtf8("\u2026")}));
}

QByteArray Lines(const QStringList& items) {
    return (items.join("\r\n") + "\r\n").toLatin1();
}

TEST(SoundSettingsFile, CountedAndLegacyLayouts) {
    QStringList counted = {"12"};
    for (int i = 0; i < 12; ++i) counted << QString("\"s%1.wav\"").arg(i);
    counted << "4"
            << "1"
            << "\"3BC\""
            << "2"
            << "1"
            << "\"False\""
            << "\"True\""
            << "50105";
    auto s = ParseSoundSettings(Lines(counted));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->Legacy);
    EXPECT_EQ(s->SoundFiles[11], "s11.wav");
    EXPECT_EQ(s->VolumeLevel, 4);
    EXPECT_EQ(s->LptPort, 0x3BC);
    EXPECT_EQ(s->ReplayComPort, 2);
    EXPECT_EQ(s->ReplayUseCommPort, false);
    EXPECT_EQ(s->ReplayUseUdp, true);
    EXPECT_EQ(s->ReplayUdpPort, 50105);

    // Legacy of 19 items: 11 names then the eight settings.
    QStringList legacy;
    for (int i = 0; i < 11; ++i) legacy << QString("n%1.wav").arg(i);
    legacy << "9"
           << "0"
           << "378"
           << "1"
           << "0"
           << "True"
           << "False"
           << "50101";
    s = ParseSoundSettings(Lines(legacy));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Legacy);
    EXPECT_EQ(s->SoundFiles[2], "n2.wav");
    EXPECT_EQ(s->SoundFiles[10], "n10.wav");
    EXPECT_EQ(s->VolumeLevel, 9);

    // Of any other length the third item is passed over once.
    legacy.insert(3, "extra.wav");
    s = ParseSoundSettings(Lines(legacy));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SoundFiles[2], "extra.wav");
    EXPECT_EQ(s->SoundFiles[3], "n3.wav");
    EXPECT_EQ(s->VolumeLevel, 9);
}

TEST(SoundSettingsFile, OutOfRangeNumbersAreLeftOut) {
    QStringList counted = {"14"};
    for (int i = 0; i < 14; ++i) counted << (i == 3 ? QString("7") : QString("s%1.wav").arg(i));
    counted << "11"
            << "2"
            << "\"XYZ\""
            << "0"
            << "3";
    const auto s = ParseSoundSettings(Lines(counted));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SoundCount, 12);
    EXPECT_EQ(s->SoundFiles[3], "");          // a number is no file name
    EXPECT_EQ(s->SoundFiles[11], "s11.wav");  // names 13 and 14 are passed over, not read as settings
    EXPECT_FALSE(s->VolumeLevel);             // 11
    EXPECT_FALSE(s->AutoMute);                // 2
    EXPECT_FALSE(s->LptPort);                 // not hexadecimal
    EXPECT_FALSE(s->ReplayComPort);           // 0
    EXPECT_FALSE(s->ReplayOn);                // 3
    EXPECT_FALSE(ParseSoundSettings(Lines({"30000", "a.wav"})));
    EXPECT_FALSE(ParseSoundSettings(""));
}

TEST(SoundSettingsFile, TheCountedLayoutReadsBackAsWritten) {
    SoundSettingsFile s;
    s.SoundFiles = DefaultSoundFileNames();
    s.VolumeLevel = 3;
    s.AutoMute = 1;
    s.LptPort = 0x278;
    s.ReplayComPort = 4;
    s.ReplayOn = 1;
    s.ReplayUseCommPort = false;
    s.ReplayUseUdp = true;
    s.ReplayUdpPort = 50102;
    const auto back = ParseSoundSettings(WriteSoundSettings(s));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->Legacy);
    EXPECT_EQ(back->SoundFiles, s.SoundFiles);
    EXPECT_EQ(back->VolumeLevel, 3);
    EXPECT_EQ(back->LptPort, 0x278);
    EXPECT_EQ(back->ReplayUdpPort, 50102);
    EXPECT_TRUE(WriteSoundSettings(s).startsWith("12\r\n\"on_saber.wav\"\r\n"));
}

TEST(StripNamesFile, NamesInFileOrder) {
    EXPECT_EQ(ParseStripNames("FINAL, RED, BLUE\r\n"), (QStringList{"FINAL", "RED", "BLUE"}));
    EXPECT_EQ(ParseStripNames("\"A, B\"\r\n,\r\nC"), (QStringList{"A, B", "C"}));
    EXPECT_TRUE(ParseStripNames("").isEmpty());
}

TEST(FtpDefaultsFile, SixSevenAndNineLineFilesReadFieldByField) {
    const std::optional<int> none;
    const std::optional<QString> noText;
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<int> useLan, useFtp, deleteOld, tight, loose;
        std::optional<QString> lan, ftp, user, password;
    } files[] = {
        {"nine lines",
         "\"1\"\r\n\"1\"\r\n\"0\"\r\n\"0\"\r\n\"1\"\r\n\"/srv/pix/\"\r\n\"ftp.example.org:2121\"\r\n"
         "\"strip\"\r\n\"se,cret\"\r\n",
         1, 1, 0, 0, 1, "/srv/pix/", "ftp.example.org:2121", "strip", "se,cret"},
        {"seven lines: anonymous", "1\r\n0\r\n1\r\n0\r\n1\r\n\"/srv/pix\"\r\n\"ftp.example.org\"\r\n", 1, 0, 1, 0, 1,
         "/srv/pix", "ftp.example.org", noText, noText},
        {"six lines: no loose match", "1\r\n0\r\n1\r\n0\r\n\"/srv/pix\"\r\n\"ftp.example.org\"\r\n", 1, 0, 1, 0, none,
         "/srv/pix", "ftp.example.org", noText, noText},
        // A numeric LAN text of a six-line file is taken for the loose-match item, as ever.
        {"six lines, numeric folder", "1\r\n0\r\n1\r\n0\r\n\"1\"\r\n\"ftp.example.org\"\r\n", 1, 0, 1, 0, 1,
         "ftp.example.org", noText, noText, noText},
        {"damaged boxes", "7\r\nx\r\n1\r\n-1\r\n0\r\n\"/a/\"\r\n", none, none, 1, none, 0, "/a/", noText, noText,
         noText},
        {"cut short", "1\r\n1\r\n", 1, 1, none, none, none, noText, noText, noText, noText},
        {"empty", "", none, none, none, none, none, noText, noText, noText, noText},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        const FtpDefaultsFile read = ParseFtpDefaults(f.bytes);
        EXPECT_EQ(read.UseLAN, f.useLan);
        EXPECT_EQ(read.UseFTP, f.useFtp);
        EXPECT_EQ(read.DeleteOldFile, f.deleteOld);
        EXPECT_EQ(read.TightMatch, f.tight);
        EXPECT_EQ(read.LooseMatch, f.loose);
        EXPECT_EQ(read.LocalLAN, f.lan);
        EXPECT_EQ(read.WebFTP, f.ftp);
        EXPECT_EQ(read.FtpUser, f.user);
        EXPECT_EQ(read.FtpPassword, f.password);
    }
}

TEST(FtpDefaultsFile, NineQuotedLinesAreWrittenAndReadBack) {
    const FtpDefaultsFile settings{0, 1, 1, 0, 1, "/mnt/pix/", "pictures.lan:2121", "strip 3", "p\"w,1"};
    const QByteArray bytes = WriteFtpDefaults(settings);
    // The quote cannot be kept inside a quoted item; everything else is.
    EXPECT_EQ(bytes,
              QByteArray("\"0\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n\"1\"\r\n\"/mnt/pix/\"\r\n\"pictures.lan:2121\"\r\n"
                         "\"strip 3\"\r\n\"pw,1\"\r\n"));
    const FtpDefaultsFile back = ParseFtpDefaults(bytes);
    EXPECT_EQ(back.UseLAN, 0);
    EXPECT_EQ(back.LooseMatch, 1);
    EXPECT_EQ(back.LocalLAN, "/mnt/pix/");
    EXPECT_EQ(back.FtpUser, "strip 3");
    EXPECT_EQ(back.FtpPassword, "pw,1");
    // Both sources off and nothing typed still gives nine lines, the first two "0".
    const QList<QByteArray> lines = WriteFtpDefaults({}).split('\n');
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "\"0\"\r");
    EXPECT_EQ(lines[1], "\"0\"\r");
}

TEST(StartUpDefaultsFile, SixteenSlotsMissingOnesEmpty) {
    const auto full = ParseStartUpDefaults("\"5\"\r\n\"3\"\r\n\"240\"\r\n\"1\"\r\n\"Epee\"\r\n");
    EXPECT_EQ(full[0], "5");
    EXPECT_EQ(full[2], "240");
    EXPECT_EQ(full[4], "Epee");
    EXPECT_EQ(full[12], "");
    EXPECT_EQ(full[15], "");
}

TEST(ParallelPortText, HexadecimalAddressesOnly) {
    const struct {
        const char* text;
        int port;  // 0: not taken
    } cases[] = {{"378", 0x378}, {"3BC", 0x3BC}, {"&H278", 0x278}, {"0x3bc", 0x3BC}, {"", 0},
                 {"G1", 0},      {"0", 0},       {"12345", 0},     {"-1", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseHexPort(c.text).value_or(0), c.port) << c.text;
}

TEST(AccessDigest, Md5OfTheUtf16TextInUpperCaseHex) {
    EXPECT_EQ(PasswordDigest("touche"), "D25145EA5967CB88F5ED74002D1BBAB2");
    EXPECT_NE(PasswordDigest("Touche"), PasswordDigest("touche"));
    EXPECT_EQ(PasswordDigest(kDefaultAccessPassword).size(), 32);
}

}  // namespace
}  // namespace kaq
