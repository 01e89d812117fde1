#include "request/workorders/WorkOrderNotesEditor.h"

#include "request/base/FormRoutines.h"
#include "request/notes/NotesEditorWindow.h"

#include "platform/sys/omReplaceableService.h"

#include <QMenu>

#include <functional>

namespace {

class FullWindowEditor final : public WoNotesEditor {
public:
    void SetupHTMLEditor(QTextEdit *source, bool allowEdit) override { editor()->SetupHTMLEditor(source, allowEdit); }

    void LoadEditor() override
    {
        THTMLEditor_VCL *e = editor();
        runModal(e, [e] { e->LoadEditor(); });
    }

    void PopupNotesMenu(const QPoint &globalPos) override
    {
        THTMLEditor_VCL *e = editor();
        runModal(e, [e, globalPos] { e->menuNotes->exec(globalPos); });
    }

private:
    static THTMLEditor_VCL *editor() { return CreateHTMLEditor(nullptr); }

    // A window shown from inside a modal window gets no input unless it is
    // modal itself: the editor is made modal for whatever open() shows, and
    // the caller waits until it is closed again.
    static void runModal(THTMLEditor_VCL *e, const std::function<void()> &open)
    {
        e->hide();
        e->setWindowModality(Qt::ApplicationModal);
        open();
        if (e->isVisible())
            ShowFormModal(e, true);
        e->setWindowModality(Qt::NonModal);
    }
};

omsys::ReplaceableService<WoNotesEditor, FullWindowEditor> service;

}  // namespace

WoNotesEditor &woNotesEditor()
{
    return service.get();
}

void SetWoNotesEditor(WoNotesEditor *editor)
{
    service.install(editor);
}
