/*
 * Checks the board's colours and pictures by size and by sampled pixels. Stored colour numbers are
 * converted to QColor and back, a board is built for each listed layout to measure the pictures on
 * its controls, and the lamp pictures are drawn for each state and compared. Pixmaps are turned
 * into QImage first, because pixels are read and compared there. The last test changes the
 * program-wide time defaults and has to put them back, as the board takes its lamp style from
 * them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "board/board_pictures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/scoreboard.h"
#include "engine/time_defaults.h"

namespace kaq::board {
namespace {

// The lowest byte is red and the highest of the three is blue: 0x123456 is red 0x56, green 0x34,
// blue 0x12. Both directions are checked, so a stored colour survives being read and written back.
TEST(Pictures, StoredColoursAreBlueGreenRed) {
    const struct {
        unsigned bgr;
        QColor colour;
    } cases[] = {
        {kRed, QColor(255, 0, 0)},    {kGreen, QColor(0, 255, 0)},    {0xFF0000, QColor(0, 0, 255)},
        {kCyan, QColor(0, 255, 255)}, {kOrange, QColor(255, 128, 0)}, {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BgrColour(c.bgr), c.colour) << std::hex << c.bgr;
        EXPECT_EQ(BgrValue(c.colour), c.bgr) << std::hex << c.bgr;
    }
}

// The pictures each layout carries, in the sizes its controls were designed around.
TEST(Pictures, EachLayoutCarriesItsPicturesInTheirSizes) {
    const struct {
        const char* layout;
        QSize weapon, sabre;
        // Flip and config pictures are square, so one number gives both sides. The sabre has its
        // own size because in some layouts it is a little taller than the other weapons, 67
        // against 64 at 1280x768.
        int flip, config;
    } rows[] = {
        {"DERIZ640x480", {130, 29}, {130, 30}, 23, 16},  {"DERIZ800x600", {178, 41}, {178, 41}, 32, 20},
        {"DERIZ1024x600", {178, 41}, {178, 41}, 48, 32}, {"DERIZ1024x768", {178, 41}, {178, 41}, 48, 32},
        {"DERIZ1280x768", {281, 64}, {281, 67}, 48, 50}, {"DERIZ1920x1080T", {281, 64}, {281, 67}, 48, 50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        std::unique_ptr<Scoreboard> board(CreateScoreboard(row.layout));
        EXPECT_EQ(board->Button("cmdWeapon_Select")->Picture().size(), row.weapon);
        EXPECT_EQ(board->Image("imgFoil")->Picture().size(), row.weapon);
        EXPECT_EQ(board->Image("imgEpee")->Picture().size(), row.weapon);
        EXPECT_EQ(board->Image("imgSaber")->Picture().size(), row.sabre);
        EXPECT_EQ(board->Button("cmdFlip")->Picture().size(), QSize(row.flip, row.flip));
        EXPECT_EQ(board->Button("cmdConfig")->Picture().size(), QSize(row.config, row.config));
        // From here on the sizes are the same in every layout.
        EXPECT_EQ(board->Button("Quit")->Picture().size(), QSize(48, 48));
        EXPECT_EQ(board->Image("imgTouchLeft")->Picture().size(), QSize(150, 120));
        EXPECT_EQ(board->Image("imgLogo")->Picture().size(), QSize(441, 221));
        EXPECT_EQ(board->Image("imgSpeaker")->Picture().size(), QSize(201, 248));
        EXPECT_EQ(board->Image("imgLeftFencer")->Picture().size(), QSize(64, 64));
        // Flags and clubs start as black squares of 48 by 48; the middle pixel stands for the
        // whole picture.
        for (const char* blank : {"imgLeftFlag", "imgRightFlag", "imgLeftClub", "imgRightClub"}) {
            const QImage image = board->Image(blank)->Picture().toImage();
            EXPECT_EQ(image.size(), QSize(48, 48)) << blank;
            EXPECT_EQ(image.pixelColor(24, 24), QColor(Qt::black)) << blank;
        }
    }
}

// The colour at the middle of each lamp says whose touch it is.
TEST(Pictures, LampsLightInTheColourOfTheTouch) {
    const struct {
        LampLook look;
        bool red, green, blue;
    } lamps[] = {
        {LampLook::Unlit, false, false, false},
        {LampLook::LeftTouch, true, false, false},
        {LampLook::RightTouch, false, true, false},
        {LampLook::OffTarget, true, true, true},
    };
    for (const auto& lamp : lamps) {
        const QImage image = LampPicture(lamp.look).toImage();
        // Must hold before the pixel is read, since (75, 60) is the middle only in a picture of
        // 150 by 120.
        ASSERT_EQ(image.size(), QSize(150, 120));
        const QColor middle = image.pixelColor(75, 60);
        // A channel counts as lit above 128, which leaves room for shading in the drawing. Off
        // target lights all three channels, so it looks white.
        EXPECT_EQ(middle.red() > 128, lamp.red) << int(lamp.look);
        EXPECT_EQ(middle.green() > 128, lamp.green) << int(lamp.look);
        EXPECT_EQ(middle.blue() > 128, lamp.blue) << int(lamp.look);
    }
    // Muted and sounding speakers differ.
    EXPECT_NE(SpeakerPicture(true).toImage(), SpeakerPicture(false).toImage());
}

// "Target Lights": with triangles each valid-touch lamp carries one on the side facing the other
// fencer, pointing there; the middle keeps the colour of the touch either way.
TEST(Pictures, TargetLightsWithAndWithoutTriangles) {
    // The two marks lie 45 pixels either side of the middle, at half height. A left lamp has its
    // triangle at x = 120, a right lamp at x = 30, and the opposite mark must stay as in the plain
    // picture.
    const QPoint leftMark(120, 60), rightMark(30, 60), middle(75, 60);
    for (const bool lit : {false, true}) {
        for (const Side side : {Side::Left, Side::Right}) {
            SCOPED_TRACE(testing::Message() << "lit " << lit << " side " << int(side));
            const QImage plain = TargetLampPicture(side, lit, false).toImage();
            const QImage marked = TargetLampPicture(side, lit, true).toImage();
            ASSERT_EQ(marked.size(), QSize(150, 120));
            EXPECT_EQ(plain, LampPicture(lit ? (side == Side::Left ? LampLook::LeftTouch : LampLook::RightTouch)
                                             : LampLook::Unlit)
                                 .toImage());
            EXPECT_EQ(marked.pixelColor(middle), plain.pixelColor(middle));
            const QPoint mark = side == Side::Left ? leftMark : rightMark;
            const QPoint other = side == Side::Left ? rightMark : leftMark;
            // Only a lit lamp is checked at the mark itself; an unlit one has to differ from the
            // plain picture somewhere, which the last comparison covers.
            if (lit) {
                EXPECT_NE(marked.pixelColor(mark), plain.pixelColor(mark));
            }
            EXPECT_EQ(marked.pixelColor(other), plain.pixelColor(other));
            EXPECT_NE(marked, plain);
        }
    }
}

// The board draws its valid-touch lamps in the style the defaults screen has chosen.
TEST(Pictures, TheBoardLampsFollowTheTargetLightChoice) {
    std::unique_ptr<Scoreboard> board(CreateScoreboard("DERIZ1024x768"));
    for (const bool triangles : {false, true}) {
        // The setting is stored in the negative, hence the negation. ShowLamps then redraws the
        // lamps, which are unlit because no touch has been made.
        engine::TimeDefaults().NoTriangles = !triangles;
        board->ShowLamps();
        EXPECT_EQ(board->Image("imgTouchLeft")->Picture().toImage(),
                  TargetLampPicture(Side::Left, false, triangles).toImage());
        EXPECT_EQ(board->Image("imgTouchRight")->Picture().toImage(),
                  TargetLampPicture(Side::Right, false, triangles).toImage());
    }
    // These defaults are shared by the whole program, so a choice left here would change the lamps
    // in later tests.
    engine::TimeDefaults() = {};
}

}  // namespace
}  // namespace kaq::board
