#pragma once
// Two copies of the real program under one virtual X display, on the loopback broadcast address:
// A1, a master strip in a pool or a tableau, and A2, a strip that offers itself as its partner. The
// master is linked with the pointer (its "Do it!" answers a click only), the partner fences with
// keys sent to its own scoreboard. Every step waits for what it must bring about (a window, a
// file, a datagram) and a click that found nothing to act on is given again, so the load on the
// machine only makes the test slower.
#include <gtest/gtest.h>
#include <unistd.h>
#include <iterator>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <array>
#include <functional>
#include <optional>

#include "core/state_file.h"
#include "core/status_record.h"
#include "doublestrip/ds_messages.h"
#include "elimination/de_bracket.h"
#include "scripted_master.h"
#include "support/announcements_heard.h"
#include "support/de_sheet_controls.h"
#include "support/program_environment.h"
#include "support/virtual_display.h"
#include "support/wait_for.h"
#include "support/x_input.h"

namespace kaq::doublestrip {
namespace {

// The standard order of a pool of six, right fencer first.
constexpr std::array<std::array<int, 2>, 15> kPoolOfSix{{{1, 2},
                                                         {4, 5},
                                                         {2, 3},
                                                         {5, 6},
                                                         {3, 1},
                                                         {6, 4},
                                                         {2, 5},
                                                         {1, 4},
                                                         {5, 3},
                                                         {1, 6},
                                                         {4, 2},
                                                         {3, 6},
                                                         {5, 1},
                                                         {3, 4},
                                                         {6, 2}}};

bool Until(const std::function<bool()>& done) {
    return test::WaitFor(done);
}

// One copy of the program as a strip, with its own home.
struct Strip {
    QTemporaryDir home;
    QString data;
    QProcess process;
    test::AnnouncementsHeard announcements;

