// kaq-pictures: runs the program's own picture-source check and picture sync over the data
// folder the program would use (found from HOME) and the picture sources saved there.
//
//   kaq-pictures check
//       prints "lan <lamp>", "ftp <lamp>" and "status <text>" (lamps green, yellow or black)
//   kaq-pictures sync LAST,FIRST,MIDDLE,CLUB ...
//       one argument per fencer (fencer 1 first, fields may be empty): checks the sources,
//       builds the picture lists as the sync's activation does and runs the sync, printing
//       "copied <file>" or "downloaded <file>" for each picture that landed, then
//       "refresh yes|no" (whether the board would have been shown again)
//
// Exit status 0 once the check ran, whatever it found; 2 with a usage line for other arguments.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "competition/strip_competition.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/settings_files.h"
#include "core/state_file.h"
#include "settings/picture_sources.h"
#include "settings/picture_sync.h"

namespace {

using namespace kaq;
using namespace kaq::settings;

const char* LampName(SourceLamp lamp) {
    switch (lamp) {
    case SourceLamp::Green: return "green";
    case SourceLamp::Yellow: return "yellow";
    case SourceLamp::Black: break;
    }
    return "black";
}

int Usage() {
    std::fprintf(stderr, "usage: kaq-pictures check | kaq-pictures sync LAST,FIRST,MIDDLE,CLUB ...\n");
    return 2;
}

// The fencers of the sync, at most the 16 a competition holds; nothing for a malformed one.
std::optional<std::vector<FencerRecord>> Fencers(const QStringList& args) {
    std::vector<FencerRecord> fencers;
    if (args.size() > static_cast<qsizetype>(Competition().Fencers.size())) return std::nullopt;
    for (const QString& arg : args) {
        const QStringList fields = arg.split(',');
        if (fields.size() != 4) return std::nullopt;
        FencerRecord f;
        f.LastName = fields[0];
        f.FirstName = fields[1];
        f.MiddleName = fields[2];
        f.ClubAbbrev = fields[3];
        fencers.push_back(f);
    }
    return fencers;
}

void WaitUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    const bool check = args.size() == 1 && args[0] == QLatin1String("check");
    const bool sync = !args.isEmpty() && args[0] == QLatin1String("sync");
    if (!check && !sync) return Usage();
    const auto fencers = Fencers(args.mid(1));
    if (!fencers) return Usage();

    // Notices the checks give are windows; none needs a screen here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    SetUpDataFolder();
    const std::optional<QByteArray> saved = ReadWholeFile(DataFolderPath() + kFtpDefaultsFile);
    PictureSources& sources = ThePictureSources();
    sources.ApplySaved(saved ? ParseFtpDefaults(*saved) : FtpDefaultsFile{});
    WaitUntil([] { return PictureWork().Idle(); });

    if (check) {
        std::printf("lan %s\nftp %s\nstatus %s\n", LampName(sources.LanLamp()), LampName(sources.FtpLamp()),
                    qPrintable(sources.Status()));
        return 0;
    }

    FencerTable field = Competition().Fencers;
    for (std::size_t i = 0; i < fencers->size(); ++i) field[i] = (*fencers)[i];
    competition::PutCompetitionOnStrip({.Mode = Competition().CompetitionMode,
                                        .Fencers = field,
                                        .FencerCount = static_cast<int>(fencers->size()),
                                        .Board = competition::BoardStep::None});
    PictureSync& pictures = ThePictureSync();
    pictures.Activate();
    WaitUntil([] { return PictureWork().Idle(); });
    pictures.Run();
    WaitUntil([&pictures] { return !pictures.Busy(); });
    const SyncReport& report = pictures.LastRun();
    for (const QString& file : report.Copied) std::printf("copied %s\n", qPrintable(file));
    for (const QString& file : report.Downloaded) std::printf("downloaded %s\n", qPrintable(file));
    std::printf("refresh %s\n", report.Refreshed ? "yes" : "no");
    return 0;
}
