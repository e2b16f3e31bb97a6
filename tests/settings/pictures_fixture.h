#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "board/board_procedures.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/poll_wait.h"
#include "settings/picture_sources.h"
#include "settings/picture_sync.h"
#include "settings/reset_all.h"
#include "support/call_log.h"
#include "support/ftp_server.h"
#include "support/recording_neighbours.h"
#include "support/wait_for.h"

namespace kaq::settings::test {

using kaq::test::PutFile;

// The picture sources and the sync from a fresh start, with an empty local picture folder, a
// LAN folder of the test's own and recording neighbours (the board shown again is "NetRemote 1
// 255", the names sent to the network remotes).
class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        SetUpDataFolder();
        QDir(board::PixFolder()).removeRecursively();
        QDir().mkpath(board::PixFolder());
        ASSERT_TRUE(lan.isValid());
        ASSERT_TRUE(server.isValid());
    }
    void TearDown() override {
        ResetAll();
        DestroyToast();
    }

    // The LAN folder as the panel takes it, with its closing separator.
    QString LanFolder() const { return lan.path() + '/'; }
    // The fixture tree of an FTP server root.
    QString ServerRoot() const { return server.path(); }
    static QString ServerPix() { return QStringLiteral("REZIRAder/graphics/pix/"); }

    // Keeps the program's loop polling until the picture work is done; false when it never is.
    // `pollsWhileBusy`, when given, counts the operator-input polls made while the work went on.
    bool Settle(int* pollsWhileBusy = nullptr) {
        QElapsedTimer waited;
        waited.start();
        // A heartbeat, so a wait that sees no event still looks at the clock.
        QTimer beat;
        beat.start(50);
        const int before = Polls();
        PollUntil([&] {
            const bool busy = !PictureWork().Idle() || ThePictureSync().Busy();
            if (busy && pollsWhileBusy) *pollsWhileBusy = Polls() - before;
            return !busy || waited.elapsed() > kaq::test::kPatienceMs;
        });
        return PictureWork().Idle();
    }
    int Polls() const { return kaq::test::CountOf(neighbours.calls, "PollInput"); }
    bool Refreshed() const { return kaq::test::CountOf(neighbours.calls, "NetRemote 1 255") > 0; }

    static void SetFencer(int number, const QString& last, const QString& first, const QString& middle,
                          const QString& club) {
        FencerRecord& f = Competition().Fencers[number - 1];
        f.LastName = last;
        f.FirstName = first;
        f.MiddleName = middle;
        f.ClubAbbrev = club;
        Competition().FencerCount = std::max(Competition().FencerCount, number);
    }
    static QByteArray Local(const QString& name) {
        QFile f(board::PixFolder() + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    static QString ToastText() {
        auto* label = ToastWindow()->findChild<QLabel*>(QStringLiteral("lblMessage"));
        return label ? label->text() : QString();
    }

    kaq::test::RecordingNeighbours neighbours;
    QTemporaryDir lan;
    QTemporaryDir server;
};

}  // namespace kaq::settings::test
