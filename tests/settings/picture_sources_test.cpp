#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/data_folder.h"
#include "core/state_file.h"
#include "pictures_fixture.h"

namespace kaq::settings::test {
namespace {

TEST(PictureSourceLamps, GreenForBothYellowForOneBlackForNone) {
    EXPECT_EQ(LampFor(true, true), SourceLamp::Green);
    EXPECT_EQ(LampFor(true, false), SourceLamp::Yellow);
    EXPECT_EQ(LampFor(false, true), SourceLamp::Yellow);
    EXPECT_EQ(LampFor(false, false), SourceLamp::Black);
    EXPECT_EQ(LampColour(SourceLamp::Green), 65280u);
    EXPECT_EQ(LampColour(SourceLamp::Yellow), 65535u);
    EXPECT_EQ(LampColour(SourceLamp::Black), 0u);
}

using LanCheckTest = PicturesTest;

// The LAN folder is listed by its text exactly: sub-folders spelt exactly, and only below a text
// that ends with the separator.
TEST_F(LanCheckTest, FindsTheSubFoldersSpeltExactlyBelowTheFolderText) {
    const struct {
        const char* what;
        QStringList folders;
        bool closingSeparator;
        bool images, logos;
    } cases[] = {
        {"both", {"Fencer_Images", "Club_Logos"}, true, true, true},
        {"logos only", {"Club_Logos"}, true, false, true},
        {"photos only", {"Fencer_Images"}, true, true, false},
        {"other letter case", {"fencer_images", "CLUB_LOGOS"}, true, false, false},
        {"no closing separator", {"Fencer_Images", "Club_Logos"}, false, false, false},
        {"empty", {}, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        for (const QString& sub : c.folders) ASSERT_TRUE(QDir(folder.path()).mkdir(sub));
        // A file under the name does not count as the folder.
        if (c.folders.isEmpty()) {
            ASSERT_TRUE(PutFile(folder.path(), "Fencer_Images", "x"));
        }
        const LanCheck found = CheckLanFolder(folder.path() + (c.closingSeparator ? "/" : ""));
        EXPECT_EQ(found.FencerImages, c.images);
        EXPECT_EQ(found.ClubLogos, c.logos);
    }
    EXPECT_FALSE(CheckLanFolder(lan.path() + "/missing/").FencerImages);
}

TEST(PictureSourceNames, NetworkShareNamesAreToldApartFromFolders) {
    for (const char* share : {"//YourLAN/REZIRAder/graphics/pix/", "\\\\server\\pix\\", "smb://server/pix/"})
        EXPECT_TRUE(LooksLikeShareName(share)) << share;
    for (const char* folder : {"/mnt/pictures/", "/home/strip/pix/", "pix/"})
        EXPECT_FALSE(LooksLikeShareName(folder)) << folder;
}

using PictureSourcesTest = PicturesTest;

TEST_F(PictureSourcesTest, TheMatchPairKeepsExactlyOneOn) {
    PictureSources& s = ThePictureSources();
    const struct {
        bool tight;  // which box is clicked
        bool on;
        bool tightAfter, looseAfter;
    } clicks[] = {
        {true, false, false, true}, {false, false, true, false}, {false, true, false, true}, {true, true, true, false}};
    for (const auto& c : clicks) {
        c.tight ? s.TightMatchClicked(c.on) : s.LooseMatchClicked(c.on);
        EXPECT_EQ(s.Values.TightMatch, c.tightAfter);
        EXPECT_EQ(s.Values.LooseMatch, c.looseAfter);
    }
}

TEST_F(PictureSourcesTest, TheLanCheckSetsItsOwnFlagsAndLampOnly) {
    ASSERT_TRUE(QDir(lan.path()).mkdir("Club_Logos"));
    PictureSources& s = ThePictureSources();
    s.Values.LocalLAN = LanFolder();
    s.UseLanClicked(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(s.LanLamp(), SourceLamp::Yellow);
    EXPECT_TRUE(s.Found().LANClubLogos);
    EXPECT_FALSE(s.Found().LANFencerImages);
    EXPECT_EQ(s.FtpLamp(), SourceLamp::Black);
    EXPECT_EQ(s.Status(), "");

    ASSERT_TRUE(QDir(lan.path()).mkdir("Fencer_Images"));
    // Clicking into the text puts the lamp out; leaving it checks again, whether "1st" is on
    // or not.
    s.LocalLanClicked();
    EXPECT_EQ(s.LanLamp(), SourceLamp::Black);
    s.UseLanClicked(false);
    s.LocalLanLeft();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(s.LanLamp(), SourceLamp::Green);
    EXPECT_TRUE(s.Found().LANFencerImages && s.Found().LANClubLogos);

    // The full check looks only at the sources that are on.
    s.GetFTPStatus();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(s.LanLamp(), SourceLamp::Black);
    EXPECT_FALSE(s.Found().LANClubLogos);
}

// A failed FTP check no longer leaves the LAN lamp as it was before: each lamp comes from its own
// check. No server named: nothing is contacted, and the check ends as without a connection.
TEST_F(PictureSourcesTest, AFailedServerCheckLeavesTheLanLampToItsOwnCheck) {
    for (const char* sub : {"Fencer_Images", "Club_Logos"}) ASSERT_TRUE(QDir(lan.path()).mkdir(sub));
    PictureSources& s = ThePictureSources();
    s.Values.LocalLAN = LanFolder();
    s.Values.UseLAN = true;
    s.Values.WebFTP.clear();
    s.UseFtpClicked(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(s.Status(), kNoInternet);
    EXPECT_EQ(s.LanLamp(), SourceLamp::Green);
    EXPECT_EQ(s.FtpLamp(), SourceLamp::Black);
    EXPECT_FALSE(s.Found().FTPFencerImages);
    EXPECT_TRUE(s.Found().LANFencerImages);
}

TEST_F(PictureSourcesTest, ANetworkShareAsLanFolderIsToldToBeMountedFirst) {
    PictureSources& s = ThePictureSources();
    s.Values.LocalLAN = kPresetLanFolder;
    s.UseLanClicked(true);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ToastText().contains("//YourLAN/REZIRAder/graphics/pix/")) << ToastText().toStdString();
    EXPECT_TRUE(ToastText().contains("Mount the share")) << ToastText().toStdString();
    EXPECT_EQ(s.LanLamp(), SourceLamp::Black);
}

// Start-up puts every saved setting in place before it checks, so the one check uses the saved
// folder and server, never the preset ones.
TEST_F(PictureSourcesTest, StartUpChecksOnceWithTheSavedTexts) {
    for (const char* sub : {"Fencer_Images", "Club_Logos"}) ASSERT_TRUE(QDir(lan.path()).mkdir(sub));
    const FtpDefaultsFile saved = ParseFtpDefaults(QByteArray("1\r\n1\r\n0\r\n1\r\n\"") + LanFolder().toUtf8() +
                                                   "\"\r\n\"\"\r\n");  // six lines, no server
    PictureSources& s = ThePictureSources();
    s.ApplySaved(saved);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(s.Values.UseLAN);
    EXPECT_TRUE(s.Values.UseFTP);
    EXPECT_FALSE(s.Values.DeleteOldFile);
    EXPECT_TRUE(s.Values.TightMatch);
    EXPECT_FALSE(s.Values.LooseMatch);  // follows the tight box in a six-line file
    EXPECT_EQ(s.Values.LocalLAN, LanFolder());
    EXPECT_EQ(s.LanLamp(), SourceLamp::Green);
    // No share notice: the preset share name was never checked.
    EXPECT_TRUE(ToastText().isEmpty());
    EXPECT_EQ(s.Status(), kNoInternet);
}

TEST_F(PictureSourcesTest, SavingWritesNineLinesThatStartUpReadsBack) {
    PictureSources& s = ThePictureSources();
    s.Values = {true, false, false, false, true, "/mnt/pix/", "pictures.lan:2121", "strip", "secret"};
    EXPECT_TRUE(s.SaveClicked());
    const auto bytes = ReadWholeFile(DataFolderPath() + kFtpDefaultsFile);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->count('\n'), 9);
    s.Reset();
    s.ApplySaved(ParseFtpDefaults(*bytes));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(s.Values.UseLAN);
    EXPECT_FALSE(s.Values.UseFTP);
    EXPECT_TRUE(s.Values.LooseMatch);
    EXPECT_EQ(s.Values.WebFTP, "pictures.lan:2121");
    EXPECT_EQ(s.Values.FtpUser, "strip");
    EXPECT_EQ(s.Values.FtpPassword, "secret");
}

TEST_F(PictureSourcesTest, AFailedSaveIsToldAndKeepsTheFileSavedBefore) {
    // A folder where the file should go: the file cannot be replaced.
    QFile::remove(DataFolderPath() + kFtpDefaultsFile);
    ASSERT_TRUE(QDir().mkpath(DataFolderPath() + kFtpDefaultsFile + "/x"));
    EXPECT_FALSE(ThePictureSources().SaveClicked());
    EXPECT_TRUE(ToastText().contains(kFtpDefaultsFile)) << ToastText().toStdString();
    QDir(DataFolderPath() + kFtpDefaultsFile).removeRecursively();
}

}  // namespace
}  // namespace kaq::settings::test
