#pragma once
#include <QString>
#include <array>

// The display procedures of the main module that work on the scoreboard in use.
namespace kaq::board {

class Scoreboard;

// ---- fencer display ----
// The six texts per side that network remotes receive.
struct NetRemoteFencerRecord {
    QString Name, Photo, Country, Flag, Club, ClubLogo;
};

struct FencerDisplayState {
    int ShownRightFencer = 0;
    int ShownLeftFencer = 0;
    NetRemoteFencerRecord NetRemoteLeft;  // un-flipped sides
    NetRemoteFencerRecord NetRemoteRight;
};
FencerDisplayState& FencerDisplay();

// The data folder's picture folders (with a trailing slash): the flags, and the fencers' photos
// with the club logos.
QString FlagsFolder();
QString PixFolder();
// Puts fencers right and left (1..16) on the board, or blanks it when both are 0 or less.
// The fencers go to the sides as shown: on a flipped board the right fencer shows on the left.
void ShowFencers(int rightFencer, int leftFencer);
// The photo file of a fencer in the pictures folder (file name only), or empty.
QString FindPhotoFile(const QString& folder, const QString& lastName, const QString& firstName,
                      const QString& middleName);
// The first file whose base name is exactly `baseName`, any extension; empty when none or
// when the name could reach outside the folder.
QString FindFileByBaseName(const QString& folder, const QString& baseName);

// ---- side flipping ----
// The sides were exchanged: the fencers' names, countries, pictures, flags and clubs change
// places, and the flip button shows whether the board is flipped.
void ShowSidesExchanged();

// ---- period and format display ----
// The format of Competition().BoutType: captions, P labels, match counters, format or team frame
// and the P-card button as the engine set it; the change-type captions of quick set-up and the
// competitor entry window follow.
void ShowBoutFormat();
// The relay's P labels and the match counters of both sides shown or hidden.
void ShowPLabels(Scoreboard& b, bool shown);
void ShowMatchCounters(Scoreboard& b, bool shown);
void UpdatePeriodDisplay();
// The relay bout number in the team frame (lblTeamRound); empty when the match is over.
void ShowTeamRound(const QString& text);
// Draws optPeriods1..3 as BoutView() has them: the one selected, whether they can be used and
// their colours.
void ShowPeriodOptions();
// optPeriods2 reads "Y" while the DE format is youth 10, else "2".
void ShowPeriodTwoCaption();

// ---- P-card indicators ----
void ShowPCardIndicators();
// The P-clock text, its band and the logo, and the P-card button's caption, from BoutView().
void ShowShotClock();

// ---- up-next panel ----
struct UpNextState {
    int UpNextFrameHeight = 0;  // twips; read from the board at start-up
    int OpeningTwips = 0;       // the panel's height while it opens
    QString NextUpText;
    QString FollowedByText;
    // The sheet gave a next-up line and no followed-by line (a team match's next relay bout):
    // the crawl stays on it.
    bool NextUpOnly = false;
};
UpNextState& UpNext();
void OpenUpNextFrame();
void UpdateUpNextText();
void HideUpNextFrame();
// Timer ticks (the board's timers call them; tests call them directly).
void OpenUpNextFrameTick();
void CrawlTick();
void NextFlasherTick();

// ---- window restacking ----
void RestackWindows();

}  // namespace kaq::board
