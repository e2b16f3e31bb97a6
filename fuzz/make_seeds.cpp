// Writes a small seed corpus for each fuzz target into the folder given: files of the kinds
// the program and its tests write.
#include <QDir>
#include <QFile>
#include <utility>

#include "competition/competitor_list.h"
#include "core/file_check.h"
#include "core/settings_files.h"
#include "core/status_record.h"
#include "doublestrip/ds_defaults.h"
#include "doublestrip/ds_messages.h"
#include "doublestrip/presence.h"

namespace {

// WriteOnly empties a file that is already there, so a second run replaces the seeds of the first,
// and two seeds for one folder need different names.
void Put(const QString& folder, const QString& name, const QByteArray& bytes) {
    // QFile makes no folders itself. mkpath also makes missing parents and accepts a folder that
    // exists, so the calls in main can come in any order.
    QDir().mkpath(folder);
    QFile file(folder + "/" + name);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Bytes with NULs among them.
template <std::size_t N>
QByteArray Raw(const char (&bytes)[N]) {
    // N counts the NUL that ends the literal, hence N - 1. Without the explicit length, QByteArray
    // would stop at the first NUL and noise.bin, which starts with one, would come out empty.
    return QByteArray(bytes, N - 1);
}

// Puts a little into each part of the content (record, halt history, fencers, Cyrano matches,
// relay order) and leaves the rest at its defaults. The status files and the competition data
// files are both built from it.
kaq::StatusFileContent Status(kaq::CompetitionMode mode, kaq::BoutType boutType) {
    kaq::StatusFileContent c;
    c.Record.CompetitionMode = mode;
    c.Record.BoutType = boutType;
    c.Record.ScoreLeftText = "4";
    c.Record.ScoreRightText = "5";
    c.Record.SidesFlipped = true;
    // Matches the two names put into Fencers below; change them together.
    c.Record.FencerCount = 2;
    c.HaltHistory[0][0] = 1;
    c.HaltHistory[1][0] = 180000;
    c.Fencers[0].DisplayName = "ANN A.";
    c.Fencers[1].DisplayName = "BEA B.";
    // The resize must come before the write to index 1. Entry 0 stays as constructed, so the list
    // holds an untouched match before a filled one.
    c.CyranoMatches.resize(2);
    c.CyranoMatches[1].Header[0] = "EFP1";
    c.Team.RelayOrder = {"3-6", "1-5", "2-4"};
    return c;
}

}  // namespace

// Needs the target folder as its first argument and returns 2 without it. Each seed goes into a
// subfolder that bears the name of its fuzz target.
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    kaq::BoutStatusRecord bout;
    bout.ScoreLeftText = "12";
    bout.ScoreRightText = "7";
    bout.SidesFlipped = true;
    Put(root + "/fuzz_bout_status", "BoutStatus.kaq", kaq::EncodeBoutStatus(bout));
    // A record with nothing set, beside the filled one above.
    Put(root + "/fuzz_bout_status", "fresh.kaq", kaq::EncodeBoutStatus({}));
    // As the program writes it, naming the status save it follows: none, and one.
    QByteArray named;
    kaq::EncodeCrashCopy({bout, kaq::kNoStatusSaved}, named);
    Put(root + "/fuzz_bout_status", "nostatus.kaq", named);
    // The result of this call serves twice: whole as named.kaq, then without its last
    // kFileCheckBytes bytes as unchecked.kaq. Another call that writes to named in between would
    // change the second seed.
    kaq::EncodeCrashCopy({bout, kaq::StatusSaveName("status")}, named);
    Put(root + "/fuzz_bout_status", "named.kaq", named);
    // The same without its check, as an earlier version wrote it: a change the fuzzer makes to a
    // checked copy is refused by the check, while one of these reaches the field checks.
    Put(root + "/fuzz_bout_status", "unchecked.kaq", named.chopped(kaq::kFileCheckBytes));
    // One file per competition mode, each with a bout type of that mode.
    const std::pair<kaq::CompetitionMode, kaq::BoutType> kinds[] = {
        {kaq::CompetitionMode::SingleBout, kaq::BoutType::SingleBout},
        {kaq::CompetitionMode::Pool, kaq::BoutType::Pool},
        {kaq::CompetitionMode::DirectElimination, kaq::BoutType::DeThreePeriods},
        {kaq::CompetitionMode::Team, kaq::BoutType::TeamRelay}};
    for (const auto& [mode, boutType] : kinds) {
        // The mode's number goes into the file names, so that each mode's seeds do not overwrite
        // those of the mode before.
        const int n = static_cast<int>(mode);
        const QByteArray status = kaq::EncodeStatusFile(Status(mode, boutType));
        Put(root + "/fuzz_status_file", QString("status%1.kaq").arg(n), status);
        // Without its check, as an earlier version wrote it, for the field checks to be reached.
        Put(root + "/fuzz_status_file", QString("unchecked%1.kaq").arg(n), status.chopped(kaq::kFileCheckBytes));
        Put(root + "/fuzz_competition_data_file", QString("data%1.kaqs").arg(n),
            kaq::EncodeCompetitionDataFile(Status(mode, boutType)));
    }
    kaq::SoundSettingsFile sounds;
    sounds.SoundFiles = kaq::DefaultSoundFileNames();
    // Inside the 0 to 10 that the sound settings target demands of a volume that was read.
    sounds.VolumeLevel = 7;
    sounds.LptPort = 0x3BC;
    Put(root + "/fuzz_sound_settings", "counted.kaq", kaq::WriteSoundSettings(sounds));
    // Starts straight with its eleven file names, with no count before them. If it is accepted,
    // the target writes it back and traps when the new file still reads as legacy.
    Put(root + "/fuzz_sound_settings", "legacy.kaq",
        "on_saber.wav\r\nbuzz1.wav\r\nfence.wav\r\nhalt.wav\r\ncash1.wav\r\ncash2.wav\r\npop.wav\r\n"
        "voltage.wav\r\nbell1.wav\r\nBlip.wav\r\noff_saber."
        "wav\r\n7\r\n0\r\n378\r\n1\r\n0\r\nTrue\r\nFalse\r\n50101\r\n");
    Put(root + "/fuzz_cyrano_datagrams", "hello.txt", "|EFP1|HELLO|3|C1|||||||||||||||%|");
    // Three sections, each closed by a percent sign: the match, the right fencer (R1) and the left
    // one (L1).
    Put(root + "/fuzz_cyrano_datagrams", "disp.txt",
        "|EFP1|DISP|3|C1|1|P2|4|1|14:00|3:00|I|E|N|W||REF Ann|FRA|%|R1|RIGHT Rae|GER|0|U|0|0|0|0|||%|L1|LEFT "
        "Lee|ITA|0|U|0|0|0|0|||%|");
    Put(root + "/fuzz_cyrano_datagrams", "ack.txt", "|EFP1|ACK|%|");
    // Unlike the three datagrams above, it has no percent sign to close a section.
    Put(root + "/fuzz_cyrano_datagrams", "junk.txt", "|EFP1|DISP|no sections");
    // Mixes bare and quoted names, and commas and line ends as separators.
    Put(root + "/fuzz_strip_names", "StripNames.kaq", "FINAL, RED, \"BLUE\"\r\nB3\r\n");
    Put(root + "/fuzz_ftp_defaults", "FtpDefaults.kaq",
        "1\r\n0\r\n1\r\n0\r\n1\r\n\"/srv/pix\"\r\n\"ftp.example.org\"\r\n");
    // Everything on one line, with four numbers where the file above has five. In its comparison
    // the target counts a box that was not read as off.
    Put(root + "/fuzz_ftp_defaults", "old.kaq", "1,0,1,0,\"/srv/pix\",\"ftp.example.org\"\r\n");
    // The values go in by position, five boxes and then four texts, so a member added or moved in
    // the struct shifts them. This is the one seed here with all four texts.
    kaq::FtpDefaultsFile pictures{1, 1, 1, 0, 1, "/srv/pix/", "ftp.example.org:2121", "strip", "secret"};
    Put(root + "/fuzz_ftp_defaults", "account.kaq", kaq::WriteFtpDefaults(pictures));
    Put(root + "/fuzz_startup_defaults", "defaults.kaq",
        "\"5\"\r\n\"3\"\r\n\"180\"\r\n\"1\"\r\n\"Foil\"\r\n\"3 Periods\"\r\n\"Relay\"\r\n\"0\"\r\n\"1\"\r\n\"0\"\r\n"
        "\"True\"\r\n\"False\"\r\n\"5\"\r\n\"60\"\r\n\"0\"\r\n\"0\"\r\n");
    // Five bytes long: the target passes only inputs of at most 8 bytes on to the port reader, so
    // a longer text would miss it.
    Put(root + "/fuzz_startup_defaults", "port.txt", "&H3BC");
    // The -1 is the lowest key value the target lets through.
    Put(root + "/fuzz_remote_settings", "remote.kaq",
        "1\r\n\"6E\"\r\n3\r\n0\r\n26\r\n-1\r\n5\r\n0\r\n0\r\n0\r\n7\r\n#TRUE#\r\n");
    // Slots 0 and 2 are filled and slot 1 is left empty, so the encoder meets a gap between two
    // fencers. The quotes inside the first club name and the empty texts of the second fencer are
    // there to be encoded too.
    std::array<kaq::FencerRecord, 16> fencers{};
    fencers[0] = {"Dupont", "Marie", "A", "M.Dupont", "FRA", "fra", "Salle \"Rouge\"", "SR"};
    fencers[2] = {"Rossi", "Giulia", "", "G.Rossi", "ITA", "ita", "", ""};
    Put(root + "/fuzz_competitor_list", "pool.tvl",
        kaq::competition::EncodeCompetitorList(fencers, kaq::BoutType::Pool, false));
    Put(root + "/fuzz_competitor_list", "team.tvl",
        kaq::competition::EncodeCompetitorList(fencers, kaq::BoutType::TeamNineBouts, true));
    // The second row has a comma inside quotes and doubled quotes: by the usual CSV rules it gives
    // the last name Rossi, jr and the first name Giulia "G", with the other two columns empty.
    Put(root + "/fuzz_lookup_lists", "fencers.csv",
        "Last,First,Middle,Club\r\nDupont,Marie,Anne,SR\r\n\"Rossi, jr\",\"Giulia \"\"G\"\"\",\r\n");
    Put(root + "/fuzz_lookup_lists", "countries.csv", "FRA,France,fra\r\nITA,Italy,ita\r\n");
    // Nine pairs, each of 4 to 6 against each of 1 to 3 once, partly quoted and partly several to
    // a line, then a tenth item beyond the nine the target expects.
    Put(root + "/fuzz_team_order", "CustomTeamOrder.kaq",
        "6-3\r\n\"5-1\"\r\n4-2,6-1, 4-3\r\n5-2\r\n4-1\r\n6-2\r\n5-3\r\nextra\r\n");
    // 1765 is 17 and 65 written together, two codes the target looks up as a pair. The second
    // values all lie within the 0 to 255 it accepts as an answer.
    Put(root + "/fuzz_remote_codes", "SRCodes.kaq",
        "\"37\",\"37\"\r\n\"1765\",\"188\"\r\n\"3739\",\"8\"\r\n\"65\",\"65\"\r\n");
    // The first byte is the pool size, the rest the bout-order file.
    Put(root + "/fuzz_bout_order", "poolorder500.kaq",
        "\x05"
        "1,2\r\n3,4\r\n5,1\r\n2,3\r\n5,4\r\n1,3\r\n2,5\r\n4,1\r\n3,5\r\n4,2\r\n");
    // A remote's stream: the first byte cuts it into deliveries of that many plus one.
    Put(root + "/fuzz_net_remote_stream", "session.bin", Raw("\x03\xFF\x01RemoteAuth\x01Go\xFF\x01Left+\x01Right+"));
    // The first byte is 0, so the target delivers 1 + 0 = 1 byte at a time and the two closing
    // 0xFFs arrive separately. Raw is needed to keep that leading NUL.
    Put(root + "/fuzz_net_remote_stream", "noise.bin", Raw("\x00zz\x01SetClock2:59.00\xFF\xFF"));
    // The literal is split before Epee because E is a hex digit: written together, \x01E would be
    // the single character 0x1E. The two \x01 in a row leave an empty command between them.
    Put(root + "/fuzz_net_remote_commands", "commands.txt",
        "Go\x01Volume7\x01Move  -10   25\x01SetClock0:05.50\x01"
        "Epee\x01Skip Bout\x01\x01Null");
    // VolumeX has no number, and 9:99.99 would come to 639990 ms, over the 599990 the target
    // allows. The Go after them is well formed.
    Put(root + "/fuzz_net_remote_commands", "malformed.txt", "VolumeX\x01SetClock9:99.99\x01Go");
    // A FencingTime reply: the first byte cuts it into pieces of that many plus one.
    Put(root + "/fuzz_ft_reply", "pool.txt",
        "\x07HTTP/1.1 200 OK\r\n\r\nPool\r\nAssignment\r\n2\r\nFalse\r\nA1\r\nFoil\r\nE\r\nP\r\n9:00\r\nR\r\n"
        "REF Ann\r\nFRA\r\nCompetitors\r\n1\r\nF1\r\n\r\nSMITH\r\nJohn\r\n\r\nClub\r\nCLB\r\n\r\nUSA\r\nTrue\r\n"
        "\r\n2\r\nF2\r\n\r\nDOE\r\nJane\r\n\r\nClub\r\nCLB\r\n\r\nCAN\r\nTrue\r\n\r\nBouts\r\n1\r\n\r\n1v2\r\n"
        "3\r\n\r\nFalse\r\nFalse\r\nInProgress\r\nTeam\r\nMessageEnd\r\n");
    // A first byte of 2 means pieces of three bytes; nothing follows the blank line that ends the
    // header.
    Put(root + "/fuzz_ft_reply", "refused.txt", "\x02HTTP/1.1 404 Bad Request\r\n\r\n");
    // Two fencers and the one bout between them, so both bout numbers lie within the pool size.
    // The second fencer has no country, and its first name stands in a CDATA section.
    Put(root + "/fuzz_pool_file", "pool.pfti",
        "<?xml version=\"1.0\"?><PoolData><TournamentID>T</TournamentID><PoolID>P</PoolID>"
        "<Fencer><NumInPool>1</NumInPool><ID>F1</ID><FirstName>Ann</FirstName><LastName>Lee</LastName>"
        "<CountryCode>USA</CountryCode><Name>ABC</Name></Fencer>"
        "<Fencer><NumInPool>2</NumInPool><ID>F2</ID><FirstName><![CDATA[Bo]]></FirstName><LastName>Ng</LastName></"
        "Fencer>"
        "<Bout><FencerNum1>1</FencerNum1><FencerNum2>2</FencerNum2></Bout></PoolData>");

