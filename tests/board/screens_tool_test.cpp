#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "board/colour.h"
#include "board/layout_geometry.h"

namespace kaq::board {
namespace {

// The review tool writes one picture per layout into the screens folder beside its own bin
// folder, whatever the working directory, at the window's size and with the sample bout on it.
TEST(ScreensTool, WritesEveryLayoutBesideItsBinFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/bin"));
    const QString exe = dir.path() + "/bin/kaq-screens";
    ASSERT_TRUE(QFile::copy(KAQ_SCREENS_EXE, exe));
    QProcess tool;
    tool.setWorkingDirectory(QDir::tempPath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    tool.setProcessEnvironment(env);
    tool.start(exe, {});
    ASSERT_TRUE(tool.waitForFinished(240000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (const QString& name : LayoutNames()) {
        SCOPED_TRACE(name.toStdString());
        const QImage shot(dir.path() + "/screens/" + name + ".png");
        const LayoutSpec* spec = FindLayout(name);
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(spec->Pixels(spec->ClientWidth), spec->Pixels(spec->ClientHeight)));
        // The left score "4" in red inside the yellow frame of the left fencer's card.
        const ControlGeom* score = spec->Find("lblScore_Left");
        const QRect scoreRect(spec->Pixels(score->Left), spec->Pixels(score->Top), spec->Pixels(score->Width),
                              spec->Pixels(score->Height));
        bool red = false;
        for (int y = scoreRect.top(); y <= scoreRect.bottom() && !red; ++y)
            for (int x = scoreRect.left(); x <= scoreRect.right() && !red; ++x)
                red = shot.pixelColor(x, y) == BgrColour(kRed);
        EXPECT_TRUE(red);
    }
    EXPECT_FALSE(QImage(dir.path() + "/screens/weapons.png").isNull());
}

}  // namespace
}  // namespace kaq::board
