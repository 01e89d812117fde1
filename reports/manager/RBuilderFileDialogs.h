#pragma once
// The report manager's file and folder dialogs: their titles, file types and
// default extension. They are asked through the file-dialog service.
#include "platform/ui/omFileDialogs.h"

// The dialog of the kind, opening on `start` (a proposed file or a folder).
omui::FileDialogRequest reportFileRequest(omui::FileDialogKind kind, const QString &start = QString());