    namespace ds = kaq::doublestrip;
    const ds::FencerBlock ann{"ANN A.", "ANN", "Ann", "", "Club", "CLB", "FRA", "fra.png"};
    const ds::ToDoMessage todo{"A1", "A2", "epee", 2, ann, ann, "0.7055475"};
    // Answers the hand-out above: its first two texts are swapped, while the 2 and the last text
    // are the same.
    const ds::DoneMessage done{"A2",
                               "A1",
                               2,
                               {"ANN A.", "ANN", "Ann", "", 5, false, false, true},
                               {"BEA B.", "BEA", "Bea", "", 3, false, false, false},
                               "0.7055475"};
    const QString stop = ds::BuildDSStopMessage("A2", "0.7055475");
    const QString master = ds::BuildDSMasterMessage({"A1", "A2", "T16", 5, "0.7055475"});
    const QString ack = ds::BuildDSAckMessage("DSStop", "0.7055475");
    // The first byte sets the size of the pieces the rest arrives in.
    Put(root + "/fuzz_ds_stream", "todo.bin", "\x05" + ds::BuildDSToDoMessage(todo).toLatin1());
    // The master naming itself before its hand-out, and once with no hand-out out.
    Put(root + "/fuzz_ds_stream", "master.bin",
        "\x07" + (master + ds::BuildDSMasterMessage({"A1", "A2", "", 0})).toLatin1() +
            ds::BuildDSToDoMessage(todo).toLatin1());
    // Three messages run together with nothing added between them, so their bounds must be found
    // in the text itself.
    Put(root + "/fuzz_ds_stream", "merged.bin", "\x10" + (ds::BuildDSDoneMessage(done) + ack + stop).toLatin1());
    // A hand-out and a result, each with what follows it in the same write.
    Put(root + "/fuzz_ds_stream", "followed.bin",
        "\x09" + (ds::BuildDSToDoMessage(todo) + master + ds::BuildDSDoneMessage(done) +
                  ds::BuildDSPartnerMessage({"A2", "0.7055475"}))
                     .toLatin1());
    // Junk, then at most the first 40 characters of a hand-out, with a whole stop message directly
    // behind the cut.
    Put(root + "/fuzz_ds_stream", "garbage.bin",
        "\x02zz|x|" + ds::BuildDSToDoMessage(todo).left(40).toLatin1() + stop.toLatin1());
    // One datagram to a line: three built by the program's own function, then two written by hand
    // with the keyword in different letter cases.
    Put(root + "/fuzz_ds_presence", "heard.txt",
        ds::PresenceDatagram(ds::PresenceForm::Available, "B3", "") + "\n" +
            ds::PresenceDatagram(ds::PresenceForm::Serving, "B3", "A1") + "\n" +
            ds::PresenceDatagram(ds::PresenceForm::NotAvailable, "B3", "") + "\n%% FINAL dsavail\n%% A1 DSAvail");
    Put(root + "/fuzz_ds_defaults", "DSdefaults.kaq", ds::WriteDSDefaults({true, "50113", true, false}));
    // Two lines only, where the seed above is written from four values.
    Put(root + "/fuzz_ds_defaults", "short.kaq", "\"False\"\r\n\"50110\"\r\n");
    return 0;
}
