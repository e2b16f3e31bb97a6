// The three layouts of the one pool sheet: the same controls by the same names, each inside its
// window; the same pool giving the same figures, places and results file on each; and the
// scrolling sheet's viewport, bars and focus.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "pool/pool_sheet_window.h"
#include "pool_fixture.h"

namespace kaq::pool::test {
namespace {

const QDateTime kAt(QDate(2024, 5, 17), QTime(14, 5, 31));

struct LayoutCase {
    const char* name;
    const SheetLayout& (*layout)();
};
const LayoutCase kLayouts[] = {
    {"frmPool8", Pool8Layout}, {"frmPool16", Pool16Layout}, {"frmPool16scroll", Pool16ScrollLayout}};

class LayoutTest : public PoolTest {
protected:
    std::unique_ptr<PoolSheetWindow> window;

    void TearDown() override {
        window.reset();
        PoolTest::TearDown();
    }
    void Open(const SheetLayout& layout) {
        window.reset();
        sheet->SetRows(layout.Rows);
        window = std::make_unique<PoolSheetWindow>(*sheet, layout);
    }
    template <typename T = QWidget>
    T* Control(const QString& name) const {
        return window->findChild<T*>(name);
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Where a control stands in the window.
    QRect InWindow(const QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint()), w->size()); }
    // The part of a scrolling sheet's grid on view, in the window.
    QRect OnView() const { return InWindow(Control("Picture1")); }
};

QStringList ControlNames(int rows) {
    QStringList names{"Frame1",       "Frame2",       "Label1",        "Label2",       "Label3",      "Label4",
                      "Label5",       "Label6",       "Label7",        "Label8",       "Label9",      "Label11",
                      "Label16",      "Label18",      "lblStripNum",   "lblOn",        "lblNext",     "lblHole",
                      "NowRt",        "NowLt",        "NextRt",        "NextLt",       "HoleRt",      "HoleLt",
                      "lblPrevBout",  "txtPrevBout",  "lblPrevScore",  "txtPrevScore", "lblRef",      "lblRefName",
                      "lblTime",      "lblStartTime", "lblPool",       "lblPoolTab",   "lstBoutList", "lstSkipped",
                      "lblBoutsToGo", "lblNumBouts",  "lblBoutNumber", "cmdDone",      "cmdFinalize", "cmdUndo",
                      "cmdSkipBout",  "cmdSkipped",   "cmd5Mins",      "chkPoolToDE",  "Shape1",      "Shape2",
                      "Line1",        "Line2"};
    if (rows > 8) names << "Label12";
    for (int i = 0; i < rows; ++i) {
        for (const char* array : {"FName", "PoolNum", "Vs", "TS", "TR", "Ind", "Pl"})
            names << QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i);
        for (int c = 0; c < rows; ++c) names << QStringLiteral("bout%1(%2)").arg(i + 1).arg(c);
    }
    return names;
}

TEST_F(LayoutTest, EveryLayoutCarriesTheSameNamesAndKeepsThemInsideItsWindow) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        const SheetLayout& layout = c.layout();
        Open(layout);
        StartPool(layout.Rows);
        Settle();
        EXPECT_EQ(window->objectName(), c.name);
        EXPECT_EQ(window->windowTitle(), "Pool Score Sheet");
        EXPECT_EQ(window->size(), layout.Client);
        const QRect client(QPoint(), layout.Client);
        for (const QString& name : ControlNames(layout.Rows)) {
            const auto found = window->findChildren<QWidget*>(name);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            QWidget* w = found.front();
            const bool scrolled = layout.Scrolling && Control("Frame1")->isAncestorOf(w);
            if (scrolled) {
                EXPECT_TRUE(Control("Frame1")->rect().contains(QRect(w->mapTo(Control("Frame1"), QPoint()), w->size())))
                    << name.toStdString();
            } else if (name != "Frame1") {
                EXPECT_TRUE(client.contains(InWindow(w)))
                    << name.toStdString() << " at " << InWindow(w).x() << "," << InWindow(w).y() << " "
                    << InWindow(w).width() << "x" << InWindow(w).height();
            }
        }
        for (const char* name : {"Picture1", "HScroll1", "VScroll1"}) {
            EXPECT_EQ(Control(name) != nullptr, layout.Scrolling) << name;
            if (Control(name)) {
                EXPECT_TRUE(client.contains(InWindow(Control(name)))) << name;
            }
        }
        // No cell of a row past the layout.
        EXPECT_EQ(Control(QStringLiteral("bout%1(0)").arg(layout.Rows + 1)), nullptr);
    }
}

