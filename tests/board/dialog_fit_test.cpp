/*
 * Checks for each dialog of the gallery that its visible controls lie inside the window and that
 * their texts fit. The test parameter is an index into Dialogs(); the shot found there hands its
 * window to a callback, which runs three helpers over the window's children. The helpers use
 * EXPECT rather than ASSERT, so one run reports all misfits of a dialog. Sizes come from the live
 * fonts and style, so the results depend on the platform the test runs on.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "tools/dialogs/dialog_gallery.h"

namespace kaq::gallery {
namespace {

// Room a push button keeps between its frame and its caption, each side.
constexpr int kButtonMargin = 4;

QString Where(const QWidget* window, const QWidget* control) {
    return window->objectName() + "." + control->objectName() + " (" + control->metaObject()->className() + ")";
}

// Maps through all parents in between, so window must be an ancestor of control. A control at 10,5
// in a frame at 100,40 gives 110,45.
QRect RectIn(const QWidget* window, const QWidget* control) {
    return {control->mapTo(window, QPoint(0, 0)), control->size()};
}

// A marked control is drawn bold: a caption must fit in bold too.
QFontMetrics BoldMetrics(const QWidget* control) {
    // This is a copy, so the control keeps its own font.
    QFont font = control->font();
    font.setBold(true);
    return QFontMetrics(font);
}

int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void ExpectInside(const QWidget* window) {
    const QRect inside = window->rect();
    // A grid that scrolls is larger than the window: the viewport showing it must fit instead.
    const QWidget* viewport = window->findChild<QWidget*>(QStringLiteral("Picture1"));
    // The search is recursive: controls nested in frames are measured against the window too, not
    // against their frame.
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isVisibleTo(window)) continue;
        // A widget is not its own ancestor, so the viewport itself is still checked.
        if (viewport && viewport->isAncestorOf(child)) continue;
        const QRect r = RectIn(window, child);
        // Touching the edge is allowed: in a window 100 wide, a control at x 90 may be 10 wide but
        // not 11. A control with neither width nor height counts as outside.
        EXPECT_TRUE(inside.contains(r)) << Where(window, child).toStdString() << " lies at " << r.x() << "," << r.y()
                                        << " " << r.width() << "x" << r.height() << " outside " << inside.width() << "x"
                                        << inside.height();
    }
}

void ExpectCaptionsFit(const QWidget* window) {
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
        const QFontMetrics metrics = BoldMetrics(button);
        int room = button->width() - 2 * kButtonMargin;
        // Check boxes and radio buttons lose the indicator and its gap instead of the two margins.
        // With a 13 px indicator and a 6 px gap, a width of 100 leaves 81, where a push button
        // keeps 92.
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            const bool check = qobject_cast<const QCheckBox*>(button);
            QStyle* style = button->style();
            room = button->width() -
                   style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth) -
                   style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing);
        }
        const int needed = WidestLine(metrics, button->text());
        EXPECT_LE(needed, room) << Where(window, button).toStdString() << " \"" << button->text().toStdString()
                                << "\" needs " << needed << " px, has " << room;
        const int lines = static_cast<int>(button->text().count('\n')) + 1;
        EXPECT_LE(lines * metrics.height(), button->height())
            << Where(window, button).toStdString() << " \"" << button->text().toStdString() << "\" is "
            << lines * metrics.height() << " px high in " << button->height();
    }
}

void ExpectTextsFit(const QWidget* window) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || !label->pixmap().isNull()) continue;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        // Wrapped text adapts to the width, so only its height at the present width is tested, and
        // the single-line measures below are skipped.
        if (label->wordWrap()) {
            const int high = label->heightForWidth(label->width());
            EXPECT_LE(high, label->height())
                << Where(window, label).toStdString() << " \"" << label->text().toStdString() << "\" wraps to " << high
                << " px in " << label->height();
            continue;
        }
        const int wide = WidestLine(metrics, label->text());
        EXPECT_LE(wide, room.width()) << Where(window, label).toStdString() << " \"" << label->text().toStdString()
                                      << "\" needs " << wide << " px, has " << room.width();
        // With ascent 12, descent 3 and leading 1, one line needs 15 px and two lines need 32.
        const int lines = static_cast<int>(label->text().count('\n')) + 1;
        // A single line may lose the font's leading below its descent; more lines need it all.
        const int high = lines == 1 ? metrics.ascent() + metrics.descent() : lines * metrics.lineSpacing();
        EXPECT_LE(high, room.height()) << Where(window, label).toStdString() << " \"" << label->text().toStdString()
                                       << "\" is " << high << " px high in " << room.height();
    }
    for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!box->isVisibleTo(window)) continue;
        const QFontMetrics metrics(box->font());
        // The frame and the box's own margins around the text.
        const int frame = box->hasFrame() ? 2 * 2 : 0;
        // An empty box must still have room for one digit.
        const QString shown = box->text().isEmpty() ? QStringLiteral("0") : box->text();
        const int wide = metrics.horizontalAdvance(shown);
        // A framed box 60 wide leaves 52 for its text: 4 for the frame and 4 more for the margins.
        // The height below gives up only the frame.
        EXPECT_LE(wide, box->width() - frame - 4) << Where(window, box).toStdString() << " \"" << shown.toStdString()
                                                  << "\" needs " << wide << " px, has " << box->width() - frame - 4;
        const int high = metrics.ascent() + metrics.descent();
        EXPECT_LE(high, box->height() - frame)
            << Where(window, box).toStdString() << " is " << high << " px high in " << box->height() - frame;
    }
}

class DialogFitTest : public ::testing::TestWithParam<int> {
protected:
    // The stage is opened and closed around each dialog; TearDown runs even when the test body has
    // failed.
    void SetUp() override { BeginStage(); }
    void TearDown() override { EndStage(); }
};

TEST_P(DialogFitTest, ControlsLieInsideAndTheirTextsFit) {
    const DialogShot& shot = Dialogs().at(static_cast<std::size_t>(GetParam()));
    // Without this flag, a Show that never calls back would pass with nothing checked.
    bool seen = false;
    shot.Show([&](QWidget* window) {
        // ASSERT leaves only the lambda, not the test. On a null window seen stays false, so the
        // check after Show fails as well.
        ASSERT_NE(window, nullptr);
        seen = true;
        EXPECT_EQ(window->objectName(), shot.Name);
        EXPECT_TRUE(window->isVisible());
        ExpectInside(window);
        ExpectCaptionsFit(window);
        ExpectTextsFit(window);
    });
    EXPECT_TRUE(seen) << shot.Name.toStdString() << " never came up";
}

// Range excludes its end: three dialogs give 0, 1 and 2. The list is read while the tests are
// registered, before any SetUp runs, so Dialogs() must work without a stage. Test names may hold
// only letters, digits and underscores, which therefore binds the shot names too.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogFitTest, ::testing::Range(0, static_cast<int>(Dialogs().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // A window shown in more than one state: its place in the list tells them apart.
                             return Dialogs().at(static_cast<std::size_t>(info.param)).Name.toStdString() + "_" +
                                    std::to_string(info.param);
                         });

}  // namespace
}  // namespace kaq::gallery
