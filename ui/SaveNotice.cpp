// The failed-save message box; see SaveNotice.h.
#include "ui/SaveNotice.h"

#include <cerrno>

#include "progress/State.h"
#include "ui/Megaphone.h"
#include "ui/VantleText.h"

const char* saveFailureTextKey(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "saveFailedDiskFull";
    case EACCES:
    case EPERM:
    case EROFS:
        return "saveFailedNoPermission";
    default:
        return "saveFailed";
    }
}

void noticeSaveResult(bool written) {
    noticeSaveResult(written, g_state != nullptr ? g_state->lastSaveError() : 0);
}

void noticeSaveResult(bool written, int error) {
    if (written || g_megaphone == nullptr || g_text == nullptr || g_megaphone->m_saveFailureShown) return;
    g_megaphone->m_saveFailureShown = g_megaphone->rawAlert(g_text->findString(saveFailureTextKey(error)));
}
