// The link provider's FencingTime side: the pool file, the key pad and the replies.
#include "competition/competition_state.h"
#include "core/competition_sheets.h"
#include "link/cyrano_message.h"
#include "link/ft_take_reply.h"
#include "link/key_pad_window.h"
#include "link/link_provider.h"
#include "link/pool_file_load.h"
#include "settings/config_screen.h"

namespace kaq::link {

bool LinkProvider::ImportPoolFile(const QString& path) {
    const std::optional<PoolFile> file = LoadPoolFile(path);
    if (!file) return false;
    AssignmentValues& a = link_.Data().Assignment;
    if (file->TournamentID) a.TournamentID = *file->TournamentID;
    if (file->EventID) a.EventID = *file->EventID;
    if (file->PoolID) a.PoolID = *file->PoolID;
    return true;
}

void LinkProvider::ShowKeyPad() {
    // The pad takes the configuration screen's place; its button follows the link as it is now.
    settings::ConfigScreen& screen = settings::TheConfigScreen();
    if (screen.Visible()) screen.Hide();
    screen.ShowKeyPadButton(FencingTimeConnected());
    emit screen.changed();
    KeyPadWindow* window = TheKeyPadWindow();
    window->setRequest([this](const QString& number) {
        LinkData& d = link_.Data();
        d.Assignment.EventID = Field(d.CyranoMatch, H::Competition);
        ftClient_.RequestOnFreshConnection(DEBoutRequest(number, d.FTHost), d.FTHost);
    });
    window->Open();
}

QString LinkProvider::FencingTimeDEBout() {
    return link_.Data().Assignment.FTDEBout;
}

bool LinkProvider::KeyPadVisible() {
    return KeyPadShown();
}

bool LinkProvider::KeyPadButtonEnabled() {
    return settings::TheConfigScreen().KeyPadEnabled;
}

void LinkProvider::DismissKeyPad() {
    KeyPad().Cancelled = true;
    if (KeyPadShown()) TheKeyPadWindow()->closeDialog();
}

void LinkProvider::TakeFencingTimeReply(const QByteArray& reply) {
    // The reply's blocks set the strip up in many steps; the server hears the bout once, whole.
    const CyranoLink::OwnChanges own(link_);
    LinkData& d = link_.Data();
    FtImportContext context;
    context.Current = Competition().Fencers;
    context.Names = competition::Counts().Names;
    context.LastReceived = d.CyranoMatch;
    context.LastDisp = d.CyranoDisp;
    context.PoolNumber = d.Assignment.PoolNumber;
    // What the saved status carries of the link is in place before the block saves it.
    const auto takeLinkState = [&d](const NewCompetition& n) {
        if (n.CyranoMatch) d.CyranoMatch = *n.CyranoMatch;
        if (n.CyranoState) d.CyranoState = *n.CyranoState;
        if (n.Assignment) {
            AssignmentValues& a = d.Assignment;
            a.EventID = n.Assignment->EventID;
            a.Phase = n.Assignment->Phase;
            if (!n.Assignment->PoolTableau.isEmpty()) a.PoolTableau = n.Assignment->PoolTableau;
            a.Match = n.Assignment->Match;
            a.Round = n.Assignment->Round;
            a.RefereeID = n.Assignment->RefereeID;
            a.RefereeName = n.Assignment->RefereeName;
            a.RefereeNation = n.Assignment->RefereeNation;
        }
        if (n.Effect != ImportEffect::Replace) return;
        if (!n.FTDEBout.isEmpty()) d.Assignment.FTDEBout = n.FTDEBout;
        d.AssignmentLoaded = true;
    };
    settings::ConfigScreen& screen = settings::TheConfigScreen();
    for (const NewCompetition& n : TakeReply(reply, context, takeLinkState)) {
        if (n.Effect == ImportEffect::TeamMode) continue;
        d.AssignedBoutComplete = n.AssignedBoutComplete;
        if (!n.AssignedText.isEmpty()) screen.AssignedText = n.AssignedText;
        if (n.Effect == ImportEffect::ClearOnly) screen.LinkLamp = kYellow;
        if (n.Effect != ImportEffect::Replace) continue;
        // After the sheet's set-up, which shows the referee of its first bout.
        Sheets().ShowAssignment(n.Mode, n.RefereeText, n.StartTime, n.SheetTableau);
        if (n.AssignmentReady) {
            d.AssignmentReady = true;
            link_.Begin();
        }
        screen.Done();
        screen.CloseConfigSoon();
    }
    emit screen.changed();
}

}  // namespace kaq::link
