#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "pictures_fixture.h"
#include "support/wait_for.h"

namespace kaq::settings::test {
namespace {

TEST(PictureLists, ListSearchIgnoresCaseScanCountsIt) {
    const QStringList list = {"smithjohn.JPG", "SmithJohnny.jpg", "xSmithJohn.bmp", "ABC.gif"};
    const struct {
        const char* key;
        bool exact;
        int list, scan;
    } cases[] = {
        {"SmithJohn.jpg", true, 0, -1},  // whole name: any case / exactly this case
        {"SmithJohn", false, 0, 1},      // beginning / contained, case counting
        {"smithjohn.jpg", false, 0, -1}, {"SmithJohn.bmp", false, -1, 2}, {"abc.gif", true, 3, -1},
        {"ABC.gif", true, 3, 3},         {"Nobody", false, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetListBoxIndex(list, c.key, c.exact), c.list) << c.key;
        EXPECT_EQ(MyListBoxIndex(list, c.key, c.exact), c.scan) << c.key;
    }
    EXPECT_EQ(GetListBoxIndex({}, "x", true), -1);
    EXPECT_EQ(MyListBoxIndex({}, "x", false), -1);
}

// The match table, pass by pass, tight and loose, for Smith John (no middle name) of club ABC.
TEST(PictureLists, EachPassTakesTheEntryItsSearchesFindFirst) {
    FencerRecord smith;
    smith.LastName = "Smith";
    smith.FirstName = "John";
    smith.ClubAbbrev = "ABC";
    const QStringList photos = {"Smith John.jpg", "SmithJohn.png", "SMITHJOHN.bmp", "SmithJohnX.gif", "SMITHJOHN.jpg"};
    const QStringList logos = {"xABC.jpg", "ABC.GIF", "abc.bmp", "ABC.gif", "xABC.gif"};
    const struct {
        PicturePass pass;
        bool tight;
        const QStringList* list;
        const char* expected;  // nullptr: nothing found
    } rows[] = {
        // Tight: whole names, .jpg before .bmp, never .png, never with a blank.
        {PicturePass::LanPhotos, true, &photos, "SMITHJOHN.jpg"},
        {PicturePass::FtpPhotos, true, &photos, "SMITHJOHN.jpg"},
        // Loose: the first name beginning with the last and first names, whatever its type.
        {PicturePass::LanPhotos, false, &photos, "SmithJohn.png"},
        {PicturePass::FtpPhotos, false, &photos, "SmithJohn.png"},
        {PicturePass::LanLogos, true, &logos, "abc.bmp"},  // .jpg none, then .bmp in any case
        {PicturePass::LanLogos, false, &logos, "ABC.GIF"},
        // The server's logos: an exact scan for .jpg, a list search for .bmp, an exact scan for .gif.
        {PicturePass::FtpLogos, true, &logos, "abc.bmp"},
        {PicturePass::FtpLogos, false, &logos, "xABC.jpg"},  // contained
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "pass " << int(r.pass) << (r.tight ? " tight" : " loose"));
        const int found = FindPictureFor(r.pass, r.tight, *r.list, smith);
        ASSERT_GE(found, 0);
        EXPECT_EQ((*r.list)[found], r.expected);
    }
    // Tight photos: a .bmp only when there is no .jpg; the server's .bmp must match exactly.
    EXPECT_EQ(FindPictureFor(PicturePass::LanPhotos, true, {"SmithJohn.png", "smithjohn.BMP"}, smith), 1);
    EXPECT_EQ(FindPictureFor(PicturePass::FtpPhotos, true, {"smithjohn.BMP"}, smith), -1);
    EXPECT_EQ(FindPictureFor(PicturePass::FtpPhotos, true, {"SmithJohn.bmp"}, smith), 0);
    EXPECT_EQ(FindPictureFor(PicturePass::LanPhotos, true, {"SmithJohn.png", "Smith John.jpg"}, smith), -1);
    // Loose server logos: contained .jpg, then beginning .bmp in any case, then contained .gif.
    EXPECT_EQ(FindPictureFor(PicturePass::FtpLogos, false, {"old-ABC.gif", "abc.bmp2"}, smith), 1);
    EXPECT_EQ(FindPictureFor(PicturePass::FtpLogos, false, {"old-ABC.gif"}, smith), 0);
    // A fencer without names, or without a club, has nothing to find (an empty key would
    // match the first file of any list).
    EXPECT_EQ(FindPictureFor(PicturePass::LanPhotos, false, photos, FencerRecord{}), -1);
    EXPECT_EQ(FindPictureFor(PicturePass::FtpLogos, false, logos, FencerRecord{}), -1);
}

TEST(PictureLists, NamesWithSeparatorsOrTwoDotsAreNeverLocalNames) {
    for (const char* bad : {"", "../x.jpg", "a/b.jpg", "a\\b.jpg", "..", "x..jpg"})
        EXPECT_FALSE(SafePictureName(bad)) << bad;
    for (const char* good : {"SmithJohn.jpg", "ABC.gif", ".hidden.jpg"}) EXPECT_TRUE(SafePictureName(good)) << good;
}

using LandingTest = PicturesTest;

// The new picture arrives beside the old one and only then takes its place: a picture that does
// not arrive leaves the old one as it was, with or without "Delete current file".
TEST_F(LandingTest, TheOldPictureGoesOnlyOnceTheNewOneHasArrived) {
    const QString destination = board::PixFolder() + "SmithJohn.jpg";
    for (const bool removeOld : {false, true}) {
        SCOPED_TRACE(removeOld);
        ASSERT_TRUE(PutFile(board::PixFolder(), "SmithJohn.jpg", "old"));
        auto write = [](const QByteArray& bytes, bool arrives) {
            return [bytes, arrives](QFile& to) { return to.write(bytes) == bytes.size() && arrives; };
        };
        EXPECT_EQ(LandPicture(destination, removeOld, write("half", false)), Landing::FetchFailed);
        EXPECT_EQ(Local("SmithJohn.jpg"), "old");
        EXPECT_EQ(LandPicture(destination, removeOld, write("new", true)), Landing::Landed);
        EXPECT_EQ(Local("SmithJohn.jpg"), "new");
        // Nothing of the arrival is left behind.
        EXPECT_EQ(QDir(board::PixFolder()).entryList(QDir::Files | QDir::Hidden), QStringList({"SmithJohn.jpg"}));
    }
    // A folder of that name is removed only when the old entry may go; a full one cannot be.
    const QString logo = board::PixFolder() + "ABC.gif";
    ASSERT_TRUE(QDir().mkpath(logo));
    EXPECT_EQ(LandPicture(logo, false, [](QFile& to) { return to.write("x") == 1; }), Landing::FetchFailed);
    EXPECT_EQ(LandPicture(logo, true, [](QFile& to) { return to.write("x") == 1; }), Landing::Landed);
    EXPECT_EQ(Local("ABC.gif"), "x");
    ASSERT_TRUE(QFile::remove(logo));
    ASSERT_TRUE(PutFile(logo, "inside", "x"));
    EXPECT_EQ(LandPicture(logo, true, [](QFile& to) { return to.write("x") == 1; }), Landing::OldNotRemoved);
}

using LanSyncTest = PicturesTest;

// A LAN source with both sub-folders, checked and activated as the competitor set-up does.
class LanSync : public LanSyncTest {
protected:
    void SetUp() override {
        LanSyncTest::SetUp();
        PictureSources& s = ThePictureSources();
        s.Values.LocalLAN = LanFolder();
        s.Values.UseLAN = true;
        for (const char* sub : {"Fencer_Images", "Club_Logos"}) ASSERT_TRUE(QDir(lan.path()).mkdir(sub));
    }
    void CheckActivateAndRun() {
        ThePictureSources().GetFTPStatus();
        ThePictureSync().Activate();
        ThePictureSync().Run();
        ASSERT_TRUE(Settle());
    }
};

TEST_F(LanSync, CopiesEachFencersPhotoAndLogoAndShowsTheBoardAgain) {
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/SMITHJOHN.jpg", "smith"));
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/JonesAnnMarie.bmp", "jones"));
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/Nobody.jpg", "nobody"));
    ASSERT_TRUE(PutFile(lan.path(), "Club_Logos/abc.GIF", "abc"));
    SetFencer(1, "Smith", "John", "", "ABC");
    SetFencer(2, "Jones", "Ann", "Marie", "XYZ");
    CheckActivateAndRun();
    const SyncReport& run = ThePictureSync().LastRun();
    EXPECT_EQ(run.Copied, QStringList({"SMITHJOHN.jpg", "JonesAnnMarie.bmp", "abc.GIF"}));
    EXPECT_TRUE(run.Downloaded.isEmpty());
    EXPECT_TRUE(run.Refreshed);
    EXPECT_TRUE(Refreshed());
    EXPECT_EQ(Local("SMITHJOHN.jpg"), "smith");
    EXPECT_EQ(Local("abc.GIF"), "abc");
    EXPECT_EQ(Local("Nobody.jpg"), "(missing)");
}

TEST_F(LanSync, WithoutFencersNothingIsCopiedAndTheBoardStaysAsItIs) {
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/SmithJohn.jpg", "smith"));
    Competition().FencerCount = 0;
    CheckActivateAndRun();
    EXPECT_TRUE(ThePictureSync().LastRun().Copied.isEmpty());
    EXPECT_FALSE(ThePictureSync().LastRun().Refreshed);
    EXPECT_FALSE(Refreshed());
}

// A photo that cannot be copied ends the photo pass only: the fencers after it get no photo in
// this run, the logo pass still runs.
TEST_F(LanSync, AFailedCopyEndsOnlyItsPass) {
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/SmithJohn.jpg", "smith"));
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/JonesAnn.jpg", "jones"));
    ASSERT_TRUE(PutFile(lan.path(), "Club_Logos/ABC.jpg", "abc"));
    ASSERT_TRUE(PutFile(lan.path(), "Club_Logos/XYZ.jpg", "xyz"));
    // A full folder stands where Smith's photo would go.
    ASSERT_TRUE(PutFile(board::PixFolder(), "SmithJohn.jpg/keep", "x"));
    SetFencer(1, "Smith", "John", "", "ABC");
    SetFencer(2, "Jones", "Ann", "", "XYZ");
    for (const bool deleteOld : {true, false}) {
        SCOPED_TRACE(deleteOld);
        ThePictureSources().Values.DeleteOldFile = deleteOld;
        CheckActivateAndRun();
        EXPECT_EQ(ThePictureSync().LastRun().Copied, QStringList({"ABC.jpg", "XYZ.jpg"}));
        EXPECT_EQ(Local("JonesAnn.jpg"), "(missing)");
    }
}

// "Delete current file if new file found?" on or off, a picture of the same name is replaced.
TEST_F(LanSync, AnExistingPictureIsReplacedWithOrWithoutDeleteOld) {
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/SmithJohn.jpg", "new"));
    SetFencer(1, "Smith", "John", "", "");
    for (const bool deleteOld : {true, false}) {
        SCOPED_TRACE(deleteOld);
        ASSERT_TRUE(PutFile(board::PixFolder(), "SmithJohn.jpg", "old"));
        ThePictureSources().Values.DeleteOldFile = deleteOld;
        CheckActivateAndRun();
        EXPECT_EQ(Local("SmithJohn.jpg"), "new");
    }
}

// The sync starts 5 s after it is asked for, once however often it is asked meanwhile.
TEST_F(LanSync, ARequestRunsFiveSecondsLaterOnce) {
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/SmithJohn.jpg", "smith"));
    SetFencer(1, "Smith", "John", "", "");
    ThePictureSources().GetFTPStatus();
    ThePictureSync().Activate();
    ASSERT_TRUE(Settle());
    int runs = 0;
    QObject counter;
    QObject::connect(&ThePictureSync(), &PictureSync::finished, &counter, [&runs] { ++runs; });
    QElapsedTimer waited;
    waited.start();
    RequestPictureSync();
    RequestPictureSync();
    EXPECT_TRUE(ThePictureSync().RunRequested());
    PollUntil([&] { return runs > 0 || waited.elapsed() > kaq::test::kPatienceMs; });
    EXPECT_GE(waited.elapsed(), 4900);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ThePictureSync().RunRequested());
    EXPECT_EQ(Local("SmithJohn.jpg"), "smith");
}

}  // namespace
}  // namespace kaq::settings::test
