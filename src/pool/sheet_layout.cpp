/*
 * Builds the three fixed layouts of the pool sheet and picks one by pool size and screen width.
 * Each layout starts from the defaults of SheetLayout, overrides what differs and is kept in a
 * function static, so it is built on the first call and later calls return the same object. The
 * two compact sheets share the rows and columns set by CompactGrid and add their own result
 * columns, which start where the score cells end. Blocks are in pixels, while the Places tables
 * are in twips.
 */
#include "pool/sheet_layout.h"

namespace kaq::pool {
namespace {

// The rows, columns and result columns of the two compact sheets, inside the grid block.
void CompactGrid(SheetLayout& l) {
    // ResultX and ResultWidth are left to the caller, because they depend on how many cells a row
    // has; if they are not set, the defaults stay, starting at 634. The titles end at 32 + 17 =
    // 49, three pixels above the first row.
    l.HeaderTop = 32;
    l.HeaderHeight = 17;
    l.RowTop = 52;
    l.RowHeight = 28;
    l.NumberX = 8;
    l.NumberWidth = 25;
    l.NameX = 36;
    l.NameWidth = 105;
    // With a pitch of 28, eight cells end at 148 + 224 = 372 and sixteen at 148 + 448 = 596, four
    // pixels before the result columns of the two sheets at 376 and 600.
    l.CellX = 148;
    l.CellWidth = 28;
}

}  // namespace

const SheetLayout& Pool16Layout() {
    static const SheetLayout layout = [] {
        SheetLayout l;
        l.ObjectName = QStringLiteral("frmPool16");
        l.Rows = 16;
        l.Client = QSize(1004, 694);
        l.Grid = QPoint(8, 8);
        // Rows and Grid must be set before this, since the blocks are placed from them. With the
        // default columns GridWidth() is 762 + 32 - 2 = 792, so the lists start at 8 + 792 + 14 =
        // 814.
        l.Lists = QRect(l.Grid.x() + l.GridWidth() + 14, 8, 172, l.GridHeight());
        // GridHeight() is 24 - 2 + 16 * 21 = 358, which puts the panel at 8 + 358 + 12 = 378 and
        // its lower edge at 680, inside the client height of 694.
        l.Panel = QRect(8, l.Grid.y() + l.GridHeight() + 12, 640, 302);
        l.Buttons = QRect(660, l.Panel.top(), 336, 302);
        return l;
    }();
    return layout;
}

const SheetLayout& Pool8Layout() {
    static const SheetLayout layout = [] {
        SheetLayout l;
        l.ObjectName = QStringLiteral("frmPool8");
        l.Rows = 8;
        l.Client = QSize(612, 448);
        l.FontPx = 12;
        l.CellFontPx = 16;
        l.ButtonFontPx = 13;
        CompactGrid(l);
        l.ResultX = {376, 404, 436, 468, 508};
        l.ResultWidth = {25, 29, 29, 37, 25};
        // Frame1 holds the grid and, below it, the bout panel (Frame2); the lists and the
        // buttons stand in a column on the right, the previous bout and the assignment below.
        l.Grid = QPoint(5, 8);
        // Larger than the 535 by 278 that GridFrameSize() would work out, because the frame also
        // surrounds the bout panel: it ends at 8 + 377 = 385, the panel at 284 + 100 = 384.
        l.GridFrame = QSize(541, 377);
        l.Lists = QRect(548, 44, 56, 160);
        // The same rectangle as Frame2 in the table below: 90, 4260, 8040 and 1500 twips divided
        // by 15 give 6, 284, 536 and 100. Buttons matches Shape2 in the same way, so a change to
        // one needs the other.
        l.Panel = QRect(6, 284, 536, 100);
        l.Buttons = QRect(547, 215, 60, 171);
        // Naming a parent does not move the origin: cmdSkipBout at 3375, 4680 is pixel 225, 312 of
        // the window, which is 219, 28 inside Frame2. The two bout lists share one rectangle, so
        // the one in front covers the other.
        l.Places = {
            {"Label6", {195, 360, 585, 435}, "Frame1"},
            {"lblStripNum", {795, 360, 1155, 435}, "Frame1"},
            {"Label11", {2415, 300, 5715, 315}, "Frame1"},
            {"Frame2", {90, 4260, 8040, 1500}},
            {"Shape1", {1665, 4260, 2655, 1455}, "Frame2"},
            {"lblOn", {1725, 4320, 1500, 375}},
            {"NowRt", {1725, 4740, 1575, 390}},
            {"NowLt", {1725, 5160, 1575, 390}},
            {"cmdSkipBout", {3375, 4680, 855, 930}, "Frame2"},
            {"lblNext", {4395, 4320, 1695, 375}},
            {"NextRt", {4455, 4740, 1695, 390}},
            {"NextLt", {4455, 5160, 1695, 390}},
            {"lblHole", {6315, 4320, 1695, 375}},
            {"HoleRt", {6375, 4740, 1695, 390}},
            {"HoleLt", {6375, 5160, 1695, 390}},
            {"Label8", {170, 4500, 1455, 255}},
            {"lblBoutNumber", {255, 4920, 1215, 255}},
            {"Label9", {155, 5340, 1155, 315}, "Frame2"},
            {"lblNumBouts", {1350, 5340, 300, 255}, "Frame2"},
            {"lblBoutsToGo", {8205, 0, 915, 615}},
            {"lstBoutList", {8220, 660, 840, 2490}},
            {"lstSkipped", {8220, 660, 840, 2490}},
            {"Shape2", {8205, 3225, 900, 2565}},
            {"cmdSkipped", {8220, 3240, 870, 615}},
            {"cmdUndo", {8220, 3840, 870, 375}},
            {"cmdFinalize", {8220, 4200, 870, 555}},
            {"cmd5Mins", {8220, 4770, 870, 555}},
            {"cmdDone", {8220, 5340, 870, 435}},
            {"Line1", {75, 5805, 8115, 30}, "."},
            {"chkPoolToDE", {120, 5880, 4995, 225}},
            {"lblPrevBout", {5160, 5880, 1290, 255}, "."},
            {"txtPrevBout", {6480, 5880, 990, 390}, "."},
            {"lblPrevScore", {7650, 5880, 585, 255}, "."},
            {"txtPrevScore", {8250, 5880, 765, 390}, "."},
            {"Line2", {0, 6285, 9180, 30}, "."},
            {"lblRef", {0, 6360, 975, 330}, "."},
            {"lblRefName", {1200, 6360, 2895, 330}, "."},
            {"lblTime", {4440, 6360, 735, 330}, "."},
            {"lblStartTime", {5280, 6360, 855, 330}, "."},
            {"lblPool", {6360, 6360, 735, 330}, "."},
            {"lblPoolTab", {7320, 6360, 1815, 330}, "."},
        };
        return l;
    }();
    return layout;
}

const SheetLayout& Pool16ScrollLayout() {
    static const SheetLayout layout = [] {
        SheetLayout l;
        l.ObjectName = QStringLiteral("frmPool16scroll");
        l.Rows = 16;
        l.Client = QSize(571, 424);
        l.FontPx = 11;
        l.ButtonFontPx = 13;
        l.SmallButtonFontPx = 10;
        CompactGrid(l);
        l.ResultX = {600, 628, 660, 692, 732};
        l.ResultWidth = {25, 29, 29, 37, 25};
        l.Scrolling = true;
        // Shows 485 by 279 pixels of a block that is 761 by 505, which leaves 276 across and 226
        // down to reach by scrolling.
        l.Viewport = QRect(0, 0, 485, 279);
        l.VBar = QRect(488, 0, 17, 273);
        l.HBar = QRect(0, 280, 481, 17);
        // 100 / 15 is 6.67, rounded to a whole pixel.
        l.ScrollStep = 7;  // a hundred twips
        l.GridFrame = QSize(761, 505);
        l.Lists = QRect(512, 40, 57, 356);
        // Starts three pixels below the horizontal bar, whose lower edge is 280 + 17 = 297.
        l.Panel = QRect(0, 300, 412, 105);
        l.Buttons = QRect(415, 303, 99, 83);
        // The grid block scrolls: these places are inside it (it starts at the window's corner).
        l.Places = {
            {"Label6", {120, 240, 915, 435}, "Frame1"},
            {"lblStripNum", {1080, 240, 1035, 435}, "Frame1"},
            {"Label11", {2400, 180, 5715, 315}, "Frame1"},
            {"Line1", {0, 4462, 7650, 30}, "."},
            {"Frame2", {0, 4500, 6180, 1575}},
            {"lblOn", {0, 4485, 1080, 255}},
            {"cmdSkipBout", {1080, 4500, 1305, 255}, "Frame2"},
            {"lblNext", {2400, 4485, 735, 255}},
            {"lblHole", {4440, 4485, 1215, 255}},
            {"NowRt", {120, 4740, 1875, 360}},
            {"NowLt", {120, 5100, 1875, 360}},
            {"NextRt", {2160, 4740, 1875, 360}},
            {"NextLt", {2160, 5100, 1875, 360}},
            {"HoleRt", {4200, 4740, 1875, 360}},
            {"HoleLt", {4200, 5100, 1875, 360}},
            {"lblPrevBout", {720, 5490, 1335, 255}},
            {"txtPrevBout", {2160, 5490, 990, 315}},
            {"lblPrevScore", {3480, 5490, 615, 255}},
            {"txtPrevScore", {4200, 5490, 765, 315}},
            {"lblRef", {120, 5805, 375, 255}},
            {"lblRefName", {540, 5805, 1455, 255}},
            {"lblTime", {2160, 5805, 1095, 255}},
            {"lblStartTime", {3300, 5805, 735, 255}},
            {"lblPool", {4200, 5805, 495, 255}},
            {"lblPoolTab", {4860, 5805, 1215, 255}},
            {"Shape2", {6225, 4545, 1470, 1245}},
            {"cmdFinalize", {6240, 4560, 720, 495}},
            {"cmdSkipped", {6960, 4560, 720, 495}},
            {"cmdUndo", {6240, 5070, 720, 315}},
            {"cmd5Mins", {6240, 5460, 720, 315}},
            {"cmdDone", {6960, 5100, 720, 675}},
            {"Shape1", {7665, 0, 885, 5955}},
            {"lblBoutsToGo", {7680, 15, 855, 495}},
            {"lstBoutList", {7680, 600, 855, 5340}},
            {"lstSkipped", {7680, 600, 855, 5340}},
            {"Line2", {0, 6075, 7650, 30}, "."},
            {"chkPoolToDE", {60, 6105, 4935, 240}},
            {"Label8", {5040, 6105, 1215, 255}, "."},
            {"lblBoutNumber", {6360, 6105, 375, 255}, "."},
            {"Label9", {6960, 6105, 1080, 255}},
            {"lblNumBouts", {8040, 6105, 435, 255}},
        };
        return l;
    }();
    return layout;
}

const SheetLayout& ChooseSheetLayout(int poolSize, int rezWidth) {
    // Tested first, so eight fencers or fewer, zero included, get the compact sheet whatever the
    // screen width.
    if (poolSize <= 8) return Pool8Layout();
    // The limit is inclusive: with nine fencers a width of 800 gives the scrolling sheet and 801
    // the large one. Both have sixteen rows, the most a layout here offers.
    return rezWidth <= 800 ? Pool16ScrollLayout() : Pool16Layout();
}

}  // namespace kaq::pool
