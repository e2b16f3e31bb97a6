/*
 * Checks with GoogleTest that the scoreboard layouts describe complete boards whose controls are
 * in place, and that the widgets built from them look right. Plain tests build a few named
 * layouts, while the EachLayout tests run once per name returned by LayoutNames(). Two views of
 * the same data are checked: stored LayoutSpec rectangles in twips, and built widgets in pixels,
 * read through Geometry(). Blocks() and kDrawnOverlaps together define which overlaps are
 * acceptable. Each test creates and owns its boards, so no state passes between tests; since
 * boards are widgets, a QApplication must exist before the first one is created.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <QSet>
#include <QTimer>
#include <cstdlib>
#include <tuple>

#include "board/board_widgets.h"
#include "board/layout_geometry.h"
#include "board/scoreboard.h"

namespace kaq::board {
namespace {

// Every control name with its kind; arrays by member.
QMap<QString, QString> Inventory(const Scoreboard& board) {
    // A sorted map makes two inventories comparable with ==, whatever order the boards list their
    // controls in. The kind is the meta-object's class name with its namespace, such as
    // "kaq::board::BoardSlider". Every listed name must resolve to a control, because the pointer
    // is used unchecked.
    QMap<QString, QString> kinds;
    for (const QString& name : board.ControlNames()) kinds.insert(name, board.Control(name)->metaObject()->className());
    return kinds;
}

TEST(Layouts, FifteenLayoutsWithTheirWindowSizes) {
    const QStringList names = LayoutNames();
    // Adding or removing a layout means changing this number; the EachLayout tests pick up the new
    // list by themselves.
    ASSERT_EQ(names.size(), 15);
    for (const QString& name : names) {
        const LayoutSpec* spec = FindLayout(name);
        // A fatal assertion, because the next line dereferences spec.
        ASSERT_NE(spec, nullptr) << qPrintable(name);
        EXPECT_EQ(spec->Name, name);
    }
    // Lookup is by exact name: 1280x800 exists only with the T suffix, and the plain form must
    // yield null rather than a near match.
    EXPECT_EQ(FindLayout("DERIZ1280x800"), nullptr);
    // Client sizes are in twips, 15 to the pixel, so 9570 is 638 pixels and the 11565 below is
    // 771.
    EXPECT_EQ(FindLayout("DERIZ640x480")->ClientWidth, 9570);
    EXPECT_EQ(FindLayout("DERIZ1280x800T")->ClientHeight, 11565);
}

TEST(Layouts, EveryLayoutOffersEveryControlUnderTheSameKind) {
    std::unique_ptr<Scoreboard> reference(CreateScoreboard("DERIZ1920x1080"));
    const auto expected = Inventory(*reference);
    // 87 names of which two are arrays of nine. The network remotes' sockets are not the
    // window's: their endpoint outlives any one layout.
    EXPECT_EQ(expected.size(), 85 + 18);
    // The count alone would not notice one control swapped for another, so a sample of names is
    // checked too, including both ends of the Command array.
    for (const char* name : {"Command(0)", "Command(8)", "Highlight(8)", "wskBroadcast", "tmrCrawl", "fraUpNext",
                             "sldCmdSel", "cmdNothing", "shpP3Dot", "Label4", "txtPcardBRt"})
        EXPECT_TRUE(expected.contains(name)) << name;
    // Slider1 belongs to DERIZ1360x768T alone, so the reference inventory must not have it.
    EXPECT_FALSE(expected.contains("Slider1"));
    for (const QString& name : LayoutNames()) {
        // A new board for each layout, released at the end of the pass, so only the reference and
        // one other exist at a time.
        std::unique_ptr<Scoreboard> board(CreateScoreboard(name));
        auto kinds = Inventory(*board);
        if (name == "DERIZ1360x768T") {
            // take() returns the kind and also removes the entry, so the full comparison below
            // works for this layout as for the others. If Slider1 were absent, take() would give
            // an empty string and fail here.
            EXPECT_EQ(kinds.take("Slider1"), "kaq::board::BoardSlider");
        }
        // Map equality covers names and kinds, so a missing, extra or differently typed control in
        // any layout fails.
        EXPECT_EQ(kinds, expected) << qPrintable(name);
    }
}

// Parentage matters because a child widget is positioned relative to its frame and is hidden and
// moved with it. One layout is enough here, and the lists include timers, which have a QObject
// parent but no place on screen.
TEST(Layouts, FramesHoldTheirControls) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard("DERIZ800x600"));
    const struct {
        const char* frame;
        QStringList members;
    } frames[] = {
        {"frmFormat",
         {"lblFormat", "optPeriods1", "optPeriods2", "optPeriods3", "shpP1Dot", "shpP2Dot", "shpP3Dot", "Label1",
          "Label2", "Label3"}},
        {"fraUpNext", {"lblUporNext", "lblUpNext", "tmrOpenUpNextFrame", "tmrCrawl"}},
        {"frmSounds", {"imgSpeaker", "cmdNonCombat", "sldSound_Volume"}},
        {"frmTeamRound", {"lblTeamFormat", "Label4", "lblTeamRound"}},
    };
    for (const auto& f : frames)
        for (const QString& member : f.members)
            EXPECT_EQ(board->Control(member)->parent(), board->Control(f.frame)) << qPrintable(member);
}

// Gives a control's rectangle in board pixels. Controls inside frames store positions relative to
// the frame, so mapTo() converts them; without it a child at (5, 5) in a frame at (300, 200) would
// appear at (5, 5) instead of (305, 205). A name that is not a widget gives a null rectangle,
// which QRect neither contains nor intersects with anything. Visibility plays no part, so hidden
// controls are measured too.
QRect Geometry(const Scoreboard& board, const QString& name) {
    auto* w = qobject_cast<QWidget*>(board.Control(name));
    if (!w) return {};
    return QRect(w->mapTo(&board, QPoint(0, 0)), w->size());
}

// Carries only the layout name as its parameter; each test builds its own board from GetParam().
class EachLayout : public ::testing::TestWithParam<QString> {};

TEST_P(EachLayout, CommandButtonsSitInsideTheirHighlightFrames) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard(GetParam()));
    for (int i = 0; i < 9; ++i) {
        const QRect button = Geometry(*board, QString("Command(%1)").arg(i));
        const QRect frame = Geometry(*board, QString("Highlight(%1)").arg(i));
        // Containment alone would accept a tiny button in a huge frame, so the next two checks
        // bound the left margin to 4 pixels and require the frame to be at least 2 pixels wider.
        EXPECT_TRUE(frame.contains(button)) << i;
        EXPECT_LE(button.left() - frame.left(), 4) << i;
        EXPECT_GE(frame.width() - button.width(), 2) << i;
    }
}

TEST_P(EachLayout, LeftAndRightTwinsMirrorEachOther) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard(GetParam()));
    const int width = board->width();
    const std::pair<const char*, const char*> twins[] = {
        {"imgTouchLeft", "imgTouchRight"}, {"shpLeftSBC", "shpRightSBC"},
        {"lblLeftName", "lblRightName"},   {"imgLeftFencer", "imgRightFencer"},
        {"imgLeftFlag", "imgRightFlag"},   {"imgLeftClub", "imgRightClub"},
        {"shpCard_Left", "shpCard_Right"}, {"lblPriority_Left", "lblPriority_Right"},
        {"txtPcardYLt", "txtPcardYRt"},    {"lblPleft", "lblPright"},
        {"shpLtBell", "shpRtBell"},        {"Command(0)", "Command(8)"},
        {"Command(2)", "Command(6)"},      {"Command(3)", "Command(5)"},
    };
    for (const auto& [left, right] : twins) {
        // Both rectangles are in board coordinates, so twins can be compared even when they have
        // different parents.
        const QRect l = Geometry(*board, left), r = Geometry(*board, right);
        // Hand-drawn reference places are a few pixels off; derived ones mirror exactly.
        const int slack = GetParam().startsWith("DERIZ1920x1080") ? 25 : 2;
        // The right twin should start as far from the right edge as the left twin ends from the
        // left one: on a board 1000 wide, a left twin at 10 with width 200 expects its partner at
        // 1000 - 10 - 200 = 790. The wider slack applies to both 1920x1080 layouts, since
        // startsWith() also matches the T name.
        EXPECT_NEAR(r.left(), width - l.left() - l.width(), slack) << left;
        EXPECT_NEAR(l.top(), r.top(), slack) << left;
    }
}

// Digits never need more room than their labels give them.
TEST_P(EachLayout, ScoreAndClockDigitsFitTheirLabels) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard(GetParam()));
    const std::pair<const char*, const char*> texts[] = {{"lblScore_Left", "15"},   {"lblScore_Right", "15"},
                                                         {"lblMins", "9"},          {"lblSecs", "59"},
                                                         {"txtShotClock", "15.00"}, {"lblPriority_Left", "Priority"}};
    for (const auto& [name, text] : texts) {
        auto* label = board->Label(name);
        // The advance is the width the text takes on the line, measured in the label's own font;
        // up to 2 pixels of excess are tolerated.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width() + 2) << name;
    }
}

// The ink of the score and clock digits, placed as the label draws its caption, stays inside the
// label's rectangle: a line box taller than the label would push the glyphs past its edges.
TEST_P(EachLayout, DigitGlyphsStayInsideTheirLabels) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard(GetParam()));
    const std::pair<const char*, QStringList> captions[] = {
        {"lblScore_Left", {"0", "15", "45"}},
        {"lblScore_Right", {"0", "15", "45"}},
        {"lblMins", {"0", "9"}},
        {"lblColon", {":"}},
        {"lblSecs", {"00", "59"}},
    };
    for (const auto& [name, texts] : captions) {
        BoardLabel* label = board->Label(name);
        const QFontMetrics fm(label->font());
        for (const QString& text : texts) {
            // Qt places the line box within the contents rectangle by the label's alignment. The
            // box may extend past the label when the font is taller, which is what the test is
            // after.
            const QRect line = fm.boundingRect(label->contentsRect(), int(label->alignment()), text);
            // tightBoundingRect() is relative to the baseline, with negative y above it, so it is
            // moved to the baseline of the placed line. With a line top of 10 and an ascent of 40,
            // ink starting at y = -30 lands at 10 + 40 - 30 = 20.
            const QRect ink = fm.tightBoundingRect(text).translated(line.left(), line.top() + fm.ascent());
            EXPECT_TRUE(label->rect().contains(ink))
                << name << " \"" << qPrintable(text) << "\" ink " << ink.x() << "," << ink.y() << " " << ink.width()
                << "x" << ink.height() << " in " << label->width() << "x" << label->height();
        }
    }
}

// Controls that are drawn together as one thing: a lamp panel with the name and country over
// it, a card frame with the score, match counter and P-card column inside, the clock frame
// with its digits, a highlight with its button, and the rectangles the layouts share.
QList<QStringList> Blocks(const Scoreboard& board) {
    // Overlap is ignored within one inner list and checked between lists. A new control is only
    // covered once it is named here, and the order of the lists fixes the order of names in the
    // overlap keys.
    QList<QStringList> blocks = {
        {"imgTouchLeft", "lblLeftName", "lblLeftCountry"},
        {"imgTouchRight", "lblRightName", "lblRightCountry"},
        {"shpLeftSBC"},
        {"shpRightSBC"},
        {"shpLeft_Blocking"},
        {"shpRight_Blocking"},
        {"imgLeftFencer"},
        {"imgRightFencer"},
        {"imgLeftFlag", "Shape2"},
        {"imgRightFlag", "Shape1"},
        {"imgLeftClub", "lblLeftClubName"},
        {"imgRightClub", "lblRightClubName"},
        {"imgLogo", "fraUpNext", "txtShotClock"},
        {"shpCard_Left", "lblScore_Left", "lblMatchLeft", "txtPcardYLt", "txtPcardR1Lt", "txtPcardR2Lt", "txtPcardBLt",
         "lblPleft"},
        {"shpCard_Right", "lblScore_Right", "lblMatchRight", "txtPcardYRt", "txtPcardR1Rt", "txtPcardR2Rt",
         "txtPcardBRt", "lblPright"},
        {"shpNonCombat", "lblMins", "lblColon", "lblSecs"},
        {"lblPriority_Left"},
        {"lblPriority_Right"},
        {"shpLtBell"},
        {"shpLtStrip"},
        {"shpRtBell"},
        {"shpRtStrip"},
        {"frmFormat", "frmTeamRound"},
        {"cmdWeapon_Select", "imgFoil", "imgEpee", "imgSaber", "sldCmdSel", "cmdNothing"},
        {"cmdFlip"},
        {"cmdConfig"},
        {"Quit"},
        {"frmSounds"},
    };
    // Highlights surround their buttons by design, so each pair forms one block, while
    // neighbouring pairs must still stay apart.
    for (int i = 0; i < 9; ++i) blocks << QStringList{QString("Command(%1)").arg(i), QString("Highlight(%1)").arg(i)};
    // Only a layout that has Slider1 gets it added to the weapon block. The list is found by
    // value, so the copy below must match the entry above exactly, including order; otherwise
    // indexOf() returns -1, which is no valid index.
    if (board.Control("Slider1"))
        blocks[blocks.indexOf(
            QStringList{"cmdWeapon_Select", "imgFoil", "imgEpee", "imgSaber", "sldCmdSel", "cmdNothing"})]
            << "Slider1";
    return blocks;
}

// Overlaps the two hand-drawn layouts themselves have: the tournament layout's large clock
// digits reach into the club rectangles beside them and its left photo starts one pixel left of
// the window; the picture buttons of the plain one reach 3 pixels into the sound panel; inside
// the panels of both a few rows touch by a pixel. The derived layouts have none.
const QSet<QString> kDrawnOverlaps = {
    "DERIZ1920x1080T imgLeftClub lblMins",   "DERIZ1920x1080T lblLeftClubName lblMins",
    "DERIZ1920x1080T imgRightClub lblSecs",  "DERIZ1920x1080T lblRightClubName lblSecs",
    "DERIZ1920x1080T imgLeftFencer window",  "DERIZ1920x1080 cmdFlip frmSounds",
    "DERIZ1920x1080 cmdConfig frmSounds",    "DERIZ1920x1080 Quit frmSounds",
    "DERIZ1920x1080 lblFormat optPeriods1",  "DERIZ1920x1080 lblTeamFormat Label4",
    "DERIZ1920x1080 Label4 lblTeamRound",    "DERIZ1920x1080 imgSpeaker sldSound_Volume",
    "DERIZ1920x1080T lblFormat optPeriods1", "DERIZ1920x1080T lblTeamFormat Label4",
    "DERIZ1920x1080T Label4 lblTeamRound",   "DERIZ1920x1080T imgSpeaker sldSound_Volume",
};

// Collects every overlap as a text key, "layout a b" or "layout a window", and then accepts only
// those in kDrawnOverlaps.
TEST_P(EachLayout, NothingOverlapsWhatItDoesNotBelongTo) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard(GetParam()));
    const QList<QStringList> blocks = Blocks(*board);
    QStringList found;
    for (int i = 0; i < blocks.size(); ++i) {
        for (const QString& a : blocks[i]) {
            const QRect ra = Geometry(*board, a);
            // A name without a widget has a null rectangle, which is never contained, so a
            // misspelt or missing control is reported here instead of passing unnoticed.
            if (!board->rect().contains(ra)) found << GetParam() + " " + a + " window";
            // Starting at i + 1 visits each pair of blocks once, with the earlier block's control
            // first. Entries in kDrawnOverlaps must use that order: "cmdFlip frmSounds" matches,
            // "frmSounds cmdFlip" would not. Rectangles that merely touch do not intersect.
            for (int j = i + 1; j < blocks.size(); ++j)
                for (const QString& b : blocks[j])
                    if (ra.intersects(Geometry(*board, b))) found << GetParam() + " " + a + " " + b;
        }
    }
    // The check runs one way: an unlisted overlap fails, but a listed one that no longer occurs
    // does not.
    for (const QString& overlap : found) EXPECT_TRUE(kDrawnOverlaps.contains(overlap)) << qPrintable(overlap);
}

// Inside the format, team and sound panels each control keeps clear of the others and of the
// frame's edges; the digits on the period dots are the one deliberate overlap.
TEST_P(EachLayout, PanelsHoldTheirControlsApart) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard(GetParam()));
    const struct {
        const char* frame;
        QList<QStringList> members;
    } panels[] = {
        {"frmFormat",
         {{"lblFormat"},
          {"optPeriods1"},
          {"optPeriods2"},
          {"optPeriods3"},
          {"shpP1Dot", "Label1"},
          {"shpP2Dot", "Label2"},
          {"shpP3Dot", "Label3"}}},
        {"frmTeamRound", {{"lblTeamFormat"}, {"Label4"}, {"lblTeamRound"}}},
        {"frmSounds", {{"imgSpeaker"}, {"cmdNonCombat"}, {"sldSound_Volume"}}},
    };
    for (const auto& panel : panels) {
        // Shrinks the panel by a pixel on each side, so a control touching the frame's edge fails.
        // A 100 x 50 panel leaves 98 x 48 for its controls.
        const QRect inside = Geometry(*board, panel.frame).adjusted(1, 1, -1, -1);
        for (int i = 0; i < panel.members.size(); ++i)
            for (const QString& a : panel.members[i]) {
                const QRect ra = Geometry(*board, a);
                EXPECT_TRUE(inside.contains(ra)) << qPrintable(a);
                // Same pairing as in the overlap test above, so the keys also follow the order of
                // the table, as in "lblFormat optPeriods1".
                for (int j = i + 1; j < panel.members.size(); ++j)
                    for (const QString& b : panel.members[j])
                        if (ra.intersects(Geometry(*board, b))) {
                            EXPECT_TRUE(kDrawnOverlaps.contains(GetParam() + " " + a + " " + b))
                                << qPrintable(a + " " + b);
                        }
            }
    }
}

// Every command caption shows whole, on the smallest layouts too.
TEST_P(EachLayout, CommandCaptionsFitTheirButtons) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard(GetParam()));
    for (int i = 0; i < 9; ++i) {
        BoardButton* button = board->Button(QString("Command(%1)").arg(i));
        // The list holds its own copy of the original caption, so setText() in the loop cannot
        // disturb it. "Halt" is tried on all nine buttons in addition to the caption each starts
        // with.
        for (const QString& caption : {button->text(), QString("Halt")}) {
            button->setText(caption);
            // CaptionFont() is read after the caption is set, so the measurement uses the font for
            // that text. In a button 80 pixels wide, a caption may take 78.
            EXPECT_LE(QFontMetrics(button->CaptionFont()).horizontalAdvance(caption), button->width() - 2)
                << i << " " << qPrintable(caption);
        }
    }
}

// The arrangement rules every layout keeps, checked on the stored data in twips.
TEST_P(EachLayout, LampBandHighlightsAndSharedRectanglesFollowTheRules) {
    // Dereferenced directly because the parameter comes from LayoutNames(), whose names the first
    // test shows to be findable.
    const LayoutSpec& spec = *FindLayout(GetParam());
    // Reads the stored places without building a board. The values are twips held in a QRect, so
    // they must not be mixed with results of Geometry(). A control missing from the layout gives
    // an empty rectangle at the origin.
    auto rect = [&spec](const char* name) {
        const ControlGeom* g = spec.Find(name);
        return g ? QRect(g->Left, g->Top, g->Width, g->Height) : QRect();
    };
    // The lamp panels: about a third of the height, a fifth on the tournament layouts (the key
    // sizes put 1440 x 900 a little over 37 %).
    const double lampShare = 100.0 * rect("imgTouchLeft").height() / spec.ClientHeight;
    // The share is a percentage of the client height: a lamp of 2300 twips in a height of 11565
    // gives about 19.9, inside the tournament range but far below the plain one.
    if (spec.Tournament) {
        EXPECT_GE(lampShare, 18.5);
        EXPECT_LE(lampShare, 21.5);
    } else {
        EXPECT_GE(lampShare, 30.5);
        EXPECT_LE(lampShare, 37.5);
    }
    EXPECT_EQ(rect("imgTouchLeft").size(), rect("imgTouchRight").size());
    for (int i = 0; i < 9; ++i) {
        const QRect button = rect(qPrintable(QString("Command(%1)").arg(i)));
        const QRect frame = rect(qPrintable(QString("Highlight(%1)").arg(i)));
        // The same margins as in the pixel test, in twips: 60 is 4 pixels and 30 is 2. The stored
        // data also has upper limits, with frames at most 150 twips (10 pixels) wider and 75 to
        // 135 (5 to 9 pixels) taller than their buttons.
        EXPECT_GE(button.left() - frame.left(), 0) << i;
        EXPECT_LE(button.left() - frame.left(), 60) << i;
        EXPECT_GE(button.top() - frame.top(), 0) << i;
        EXPECT_LE(button.top() - frame.top(), 60) << i;
        EXPECT_GE(frame.width() - button.width(), 30) << i;
        EXPECT_LE(frame.width() - button.width(), 150) << i;
        EXPECT_GE(frame.height() - button.height(), 75) << i;
        EXPECT_LE(frame.height() - button.height(), 135) << i;
    }
    const std::pair<const char*, const char*> shared[] = {
        {"imgLeftClub", "lblLeftClubName"}, {"imgRightClub", "lblRightClubName"},
        {"imgLeftFlag", "Shape2"},          {"imgRightFlag", "Shape1"},
        {"imgLogo", "fraUpNext"},           {"frmFormat", "frmTeamRound"},
    };
    // The hand-drawn places differ by a pixel at most.
    for (const auto& [a, b] : shared) {
        const QRect ra = rect(a), rb = rect(b);
        // The two differences are added, so the one-pixel allowance is shared: 15 twips off in
        // left alone passes, 15 in both left and top makes 30 and fails. Sizes are treated the
        // same way below.
        EXPECT_LE(std::abs(ra.left() - rb.left()) + std::abs(ra.top() - rb.top()), 15) << a << " " << b;
        EXPECT_LE(std::abs(ra.width() - rb.width()) + std::abs(ra.height() - rb.height()), 15) << a << " " << b;
    }
}

// Runs while GoogleTest registers its tests, before any test body, so LayoutNames() must work
// without a board.
std::vector<QString> AllLayouts() {
    const QStringList names = LayoutNames();
    return {names.begin(), names.end()};
}

// The layout name becomes part of the test name. GoogleTest requires these to be unique and made
// of letters, digits or underscores, which limits how a new layout can be named.
INSTANTIATE_TEST_SUITE_P(All, EachLayout, ::testing::ValuesIn(AllLayouts()),
                         [](const auto& info) { return info.param.toStdString(); });

// Samples eight layouts for traits that geometry does not show; the rows are expectations to
// update when a layout's look is changed on purpose.
TEST(Layouts, LooksThatDifferByLayout) {
    const struct {
        const char* layout;
        bool weaponCaption, clubsShown, transparentDigits, previewKeys;
        unsigned nameColour;
    } rows[] = {
        {"DERIZ640x480", false, true, false, false, 0x484848},   {"DERIZ800x600", false, true, false, false, 0x303030},
        {"DERIZ1024x600", false, false, false, false, 0x484848}, {"DERIZ1024x768", false, true, false, true, 0x484848},
        {"DERIZ1280x768", true, true, false, true, 0x484848},    {"DERIZ1920x1080", true, true, false, false, 0x484848},
        {"DERIZ1360x768T", true, true, false, true, 0x484848},   {"DERIZ1920x1080T", true, true, true, false, 0x484848},
    };
    for (const auto& row : rows) {
        std::unique_ptr<Scoreboard> board(CreateScoreboard(row.layout));
        EXPECT_EQ(board->Button("cmdWeapon_Select")->text().isEmpty(), !row.weaponCaption) << row.layout;
        // isVisibleTo() tells whether the image would show if the board did. The board is never
        // shown here, so isVisible() would be false for every control.
        EXPECT_EQ(board->Image("imgLeftClub")->isVisibleTo(board.get()), row.clubsShown) << row.layout;
        EXPECT_EQ(board->Label("lblMins")->Transparent(), row.transparentDigits) << row.layout;
        EXPECT_EQ(board->Layout().PreviewKeys, row.previewKeys) << row.layout;
        EXPECT_EQ(board->Label("lblLeftName")->ForeColour(), row.nameColour) << row.layout;
    }
    std::unique_ptr<Scoreboard> t1600(CreateScoreboard("DERIZ1600x900T"));
    // This layout is deliberately uneven: the left score has larger digits than the right.
    EXPECT_GT(t1600->Label("lblScore_Left")->font().pixelSize(), t1600->Label("lblScore_Right")->font().pixelSize());
    std::unique_ptr<Scoreboard> r1360(CreateScoreboard("DERIZ1360x768"));
    EXPECT_TRUE(r1360->Image("imgRightClub")->Picture().isNull());
}

// Pins exact stored values of the two hand-drawn layouts, so an accidental change to the tables is
// caught. In pixels, the score's 24540 is 1636 and its height of 3225 is 215.
TEST(Layouts, ReferenceLayoutKeepsItsDrawnPlaces) {
    const LayoutSpec* spec = FindLayout("DERIZ1920x1080");
    const ControlGeom* score = spec->Find("lblScore_Right");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->Left, 24540);
    EXPECT_EQ(score->Height, 3225);
    EXPECT_DOUBLE_EQ(score->Font, 159.75);
    const LayoutSpec* t = FindLayout("DERIZ1920x1080T");
    EXPECT_EQ(t->Find("lblSecs")->Width, 6795);
    EXPECT_EQ(t->Find("Command(4)")->Height, 795);
    EXPECT_EQ(t->Find("frmFormat")->Left, 9120);  // not in the difference table: as the reference
}

// Describes a board straight after creation, before any command or event reaches it.
TEST(Layouts, InitialLookOfTheBoard) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard("DERIZ1280x1024"));
    EXPECT_EQ(board->Label("lblScore_Left")->text(), "0");
    EXPECT_EQ(board->Label("lblScore_Left")->ForeColour(), 0x0000FFu);
    EXPECT_EQ(board->Label("lblScore_Right")->ForeColour(), 0x00FF00u);
    EXPECT_FALSE(board->Label("lblScoringDisarmed")->isVisibleTo(board.get()));
    EXPECT_EQ(board->CommandSelector(), 1);
    // Of the four timers checked, only this one runs from the start, every 5000 ms. The others
    // stay idle until started, though tmrCrawl already has its 150 ms interval set.
    EXPECT_TRUE(board->Timer("tmrBroadcastIP")->isActive());
    EXPECT_EQ(board->Timer("tmrBroadcastIP")->interval(), 5000);
    for (const char* t : {"tmrNextFlasher", "tmrOpenUpNextFrame", "tmrCrawl"})
        EXPECT_FALSE(board->Timer(t)->isActive()) << t;
    EXPECT_EQ(board->Timer("tmrCrawl")->interval(), 150);
    // All nine highlights start out visible, although the selector stands at 1.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(board->Shape(QString("Highlight(%1)").arg(i))->isVisibleTo(board.get()));
    EXPECT_TRUE(board->Option("optPeriods1")->isChecked());
    EXPECT_EQ(board->Slider("sldSound_Volume")->value(), 8);
}

}  // namespace
}  // namespace kaq::board
