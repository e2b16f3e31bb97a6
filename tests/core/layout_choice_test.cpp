/*
 * Checks how a screen size, a saved text and the picker's flags turn into the name of a layout,
 * and how that saved text survives on disk. The first tests take the size table, the tablet rows
 * and the text parser one at a time. The DecideLayout tests then combine them through a
 * LayoutChoiceState that carries the screen size in and the decided size, flags and name out. The
 * SavedChoiceFile tests add the real file in the data folder, and the last test covers the
 * arithmetic of the splash's shrinking.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>

#include "core/data_folder.h"
#include "core/layout_choice.h"

namespace kaq {
namespace {

// The size table as an operator reads it: a row per width band, a column per height band.
struct Band {
    // Both ends belong to the band.
    int from, to;
};
// Each band starts one pixel after the one before it ends, so no size falls between two rows. The
// last upper end is only the largest width tried here.
constexpr Band kWidths[] = {{0, 799},     {800, 1023},  {1024, 1279}, {1280, 1359},
                            {1360, 1439}, {1440, 1599}, {1600, 1919}, {1920, 7680}};
constexpr Band kHeights[] = {{0, 569}, {570, 737}, {738, 869}, {870, 993}, {994, 1019}, {1020, 1049}, {1050, 4320}};
// Indexed by width band, then height band: 1366 x 768 lies in row 4 (1360 to 1439) and column 2
// (738 to 869), which gives 1360x768.
const char* const kExpected[8][7] = {
    {"640x480", "640x480", "640x480", "640x480", "640x480", "640x480", "640x480"},
    {"640x480", "800x600", "800x600", "800x600", "800x600", "800x600", "800x600"},
    {"640x480", "1024x600", "1024x768", "1024x768", "1024x768", "1024x768", "1024x768"},
    {"640x480", "1024x600", "1280x768", "1280x768", "1280x1024", "1280x1024", "1280x1024"},
    {"640x480", "1024x600", "1360x768", "1360x768", "1280x1024", "1280x1024", "1280x1024"},
    {"640x480", "1024x600", "1360x768", "1440x900", "1440x900", "1440x900", "1440x900"},
    {"640x480", "1024x600", "1280x768", "1600x900", "1600x900", "1680x1050", "1680x1050"},
    {"640x480", "1024x600", "1280x768", "1600x900", "1600x900", "1680x1050", "1920x1080"},
};

TEST(SizeLayout, EveryCellHoldsAtBothEndsOfItsBands) {
    // Four corners for each of the 56 cells, 224 sizes in all, so a limit that is off by one pixel
    // in either direction shows up as a neighbour's layout.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 7; ++c)
            for (int w : {kWidths[r].from, kWidths[r].to})
                for (int h : {kHeights[c].from, kHeights[c].to})
                    EXPECT_EQ(SizeLayout(w, h), QString("DERIZ") + kExpected[r][c]) << w << " x " << h;
}

// Real screens mostly fall inside a band, not on its edge: 1280 x 720 has the width for row 3, but
// its height of 720 stays below 738 and selects 1024x600. The -1 x -1 row shows that a size below
// both tables still gets the smallest layout.
TEST(SizeLayout, CommonScreens) {
    struct Case {
        int w, h;
        const char* layout;
    } cases[] = {
        {1366, 768, "DERIZ1360x768"},   {1280, 720, "DERIZ1024x600"},   {800, 480, "DERIZ640x480"},
        {1152, 864, "DERIZ1024x768"},   {1400, 1050, "DERIZ1280x1024"}, {1600, 1200, "DERIZ1680x1050"},
        {1920, 1200, "DERIZ1920x1080"}, {3840, 2160, "DERIZ1920x1080"}, {1280, 800, "DERIZ1280x768"},
        {-1, -1, "DERIZ640x480"},
    };
    for (const Case& c : cases) EXPECT_EQ(SizeLayout(c.w, c.h), c.layout) << c.w << " x " << c.h;
}

// Unlike the size table, the tablet rows leave gaps. The misses sit right beside the limits: 1279
// is one pixel too narrow, 737 one too low and 994 one too high for the 1280 row, while 1440 x 900
// falls between the rows that end at 1439 and start at 1600.
TEST(TabletLayout, OnlyItsFourRowsSelectALayout) {
    struct Case {
        int w, h;
        const char* layout;  // "" when no tablet layout fits
    } cases[] = {
        {1280, 738, "DERIZ1280x800T"},
        {1359, 993, "DERIZ1280x800T"},
        {1360, 768, "DERIZ1360x768T"},
        {1439, 993, "DERIZ1360x768T"},
        {1600, 870, "DERIZ1600x900T"},
        {1919, 1019, "DERIZ1600x900T"},
        {1920, 1050, "DERIZ1920x1080T"},
        {3840, 2160, "DERIZ1920x1080T"},
        {1279, 800, ""},
        {1280, 737, ""},
        {1280, 994, ""},
        {1440, 900, ""},
        {1600, 1020, ""},
        {1920, 1049, ""},
        {800, 600, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TabletLayout(c.w, c.h), c.layout) << c.w << " x " << c.h;
}

TEST(SavedChoice, ParsesOnlyTheSavedForm) {
    struct Case {
        const char* text;
        bool valid;
        // Malformed rows leave out the remaining fields, which are not compared for them.
        bool tablet = false;
        int w = 0, h = 0;
    } cases[] = {
        {"T1600x900", true, true, 1600, 900},
        {"1920x1080", true, false, 1920, 1080},
        {"640x480", true, false, 640, 480},
        {"", false},
        {"1600X900", false},   // the separator is a lower-case x
        {"t1600x900", false},  // the tablet mark is a capital T
        {"x900", false},
        {"1600x", false},
        {"1600", false},
        {"T", false},
        {"16a0x900", false},
        {"1600x900x2", false},
        {"-1600x900", false},
        {"0x0", false},
        {" 1600x900", false},
        {"99999999999x900", false},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseSavedChoice(c.text);
        // Must stop the test on a mismatch: the lines below dereference the result, which an
        // unexpected rejection would leave empty.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->Tablet, c.tablet) << c.text;
        EXPECT_EQ(parsed->Width, c.w) << c.text;
        EXPECT_EQ(parsed->Height, c.h) << c.text;
        // Writing the parsed choice out again has to give the same text, so that a kept choice
        // reads back unchanged.
        EXPECT_EQ(ChoiceText(*parsed), c.text);
    }
}

// A valid saved text replaces the screen's size and sets RezChosen; a malformed one leaves both
// alone. T800x600 parses but fits no tablet row, so the size table decides and RezTablet ends up
// false.
TEST(DecideLayout, ScreenPickerAndSavedChoice) {
    struct Case {
        const char* what;
        int screenW, screenH;
        bool pickedChosen, pickedTablet;  // what a picker button already set
        const char* saved;
        const char* layout;
        int rezW, rezH;
        bool chosen, tablet;
    } cases[] = {
        {"screen keeps its own size", 1366, 768, false, false, "", "DERIZ1360x768", 1366, 768, false, false},
        {"tablet size without a choice", 1280, 800, false, false, "", "DERIZ1280x768", 1280, 800, false, false},
        {"saved tablet wins", 1024, 768, false, false, "T1600x900", "DERIZ1600x900T", 1600, 900, true, true},
        {"saved size wins", 1024, 768, false, false, "1920x1080", "DERIZ1920x1080", 1920, 1080, true, false},
        {"saved tablet size, no T", 1920, 1080, false, false, "1280x800", "DERIZ1280x768", 1280, 800, true, false},
        {"tablet outside its rows", 1920, 1080, false, false, "T800x600", "DERIZ800x600", 800, 600, true, false},
        {"malformed: capital X", 1920, 1080, false, false, "1600X900", "DERIZ1920x1080", 1920, 1080, false, false},
        {"malformed: words", 1024, 768, false, false, "big screen", "DERIZ1024x768", 1024, 768, false, false},
        {"picker tablet", 1360, 768, true, true, "", "DERIZ1360x768T", 1360, 768, true, true},
        {"picker automatic", 1600, 1200, true, false, "", "DERIZ1680x1050", 1600, 1200, true, false},
    };
    for (const Case& c : cases) {
        LayoutChoiceState state;
        state.RezWidth = c.screenW;
        state.RezHeight = c.screenH;
        state.RezChosen = c.pickedChosen;
        state.RezTablet = c.pickedTablet;
        EXPECT_EQ(DecideLayout(state, c.saved), c.layout) << c.what;
        // The name is both returned and stored in the state, and the two must agree.
        EXPECT_EQ(state.LayoutName, c.layout) << c.what;
        EXPECT_EQ(state.RezWidth, c.rezW) << c.what;
        EXPECT_EQ(state.RezHeight, c.rezH) << c.what;
        EXPECT_EQ(state.RezChosen, c.chosen) << c.what;
        EXPECT_EQ(state.RezTablet, c.tablet) << c.what;
    }
}

TEST(DecideLayout, EveryPickerButtonGivesTheLayoutOfItsOwnSize) {
    for (const PickerButton& button : PickerButtons()) {
        const bool tablet = button.Column == PickerColumn::Tablet;
        // As the button leaves it, on a screen that would choose something else.
        LayoutChoiceState state;
        state.RezWidth = button.Width;
        state.RezHeight = button.Height;
        state.RezChosen = true;
        state.RezTablet = tablet;
        const QString own = QString("DERIZ%1x%2%3").arg(button.Width).arg(button.Height).arg(tablet ? "T" : "");
        EXPECT_EQ(DecideLayout(state, ""), own) << button.Name;
        // And as the next start reads it back from the saved text.
        LayoutChoiceState next;
        // A 640 x 480 screen by itself gives DERIZ640x480, so any other expected name can only
        // come from the saved text.
        next.RezWidth = 640;
        next.RezHeight = 480;
        EXPECT_EQ(DecideLayout(next, PickerChoiceText(button)), own) << button.Name;
    }
}

class SavedChoiceFile : public ::testing::Test {
protected:
    // Also cleared before each test, so that files left by an interrupted run cannot decide the
    // outcome.
    void SetUp() override { QDir(DataFolderPath()).removeRecursively(); }
    void TearDown() override { QDir(DataFolderPath()).removeRecursively(); }

    // Writes raw bytes without going through KeepSavedChoice, so a test can store content that
    // function would not produce. The file is closed when the helper returns, before anyone reads
    // it.
    static void Write(const QByteArray& bytes) {
        QDir().mkpath(DataFolderPath());
        QFile file(RezDefaultPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Content() {
        QFile file(RezDefaultPath());
        // The marker keeps an absent file distinct from one that exists but is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(SavedChoiceFile, LivesInTheDataFolderAndIsOneQuotedLine) {
    EXPECT_EQ(RezDefaultPath(), DataFolderPath() + "RezDefault.kaq");
    // The data folder may not exist yet when the choice is kept.
    KeepSavedChoice(RezDefaultPath(), true, "T1600x900");
    // Neither side opens the file in text mode, so the quotes and the CR LF are compared byte for
    // byte.
    EXPECT_EQ(Content(), QByteArray("\"T1600x900\"\r\n"));
    EXPECT_EQ(ReadSavedChoice(RezDefaultPath()), "T1600x900");

    KeepSavedChoice(RezDefaultPath(), true, "");
    EXPECT_EQ(Content(), QByteArray("\"\"\r\n"));
    EXPECT_EQ(ReadSavedChoice(RezDefaultPath()), "");

    // With false the file is removed, even though a text is passed along.
    KeepSavedChoice(RezDefaultPath(), false, "1920x1080");
    EXPECT_FALSE(QFile::exists(RezDefaultPath()));
    EXPECT_EQ(ReadSavedChoice(RezDefaultPath()), "");
    // Forgetting what is not there is no failure.
    KeepSavedChoice(RezDefaultPath(), false, "");
}

TEST_F(SavedChoiceFile, AnyContentEndsInALayout) {
    struct Case {
        const char* what;
        // A QByteArray with an explicit length, because the binary row starts with a zero byte
        // that would end a C string at once.
        QByteArray bytes;
        const char* layout;  // on a 1024 x 768 screen
    } cases[] = {
        {"quoted tablet", "\"T1360x768\"\r\n", "DERIZ1360x768T"},
        {"LF only", "\"1280x1024\"\n", "DERIZ1280x1024"},
        {"no quotes", "1920x1080\r\n", "DERIZ1920x1080"},
        {"more items", "\"800x600\",\"T1920x1080\"\r\n", "DERIZ800x600"},
        {"empty file", "", "DERIZ1024x768"},
        {"blank line", "\r\n", "DERIZ1024x768"},
        {"unclosed quote", "\"T1600x", "DERIZ1024x768"},
        {"binary", QByteArray("\x00\xff\xfe\x01x\x80", 6), "DERIZ1024x768"},
        {"huge", QByteArray(100000, '7') + "x1", "DERIZ1024x768"},
    };
    for (const Case& c : cases) {
        // Opening for writing truncates the file, so nothing of the previous row remains.
        Write(c.bytes);
        LayoutChoiceState state;
        state.RezWidth = 1024;
        state.RezHeight = 768;
        EXPECT_EQ(DecideLayout(state, ReadSavedChoice(RezDefaultPath())), c.layout) << c.what;
    }
}

TEST(SplashZoom, FitsTheWorkAreaAndShrinksAwayInTheKnownNumberOfSteps) {
    // Width 441 and height 221 pixels, in twips.
    EXPECT_FLOAT_EQ(SplashFitZoom(6615 * 2, 3315, 6615, 3315), 1.0f);
    // The smaller of the two scales counts: three times the height does not help when the width
    // fits exactly once.
    EXPECT_FLOAT_EQ(SplashFitZoom(6615, 3315 * 3, 6615, 3315), 1.0f);
    // Divided as a floating-point number: a whole 3307 would miss 0.5 by more than the comparison
    // allows.
    EXPECT_FLOAT_EQ(SplashFitZoom(6615 / 2.0, 3315, 6615, 3315), 0.5f);
    struct Case {
        float start;
        int steps;
    } cases[] = {{1.0f, 45}, {2.0f, 59}, {0.5f, 32}};
    for (const Case& c : cases) {
        float zoom = c.start;
        int steps = 0;
        // The step that drops below the end is counted too. At 5 % less per step and an end of
        // 0.1, a start of 1.0 stands at about 0.105 after 44 steps and 0.099 after 45.
        while (zoom >= kSplashEndZoom) {
            zoom = NextSplashZoom(zoom);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.start;
    }
}

}  // namespace
}  // namespace kaq