    explicit Strip(const QString& name) : data(home.path() + "/Documents/REZIRader/"), announcements(name, data) {
        QDir().mkpath(data);
        // defaults.kaq: 16 quoted items; the ninth is the strip.
        QByteArray defaults;
        for (int item = 0; item < 16; ++item)
            defaults += (item == 8 ? "\"" + name.toLatin1() + "\"" : QByteArray("\"\"")) + "\r\n";
        ReplaceFile(data + "defaults.kaq", defaults);
    }
    ~Strip() { Kill(); }
    void Start(const QString& display) {
        process.setProcessEnvironment(kaq::test::ProgramEnvironment(home.path(), "127.255.255.255", display));
        process.start(qEnvironmentVariable("KAQ_BIN") + "/kaq", {"--no-box"});
    }
    void Kill() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }
    QString Pid() const { return QString::number(process.processId()); }
    std::optional<StatusFileContent> Status() const {
        const auto bytes = ReadWholeFile(data + "status.kaq");
        if (!bytes) return std::nullopt;
        return DecodeStatusFile(*bytes);
    }
    std::optional<BoutStatusRecord> Board() const {
        const auto bytes = ReadWholeFile(data + "BoutStatus.kaq");
        if (!bytes) return std::nullopt;
        return DecodeBoutStatus(*bytes);
    }
    bool BoardShows(const QString& left, const QString& right) const {
        const auto b = Board();
        return b && b->ScoreLeftText == left && b->ScoreRightText == right;
    }
};

class MasterAndPartner : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KAQ_BIN")) GTEST_SKIP() << "KAQ_BIN names the program's folder";
        xvfb_ = QStandardPaths::findExecutable("Xvfb");
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        if (xvfb_.isEmpty() || xdotool_.isEmpty()) GTEST_SKIP() << "Xvfb and xdotool are needed";
        display_ = test::StartVirtualDisplay(server_, xvfb_, {"-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        ASSERT_FALSE(display_.isEmpty()) << "the virtual display did not start";
        ASSERT_TRUE(Until([&] { return Xdotool({"getdisplaygeometry"}).has_value(); }));
        presence_.bind(QHostAddress::AnyIPv4, 50112, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    }
    void TearDown() override {
        master_.Kill();
        partner_.Kill();
        server_.kill();
        server_.waitForFinished(5000);
    }

    std::optional<QString> Xdotool(const QStringList& args) const { return test::XdotoolOn(display_, args); }
    // The visible window of `strip` whose title matches `title` (a pattern), or "".
    QString Window(const Strip& strip, const QString& title) const {
        return Xdotool({"search", "--all", "--onlyvisible", "--pid", strip.Pid(), "--name", title})
            .value_or("")
            .split('\n')
            .last();
    }
    // The titles of `strip`'s visible windows, for a failure's message.
    QString Shown(const Strip& strip) const {
        QStringList titles;
        const QString ids =
            Xdotool({"search", "--all", "--onlyvisible", "--pid", strip.Pid(), "--name", "."}).value_or("");
        for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
            titles << "\"" + Xdotool({"getwindowname", id}).value_or("?") + "\"";
        return titles.join(", ");
    }
    QString AwaitWindow(const Strip& strip, const QString& title) const {
        QString found;
        Until([&] { return !(found = Window(strip, title)).isEmpty(); });
        return found;
    }
    // The strip whose program shows `window`, if one does.
    Strip* OwnerOf(const QString& window) {
        const QString pid = Xdotool({"getwindowpid", window}).value_or("");
        for (Strip* strip : {&master_, &partner_})
            if (!pid.isEmpty() && strip->Pid() == pid) return strip;
        return nullptr;
    }
    // Does `act` on `strip` until `done`: again once the strip has been through the act
    // (test::RepeatOncePassed), or after a wait (test::RepeatUntil) where its announcements
    // cannot be heard or the act is on neither strip.
    static bool ActOnUntil(Strip* strip, const std::function<void()>& act, const std::function<bool()>& done) {
        if (!strip || !strip->announcements.Listening()) return test::RepeatUntil(act, done);
        return test::RepeatOncePassed(act, done, [strip] { return strip->announcements.PassedNow(); });
    }
    bool ActOnUntil(const QString& window, const std::function<void()>& act, const std::function<bool()>& done) {
        return ActOnUntil(OwnerOf(window), act, done);
    }
    // Types `key` into `window` until `done`.
    bool KeyUntil(const QString& window, const QString& key, const std::function<bool()>& done) {
        return ActOnUntil(
            window,
            [&] {
                Xdotool({"windowfocus", "--sync", window});
                Xdotool({"key", key});
            },
            done);
    }
    // Clicks (x, y) of `window` until `done`. The window is raised first: the other copy's windows
    // share the display and may cover it.
    bool ClickUntil(const QString& window, int x, int y, const std::function<bool()>& done) {
        return ActOnUntil(
            window,
            [&] {
                Xdotool({"windowraise", window});
                Xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
            },
            done);
    }
    bool Heard(const QByteArray& text) {
        while (presence_.hasPendingDatagrams()) heard_ << presence_.receiveDatagram().data();
        return heard_.contains(text);
    }
    // The scoreboard of `strip`, given the keyboard.
    QString Board(const Strip& strip) { return AwaitWindow(strip, " Strip A[0-9]"); }
    // Touches to the right fencer on `strip`'s board, from `scored` on, until `to`; `left` touches
    // stand on the left.
    void ScoreRight(const Strip& strip, int scored, int to, const QString& left = "0") {
        const QString board = Board(strip);
        ASSERT_FALSE(board.isEmpty());
        // Each touch is typed until the board's snapshot counts it: a key that went astray while
        // the other copy took the focus back is typed again.
        for (int touch = scored + 1; touch <= to; ++touch)
            ASSERT_TRUE(KeyUntil(board, "Right", [&] { return strip.BoardShows(left, QString::number(touch)); }))
                << "touch " << touch << " did not score";
    }
    // Touches to the right fencer on `strip`'s board, from `scored` on, until five, then Next.
    void FenceFiveToNil(const Strip& strip, int scored = 0, const QString& left = "0") {
        ASSERT_NO_FATAL_FAILURE(FenceToNil(strip, 5, scored, left));
    }
    // The same until `touches`.
    void FenceToNil(const Strip& strip, int touches, int scored = 0, const QString& left = "0") {
        ASSERT_NO_FATAL_FAILURE(ScoreRight(strip, scored, touches, left));
        ASSERT_NO_FATAL_FAILURE(Next(strip));
    }
    // Next on `strip`'s board, typed until the bout is recorded and the board cleared: a key typed
    // while a window of the strip's came up and took the keyboard went astray.
    void Next(const Strip& strip) {
        ASSERT_TRUE(KeyUntil(Board(strip), "n", [&] { return strip.BoardShows("0", "0"); }))
            << "Next did not record the bout; the keyboard is with \""
            << Xdotool({"getwindowname", Xdotool({"getwindowfocus"}).value_or("0")}).value_or("?").toStdString()
            << "\"; the strip shows: " << Shown(strip).toStdString();
    }

    // A1's competition as it saves it, the fencers named in their places and the rest of the 16
    // withdrawn, with one empty link match.
    static StatusFileContent MastersStatus(const std::vector<const char*>& names) {
        StatusFileContent saved;
        saved.Record.StripName = "# A1";
        for (int i = 0; i < 16; ++i) {
            if (i < static_cast<int>(names.size()))
                saved.Fencers[i].DisplayName = names[i];
            else
                saved.Fencers[i].Withdrawn = -1;
        }
        saved.CyranoMatches.resize(1);
        return saved;
    }
    // `saved` on A1, a master strip using a double strip chosen automatically.
    void SaveAsMaster(const StatusFileContent& saved) {
        ASSERT_TRUE(ReplaceFile(master_.data + "DSdefaults.kaq", "\"True\"\r\n\"50110\"\r\n\"1\"\r\n\"True\"\r\n"));
        ASSERT_TRUE(ReplaceFile(master_.data + "status.kaq", EncodeStatusFile(saved)));
    }

    // A pool of five on A1 (order 1-2, 3-4, 5-1, 2-3, 5-4, ...) not begun; A1 is a master strip
    // using a double strip chosen automatically.
    void SaveMastersPool() {
        ASSERT_NO_FATAL_FAILURE(SaveAsMaster(
            MastersPool({"ALPHA Ann", "BRAVO Bea", "CHARLIE Cy", "DELTA Di", "ECHO Eve"},
                        {{1, 2}, {3, 4}, {5, 1}, {2, 3}, {5, 4}, {1, 3}, {2, 5}, {4, 1}, {3, 5}, {4, 2}})));
    }
    // A1's pool of `names` to 5 touches, its bouts in `order` (right, left), on its first bout.
    static StatusFileContent MastersPool(const std::vector<const char*>& names,
                                         const std::vector<std::array<int, 2>>& order) {
        StatusFileContent saved = MastersStatus(names);
        StatusRecord& r = saved.Record;
        r.CompetitionMode = CompetitionMode::Pool;
        r.BoutType = BoutType::Pool;
        r.FencerCount = r.PoolSize = static_cast<std::int16_t>(names.size());
        r.PoolBoutTotal = r.PoolBoutsToGo = static_cast<std::int16_t>(order.size());
        r.CurrentPoolBout = 1;
        r.PoolMaxScore = 5;
        for (std::size_t i = 0; i < order.size(); ++i)
            saved.Pool.PoolBoutOrder[i] = {static_cast<std::int16_t>(order[i][0]),
                                           static_cast<std::int16_t>(order[i][1]), 0, 0};
        return saved;
    }
    // A1's tableau of `tableSize` for `names` in three periods.
    static StatusFileContent MastersTableau(const std::vector<const char*>& names, int tableSize) {
        StatusFileContent saved = MastersStatus(names);
        StatusRecord& r = saved.Record;
        r.CompetitionMode = CompetitionMode::DirectElimination;
        r.BoutType = BoutType::DeThreePeriods;
        r.PeriodCount = 3;
        r.FencerCount = r.DEFencerCount = static_cast<std::int16_t>(names.size());
        r.DETableSize = static_cast<std::int16_t>(tableSize);
        return saved;
    }

    // The master's competition comes back on its start with its sheet (`title`, its Done at
    // `done`), and the pointer links it to A2: the sheet's Done (clicked) hands the keys to the
    // board, C opens the configuration, its button the double-strip window, "Do it!" connects. The
    // partner then sets up the bout handed to it.
    void LinkMaster(const QString& title = "Pool Score Sheet", QPoint done = {577, 370}, bool handedOut = true) {
        const QString sheet = AwaitWindow(master_, title);
        ASSERT_FALSE(sheet.isEmpty()) << "the competition did not come back";
        ASSERT_TRUE(ClickUntil(sheet, done.x(), done.y(), [&] { return Window(master_, title).isEmpty(); }))
            << "Done did not close the sheet";
        ASSERT_NO_FATAL_FAILURE(LinkFromBoard(handedOut));
    }
    // The master's board opens the configuration and its button the double-strip window.
    QString MastersDoubleStripWindow() {
        const QString board = Board(master_);
        if (board.isEmpty()) return {};
        // The board takes the keys back half a second after a sheet goes.
        EXPECT_TRUE(KeyUntil(board, "c", [&] { return !Window(master_, "Configuration and Settings").isEmpty(); }))
            << "no configuration screen; the keyboard is with \""
            << Xdotool({"getwindowname", Xdotool({"getwindowfocus"}).value_or("0")}).value_or("?").toStdString()
            << "\"; the master shows: " << Shown(master_).toStdString();
        const QString config = Window(master_, "Configuration and Settings");
        EXPECT_TRUE(ClickUntil(config, 340, 291, [&] { return !Window(master_, "^Double Strip$").isEmpty(); }))
            << "no double-strip window";
        return Window(master_, "^Double Strip$");
    }
    // The master's board opens the configuration, its button the double-strip window, and "Do it!"
    // connects; the partner sets up the bout handed to it (unless no bout is `handedOut` at once).
    void LinkFromBoard(bool handedOut = true) {
        const QString window = MastersDoubleStripWindow();
        ASSERT_FALSE(window.isEmpty());

        // "Do it!" is enabled once A2 has been heard; it connects and closes the window. The partner
        // sets the bout up: its board's snapshot is written afresh.
        QFile::remove(partner_.data + "BoutStatus.kaq");
        ASSERT_TRUE(ClickUntil(window, 300, 255, [&] { return Window(master_, "^Double Strip$").isEmpty(); }))
            << "Do it! did not act";
        if (handedOut) {
            ASSERT_TRUE(Until([&] { return partner_.Board().has_value(); })) << "no bout reached the partner";
        }
        // The master's board takes the keyboard back once its window is gone: given a moment, so
        // that the partner's keys seldom go astray; one that does is typed again (KeyUntil).
        const QString masterBoard = Board(master_);
        test::WaitFor([&] { return Xdotool({"getwindowfocus"}).value_or("") == masterBoard; }, 5000);
    }

    // A tableau of 16 on A1, twelve fencers, as the program saves it once set up: bout 1 passed as a
    // bye, bout 2 (9 against 8) on the board; A1 is a master strip using a double strip chosen
    // automatically. Bouts 4 and 5 are byes too; the partner is handed bout 3 (5 against 12).
    void SaveMastersTableau() {
        StatusFileContent saved = MastersTableau({std::begin(kTwelve), std::end(kTwelve)}, 16);
        saved.Record.DE16BoutNumber = 2;
        saved.Record.DEBoutCount = 8;
        DEBoutRecord& bye = saved.DE.DE16Bouts[1];
        elimination::Set(bye, elimination::BoutNumber, 1);
        elimination::Set(bye, elimination::RightFencer, 1);
        elimination::Set(bye, elimination::LeftFencer, 16);
        elimination::Set(bye, elimination::RightWon, -1);
        ASSERT_NO_FATAL_FAILURE(SaveAsMaster(saved));
    }
    // A tableau of 8 on A1, the first eight of kTwelve, as the program saves it once set up: bout 1
    // (1 against 8) on the board; A1 is a master strip using a double strip chosen automatically.
    // The partner is handed bout 2 (5 against 4).
    void SaveMastersTableOfEight() {
        StatusFileContent saved = MastersTableau({std::begin(kTwelve), std::begin(kTwelve) + 8}, 8);
        saved.Record.DE8BoutNumber = 1;
        saved.Record.DEBoutCount = 7;
        ASSERT_NO_FATAL_FAILURE(SaveAsMaster(saved));
    }
    static constexpr const char* kTwelve[] = {"ALPHA Ann", "BRAVO Bea",   "CHARLIE Cy", "DELTA Di",
                                              "ECHO Eve",  "FOXTROT Flo", "GOLF Gil",   "HOTEL Hal",
                                              "INDIA Ida", "JULIET Jo",   "KILO Kit",   "LIMA Lu"};
    // What `strip` saved of its tableau of 16, for a failure's message.
    static QString Tableau(const Strip& strip) {
        const auto saved = strip.Status();
        if (!saved) return "no status";
        QStringList decided;
        for (int k = 1; k <= 8; ++k)
            if (elimination::Decided(saved->DE.DE16Bouts[k])) decided << QString::number(k);
        return QString("bout %1 on the board, bouts %2 decided, undo copy %3")
            .arg(saved->Record.DE16BoutNumber)
            .arg(decided.join(','))
            .arg(QFile::exists(strip.data + "undo.kaq") ? "kept" : "gone");
    }
    // The master's saved tableau of 16 once `done` holds for it.
    std::optional<StatusFileContent> MasterTableauWhen(const std::function<bool(const DEData&)>& done) {
        std::optional<StatusFileContent> saved;
        Until([&] { return (saved = master_.Status()) && done(saved->DE); });
        return saved;
    }

    // The partner started and offering itself, `master` connected to it as a scripted master M1 of
    // this program, and a bout of `boutType` between ANN and BEA handed to it under token 0.5.
    void HandThePartnerABout(test::ScriptedMaster& master, int boutType) {
        partner_.Start(display_);
        ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
        ASSERT_TRUE(Until([&] { return master.Connect(); }));
        const FencerBlock right{"ANN A.", "ANN", "Ann", "", "Club", "CLB", "FRA", ""};
        const FencerBlock left{"BEA B.", "BEA", "Bea", "", "Club", "CLB", "ITA", ""};
        master.Send((BuildDSToDoMessage({"M1", "A2", "epee", boutType, right, left, "0.5"}) +
                     BuildDSMasterMessage({"M1", "A2", "", 1, "0.5"}))
                        .toLatin1());
    }
    // Whether `strip` keeps the result of the bout handed out under `token`.
    static bool Keeps(const Strip& strip, const QString& token) {
        const auto s = strip.Status();
        return s && s->Record.DoubleStripKept.contains("|KAQDS|DSDone|") &&
               s->Record.DoubleStripKept.contains("|" + token + "|");
    }
    // A pool bout between ANN and BEA that M1 hands out under token 0.5 (from 127.0.0.1), fenced 5-0
    // on the partner after M1's link closed: the partner keeps the result, shows it and offers
    // itself again.
    void KeepTheResultOfABoutM1Left() {
        test::ScriptedMaster m1;
        ASSERT_NO_FATAL_FAILURE(HandThePartnerABout(m1, 2));
        ASSERT_TRUE(Until([&] { return partner_.Status() && partner_.Status()->Fencers[0].DisplayName == "ANN A."; }));
        m1.Close();
        ASSERT_NO_FATAL_FAILURE(FenceFiveToNil(partner_));
        const QString sheet = AwaitWindow(partner_, "Pool Score Sheet");
        ASSERT_FALSE(sheet.isEmpty()) << "the partner's sheet did not come up with Make Final";
        ASSERT_TRUE(ClickUntil(sheet, 577, 298, [&] { return Window(partner_, "Pool Score Sheet").isEmpty(); }));
        ASSERT_FALSE(AwaitWindow(partner_, "^Double Strip Result$").isEmpty()) << "no result in sight";
        heard_.clear();
        ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself again";
        ASSERT_TRUE(Keeps(partner_, "0.5"));
    }

    QString xvfb_, xdotool_, display_;
    QProcess server_;
    QUdpSocket presence_;
    QList<QByteArray> heard_;
    Strip master_{"A1"};
    Strip partner_{"A2"};
};

// What A1 shares with A2: its pool of five, its tableau of 16 (twelve fencers) or its tableau of 8.
enum class Shared { Pool, TableOfSixteen, TableOfEight };

// A1 and A2 sharing one competition; the partner's first bout, its result and the next bout.
class OneSharedCompetition : public MasterAndPartner {
protected:
    explicit OneSharedCompetition(Shared shared) : shared_(shared) {}

    bool Tableau() const { return shared_ != Shared::Pool; }
    int TouchLimit() const { return Tableau() ? 15 : 5; }
    // The master's sheet as it comes back at its start, and where its Done stands.
    QString MastersSheet() const {
        switch (shared_) {
        case Shared::Pool: return "Pool Score Sheet";
        case Shared::TableOfSixteen: return "Table of Sixteen";
        case Shared::TableOfEight: return "DE Final Score Sheet";
        }
        return {};
    }
    QPoint MastersDone() const {
        return Tableau() ? test::DeSheetControl(shared_ == Shared::TableOfSixteen ? 16 : 8, "cmdDone")
                         : QPoint(577, 370);
    }
    // The fencers of the bout handed out first, and of the one handed out after its result: in the
    // pool 3-4 then 5-4; in the tableau of 16 bout 3 (5 against 12) then bout 6 (11 against 6); in
    // the tableau of 8 bout 2 (5 against 4) then bout 3 (3 against 6).
    std::pair<QString, QString> FirstHandOut() const {
        switch (shared_) {
        case Shared::Pool: return {"CHARLIE Cy", "DELTA Di"};
        case Shared::TableOfSixteen: return {"ECHO Eve", "LIMA Lu"};
        case Shared::TableOfEight: return {"ECHO Eve", "DELTA Di"};
        }
        return {};
    }
    std::pair<QString, QString> NextHandOut() const {
        switch (shared_) {
        case Shared::Pool: return {"ECHO Eve", "DELTA Di"};
        case Shared::TableOfSixteen: return {"KILO Kit", "FOXTROT Flo"};
        case Shared::TableOfEight: return {"CHARLIE Cy", "FOXTROT Flo"};
        }
        return {};
    }
    bool PartnerHolds(const std::pair<QString, QString>& bout) const {
        const auto s = partner_.Status();
        return s && s->Fencers[0].DisplayName == bout.first && s->Fencers[1].DisplayName == bout.second;
    }
    void SaveMastersCompetition() {
        switch (shared_) {
        case Shared::Pool: ASSERT_NO_FATAL_FAILURE(SaveMastersPool()); break;
        case Shared::TableOfSixteen: ASSERT_NO_FATAL_FAILURE(SaveMastersTableau()); break;
        case Shared::TableOfEight: ASSERT_NO_FATAL_FAILURE(SaveMastersTableOfEight()); break;
        }
    }
    // A1 shares its competition with A2, which is handed its first bout.
    void ShareTheCompetition() {
        ASSERT_NO_FATAL_FAILURE(SaveMastersCompetition());
        partner_.Start(display_);
        ASSERT_TRUE(Until([&] { return Heard("%% A2 DSAvail"); })) << "A2 does not offer itself";
        master_.Start(display_);
        ASSERT_NO_FATAL_FAILURE(LinkMaster(MastersSheet(), MastersDone()));
        ASSERT_TRUE(Until([&] { return PartnerHolds(FirstHandOut()); }))
            << FirstHandOut().first.toStdString() << " did not go to the partner";
    }
    QString PartnersSheet() const { return Tableau() ? "DE Final Score Sheet" : "Pool Score Sheet"; }
    // The partner's sheet, up once its bout is over, takes Make Final.
    void MakeFinalOnThePartner() {
        const QString title = PartnersSheet();
        const QPoint makeFinal = Tableau() ? test::DeSheetControl(8, "cmdFinalize") : QPoint(577, 298);
        const QString sheet = AwaitWindow(partner_, title);
        ASSERT_FALSE(sheet.isEmpty()) << "the partner's sheet did not come up with Make Final; it shows "
                                      << Shown(partner_).toStdString();
        ASSERT_TRUE(ClickUntil(sheet, makeFinal.x(), makeFinal.y(), [&] { return Window(partner_, title).isEmpty(); }))
            << "Make Final did not act";
    }
    // The master's saved status once it recorded the partner's first bout, with that bout's result
    // as right score, left score and right won; the master's own bout is untouched.
    std::optional<std::pair<StatusFileContent, std::array<int, 3>>> MastersRecord() {
        using namespace elimination;
        const auto tableauBout = [&](const StatusFileContent& c) -> const DEBoutRecord& {
            return shared_ == Shared::TableOfSixteen ? c.DE.DE16Bouts[3] : c.DE.DE8Bouts[2];
        };
        std::optional<StatusFileContent> saved;
        const bool recorded = Until([&] {
            saved = master_.Status();
            if (!saved) return false;
            return Tableau() ? Decided(tableauBout(*saved)) : saved->Pool.PoolBoutOrder[1][0] == -1;
        });
        if (!recorded) return std::nullopt;
        if (Tableau()) {
            const DEBoutRecord& r = tableauBout(*saved);
            const bool sixteen = shared_ == Shared::TableOfSixteen;
            EXPECT_EQ(Get(r, RightFencer), 5);
            EXPECT_EQ(Get(r, LeftFencer), sixteen ? 12 : 4);
            EXPECT_EQ(sixteen ? saved->Record.DE16BoutNumber : saved->Record.DE8BoutNumber, sixteen ? 2 : 1);
            return std::pair{*saved, std::array{Get(r, RightScore), Get(r, LeftScore), Get(r, RightWon)}};
        }
        const PoolBoutRecord& r = saved->Pool.BoutResults[2];
        EXPECT_EQ(r.RightFencer, 3);
        EXPECT_EQ(r.LeftFencer, 4);
        EXPECT_EQ(saved->Record.PoolBoutsToGo, 9) << "recorded once";
        EXPECT_EQ(saved->Record.CurrentPoolBout, 1) << "the master's own bout is untouched";
        return std::pair{*saved, std::array<int, 3>{r.RightScore, r.LeftScore, r.RightWon}};
    }
    // The master's record of the partner's first bout, as `right`-`left` won by the right fencer,
    // and the partner handed the next bout, the kept result gone from the partner's screen.
    void ExpectTheResultTakenOnceAndTheNextBoutOut(int right, int left) {
        const auto recorded = MastersRecord();
        ASSERT_TRUE(recorded) << "the result did not reach the master's sheet";
        EXPECT_EQ(recorded->second, (std::array{right, left, -1}));
        EXPECT_TRUE(Until([&] { return PartnerHolds(NextHandOut()); }))
            << "the partner was not handed " << NextHandOut().first.toStdString() << " next; it has "
            << (partner_.Status() ? partner_.Status()->Fencers[0].DisplayName.toStdString() : "nothing");
        EXPECT_TRUE(Until([&] { return Window(partner_, "^Double Strip Result$").isEmpty(); }))
            << "the delivered result is still shown as kept";
    }

    const Shared shared_;
};

}  // namespace
}  // namespace kaq::doublestrip
