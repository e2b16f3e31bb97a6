#include <gtest/gtest.h>

#include "doublestrip/kept_for_master.h"
#include "doublestrip/partner_setup.h"

namespace kaq::doublestrip {
namespace {

const DoneMessage kResult{"A2",
                          "A1",
                          2,
                          {"ANN A.", "ANN", "Ann", "", 5, false, false, true},
                          {"BEA B.", "BEA", "Bea", "", 1, false, true, false},
                          "0.5"};
const FencerBlock kAnn{"ANN A.", "ANN", "Ann", "", "Club", "CLB", "FRA", ""};
const FencerBlock kBea{"BEA B.", "BEA", "Bea", "", "Club", "CLB", "ITA", ""};
const ToDoMessage kHandOut{"A1", "A2", "epee", 2, kAnn, kBea, "0.5"};
const MasterMessage kPlace{"A1", "A2", "T16", 3, "0.5"};
const HandOutsKept kHandOuts{
    {{"0.25", "A2", 4, 0, 2, 3, kAnn, kBea, "10.0.0.2"}, {"0.75", "B1", 3, 16, 5, 12, kBea, kAnn}},
    {"0.125", "0.375"},
    {{"0.0625", {"A2", "10.0.0.2"}}, {"0.3125", {"B1", ""}}}};

// The bout `master` handed this strip under `token` is served: its hand-out, where it lies on its
// master and the master's host, as far as known.
KeptForMaster Serving(const QString& master, const QString& token, std::optional<ToDoMessage> handOut = std::nullopt,
                      std::optional<MasterMessage> place = std::nullopt, const QString& from = {}) {
    return {master, token, std::move(handOut), std::move(place), from};
}

// `results` kept, beside what `kept` holds.
KeptForMaster Keeping(std::vector<ResultKept> results, KeptForMaster kept = {}) {
    kept.Results = std::move(results);
    return kept;
}

// kResult kept as it came with kHandOut from 192.168.1.11.
ResultKept Kept(KeptStanding standing = KeptStanding::Unreached, bool readsMore = false) {
    return {kResult, standing, kHandOut, "192.168.1.11", readsMore};
}

// kResult under another token, and fenced another way.
DoneMessage Another(const QString& token, int rightScore, int leftScore) {
    DoneMessage r = kResult;
    r.Token = token;
    r.Right.Score = rightScore;
    r.Left.Score = leftScore;
    r.Right.Won = rightScore > leftScore;
    r.Left.Won = leftScore > rightScore;
    return r;
}

TEST(KeptForMaster, WhatIsKeptComesBackFromItsText) {
    KeptForMaster withHandOuts;
    withHandOuts.HandOuts = kHandOuts;
    KeptForMaster takenOnly;
    takenOnly.HandOuts.Taken = {"0.125"};
    KeptForMaster servedWithHandOuts = Serving("A1", "0.5", kHandOut, kPlace);
    servedWithHandOuts.HandOuts = kHandOuts;
    const KeptForMaster cases[] = {
        {},
        Serving("A1", "0.5"),
        Serving("A1", "0.5", kHandOut),
        Keeping({{kResult}}),
        Keeping({{kResult, KeptStanding::Refused, kHandOut}}),
        Keeping({{kResult, KeptStanding::Quiet, kHandOut, "10.0.0.7"}}),
        Keeping({{kResult, KeptStanding::Unreached, kHandOut}}, Serving("B1", "0.25")),
        withHandOuts,
        Keeping({{kResult, KeptStanding::Unreached, kHandOut}}, takenOnly),
        Serving("A1", "0.5", kHandOut, kPlace),
        servedWithHandOuts,
        Serving("A1", "0.5", kHandOut, kPlace, "192.168.1.11"),
        Keeping({{kResult, KeptStanding::Unreached, kHandOut, "10.0.0.7"}}, withHandOuts),
        Keeping({{kResult, KeptStanding::Unreached, kHandOut, "10.0.0.7", true}}),
        Keeping({Kept(KeptStanding::Unreached, true),
                 {Another("0.75", 2, 5), KeptStanding::Refused, std::nullopt, "", false}}),
        Keeping({Kept(),
                 {Another("0.75", 2, 5), KeptStanding::Unreached,
                  ToDoMessage{"A1", "A2", "foil", 3, kBea, kAnn, "0.75"}, "10.0.0.8", true},
                 {Another("0.875", 5, 0), KeptStanding::Quiet, std::nullopt, "", false},
                 {Another("0.9375", 5, 0), KeptStanding::Refused, std::nullopt, "", false}}),
        // A bout served beside the results kept keeps its own hand-out, place and host.
        Keeping({Kept(KeptStanding::Quiet)},
                Serving("A1", "0.625", ToDoMessage{"A1", "A2", "epee", 2, kBea, kAnn, "0.625"}, kPlace, "10.0.0.9")),
        Keeping({Kept()}, Serving("A1", "0.625", std::nullopt, std::nullopt, "10.0.0.9")),
    };
    for (const KeptForMaster& kept : cases) {
        const QString text = EncodeKept(kept);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DecodeKept(text), kept);
    }
    EXPECT_EQ(EncodeKept({}), "");
}

// The texts earlier versions saved: the served master alone, or the master, its token and a result,
// with no hand-out; and what this version writes where an earlier one reads it: one result, its
// hand-out and host, as such a version wrote them.
TEST(KeptForMaster, TheTextsOfEarlierVersionsStillRead) {
    EXPECT_EQ(DecodeKept("A1"), Serving("A1", ""));
    EXPECT_EQ(DecodeKept("\n\n" + BuildDSDoneMessage(kResult) + "\nRefused"),
              Keeping({{kResult, KeptStanding::Refused}}));
    EXPECT_EQ(DecodeKept("A1\n0.5\n\n"), Serving("A1", "0.5"));
    EXPECT_EQ(EncodeKept(Keeping({Kept(KeptStanding::Unreached, true)})), "\n\n" + BuildDSDoneMessage(kResult) +
                                                                              "\n\n" + BuildDSToDoMessage(kHandOut) +
                                                                              "\n|From|192.168.1.11|\n|ReadsMore|");
    EXPECT_EQ(
        EncodeKept(Keeping({Kept(KeptStanding::Refused)})),
        "\n\n" + BuildDSDoneMessage(kResult) + "\nRefused\n" + BuildDSToDoMessage(kHandOut) + "\n|From|192.168.1.11|");
}

// Lines of a kind this version does not know, written by a later version with their check whole,
// are read, kept aside and written back as they came; one whose check does not match is damage.
TEST(KeptForMaster, ALaterVersionsLinesAreKeptAside) {
    const QString later = KindCheckedLine("Later", {"0.5", "whatever it keeps"});
    const QString text = EncodeKept(Keeping({Kept()})) + "\n" + later;
    const std::optional<KeptForMaster> kept = DecodeKept(text);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Results, std::vector<ResultKept>{Kept()});
    EXPECT_EQ(kept->Aside, QStringList{later});
    EXPECT_EQ(EncodeKept(*kept), text);
    KeptForMaster master;
    master.HandOuts = kHandOuts;
    master.Aside = {later};
    EXPECT_EQ(DecodeKept(EncodeKept(master)), master);