TEST_F(LayoutTest, ThePoolGivesTheSameFiguresPlacesAndResultsOnEveryLayout) {
    struct Outcome {
        QStringList shown;  // V, TS, TR, Ind and Pl of each row, as the window shows them
        QStringList ranked;
        QByteArray results;
    };
    std::vector<Outcome> outcomes;
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const SheetLayout& layout = c.layout();
        Open(layout);
        // Six fencers on eight rows: some bouts, a withdrawal, the rest fenced to the end.
        StartPool(6);
        const int scores[][2] = {{5, 3}, {2, 5}, {5, 4}, {1, 5}, {5, 0}};
        for (const auto& s : scores) Fence(s[0], s[1]);
        prompter.answers = {1, 1};
        sheet->Withdraw(4);  // fencer 5
        for (int left = 5; PoolBoutsToGo() > 0; left = left == 5 ? 3 : 5) Fence(left, 4);
        ASSERT_TRUE(M().FinalizeEnabled);
        Settle();
        Outcome o;
        for (int r = 0; r < layout.Rows; ++r) {
            const QString at = QStringLiteral("(%1)").arg(r);
            o.shown << Control<QLineEdit>("Vs" + at)->text();
            for (const char* column : {"TS", "TR", "Ind", "Pl"})
                o.shown << Control<QLabel>(QLatin1String(column) + at)->text();
        }
        // The eight-row sheet shows only its rows; past them every layout's rows are empty.
        for (int r = 6; r < layout.Rows; ++r)
            EXPECT_EQ(Control<QLabel>(QStringLiteral("Pl(%1)").arg(r))->text(), "") << r;
        o.shown = o.shown.mid(0, 6 * 5);
        for (int i = 0; i < kMaxPoolSize; ++i) o.ranked << Competition().RankedFencers[i].DisplayName;
        ASSERT_TRUE(sheet->MakeFinal(kAt));
        const QStringList files = QDir(DataFolderPath()).entryList({"*_Pool_Results.csv"}, QDir::Files);
        ASSERT_EQ(files.size(), 1);
        QFile file(DataFolderPath() + files.front());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        o.results = file.readAll();
        outcomes.push_back(o);
    }
    ASSERT_EQ(outcomes.size(), 3u);
    // The withdrawn fencer shows nothing and ranks after those still in; the empty slots last.
    EXPECT_EQ(outcomes[0].shown.mid(4 * 5, 5), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(outcomes[0].ranked[5], kNames[4]);
    EXPECT_EQ(outcomes[0].ranked.mid(6), QStringList(10, QString()));
    EXPECT_FALSE(outcomes[0].results.isEmpty());
    for (std::size_t k = 1; k < outcomes.size(); ++k) {
        EXPECT_EQ(outcomes[k].shown, outcomes[0].shown) << kLayouts[k].name;
        EXPECT_EQ(outcomes[k].ranked, outcomes[0].ranked) << kLayouts[k].name;
        EXPECT_EQ(outcomes[k].results, outcomes[0].results) << kLayouts[k].name;
    }
}

TEST_F(LayoutTest, TheScrollingSheetsBarsReachTheLastRowsAndColumns) {
    Open(Pool16ScrollLayout());
    StartPool(16);
    Settle();
    auto* v = Control<QScrollBar>("VScroll1");
    auto* h = Control<QScrollBar>("HScroll1");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(h, nullptr);
    // The grid block is 761 x 505 behind a viewport of 485 x 279.
    EXPECT_EQ(v->maximum(), 226);
    EXPECT_EQ(h->maximum(), 276);
    EXPECT_EQ(v->pageStep(), 279);
    EXPECT_EQ(h->pageStep(), 485);
    EXPECT_EQ(v->singleStep(), 7);
    EXPECT_TRUE(OnView().contains(InWindow(window->CellAt(1, 1))));
    EXPECT_FALSE(OnView().intersects(InWindow(window->CellAt(16, 16))));
    v->setValue(v->maximum());
    h->setValue(h->maximum());
    for (const QString& name : {QStringLiteral("bout16(15)"), QStringLiteral("Pl(15)"), QStringLiteral("Vs(15)")})
        EXPECT_TRUE(OnView().contains(InWindow(Control(name)))) << name.toStdString();
    EXPECT_EQ(InWindow(Control("Frame1")).topLeft(), QPoint(-276, -226));
    v->setValue(0);
    h->setValue(0);
    EXPECT_TRUE(OnView().contains(InWindow(Control("FName(0)"))));
}

TEST_F(LayoutTest, ScrollingHandsTheKeysToDoneAndARefusedCellIsBroughtIntoView) {
    window.reset();
    Open(Pool16ScrollLayout());
    StartPool(16);
    sheet->Show();
    Settle();
    window->activateWindow();
    auto* v = Control<QScrollBar>("VScroll1");
    auto* h = Control<QScrollBar>("HScroll1");
    QWidget* done = Control("cmdDone");

    // A cell of row 12 is left by scrolling: its check runs, for every kind of refusal.
    struct Case {
        const char* text;
        bool locked;
        bool refused;
    };
    const Case cases[] = {{"6", false, true},  {"", false, true},   {"x", false, true},
                          {"-1", false, true}, {"5", false, false}, {"9", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sheet->Model().Cells[11][13] = ScoreCell{};
        done->setFocus();
        v->setValue(0);
        h->setValue(0);
        Settle();
        prompter.asked.clear();
        sheet->Model().Cells[11][13].Locked = c.locked;
        sheet->Model().Cells[11][13].Text = c.text;
        sheet->ChangePoolScore(0, 0);
        QLineEdit* cell = window->CellAt(12, 14);
        // Putting the focus in a cell off view brings it into view and leaves it the focus.
        cell->setFocus();
        window->Mirror();
        Settle();
        v->setValue(v->maximum());
        Settle();
        EXPECT_EQ(prompter.asked.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(QApplication::focusWidget(), cell);
            EXPECT_TRUE(OnView().contains(InWindow(cell)));
        } else {
            EXPECT_EQ(QApplication::focusWidget(), done);
        }
    }
    // With the pool complete Done is off: scrolling leaves the focus where it is.
    sheet->Model().Cells[11][13].Text = "5";
    sheet->Model().DoneEnabled = false;
    window->Mirror();
    window->CellAt(1, 2)->setFocus();
    v->setValue(10);
    EXPECT_EQ(QApplication::focusWidget(), window->CellAt(1, 2));
}

}  // namespace
}  // namespace kaq::pool::test
