// Opens every dialog window of the program in a typical state and saves one picture per window
// to <folder of this program>/../screens/dialogs/<window>.png, for review.
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "platform/key_state.h"
#include "tools/dialogs/dialog_gallery.h"

int main(int argc, char** argv) {
    // The windows read and write their settings in the documents folder: keep them off the real one.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.installEventFilter(new kaq::platform::KeyEventFilter(kaq::platform::Keys(), &app));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens/dialogs/");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    int failures = 0;
    QStringList taken;
    for (const kaq::gallery::DialogShot& shot : kaq::gallery::Dialogs()) {
        kaq::gallery::BeginStage();
        bool saved = false;
        // A window shown in a second state gets a numbered picture beside the first.
        const int seen = static_cast<int>(taken.count(shot.Name));
        taken << shot.Name;
        const QString file = seen == 0 ? shot.Name : shot.Name + QStringLiteral("-%1").arg(seen + 1);
        shot.Show([&](QWidget* window) {
            const QString path = folder + file + QStringLiteral(".png");
            saved = window && window->objectName() == shot.Name && window->grab().save(path);
            std::printf("%s %dx%d %s\n", qPrintable(file), window ? window->width() : 0, window ? window->height() : 0,
                        saved ? "saved" : "FAILED");
        });
        kaq::gallery::EndStage();
        if (!saved) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