    for (const QString& damaged : {QString(later).replace("whatever", "whatevar"),
                                   QString(later).replace("Later", "Lated"), QString("|Later|0.5|")}) {
        SCOPED_TRACE(damaged.toStdString());
        QString why;
        EXPECT_EQ(DecodeKept(EncodeKept(Keeping({Kept()})) + "\n" + damaged, &why), std::nullopt);
        EXPECT_FALSE(why.isEmpty());
    }
}

// The text keeping a further result, its line with `from` changed to `to`.
QString ChangedKeptLine(const QString& from, const QString& to) {
    QStringList lines = EncodeKept(Keeping({Kept(), {Another("0.75", 5, 1)}})).split('\n');
    lines.last().replace(from, to);
    return lines.join('\n');
}

// A text with a line that does not read is damaged, never a text that keeps nothing: the reason
// names the kept result as far as it reads.
TEST(KeptForMaster, ADamagedTextIsRefusedNamingWhatItHeld) {
    QString flippedFlag = BuildDSDoneMessage(kResult);
    flippedFlag.replace("|True|", "|Tsue|");  // one bit
    QString flippedScore = BuildDSDoneMessage(kResult);
    flippedScore.replace("|5|", "|u|");
    QString cutShort = BuildDSDoneMessage(kResult);
    cutShort.chop(25);
    QString otherHandOut = BuildDSToDoMessage(kHandOut);
    otherHandOut.replace("|DSToDo|", "|DSToD0|");
    const struct {
        const char* what;
        QString text;
        QString reason;  // what the reason names
    } cases[] = {
        {"a flag of the result", "\n\n" + flippedFlag, "ANN A. 5 - BEA B. 1"},
        {"a score of the result", "\n\n" + flippedScore, "ANN A. u - BEA B. 1"},
        {"the result cut short", "\n\n" + cutShort, "ANN A. 5 - BEA B. ?"},
        {"the master's answer", "\n\n" + BuildDSDoneMessage(kResult) + "\nRefusal", "Refusal"},
        {"an answer for no result", "\n\n\nRefused", "Refused"},
        {"the hand-out", "\n\n" + BuildDSDoneMessage(kResult) + "\n\n" + otherHandOut, "handed to this strip"},
        {"a hand-out of this strip's", "\n\n\n\n\n|HandOut|0.25|A2|4|0|2|", "this strip handed out"},
        {"the taken tokens", "\n\n\n\n\n|Taken|", "this strip handed out"},
        {"a line of no kind", "\n\n\n\n\nHandOut", "this strip handed out"},
        {"where the bout lies", "A1\n0.5\n\n\n" + BuildDSToDoMessage(kHandOut) + "\n|KAQDS|DSMaster|A1|A2|T16|x|0.5|",
         "lies on its master"},
        {"the master's host", "A1\n0.5\n\n\n" + BuildDSToDoMessage(kHandOut) + "\n|From|192.168.1.x1|", "host"},
        {"the master's host cut short", "A1\n0.5\n\n\n" + BuildDSToDoMessage(kHandOut) + "\n|From|", "host"},
        {"what the master of no result reads", "A1\n0.5\n\n\n\n|ReadsMore|", "no double-strip result"},
        {"a further result changed", ChangedKeptLine("|5|", "|6|"), "ANN A. 6 - BEA B. 1"},
        {"a further result without its check", ChangedKeptLine("|Kept|#", "|Kept|"), "ANN A."},
        {"a further result beside none",
         "\n\n\n\n\n" + EncodeKept(Keeping({Kept(), {Another("0.75", 2, 5)}})).split('\n').last(), "beside none"},
        {"the answers owed without their check", "\n\n\n\n\n|Owed|A2|0.25|", "this strip handed out"},
        {"an answer owed without its partner", "\n\n\n\n\n" + EncodeHandOuts({{}, {}, {{"0.25", {}}}}).join('\n'),
         "this strip handed out"},
        {"the host of no hand-out", "\n\n\n\n\n" + KindCheckedLine("Hosts", {"0.25", "10.0.0.2"}),
         "this strip handed out"},
        {"a host that is none", "\n\n\n\n\n" + EncodeHandOuts({{}, {}, {{"0.25", {"A2", "10.0.0.x"}}}}).join('\n'),
         "this strip handed out"},
        {"a bout served beside no result", "A1\n0.5\n\n\n\n" + KindCheckedLine("Served", {"10.0.0.9"}),
         "served beside a result"},
        {"the bout served's host",
         EncodeKept(Keeping({Kept()}, Serving("A1", "0.625", std::nullopt, std::nullopt, "10.0.0.9")))
             .replace("10.0.0.9", "10.0.0.x"),
         "served beside a result"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_EQ(DecodeKept(c.text, &why), std::nullopt);
        EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
    }
}

// A byte of a master's hand-out lines changed anywhere (a fencer's name, the partner, a token, a
// number) makes the text damaged: none of it is taken.
TEST(KeptForMaster, AChangedByteInTheHandOutLinesIsDamage) {
    KeptForMaster master;
    master.HandOuts = kHandOuts;
    const QString text = EncodeKept(master);
    ASSERT_EQ(DecodeKept(text), master);
    const qsizetype from = text.indexOf("|HandOut|");
    ASSERT_GT(from, 0);
    QStringList taken;
    int tried = 0;
    for (qsizetype at = from; at < text.size(); ++at) {
        if (text[at] == '\n') continue;
        for (const char16_t mask : {u'\x01', u'\x20', u'\x40'}) {
            QString changed = text;
            changed[at] = QChar(static_cast<char16_t>(changed[at].unicode() ^ mask));
            ++tried;
            if (DecodeKept(changed).has_value())
                taken << QStringLiteral("byte %1 ('%2' to '%3')").arg(at - from).arg(text[at]).arg(changed[at]);
        }
    }
    EXPECT_TRUE(taken.isEmpty()) << taken.size() << " of " << tried
                                 << " changed lines were taken: " << taken.mid(0, 8).join(", ").toStdString();
}

// The hand-out lines an earlier version saved, without their check, still read.
TEST(KeptForMaster, TheHandOutLinesOfEarlierVersionsStillRead) {
    const QString ann = "ANN A.|ANN|Ann||Club|CLB|FRA||";
    const QString bea = "BEA B.|BEA|Bea||Club|CLB|ITA||";
    const QString text = "\n\n\n\n\n|HandOut|0.25|A2|4|0|2|3|" + ann + bea + "\n|Taken|0.125|0.375|";
    KeptForMaster expected;
    expected.HandOuts = {{{"0.25", "A2", 4, 0, 2, 3, kAnn, kBea}}, {"0.125", "0.375"}};
    EXPECT_EQ(DecodeKept(text), expected);
}

TEST(KeptForMaster, TheResultReadsWithBothNamesAndScores) {
    EXPECT_EQ(ResultLine(kResult), "ANN A. 5 - BEA B. 1");
}

// A result kept is the result of the bout handed to this strip, as a bout of its own type can end:
// a pool bout here ends at 5.
TEST(KeptForMaster, AKeptResultItsBoutCannotHaveEndedWithIsDamage) {
    const auto with = [](int rightScore, bool rightWon, int leftScore, bool leftWon) {
        DoneMessage d = kResult;
        d.Right.Score = rightScore;
        d.Right.Won = rightWon;
        d.Left.Score = leftScore;
        d.Left.Won = leftWon;
        return d;
    };
    DoneMessage otherFencer = kResult;
    otherFencer.Left.DisplayName = "CAT C.";
    DoneMessage ofType6 = kResult;
    ofType6.BoutType = 6;
    DoneMessage tableau = with(15, true, 9, false);
    tableau.BoutType = 3;
    DoneMessage otherToken = kResult;
    otherToken.Token = "0.25";
    const struct {
        const char* what;
        DoneMessage result;
        std::optional<ToDoMessage> handOut;
        const char* fault;  // empty: a result its bout can have ended with
    } cases[] = {
        {"5-1", kResult, kHandOut, ""},
        {"5-1, kept by an earlier version", kResult, std::nullopt, ""},
        {"a tableau bout to 15", tableau, kHandOut, ""},
        {"99-99", with(99, true, 99, false), kHandOut, "outside 0 to 5"},
        {"99-99, kept by an earlier version", with(99, true, 99, false), std::nullopt, "outside 0 to 5"},
        {"5 to -1", with(5, true, -1, false), kHandOut, "outside 0 to 5"},
        {"two winners", with(5, true, 1, true), kHandOut, "no single winner"},
        {"another fencer", otherFencer, kHandOut, "its fencers are not ANN A. and BEA B."},
        {"the result of another hand-out", otherToken, kHandOut, "not the result of the bout handed to this strip"},
        {"a team bout", ofType6, kHandOut, "no partner fences a bout of type 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString fault = KeptResultFault(Keeping({{c.result, KeptStanding::Unreached, c.handOut}}),
                                              [](int type) { return ServedTouchLimit(type, 5); });
        if (QString(c.fault).isEmpty()) {
            EXPECT_EQ(fault, "");
            continue;
        }
        EXPECT_TRUE(fault.contains(c.fault) && fault.contains("Strip A1") && fault.contains(ResultLine(c.result)))
            << fault.toStdString();
    }
    EXPECT_EQ(KeptResultFault(Serving("A1", "0.5", kHandOut), [](int) { return std::nullopt; }), "")
        << "a bout served, no result kept";
}

}  // namespace
}  // namespace kaq::doublestrip
