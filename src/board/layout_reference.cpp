// The two layouts drawn in full for 1920 x 1080 and the key sizes of all 15 layouts.
#include "board/layout_geometry.h"

namespace kaq::board {
namespace {

// Holds the hand-placed control tables and the per-layout header data from which the other layouts
// are worked out. BuildReference lists each control once; BuildTournamentReference copies that
// list and moves entries by name through Set. Two accessors build these tables on first use and
// keep them, while LayoutHeader turns a row of kHeaders into a LayoutSpec whose Controls are still
// empty, for DeriveLayout to fill. FindLayout reads the frozen tables instead, so a change to the
// numbers here reaches it only once those tables have been written again.
std::vector<ControlGeom> BuildReference() {
    // Each row is name, left, top, width, height, font. Controls inside a frame count from the
    // frame's corner: optPeriods1 at 120, 720 in frmFormat at 9120, 12900 stands at 9240, 13620 in
    // the window. The weapon pictures and sldCmdSel use window positions instead, and Deriver
    // subtracts the button's corner from them. Left and right partners are entered separately and
    // need not mirror exactly, as shpLeftSBC at top 60 and shpRightSBC at 90 show.
    std::vector<ControlGeom> g = {
        {"imgTouchLeft", 660, 60, 13635, 5685, 0},
        {"imgTouchRight", 14400, 60, 13635, 5685, 0},
        {"shpLeftSBC", 120, 60, 450, 5685, 0},
        {"shpRightSBC", 28110, 90, 450, 5685, 0},
        {"lblLeftName", 600, 840, 13635, 1965, 78},
        {"lblRightName", 14400, 840, 13635, 1965, 78},
        {"lblLeftCountry", 720, 3000, 13455, 1515, 72},
        {"lblRightCountry", 14520, 2940, 12855, 1515, 72},
        {"lblScoringDisarmed", 60, 2520, 28545, 2685, 120},
        {"shpLeft_Blocking", 60, 5820, 14235, 255, 0},
        {"shpRight_Blocking", 14400, 5820, 14115, 255, 0},
        {"imgLeftFencer", 60, 6120, 5685, 4260, 0},
        {"imgRightFencer", 22800, 6120, 5685, 4260, 0},
        {"imgLeftFlag", 5760, 6120, 4080, 2445, 0},
        {"Shape2", 5760, 6120, 4080, 2445, 0},
        {"imgRightFlag", 18720, 6120, 4080, 2445, 0},
        {"Shape1", 18705, 6120, 4080, 2445, 0},
        {"imgLeftClub", 5760, 8580, 4080, 2445, 0},
        {"lblLeftClubName", 5760, 8580, 4080, 2445, 36},
        {"imgRightClub", 18720, 8580, 4080, 2445, 0},
        {"lblRightClubName", 18720, 8580, 4080, 2445, 36},
        {"imgLogo", 11940, 6240, 4995, 2505, 0},
        {"fraUpNext", 11940, 6240, 5000, 2500, 9.75},
        {"lblUporNext", 120, 240, 4695, 615, 21.75},
        {"lblUpNext", 240, 1080, 4575, 1095, 48},
        {"txtShotClock", 11880, 7080, 5085, 1575, 84},
        {"lblScore_Left", 300, 10800, 3825, 3330, 159.75},
        {"lblScore_Right", 24540, 10800, 3825, 3225, 159.75},
        {"shpCard_Left", 180, 10620, 4065, 3615, 0},
        {"shpCard_Right", 24420, 10620, 4065, 3615, 0},
        {"lblMatchLeft", 360, 10800, 1035, 1575, 84},
        {"lblMatchRight", 27300, 10800, 1035, 1575, 84},
        {"lblMins", 10620, 9480, 2145, 3135, 180},
        {"lblColon", 12780, 9480, 915, 3135, 180},
        {"lblSecs", 13620, 9480, 4395, 3135, 180},
        {"shpNonCombat", 10500, 9900, 7575, 2955, 0},
        {"txtPcardBLt", 4080, 11520, 300, 480, 15.75},
        {"txtPcardR2Lt", 4080, 12000, 300, 480, 15.75},
        {"txtPcardR1Lt", 4080, 12480, 300, 480, 15.75},
        {"txtPcardYLt", 4080, 12960, 300, 480, 15.75},
        {"txtPcardBRt", 24270, 11520, 300, 480, 15.75},
        {"txtPcardR2Rt", 24270, 12000, 300, 480, 15.75},
        {"txtPcardR1Rt", 24270, 12480, 300, 480, 15.75},
        {"txtPcardYRt", 24270, 12960, 300, 480, 15.75},
        {"lblPleft", 4080, 14010, 300, 360, 15.75},
        {"lblPright", 24270, 14010, 300, 360, 15.75},
        {"lblPriority_Left", 4500, 14280, 2775, 915, 39.75},
        {"lblPriority_Right", 21300, 14280, 2895, 975, 39.75},
        {"shpLtBell", 5160, 13380, 615, 615, 0},
        {"shpLtStrip", 5880, 13380, 615, 615, 0},
        {"shpRtStrip", 22020, 13380, 615, 615, 0},
        {"shpRtBell", 22740, 13380, 615, 615, 0},
        {"frmFormat", 9120, 12900, 2985, 2355, 12},
        {"frmTeamRound", 9120, 12900, 2985, 2355, 12},
        {"lblFormat", 120, 300, 2775, 435, 18},
        {"optPeriods1", 120, 720, 795, 555, 27.75},
        {"optPeriods2", 930, 750, 705, 555, 27.75},
        {"optPeriods3", 1800, 750, 825, 525, 27.75},
        {"shpP1Dot", 180, 1380, 780, 780, 0},
        {"shpP2Dot", 1080, 1380, 780, 780, 0},
        {"shpP3Dot", 1980, 1380, 780, 780, 0},
        {"Label1", 260, 1380, 615, 615, 36},
        {"Label2", 1160, 1380, 615, 615, 36},
        {"Label3", 2060, 1380, 615, 615, 36},
        {"lblTeamFormat", 210, 315, 2640, 435, 18},
        {"Label4", 420, 735, 2220, 645, 24},
        {"lblTeamRound", 420, 1260, 2220, 1065, 48},
        {"cmdWeapon_Select", 12240, 13080, 4305, 1275, 8.25},
        {"imgFoil", 12210, 13230, 4215, 960, 0},
        {"imgEpee", 12210, 13290, 4215, 960, 0},
        {"imgSaber", 12300, 13230, 4215, 1005, 0},
        {"sldCmdSel", 12840, 13470, 915, 525, 0},
        {"cmdNothing", 14730, 13530, 735, 345, 0},
        {"cmdFlip", 16620, 13080, 885, 885, 0},
        {"cmdConfig", 17580, 13080, 855, 885, 0},
        {"Quit", 18510, 13080, 855, 885, 0},
        {"frmSounds", 16620, 13920, 2715, 1335, 8.25},
        {"imgSpeaker", 90, 240, 825, 975, 0},
        {"cmdNonCombat", 960, 240, 1635, 315, 9},
        {"sldSound_Volume", 900, 660, 1725, 585, 0},
    };
    // Three groups of three. The outer groups mirror each other: 28665 - 150 - 1245 = 27270 places
    // button 8 opposite button 0. Steps are 1440 twips in the outer groups and 1410 in the centre
    // one.
    const int lefts[9] = {150, 1590, 3030, 12360, 13770, 15180, 24390, 25830, 27270};
    // Indexed like lefts and symmetric about button 4, the order in which Deriver lays out its
    // plus, minus, word and reset fonts.
    const double fonts[9] = {36, 36, 18, 18, 18, 18, 18, 36, 36};
    for (int i = 0; i < 9; ++i) {
        // The row ends at 14550 + 585 = 15135, which leaves 135 twips to the window's lower edge.
        // Deriver takes its bottom margin from Command(0), so moving that button moves the row in
        // every derived layout.
        g.push_back({QString("Command(%1)").arg(i), lefts[i], 14550, 1245, 585, fonts[i]});
        // The highlight starts 60 twips outside the button at the left and top and is 135 larger
        // each way, so it shows 75 at the right and bottom. Font 0 marks it as a control without
        // text.
        g.push_back({QString("Highlight(%1)").arg(i), lefts[i] - 60, 14490, 1380, 720, 0});
    }
    return g;
}

// Overwrites the rectangle of the control with this name in place. A name that is not in the table
// changes nothing and gives no sign of it, so spelling and index must match BuildReference
// exactly. The font default is negative because 0 is a real value, meaning no text; leaving the
// argument out keeps the font already stored.
void Set(std::vector<ControlGeom>& g, const QString& name, int left, int top, int width, int height, double font = -1) {
    for (auto& c : g) {
        if (c.Name != name) continue;
        c.Left = left;
        c.Top = top;
        c.Width = width;
        c.Height = height;
        if (font >= 0) c.Font = font;
        // Stopping at the first match is enough because the table holds each name once.
        return;
    }
}

// Gives the same controls in the same order as the plain reference. Whatever has no Set call
// below, such as frmFormat, keeps its plain place, so an edit in BuildReference can carry through
// to this layout too.
std::vector<ControlGeom> BuildTournamentReference() {
    auto g = BuildReference();
    // The lamp panel shrinks from 5685 to 3000 twips, so its lower edge rises from 5745 to 3060
    // and the bands below can move up. At 15 twips a pixel, 3000 is the 200 pixels given as LampH
    // in this layout's kHeaders row; the two numbers have to agree.
    Set(g, "imgTouchLeft", 660, 60, 13635, 3000);
    Set(g, "imgTouchRight", 14400, 60, 13635, 3000);
    Set(g, "shpLeftSBC", 120, 60, 450, 3000);
    Set(g, "shpRightSBC", 28110, 90, 450, 3000);
    // Name and country share the lower panel by overlapping: the name reaches down to 1845 while
    // the country starts at 1560.
    Set(g, "lblLeftName", 600, 0, 13635, 1845, 78);
    Set(g, "lblRightName", 14400, 0, 13635, 1845, 78);
    Set(g, "lblLeftCountry", 600, 1560, 13455, 1515, 72);
    Set(g, "lblRightCountry", 14400, 1500, 12855, 1515, 72);
    Set(g, "lblScoringDisarmed", 0, 480, 28545, 2685, 120);
    Set(g, "shpLeft_Blocking", 60, 3180, 14235, 255);
    Set(g, "shpRight_Blocking", 14400, 3180, 14115, 255);
    // The photo starts 60 twips, or 4 pixels, beyond the window's left edge. It ends at 5625, one
    // pixel before the flag at 5640.
    Set(g, "imgLeftFencer", -60, 3600, 5685, 4260);
    Set(g, "imgRightFencer", 22800, 3600, 5685, 4260);
    // 3555 x 2130 twips is 237 x 142 pixels, the FlagW and FlagH of this layout's row. The flag
    // ends at 5730 and the club logo follows one pixel lower at 5745.
    Set(g, "imgLeftFlag", 5640, 3600, 3555, 2130);
    Set(g, "Shape2", 5640, 3600, 3555, 2130);
    Set(g, "imgRightFlag", 19125, 3600, 3555, 2130);
    Set(g, "Shape1", 19125, 3600, 3555, 2130);
    Set(g, "imgLeftClub", 5640, 5745, 3555, 2130);
    Set(g, "lblLeftClubName", 5640, 5745, 3555, 2130, 36);
    Set(g, "imgRightClub", 19125, 5745, 3555, 2130);
    Set(g, "lblRightClubName", 19125, 5745, 3555, 2130, 36);
    Set(g, "imgLogo", 10620, 3720, 7500, 3750);
    // The panel takes exactly the logo's rectangle, so both must be moved together. Its font stays
    // 9.75 because none is passed.
    Set(g, "fraUpNext", 10620, 3720, 7500, 3750);
    // This label and the next are measured from the panel's corner, so they must fit its 7500 x
    // 3750: here 120 + 7335 = 7455.
    Set(g, "lblUporNext", 120, 240, 7335, 855, 36);
    Set(g, "lblUpNext", 120, 1320, 7215, 2055, 72);
    Set(g, "txtShotClock", 10770, 4680, 7245, 2835, 120);
    Set(g, "lblScore_Left", 300, 8400, 6225, 4890, 260.25);
    Set(g, "lblScore_Right", 22200, 8400, 6225, 4890, 260.25);
    Set(g, "shpCard_Left", 180, 8220, 6345, 5055);
    Set(g, "shpCard_Right", 22140, 8220, 6345, 5055);
    // The match counter lies partly over the score, covering 360 to 1395 across where the score
    // runs from 300 to 6525.
    Set(g, "lblMatchLeft", 360, 8160, 1035, 1575, 84);
    Set(g, "lblMatchRight", 27300, 8160, 1035, 1575, 84);
    // The clock labels overlap: the minutes end at 12225, past the colon's left edge at 12120, and
    // the colon ends at 13035, past the seconds' start at 12960.
    Set(g, "lblMins", 8400, 7680, 3825, 4935, 279.75);
    Set(g, "lblColon", 12120, 7800, 915, 4695, 240);
    Set(g, "lblSecs", 12960, 7680, 6795, 4935, 279.75);
    Set(g, "shpNonCombat", 8700, 8220, 11055, 4575);
    const char* ranks[4] = {"B", "R2", "R1", "Y"};
    // Paired with ranks by index, from the top box down. The step of 480 equals the box height, so
    // the boxes touch without a gap.
    const int tops[4] = {9840, 10320, 10800, 11280};
    for (int i = 0; i < 4; ++i) {
        Set(g, QString("txtPcard%1Lt").arg(ranks[i]), 6360, tops[i], 300, 480, 15.75);
        Set(g, QString("txtPcard%1Rt").arg(ranks[i]), 21990, tops[i], 300, 480, 15.75);
    }
    Set(g, "lblPleft", 6360, 13050, 300, 360, 15.75);
    Set(g, "lblPright", 21990, 13050, 300, 360, 15.75);
    // The mark has to fit between the left highlights, which end at 2970 + 1380 = 4350, and the
    // format panel at 9120; it spans 4500 to 8955.
    Set(g, "lblPriority_Left", 4500, 13800, 4455, 1395, 60);
    Set(g, "lblPriority_Right", 19440, 13800, 4455, 1395, 60);
    // Bell and strip end at 13755, just above the priority mark at 13800. The bell is the outer
    // one on both sides, so the order is reversed on the right.
    Set(g, "shpLtBell", 7320, 13140, 615, 615);
    Set(g, "shpLtStrip", 8040, 13140, 615, 615);
    Set(g, "shpRtStrip", 19860, 13140, 615, 615);
    Set(g, "shpRtBell", 20580, 13140, 615, 615);
    const int lefts[9] = {150, 1590, 3030, 12360, 13770, 15180, 24390, 25830, 27270};
    for (int i = 0; i < 9; ++i) {
        // Only the top and height differ from the plain row. The height of 795 is also ButtonH in
        // this layout's header row, and the highlights still end at 15210 as they do there.
        Set(g, QString("Command(%1)").arg(i), lefts[i], 14370, 1245, 795);
        Set(g, QString("Highlight(%1)").arg(i), lefts[i] - 60, 14310, 1380, 900);
    }
    // Ends at 14220, clear of the centre highlights that begin at 14310.
    Set(g, "cmdWeapon_Select", 12240, 13020, 4305, 1200, 8.25);
    Set(g, "sldCmdSel", 14160, 13440, 915, 525);
    // Ends at 13905, one pixel above the sound panel, which stays at 13920.
    Set(g, "cmdFlip", 16620, 13020, 885, 885);
    Set(g, "cmdConfig", 17640, 13020, 855, 885);
    Set(g, "Quit", 18510, 13020, 855, 885);
    // Measured from the corner of frmSounds, not from the window.
    Set(g, "sldSound_Volume", 900, 630, 1725, 585);
    return g;
}

// Rows are filled by position, so the inner braces must follow the member order of KeySizes
// exactly. A fraction that slips into an integer member does not compile, but two swapped whole
// numbers do, and values left off the end become zero.
struct HeaderRow {
    const char* Name;
    int Width, Height;
    bool Tournament, Preview;
    KeySizes Sizes;
};

// Key sizes by layout: fonts in points; lamp panel, photo and flag in pixels; frame lines in
// pixels; command buttons in twips with the fonts of "+", "-", the word buttons and "Reset";
// then the P label, P box, "P Card", period option, dot digit, format text and frame caption.
const HeaderRow kHeaders[] = {
    {"DERIZ640x480", 9570, 6240, false, false, {72,    72,   60,  60,   27.75, 26.25, 24,    6.75, 27.75, 14.25, 18,
                                                291,   131,  132, 99,   65,    39,    13,    4,    555,   345,   14.25,
                                                15.75, 9.75, 9,   8.25, 8.25,  6.75,  14.25, 18,   9.75,  8.25}},
    {"DERIZ800x600", 11880, 8040, false, false, {84,  84,  72,  72,   36,   32.25, 27.75, 9.75, 36,    21.75, 20.25,
                                                 355, 191, 177, 133,  98,   59,    16,    4,    645,   465,   15.75,
                                                 18,  12,  12,  9.75, 9.75, 8.25,  20.25, 24,   14.25, 9.75}},
    {"DERIZ1024x600", 15240, 8040, false, false, {84,    84,    96,    96,    36,  42, 36, 14.25, 42,    18.75, 24,
                                                  457,   191,   157,   118,   117, 70, 20, 6,     945,   465,   18,
                                                  20.25, 15.75, 15.75, 15.75, 12,  9,  24, 36,    15.75, 12}},
    {"DERIZ1024x768", 15240, 11040, false, true, {108,   108,   96,    96,    48,    42, 48, 15.75, 48,    27.75, 24,
                                                  457,   255,   233,   175,   140,   84, 20, 6,     945,   585,   26.25,
                                                  21.75, 15.75, 15.75, 15.75, 15.75, 9,  24, 36,    15.75, 12}},
    {"DERIZ1280x768", 19110, 11040, false, true, {140.25, 140.25, 129.75, 120,   48,    54, 48,    15, 60,   36,  27.75,
                                                  585,    255,    240,    180,   160,   96, 20,    6,  1245, 585, 36,
                                                  36,     18,     18,     15.75, 15.75, 9,  27.75, 36, 18,   12}},
    {"DERIZ1280x1024", 19110, 14430, false, false, {159.75, 159.75, 140.25, 140.25, 72,    54,  60,  24,
                                                    66,     36,     27.75,  585,    347,   284, 213, 192,
                                                    115,    20,     8,      1245,   585,   36,  36,  18,
                                                    18,     15.75,  15.75,  9,      27.75, 36,  18,  12}},
    {"DERIZ1360x768", 20310, 11085, false, true, {140.25, 140.25, 129.75, 120,  48,    56.25, 48,  15.75,
                                                  60,     36,     27.75,  625,  255,   256,   192, 160,
                                                  96,     20,     8,      1245, 585,   36,    36,  18,
                                                  18,     15.75,  15.75,  9,    27.75, 36,    18,  12}},
    {"DERIZ1440x900", 21510, 13065, false, false, {159.75, 159.75, 150,   129.75, 72,    60,  60,  15.75,
                                                   72,     36,     27.75, 653,    323,   283, 212, 177,
                                                   106,    20,     8,     1245,   585,   36,  36,  18,
                                                   18,     15.75,  15.75, 9,      27.75, 36,  18,  12}},
    {"DERIZ1600x900", 23910, 13065, false, false, {159.75, 159.75, 150,   129.75, 72,    60,  60,  15.75,
                                                   78,     48,     27.75, 733,    291,   320, 240, 190,
                                                   114,    20,     8,     1245,   585,   36,  36,  18,
                                                   18,     15.75,  15.75, 9,      27.75, 36,  18,  12}},
    {"DERIZ1680x1050", 25110, 14820, false, false, {159.75, 159.75, 120,   120,  72,    72,  72,  27.75,
                                                    72,     48,     39.75, 789,  335,   379, 284, 272,
                                                    163,    20,     8,     1245, 585,   36,  36,  18,
                                                    18,     15.75,  15.75, 9,    27.75, 36,  18,  12}},
    {"DERIZ1920x1080", 28665, 15270, false, false, {159.75, 159.75, 180, 180,   84,    78,  72,    36, 84,   48,  39.75,
                                                    909,    379,    379, 284,   272,   163, 20,    8,  1245, 585, 36,
                                                    36,     18,     18,  15.75, 15.75, 9,   27.75, 36, 18,   12}},
    {"DERIZ1280x800T", 19110, 11565, true, true, {170.25, 170.25, 180, 180,   60,    54, 48,    15, 72,   36,  42,
                                                  585,    150,    240, 180,   160,   96, 20,    10, 1245, 585, 36,
                                                  36,     18,     18,  15.75, 15.75, 9,  27.75, 36, 18,   12}},
    {"DERIZ1360x768T", 20310, 11085, true, true, {170.25, 170.25, 159.75, 159.75, 54,    56.25, 48,  15.75,
                                                  72,     36,     42,     625,    150,   256,   192, 160,
                                                  96,     20,     8,      1245,   585,   36,    36,  18,
                                                  18,     15.75,  15.75,  9,      27.75, 36,    18,  12}},
    {"DERIZ1600x900T", 23910, 13065, true, false, {180, 159.75, 200.25, 200.25, 60,    60,  60,    24, 96,   48,  48,
                                                   733, 180,    320,    240,    190,   114, 20,    8,  1245, 585, 36,
                                                   36,  18,     18,     15.75,  15.75, 9,   27.75, 36, 18,   12}},
    {"DERIZ1920x1080T", 28665, 15270, true, false, {260.25, 260.25, 279.75, 240,   84,    78,  72,    36, 120,  72,  60,
                                                    909,    200,    379,    284,   237,   142, 20,    8,  1245, 795, 36,
                                                    36,     18,     18,     15.75, 15.75, 9,   27.75, 36, 18,   12}},
};

}  // namespace

// The table is built on the first call and lives until the program ends. Deriver stores a
// reference to it rather than a copy, so this must go on returning a lasting object.
const std::vector<ControlGeom>& ReferenceGeometry() {
    static const std::vector<ControlGeom> g = BuildReference();
    return g;
}

// Kept apart from the plain table, with the same lifetime; building it runs BuildReference again
// for a copy of its own.
const std::vector<ControlGeom>& TournamentReferenceGeometry() {
    static const std::vector<ControlGeom> g = BuildTournamentReference();
    return g;
}

// The order is simply that of kHeaders, so a new plain layout belongs before the first T row to
// keep the plain ones in front.
QStringList LayoutNames() {
    QStringList names;
    for (const auto& row : kHeaders) names << row.Name;
    return names;
}

// Copies the matching row and then adds the looks that depend on the name alone. Controls stays
// empty. The match is exact and case-sensitive, and an unknown name yields a default spec whose
// empty Name is what DeriveLayout tests for.
LayoutSpec LayoutHeader(const QString& name) {
    LayoutSpec spec;
    for (const auto& row : kHeaders) {
        if (name != row.Name) continue;
        spec.Name = row.Name;
        spec.ClientWidth = row.Width;
        spec.ClientHeight = row.Height;
        spec.Tournament = row.Tournament;
        spec.PreviewKeys = row.Preview;
        spec.Sizes = row.Sizes;
        spec.NameColour = name == "DERIZ800x600" ? 0x303030 : 0x484848;
        // Chosen by name, not by measuring the window, so a new small layout has to be added here
        // by hand. The flag decides both the caption and the picture sizes below.
        const bool small =
            name == "DERIZ640x480" || name == "DERIZ800x600" || name == "DERIZ1024x600" || name == "DERIZ1024x768";
        // With a caption, Deriver adds (11 + 4) * 15 = 225 twips to the least height of the weapon
        // button; without one it adds nothing.
        spec.WeaponCaption = !small;
        spec.ClubsHidden = name == "DERIZ1024x600";
        spec.RightClubPicture = name != "DERIZ1360x768";
        spec.TransparentDigits = name == "DERIZ1920x1080T";
        // Makes Deriver place an extra Slider1 just right of sldCmdSel.
        spec.HasSlider1 = name == "DERIZ1360x768T";
        if (name == "DERIZ640x480") {
            spec.WeaponPicture = {130, 29};
            // Deriver sizes the weapon button from the sabre picture, so this must be the larger
            // of the two. Here the least size is (130 + 10) * 15 = 2100 by (30 + 8) * 15 = 570
            // twips.
            spec.SabrePicture = {130, 30};
            spec.FlipPicture = 23;
            spec.ConfigPicture = 16;
        } else if (small) {
            spec.WeaponPicture = {178, 41};
            spec.SabrePicture = {178, 41};
            // Deriver asks for at least ten pixels more than this for the side of the flip,
            // configuration and quit buttons, unless the room beside the centre group is smaller.
            spec.FlipPicture = name == "DERIZ800x600" ? 32 : 48;
            spec.ConfigPicture = name == "DERIZ800x600" ? 20 : 32;
        } else {
            // These match the reference rectangles: 281 x 64 pixels is the 4215 x 960 twips of
            // imgFoil, and 67 pixels the 1005 of imgSaber. The flip and configuration pictures
            // keep the defaults of 48 and 50.
            spec.WeaponPicture = {281, 64};
            spec.SabrePicture = {281, 67};
        }
        return spec;
    }
    // Reached only when no row matched; the window size is still zero.
    return spec;
}

// The pointer leads into Controls, so it holds only while this spec lives and its list is not
// changed. Array members need their index in the name, as in "Command(3)"; callers must allow for
// nullptr.
const ControlGeom* LayoutSpec::Find(const QString& controlName) const {
    for (const auto& c : Controls)
        if (c.Name == controlName) return &c;
    return nullptr;
}

// Unlike LayoutHeader, an unknown name gives nullptr here, not an empty spec.
const LayoutSpec* FindLayout(const QString& name) {
    // Iterating by reference matters: the address returned must be that of the stored layout, not
    // of a loop copy.
    for (const auto& frozen : FrozenLayouts())
        if (frozen.Name == name) return &frozen;
    return nullptr;
}

}  // namespace kaq::board
