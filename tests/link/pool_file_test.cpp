#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "competition/lookup_lists.h"
#include "link/pool_file_import.h"

namespace kaq::link {
namespace {

QString Fixture(const char* name) {
    return qEnvironmentVariable("KAQ_FIXTURES") + QStringLiteral("/link/") + QLatin1String(name);
}

PoolFile Load(const char* name) {
    QString why;
    const auto file = ReadPoolFile(Fixture(name), &why);
    EXPECT_TRUE(file.has_value()) << why.toStdString();
    return file.value_or(PoolFile{});
}

TEST(PoolFile, ElementNamesDecideAndEachFencerKeepsHisData) {
    const PoolFile f = Load("pool3.pfti");
    EXPECT_EQ(f.TournamentID, QStringLiteral("T-77"));
    EXPECT_EQ(f.EventID, QStringLiteral("E-5"));
    EXPECT_EQ(f.PoolID, QStringLiteral("P-12"));
    EXPECT_EQ(f.EventName, "Senior Epee");
    EXPECT_EQ(f.Strip, "4");
    ASSERT_EQ(f.Fencers.size(), 3u);
    // File order numbers the fencers; a repeated or impossible NumInPool moves nobody's data.
    EXPECT_EQ(f.Fencers[0].LastName, "Karlsson");
    EXPECT_EQ(f.Fencers[0].Id, "F-100");  // the ID under a Bout is not a fencer's
    EXPECT_EQ(f.Fencers[0].Club, "abc");
    EXPECT_EQ(f.Fencers[1].LastName, "Bout");
    EXPECT_EQ(f.Fencers[1].Club, "Bout");
    EXPECT_EQ(f.Fencers[1].MiddleName, "");  // not the previous fencer's
    EXPECT_EQ(f.Fencers[2].FirstName, QStringLiteral("Cécile"));  // CDATA is text
    EXPECT_EQ(f.Fencers[2].NumInPool, "99");
    // A club named "Bout" starts no bout.
    EXPECT_EQ(f.BoutElements, 3);
    EXPECT_EQ(PoolFileOrderLines(f), (QStringList{"1 - 2", "3 - 1", "2 - 3"}));
    EXPECT_TRUE(f.Notices.isEmpty());
}

TEST(PoolFile, SeventeenFencersKeepTheFirstSixteenAndDropTheirBouts) {
    const PoolFile f = Load("pool17.pfti");
    EXPECT_EQ(f.FencerElements, 17);
    ASSERT_EQ(f.Fencers.size(), 16u);
    EXPECT_EQ(f.Fencers[15].LastName, "Last16");
    EXPECT_FALSE(f.TournamentID.has_value());
    EXPECT_EQ(PoolFileOrderLines(f), (QStringList{"1 - 2", "16 - 3"}));
    ASSERT_EQ(f.Notices.size(), 2);
    EXPECT_EQ(f.Notices[0], kTooManyFencersText);
    EXPECT_TRUE(f.Notices[1].contains("Bout 2")) << f.Notices[1].toStdString();
}

TEST(PoolFile, OnlyTheFencersOwnIDIsHisId) {
    struct Case {
        const char* fencer;
        const char* id;
    };
    const Case cases[] = {
        {"<ID>F-1</ID><Club><Name>abc</Name><ID>C-9</ID></Club>", "F-1"},
        {"<Club><ID>C-9</ID><Name>abc</Name></Club><ID>F-1</ID><Nation><ID>N-3</ID></Nation>", "F-1"},
        {"<LastName>A</LastName><Club><Name>abc</Name><ID>C-9</ID></Club>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fencer);
        const auto f = DecodePoolFile(QByteArray("<P><Fencer>") + c.fencer + "</Fencer></P>");
        ASSERT_TRUE(f);
        ASSERT_EQ(f->Fencers.size(), 1u);
        EXPECT_EQ(f->Fencers[0].Id, c.id);
        EXPECT_EQ(f->Fencers[0].Club, "abc");
    }
}

TEST(PoolFile, BoutsThatNameNoFencerOfThePoolAreLeftOutWithAMessage) {
    const QByteArray xml =
        "<P><Fencer><LastName>A</LastName></Fencer><Fencer><LastName>B</LastName></Fencer>"
        "<Bout><FencerNum1>1</FencerNum1></Bout>"
        "<Bout><FencerNum1>0</FencerNum1><FencerNum2>2</FencerNum2></Bout>"
        "<Bout><FencerNum1>x</FencerNum1><FencerNum2>2</FencerNum2></Bout>"
        "<Bout><FencerNum1>2</FencerNum1><FencerNum2>2</FencerNum2></Bout>"
        "<Bout><FencerNum1> 2 </FencerNum1><FencerNum2>1</FencerNum2></Bout></P>";
    const auto f = DecodePoolFile(xml);
    ASSERT_TRUE(f);
    EXPECT_EQ(PoolFileOrderLines(*f), QStringList{"2 - 1"});
    EXPECT_EQ(f->Notices.size(), 4);
}

TEST(PoolFile, ABadFileIsRefusedWithItsReason) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"not XML", "Name,Club\r\nSmith,ABC\r\n"},
        {"cut off", "<PoolData><Fencer><LastName>Smi"},
        {"mismatched", "<PoolData><Fencer></PoolData></Fencer>"},
        {"no fencer", "<PoolData><Bout><FencerNum1>1</FencerNum1></Bout></PoolData>"},
        {"fencer as text only", "<PoolData><Name>Fencer</Name></PoolData>"},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_FALSE(DecodePoolFile(c.bytes, &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
    QString why;
    EXPECT_FALSE(ReadPoolFile(Fixture("absent.pfti"), &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(PoolFile, AFileReadsTheSameAfterABrokenOne) {
    const QByteArray good = "<P><Fencer><LastName>A</LastName></Fencer><Fencer><LastName>B</LastName></Fencer>"
                            "<Bout><FencerNum1>2</FencerNum1><FencerNum2>1</FencerNum2></Bout></P>";
    const QByteArray broken = "<P>\n<Fencer>\n<LastName>Smi";
    QString firstWhy, secondWhy;
    ASSERT_FALSE(DecodePoolFile(broken, &firstWhy));
    const auto first = DecodePoolFile(good);
    ASSERT_FALSE(DecodePoolFile(broken, &secondWhy));
    const auto second = DecodePoolFile(good);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(secondWhy, firstWhy);  // the same line: nothing of the last file is counted
    EXPECT_TRUE(firstWhy.contains("line 3")) << firstWhy.toStdString();
    for (const auto* f : {&*first, &*second}) {
        ASSERT_EQ(f->Fencers.size(), 2u);
        EXPECT_EQ(f->Fencers[1].LastName, "B");
        EXPECT_EQ(PoolFileOrderLines(*f), QStringList{"2 - 1"});
        EXPECT_TRUE(f->Notices.isEmpty());
        EXPECT_EQ(f->Nodes.size(), second->Nodes.size());
    }
}

TEST(PoolFile, OversizedFileIsNotRead) {
    QTemporaryDir dir;
    QFile big(dir.filePath("big.pfti"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(kMaxPoolFileBytes + 1, ' '));
    big.close();
    QString why;
    EXPECT_FALSE(ReadPoolFile(big.fileName(), &why));
    EXPECT_TRUE(why.contains("large"));
}

TEST(PoolFile, CompetitorsTakeNamesCountryAndClubByTheLookUps) {
    competition::LookupLists lists;
    // The first row of each list is never searched.
    lists.Countries = {{"SWE", "Sweden 0", "se0"}, {"SWE", "Sweden", "se"}, {"FRA", "France", "fr"},
                       {"SWE", "Sweden again", "se2"}};
    lists.Clubs = {{"Bout Club 0", "BOUT"}, {"Alpha Blades", "ABC"}};
    const PoolFile f = Load("pool3.pfti");
    FencerTable current{};
    current[0].FTText1 = "kept";
    current[0].FlagName = "old";
    const struct {
        bool full, reverse;
        QString first;
    } names[] = {{false, false, "A.Karlsson"}, {true, false, "Anna Karlsson"}, {true, true, "Karlsson Anna"}};
    for (const auto& n : names) {
        const auto out = PoolFileCompetitors(f, current, {n.full, n.reverse}, lists);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0].DisplayName, n.first);
    }
    auto out = PoolFileCompetitors(f, current, {}, lists);
    EXPECT_EQ(out[0].FlagName, "se2");  // the last matching row
    EXPECT_EQ(out[0].ClubName, "Alpha Blades");  // "abc" finds "ABC"
    EXPECT_EQ(out[0].FTText1, "kept");
    EXPECT_EQ(out[0].FTFencerID, "F-100");
    EXPECT_EQ(out[0].Withdrawn, 0);
    EXPECT_EQ(out[1].ClubName, "");  // "Bout" stands only in the first row
    EXPECT_EQ(out[2].FlagName, "");  // unknown code: no flag
    EXPECT_EQ(out[2].CountryCode, "XYZ");
    // Full names are cut to 14; the initial form is not.
    out = PoolFileCompetitors(f, current, {true, false}, lists);
    EXPECT_EQ(out[2].DisplayName, QStringLiteral("Cécile Durand-"));
    out = PoolFileCompetitors(f, current, {}, lists);
    EXPECT_EQ(out[2].DisplayName, QStringLiteral("C.Durand-Lefebvre"));
    EXPECT_EQ(PoolFileSummaryLine(f.Fencers[0]),
              QStringLiteral("2 Karlsson, Anna M").leftJustified(30) + QStringLiteral("abc       SWE"));
}

}  // namespace
}  // namespace kaq::link
