/*
 * Passes a sheet's questions to ShowMessage, whose answer goes back unchanged, and its notices to
 * ShowToast.
 */
#include "sheets/prompter.h"

#include "core/message_box.h"

namespace kaq::sheets {

int MessagePrompter::Ask(const QString& text, const QString& okCaption, const QString& cancelCaption,
                         const QString& title) {
    return ShowMessage(text, okCaption, cancelCaption, title);
}

void MessagePrompter::Tell(const QString& text, const QString& caption) {
    ShowToast(text, true, 0, caption);
}

}  // namespace kaq::sheets
