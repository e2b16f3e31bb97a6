// The picture sources and the sync against a real FTP server (python3-pyftpdlib) on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

#include "pictures_fixture.h"

namespace kaq::settings::test {
namespace {

const QString kUser = QStringLiteral("strip3");
const QString kPassword = QStringLiteral("piste-3");

class FtpPicturesTest : public PicturesTest {
protected:
    // Starts the server over the test's server tree; the test fails when it cannot start.
    std::unique_ptr<kaq::test::FtpServer> StartServer(const QString& user = kUser,
                                                      const QString& password = kPassword) {
        auto ftp = std::make_unique<kaq::test::FtpServer>(ServerRoot(), user, password);
        EXPECT_TRUE(ftp->Started()) << ftp->Error().toStdString();
        return ftp;
    }
    void PutOnServer(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(PutFile(ServerRoot(), ServerPix() + path, bytes));
    }
    static void UseServer(const QString& address, const QString& user = kUser, const QString& password = kPassword) {
        PictureSourceSettings& v = ThePictureSources().Values;
        v.WebFTP = address;
        v.FtpUser = user;
        v.FtpPassword = password;
    }
};

// What the server holds and whether it lets this account in decide the lamp and the status.
TEST_F(FtpPicturesTest, TheCheckShowsWhatTheServerHolds) {
    const struct {
        const char* what;
        QStringList folders;  // under the server's root
        QString user, password;
        QString serverUser;
        QString status;
        SourceLamp lamp;
    } cases[] = {
        {"both folders",
         {"REZIRAder/graphics/pix/Fencer_Images", "REZIRAder/graphics/pix/Club_Logos"},
         kUser,
         kPassword,
         kUser,
         kInternetConnected,
         SourceLamp::Green},
        {"logos only",
         {"REZIRAder/graphics/pix/Club_Logos"},
         kUser,
         kPassword,
         kUser,
         kInternetConnected,
         SourceLamp::Yellow},
        {"anonymous",
         {"REZIRAder/graphics/pix/Fencer_Images", "REZIRAder/graphics/pix/Club_Logos"},
         "",
         "",
         "",
         kInternetConnected,
         SourceLamp::Green},
        {"no picture folder", {"pictures"}, kUser, kPassword, kUser, kNoFolderAccess, SourceLamp::Black},
        {"refused login",
         {"REZIRAder/graphics/pix/Fencer_Images"},
         kUser,
         "wrong",
         kUser,
         kNoInternet,
         SourceLamp::Black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        for (const QString& folder : c.folders) ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        kaq::test::FtpServer ftp(root.path(), c.serverUser, kPassword);
        ASSERT_TRUE(ftp.Started()) << ftp.Error().toStdString();
        UseServer(ftp.Address(), c.user, c.password);
        ThePictureSources().UseFtpClicked(true);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(ThePictureSources().Status(), c.status);
        EXPECT_EQ(ThePictureSources().FtpLamp(), c.lamp);
        // Leaving the server text checks it again alone, with the same result.
        ThePictureSources().WebFtpClicked();
        ThePictureSources().WebFtpLeft();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(ThePictureSources().FtpLamp(), c.lamp);
        ThePictureSources().UseFtpClicked(false);
    }
}

// A server that takes the connection and never answers costs the check its 5 s, not the loop:
// the check returns at once, keys and the box are polled all the while.
TEST_F(FtpPicturesTest, ASilentServerEndsTheCheckWhileTheLoopKeepsPolling) {
    kaq::test::SilentServer silent;
    UseServer(silent.Address());
    QElapsedTimer took;
    took.start();
    ThePictureSources().UseFtpClicked(true);
    EXPECT_FALSE(PictureWork().Idle()) << "the click waited for the check";
    int pollsWhileChecking = 0;
    ASSERT_TRUE(Settle(&pollsWhileChecking));
    EXPECT_GE(took.elapsed(), 4000);
    // Polls come while the check goes on; how many a second is the machine's, printed only.
    EXPECT_GE(pollsWhileChecking, 2);
    std::printf("%d polls in the %lld ms of the check\n", pollsWhileChecking, static_cast<long long>(took.elapsed()));
    EXPECT_EQ(ThePictureSources().Status(), kNoInternet);
    EXPECT_EQ(ThePictureSources().FtpLamp(), SourceLamp::Black);
}

// A server that lets the account in and then falls silent is out of reach as well: the check
// gives up after 10 s without a word.
TEST_F(FtpPicturesTest, AServerThatFallsSilentAfterTheLoginIsOutOfReach) {
    kaq::test::SilentAfterLoginServer silent;
    UseServer(silent.Address());
    QElapsedTimer took;
    took.start();
    ThePictureSources().UseFtpClicked(true);
    ASSERT_TRUE(Settle());
    EXPECT_GE(took.elapsed(), 9000);
    EXPECT_EQ(ThePictureSources().Status(), kNoInternet);
    EXPECT_EQ(ThePictureSources().FtpLamp(), SourceLamp::Black);
}

// The load lists both server folders, the first file of each as well, and a run fetches what
// the fencers need.
TEST_F(FtpPicturesTest, LoadListsEveryFileAndARunDownloadsThePictures) {
    PutOnServer("Fencer_Images/SmithJohn.jpg", "smith");
    PutOnServer("Club_Logos/ABC.gif", "abc");
    auto ftp = StartServer();
    ASSERT_TRUE(ftp->Started());
    UseServer(ftp->Address());
    ThePictureSources().Values.UseFTP = true;
    ThePictureSync().Load();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ThePictureSync().FtpImageFiles, QStringList({"SmithJohn.jpg"}));
    EXPECT_EQ(ThePictureSync().FtpLogoFiles, QStringList({"ABC.gif"}));
    EXPECT_EQ(ThePictureSync().ServerName, ftp->Address());

    SetFencer(1, "Smith", "John", "", "ABC");
    ThePictureSync().Run();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ThePictureSync().LastRun().Downloaded, QStringList({"SmithJohn.jpg", "ABC.gif"}));
    EXPECT_TRUE(Refreshed());
    EXPECT_EQ(Local("SmithJohn.jpg"), "smith");
    EXPECT_EQ(Local("ABC.gif"), "abc");
}

// The LAN folder comes first: what it gave is not fetched again from the server; what it
// lacked is.
TEST_F(FtpPicturesTest, TheLanFolderComesBeforeTheServer) {
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/SmithJohn.jpg", "lan smith"));
    ASSERT_TRUE(QDir(lan.path()).mkdir("Club_Logos"));
    PutOnServer("Fencer_Images/SmithJohn.jpg", "ftp smith");
    PutOnServer("Fencer_Images/JonesAnn.jpg", "ftp jones");
    PutOnServer("Club_Logos/ABC.gif", "ftp abc");
    auto ftp = StartServer();
    ASSERT_TRUE(ftp->Started());
    UseServer(ftp->Address());
    PictureSources& s = ThePictureSources();
    s.Values.LocalLAN = LanFolder();
    s.Values.UseLAN = s.Values.UseFTP = true;
    SetFencer(1, "Smith", "John", "", "ABC");
    SetFencer(2, "Jones", "Ann", "", "");

    s.GetFTPStatus();
    ThePictureSync().Activate();
    ThePictureSync().Run();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(s.LanLamp(), SourceLamp::Green);
    EXPECT_EQ(s.FtpLamp(), SourceLamp::Green);
    const SyncReport& run = ThePictureSync().LastRun();
    EXPECT_EQ(run.Copied, QStringList({"SmithJohn.jpg"}));
    EXPECT_EQ(run.Downloaded, QStringList({"JonesAnn.jpg", "ABC.gif"}));
    EXPECT_EQ(Local("SmithJohn.jpg"), "lan smith");
    EXPECT_EQ(Local("JonesAnn.jpg"), "ftp jones");
}

// A picture that does not come leaves the old one in place and only that fencer without a new
// one; a photo of another type found by a loose match is not fetched.
TEST_F(FtpPicturesTest, AFailedDownloadKeepsTheOldPicture) {
    // A folder listed under a photo's name cannot be fetched.
    ASSERT_TRUE(QDir(ServerRoot()).mkpath(ServerPix() + "Fencer_Images/SmithJohn.jpg"));
    PutOnServer("Fencer_Images/JonesAnn.jpg", "jones");
    PutOnServer("Fencer_Images/BrownBob.png", "brown");
    PutOnServer("Club_Logos/ABC.gif", "abc");
    ASSERT_TRUE(PutFile(board::PixFolder(), "SmithJohn.jpg", "old smith"));
    auto ftp = StartServer();
    ASSERT_TRUE(ftp->Started());
    UseServer(ftp->Address());
    ThePictureSources().Values.UseFTP = true;
    ThePictureSources().LooseMatchClicked(true);
    SetFencer(1, "Smith", "John", "", "");
    SetFencer(2, "Jones", "Ann", "", "");
    SetFencer(3, "Brown", "Bob", "", "ABC");

    ThePictureSources().GetFTPStatus();
    ThePictureSync().Activate();
    ThePictureSync().Run();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ThePictureSync().LastRun().Downloaded, QStringList({"JonesAnn.jpg", "ABC.gif"}));
    EXPECT_EQ(Local("SmithJohn.jpg"), "old smith");
    EXPECT_EQ(Local("BrownBob.png"), "(missing)");
    EXPECT_EQ(QDir(board::PixFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"ABC.gif", "JonesAnn.jpg", "SmithJohn.jpg"}));
}

}  // namespace
}  // namespace kaq::settings::test
