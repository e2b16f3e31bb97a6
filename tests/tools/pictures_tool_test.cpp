// kaq-pictures as a program: its arguments, what it prints and what lands in the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/ftp_server.h"
#include "support/wait_for.h"

namespace kaq::test {
namespace {

// An exit code of -1 stands for a program that did not finish in time or did not exit normally, so
// it cannot pass for a real status.
struct Result {
    int exitCode = -1;
    QString out, err;
};

// Each test gets its own fixture object, and with it three new temporary folders that are deleted
// afterwards: the program's home, the LAN picture source and the root of the FTP server.
class PicturesToolTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The data folder is made in advance
    // because the tests write settings into it before the program first starts.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(lan.isValid());
        ASSERT_TRUE(server.isValid());
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
    }
    // The data folder the program finds from this HOME.
    QString DataFolder() const { return home.path() + "/Documents/REZIRader/"; }

    // Runs the program to its end with the given arguments, in an environment where it finds its
    // data under the temporary home.
    Result Run(const QStringList& args) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        // Either variable, if set on the machine, could lead the program to a documents folder
        // other than the one DataFolder() names.
        env.remove("XDG_DOCUMENTS_DIR");
        env.remove("XDG_CONFIG_HOME");
        // Lets the program start on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(KAQ_PICTURES_EXE), args);
        Result r;
        if (!tool.waitForFinished(kaq::test::kPatienceMs)) return r;
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is reported
        // as -1.
        r.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
        r.out = QString::fromUtf8(tool.readAllStandardOutput());
        r.err = QString::fromUtf8(tool.readAllStandardError());
        return r;
    }
    // FtpDefaults.kaq as the panel saves it: both sources on, tight match.
    void SaveSources(const QString& serverAddress, const QString& user, const QString& password) {
        // Nine quoted values, one to a line with CRLF ends: five switches, then the LAN folder
        // with a closing slash, the server address, the user and the password. The order is the
        // format, so a value must not be moved.
        const QByteArray bytes = "\"1\"\r\n\"1\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n\"" + lan.path().toUtf8() + "/\"\r\n\"" +
                                 serverAddress.toUtf8() + "\"\r\n\"" + user.toUtf8() + "\"\r\n\"" + password.toUtf8() +
                                 "\"\r\n";
        ASSERT_TRUE(PutFile(DataFolder(), "FtpDefaults.kaq", bytes));
    }
    // The top folder is spelled REZIRAder here and REZIRader in DataFolder(); the two differ where
    // file names are case-sensitive.
    void PutOnServer(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(PutFile(server.path(), "REZIRAder/graphics/pix/" + path, bytes));
    }
    // The marker tells a picture that never arrived from one that arrived empty.
    QByteArray Local(const QString& name) const {
        QFile f(DataFolder() + "graphics/pix/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir home, lan, server;
};

TEST_F(PicturesToolTest, OtherArgumentsGetTheUsageAndStatusTwo) {
    // The two sync cases have two and five comma-separated fields; the names accepted further down
    // have four.
    for (const QStringList& args : {QStringList{}, QStringList{"frobnicate"}, QStringList{"check", "more"},
                                    QStringList{"sync", "Smith,John"}, QStringList{"sync", "a,b,c,d,e"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("usage: kaq-pictures")) << r.err.toStdString();
    }
}

// SetUp makes the data folder but no FtpDefaults.kaq. That is not an error: the exit code stays 0
// and the status text is empty, leaving a space before the line end.
TEST_F(PicturesToolTest, CheckWithoutSavedSourcesFindsNothing) {
    const Result r = Run({"check"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "lan black\nftp black\nstatus \n");
}

TEST_F(PicturesToolTest, CheckShowsBothSourcesFromTheSavedSettings) {
    // The LAN folder gets only Club_Logos and shows yellow, while the server gets both picture
    // folders and shows green.
    ASSERT_TRUE(QDir(lan.path()).mkpath("Club_Logos"));
    PutOnServer("Fencer_Images/x.jpg", "x");
    PutOnServer("Club_Logos/y.gif", "y");
    FtpServer ftp(server.path(), "strip", "secret");
    ASSERT_TRUE(ftp.Started()) << ftp.Error().toStdString();

    SaveSources(ftp.Address(), "strip", "secret");
    Result r = Run({"check"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "lan yellow\nftp green\nstatus Internet Connected...\n");

    // Only the password changes and the server keeps running, so the black FTP light comes from
    // the refused login. The LAN result must not change with it.
    SaveSources(ftp.Address(), "strip", "wrong");
    r = Run({"check"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "lan yellow\nftp black\nstatus No Internet Connection...\n");
}

TEST_F(PicturesToolTest, SyncCopiesFromTheLanFolderAndDownloadsTheRest) {
    // SmithJohn.jpg lies on both sources with different contents, so the bytes that arrive show
    // which one was used: the LAN copy wins. Club_Logos is empty on the LAN, which leaves ABC.gif
    // to the server.
    ASSERT_TRUE(PutFile(lan.path(), "Fencer_Images/SmithJohn.jpg", "lan smith"));
    ASSERT_TRUE(QDir(lan.path()).mkpath("Club_Logos"));
    PutOnServer("Fencer_Images/SmithJohn.jpg", "ftp smith");
    PutOnServer("Fencer_Images/JonesAnnMarie.bmp", "ftp jones");
    PutOnServer("Club_Logos/ABC.gif", "ftp abc");
    FtpServer ftp(server.path(), "strip", "secret");
    ASSERT_TRUE(ftp.Started()) << ftp.Error().toStdString();
    SaveSources(ftp.Address(), "strip", "secret");

    // "Jones,Ann,Marie," has an empty last field and yields just the picture JonesAnnMarie.bmp;
    // ",,," is four empty fields, accepted without any output.
    Result r = Run({"sync", "Smith,John,,ABC", "Jones,Ann,Marie,", ",,,"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "copied SmithJohn.jpg\ndownloaded JonesAnnMarie.bmp\ndownloaded ABC.gif\nrefresh yes\n");
    EXPECT_EQ(Local("SmithJohn.jpg"), "lan smith");
    EXPECT_EQ(Local("JonesAnnMarie.bmp"), "ftp jones");
    EXPECT_EQ(Local("ABC.gif"), "ftp abc");

    // Without names sync is still valid, but nothing is fetched and no refresh is asked for.
    r = Run({"sync"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "refresh no\n");
}

}  // namespace
}  // namespace kaq::test
