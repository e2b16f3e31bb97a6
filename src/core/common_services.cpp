/*
 * Passes the platform's answers on code page text, folders and screen to the core, with pixels
 * turned into twips.
 */
#include "core/common_services.h"

#include "core/board_window.h"
#include "core/kaq_state.h"
#include "platform/cp1252.h"
#include "platform/system_info.h"
#include "platform/window_place.h"

namespace kaq {

QString BytesToString(const QByteArray& bytes) {
    return platform::FromCp1252(bytes);
}

QString GetMyDocumentsPath() {
    return platform::DocumentsFolder();
}

WorkAreaTwips GetWorkAreaTwips() {
    const QRect area = platform::WorkArea();
    return {platform::PixelsToTwips(area.left()), platform::PixelsToTwips(area.top()),
            platform::PixelsToTwips(area.width()), platform::PixelsToTwips(area.height())};
}

// The flag is stored before the scoreboard is told; the return value is the argument, not an
// answer from the board.
bool ShowTaskbar(bool show) {
    MainModule().TaskbarShown = show;
    Board().ShowTaskbar(show);
    return show;
}

}  // namespace kaq
