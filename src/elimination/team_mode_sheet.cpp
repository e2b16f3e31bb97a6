#include "elimination/team_mode_sheet.h"

#include <QCoreApplication>

#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "engine/bout_reset.h"

namespace kaq::elimination {

TeamModeSheet::TeamModeSheet() : match_(prompter_) {}

TeamModeSheet::~TeamModeSheet() {
    // A window still up once the application has gone is left to the system.
    if (QCoreApplication::instance()) delete window_.data();
}

void TeamModeSheet::Preload() {
    if (!window_) window_ = new TeamSheetWindow(match_);
}

void TeamModeSheet::Unload() {
    delete window_.data();
}

void TeamModeSheet::SetUpNew(int) {
    Preload();
    match_.NewMatch();
}

void TeamModeSheet::SetUpRestored() {
    Preload();
    match_.SetUpRestored();
}

void TeamModeSheet::Show() {
    Preload();
    match_.ShowTeamSheet();
}

void TeamModeSheet::Hide() {
    match_.Hide();
}

bool TeamModeSheet::Visible() {
    return match_.Visible();
}

QWidget* TeamModeSheet::Form() {
    return window_;
}

// A team bout is recorded by the sheet's activation: completing one brings the sheet up.
void TeamModeSheet::CompleteBout() {
    Show();
}

void TeamModeSheet::AnswerBoutReset() {
    engine::NextRelayBout();
}

void TeamModeSheet::SkipBout() {
    if (match_.Visible())
        match_.SkipBout();
    else
        FlushKeys();
}

UpNextTexts TeamModeSheet::UpNext() {
    return match_.UpNext();
}

int TeamModeSheet::BoutsToGo() {
    return 10 - Competition().TeamBout;
}

void TeamModeSheet::ShowCorrectedName(int fencer) {
    match_.ShowCorrectedName(fencer);
}

void TeamModeSheet::CaptureStatus(StatusRecord& status) {
    match_.CaptureStatus(status);
}

void TeamModeSheet::RestoreStatus(const StatusRecord& status) {
    match_.RestoreStatus(status);
}

void TeamModeSheet::Clear() {
    match_.Clear();
}

void TeamModeSheet::LoadTeamOrder() {
    match_.LoadTeamOrder();
}

void TeamModeSheet::SubstituteTeamA() {
    match_.ReverseSubstitution(Team::A);
}

void TeamModeSheet::SubstituteTeamB() {
    match_.ReverseSubstitution(Team::B);
}

bool TeamModeSheet::TeamASubstituted() {
    return match_.State().TeamASubstituted;
}

bool TeamModeSheet::TeamBSubstituted() {
    return match_.State().TeamBSubstituted;
}

void RegisterTeamModeSheet() {
    static TeamModeSheet sheet;
    competition::RegisterTeamSheet(&sheet);
}

}  // namespace kaq::elimination
