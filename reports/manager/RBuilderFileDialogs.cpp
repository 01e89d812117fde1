/*
 * Describes the dialogs without opening them: a folder request carries only title and start, while
 * saving and opening share file types and the rtm extension and differ in title.
 */
#include "reports/manager/RBuilderFileDialogs.h"

omui::FileDialogRequest reportFileRequest(omui::FileDialogKind kind, const QString &start)
{
    switch (kind) {
    case omui::FileDialogKind::Folder: return {kind, QStringLiteral("Select Destination Folder"), start, {}, QString()};
    case omui::FileDialogKind::Save:
    case omui::FileDialogKind::Open: break;
    }
    return {kind,
            kind == omui::FileDialogKind::Save ? QStringLiteral("Save As..") : QStringLiteral("Select File"),
            start,
            {QStringLiteral("Report Templates (*.rtm)"), QStringLiteral("Text Files (*.ini *.txt)")},
            QStringLiteral("rtm")};
}
